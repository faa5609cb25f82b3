#pragma once

#include "shell/menu.h"

#include <expected>
#include <string>
#include <string_view>

namespace orvelant {

// A keyboard shortcut written as text: modifiers and one key joined by "+", as in
// "CmdOrCtrl+Shift+N", "Alt+F4" or "Ctrl+Space"; case does not matter. Named keys become
// the names GDK and the key tables use ("F4", "space", "Return"), letters and digits lower
// case. Fails naming the part it does not know.
std::expected<Shortcut, std::string> parse_accelerator(std::string_view text);

// Whether the shortcut of a predefined item of `kind` is handled before the page sees the
// key, whatever the menu binds it to. The page gets every other key first, so a page that
// cancels them all would otherwise keep the user from closing its window, quitting or
// leaving full screen; browsers reserve the same keys. Closing still asks the window's
// close listeners.
bool shortcut_precedes_page(PredefinedItemKind kind);

}
