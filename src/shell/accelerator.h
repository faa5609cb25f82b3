#pragma once

#include "platform/shortcut.h"

#include <expected>
#include <string>
#include <string_view>

namespace orvelant {

// A keyboard shortcut written as text: modifiers and one key joined by "+", as in
// "CmdOrCtrl+Shift+N", "Alt+F4" or "Ctrl+Space"; case does not matter. Named keys become
// the names GDK and the key tables use ("F4", "space", "Return"), letters and digits lower
// case. Fails naming the part it does not know.
std::expected<Shortcut, std::string> parse_accelerator(std::string_view text);

}
