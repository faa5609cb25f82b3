#include "platform/predefined_item_kind.h"

#include <algorithm>
#include <array>

namespace orvelant {

namespace {

constexpr std::array kinds_before_page { PredefinedItemKind::CloseWindow, PredefinedItemKind::Quit, PredefinedItemKind::Fullscreen };

}

bool shortcut_precedes_page(PredefinedItemKind kind)
{
    return std::ranges::find(kinds_before_page, kind) != kinds_before_page.end();
}

}
