#pragma once

#include "assets/asset_table.h"

#include <string_view>
#include <vector>

namespace orvelant::embed {

struct InlineSource {
    CspHashKind kind;
    std::string_view body;
};

// The bodies of the inline <script> (those without a src attribute) and <style>
// elements of an HTML text, in document order; comments are skipped.
std::vector<InlineSource> inline_sources(std::string_view html);

}
