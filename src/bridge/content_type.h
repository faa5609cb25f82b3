#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvelant {

// A MIME type as a page writes it in Content-Type: type "/" subtype, then parameters.
struct ParsedMimeType {
    // Lower case.
    std::string type;
    std::string subtype;
    // Everything after the essence, as written ("; charset=utf-8"), empty when none.
    std::string parameters;

    // Whether this is exactly `essence` ("application/json"), parameters included: a type
    // with any parameter is a different type.
    bool is_exactly(std::string_view essence) const;
};

// Nothing when `text` is not a MIME type (a missing or malformed type or subtype, or
// parameters that do not parse).
std::optional<ParsedMimeType> parse_mime_type(std::string_view text);

}
