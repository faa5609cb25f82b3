// The reader of page JSON takes a faster parser than nlohmann's, but what it accepts, the
// values it builds and the error text of what it refuses must be nlohmann's, also when it
// keeps one member as text: any difference stops the run.

#include "config/bounded_json.h"
#include "json_sameness.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<char const*>(data), size);
    auto read = orvelant::parse_bounded_json(text);
    if (orvelant::json_nesting_depth(text) > orvelant::max_json_depth)
        return 0;
    std::optional<nlohmann::json> expected;
    std::string expected_error;
    try {
        expected = nlohmann::json::parse(text);
    } catch (nlohmann::json::exception const& error) {
        expected_error = error.what();
    }
    bool same = expected ? read && orvelant::json_sameness::same(*read, *expected) : !read && read.error() == expected_error;
    // And with one member kept as text: put back, it must give the same whole.
    auto split = orvelant::parse_bounded_json_keeping_text_of(text, "payload");
    if (split && split->member_text)
        split->rest["payload"] = orvelant::read_checked_json(*split->member_text);
    same = same && (expected ? split && orvelant::json_sameness::same(split->rest, *expected) : !split && split.error() == expected_error);
    if (!same) {
        std::fprintf(stderr, "read differently: %s\n", expected ? expected->dump().c_str() : expected_error.c_str());
        std::abort();
    }
    return 0;
}
