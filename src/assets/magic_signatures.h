#pragma once

#include "assets/magic_structures.h"

#include <optional>
#include <span>
#include <string_view>

namespace orvelant {

// One row of the content sniffer: a format matches when `pattern` (see byte_pattern.h)
// matches and then `structure` holds.
struct MagicSignature {
    std::string_view extension;
    std::string_view mime_type;
    std::string_view pattern;
    MagicStructure structure { MagicStructure::None };
    std::string_view argument {};
};

// The sniffer's rows in the order they are tried.
std::span<MagicSignature const> magic_signatures();

// The MIME type of the first row that matches `bytes`, if any.
std::optional<std::string_view> sniff_mime_type(std::string_view bytes);

}
