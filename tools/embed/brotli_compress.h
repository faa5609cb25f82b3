#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace orvelant::embed {

// One complete Brotli stream of `bytes` at the highest quality.
std::expected<std::string, std::string> brotli_compress(std::string_view bytes);

}
