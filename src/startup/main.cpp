#include "assets/product_assets.h"
#include "platform/gtk/gtk_platform.h"
#include "startup/command_line.h"
#include "startup/run_app.h"

#include <cstdio>

int main(int argc, char** argv)
{
    std::vector<std::string> arguments { argv, argv + argc };
    // --help and --version answer before the toolkit starts; every other argument is
    // recorded and acted on by nothing: the shell is configured at build time only.
    if (auto answer = orvelant::command_line_answer(arguments)) {
        std::fputs(answer->c_str(), stdout);
        return 0;
    }
    return orvelant::run_app({
        .source = orvelant::product_context_source(),
        .assets = orvelant::product_asset_table(),
        .make_platform = [] { return orvelant::make_gtk_platform(); },
        .callback = {},
        .arguments = std::move(arguments),
    });
}
