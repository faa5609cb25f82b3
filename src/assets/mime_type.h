#pragma once

#include <string>
#include <string_view>

namespace orvelant {

// The Content-Type of a served file: what its bytes sniff as (other than plain text),
// else what the extension of the requested path names; SVG goes by its extension.
std::string choose_mime_type(std::string_view bytes, std::string_view path);

}
