#pragma once

#include <string_view>

namespace orvelant {

// The origin under which the shell serves its own files; pages loaded from it are local.
inline constexpr std::string_view app_scheme_prefix = "shell://localhost";

}
