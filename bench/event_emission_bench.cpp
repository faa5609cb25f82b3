// One emission through the event channel to 0, 1, 10 and 100 page listeners of one web
// view: the native side's whole cost, from the registry pass to the script handed to the
// web view (the host here only counts what it is handed). With no listener nothing is
// rendered or handed over at all.

#include "bridge/event_channel.h"
#include "bridge/no_windows.h"

#include <benchmark/benchmark.h>

namespace {

using namespace orvelant;

class CountingHost final : public BridgeHost, public LoopPoster {
public:
    // Everything here runs on the one thread, so nothing is ever posted.
    void post(std::function<void()>) override { }
    bool on_main_thread() const override { return true; }
    std::optional<WebViewLabels> labels(WebViewId) const override { return WebViewLabels { "main", "main" }; }
    bool evaluate_script(WebViewId, std::string script) override
    {
        ++scripts;
        bytes += script.size();
        return true;
    }
    WindowAccess& window_access() override { return nothing; }
    MenuHost& menus() override { return nothing; }

    NoWindows nothing;

    std::uint64_t scripts { 0 };
    std::uint64_t bytes { 0 };
};

void emit_to_listeners(benchmark::State& state)
{
    CountingHost host;
    EventChannel channel(host, host);
    auto const listeners = static_cast<int>(state.range(0));
    for (int i = 0; i < listeners; ++i)
        (void)channel.listen(1, "main", "shell://resize", { TargetKind::Window, "main" }, static_cast<std::uint32_t>(i));
    // Registrations are not what is measured.
    host.scripts = 0;
    host.bytes = 0;
    std::string const payload = R"({"height":800,"width":1280})";
    for (auto _ : state) {
        auto emitted = channel.emit_event("shell://resize", payload);
        benchmark::DoNotOptimize(emitted);
    }
    state.counters["scripts/emission"] = static_cast<double>(host.scripts) / static_cast<double>(state.iterations());
    state.counters["script bytes"] = host.scripts ? static_cast<double>(host.bytes) / static_cast<double>(host.scripts) : 0;
}

}

BENCHMARK(emit_to_listeners)->Arg(0)->Arg(1)->Arg(10)->Arg(100);

BENCHMARK_MAIN();
