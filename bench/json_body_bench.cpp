// A page's JSON body from the invoke scheme through the bridge's reader: checked on
// arrival, then turned into values, as a command reading its arguments does. Side by
// side: a body with room after it (what a backend used to have to leave), and a body
// without (what backends give now, which the bridge pads itself).

#include "bridge/json_body.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace orvelant;

// An object of `size` bytes or so: an array of small records, as a page's payload is.
std::string payload(std::size_t size)
{
    std::string text = "{\"items\":[";
    for (std::size_t i = 0; text.size() < size; ++i)
        text += (i ? "," : "") + std::string("{\"id\":") + std::to_string(i) + ",\"name\":\"item " + std::to_string(i) + "\",\"on\":true}";
    text += "]}";
    return text;
}

// A body whose capacity leaves `spare` bytes after it, as a backend would hand it over.
std::string with_spare(std::string const& text, std::size_t spare)
{
    std::string body;
    body.reserve(text.size() + spare);
    body.assign(text);
    return body;
}

// With `values`, the values are built too, as a command reading its arguments makes them.
void read_body(benchmark::State& state, std::size_t spare, bool values)
{
    auto const text = payload(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto body = with_spare(text, spare);
        state.ResumeTiming();
        auto read = JsonBody::from_text(std::move(body));
        if (values)
            benchmark::DoNotOptimize(read->value());
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The check on arrival alone: what the main thread does with every body.
void arrival_room_left_by_the_backend(benchmark::State& state) { read_body(state, 64, false); }
void arrival_no_room(benchmark::State& state) { read_body(state, 1, false); }
void with_values_room_left_by_the_backend(benchmark::State& state) { read_body(state, 64, true); }
void with_values_no_room(benchmark::State& state) { read_body(state, 1, true); }

}

BENCHMARK(arrival_room_left_by_the_backend)->Arg(100 << 10)->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(arrival_no_room)->Arg(100 << 10)->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(with_values_room_left_by_the_backend)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(with_values_no_room)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
