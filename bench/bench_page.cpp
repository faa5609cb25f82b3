#include "bench_page.h"

#include "bridge/page_scripts.h"
#include "platform/web_view_options.h"
#include "platform/window_options.h"

#include <cstdio>

namespace orvelant::bench {

namespace {

struct NoWindowEvents final : WindowEventSink {
    void on_resized(LogicalSize, double) override { }
    void on_moved(LogicalPosition, double) override { }
    void on_focus_changed(bool) override { }
    void on_scale_factor_changed(double, LogicalSize) override { }
    void on_theme_changed(Theme) override { }
    void on_close_requested() override { }
    void on_destroyed() override { }
};

}

std::optional<WebViewLabels> BenchHost::labels(WebViewId) const
{
    if (!view)
        return std::nullopt;
    return WebViewLabels { "main", "main" };
}

bool BenchHost::evaluate_script(WebViewId, std::string script)
{
    if (!view)
        return false;
    view->evaluate_script(script);
    return true;
}

std::optional<BenchWindow> open_bench_window(Platform& platform, BenchHost& host, Bridge& bridge, WebViewClient& client, std::string const& title)
{
    BenchWindow opened { std::make_unique<NoWindowEvents>(), nullptr, nullptr };
    WindowOptions window_options;
    window_options.label = "main";
    window_options.title = title;
    window_options.inner_size = { 640, 480 };
    auto window = platform.create_window(bench_id, window_options, *opened.events);
    if (!window) {
        std::fprintf(stderr, "no window: %s\n", window.error().c_str());
        return std::nullopt;
    }
    opened.window = std::move(*window);
    WebViewOptions options;
    options.label = "main";
    options.url = "about:blank";
    options.data_store.persistent = false;
    options.custom_schemes = { "shell", "ipc" };
    options.script_message_handler = "ipc";
    options.initialization_scripts = bridge.page_scripts({ .window_label = "main", .web_view_label = "main" });
    auto view = platform.create_web_view(*opened.window, options, client);
    if (!view) {
        std::fprintf(stderr, "no web view: %s\n", view.error().c_str());
        return std::nullopt;
    }
    opened.view = std::move(*view);
    host.view = opened.view.get();
    return opened;
}

}
