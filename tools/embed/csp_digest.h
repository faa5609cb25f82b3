#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace orvelant::embed {

// "'sha256-" + Base64 (with padding) of the SHA-256 digest of `bytes` + "'".
std::expected<std::string, std::string> csp_sha256_source(std::string_view bytes);

}
