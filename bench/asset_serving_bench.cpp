// Serving each shipped file through the app-scheme handler, beside the Brotli decode
// of the same file alone: the difference is what lookup, fallback, sniffing and the
// response around the bytes cost.

#include "assets/app_scheme_handler.h"
#include "assets/brotli_stream.h"
#include "assets/product_assets.h"
#include "config/security_policy.h"

#include <benchmark/benchmark.h>

namespace {

using namespace orvelant;

void serve(benchmark::State& state, AppSchemeHandler const& handler, std::string const& url)
{
    SchemeRequest request { "GET", url, {}, {} };
    for (auto _ : state) {
        auto response = handler.handle(request);
        benchmark::DoNotOptimize(response);
    }
}

void decode(benchmark::State& state, std::span<unsigned char const> stream)
{
    for (auto _ : state) {
        auto content = decompress_brotli(stream);
        benchmark::DoNotOptimize(content);
    }
}

}

int main(int argc, char** argv)
{
    AssetStore store(product_asset_table());
    AppSchemeHandler handler(store, std::make_shared<SecurityPolicy const>(product_security_policy()), "https://app.orvelant.com");
    for (auto const& entry : store.entries()) {
        std::string key(entry.key);
        benchmark::RegisterBenchmark(("serve" + key).c_str(), serve, std::cref(handler), "shell://localhost" + key);
        benchmark::RegisterBenchmark(("decode" + key).c_str(), decode, entry.stored);
    }
    benchmark::RegisterBenchmark("serve/missing (four lookups, 500)", serve, std::cref(handler), "shell://localhost/missing");

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
