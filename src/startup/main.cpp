#include "assets/product_assets.h"
#include "platform/gtk/gtk_platform.h"
#include "startup/run_app.h"

int main(int argc, char** argv)
{
    // Arguments are recorded and acted on by nothing: the shell is configured at build
    // time only.
    return orvelant::run_app({
        .source = orvelant::product_context_source(),
        .assets = orvelant::product_asset_table(),
        .make_platform = [] { return orvelant::make_gtk_platform(); },
        .callback = {},
        .arguments = { argv, argv + argc },
    });
}
