#include "shell/predefined_items.h"

#include "config/white_space.h"

#include <array>
#include <cstddef>

namespace orvelant {

namespace {

using enum PredefinedItemKind;
using enum Modifier;
using enum LabelForm;

constexpr std::array items {
    PredefinedItemEntry { Separator, "", Fixed, {}, "", "" },
    PredefinedItemEntry { Copy, "&Copy", Fixed, Command, "c", "copy:" },
    PredefinedItemEntry { Cut, "Cu&t", Fixed, Command, "x", "cut:" },
    PredefinedItemEntry { Paste, "&Paste", Fixed, Command, "v", "paste:" },
    PredefinedItemEntry { SelectAll, "Select &All", Fixed, Command, "a", "selectAll:" },
    PredefinedItemEntry { Undo, "Undo", Fixed, Command, "z", "undo:" },
    PredefinedItemEntry { Redo, "Redo", Fixed, Shift | Command, "z", "redo:" },
    PredefinedItemEntry { Minimize, "&Minimize", Fixed, Command, "m", "performMiniaturize:" },
    PredefinedItemEntry { Maximize, "Zoom", Fixed, {}, "", "performZoom:" },
    PredefinedItemEntry { Fullscreen, "Toggle Full Screen", Fixed, Control | Command, "f", "toggleFullScreen:" },
    PredefinedItemEntry { Hide, "Hide ", FollowedByAppName, Command, "h", "hide:" },
    PredefinedItemEntry { HideOthers, "Hide Others", Fixed, Option | Command, "h", "hideOtherApplications:" },
    PredefinedItemEntry { ShowAll, "Show All", Fixed, {}, "", "unhideAllApplications:" },
    PredefinedItemEntry { CloseWindow, "C&lose Window", Fixed, Command, "w", "performClose:" },
    PredefinedItemEntry { Quit, "Quit ", FollowedByAppName, Command, "q", "terminate:" },
    PredefinedItemEntry { About, "About ", FollowedByAppName, {}, "", "" },
    PredefinedItemEntry { Services, "Services", Fixed, {}, "", "" },
    PredefinedItemEntry { BringAllToFront, "Bring All to Front", Fixed, {}, "", "arrangeInFront:" },
};

constexpr bool indexed_by_kind()
{
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (static_cast<std::size_t>(items[index].kind) != index)
            return false;
    }
    return items.size() == static_cast<std::size_t>(BringAllToFront) + 1;
}
static_assert(indexed_by_kind(), "one entry per kind, in the order of PredefinedItemKind");

}

std::span<PredefinedItemEntry const> predefined_item_table()
{
    return items;
}

PredefinedItemEntry const& predefined_item_entry(PredefinedItemKind kind)
{
    return items[static_cast<std::size_t>(kind)];
}

MenuItem predefined_item(PredefinedItemKind kind, std::string_view app_name)
{
    auto const& entry = predefined_item_entry(kind);
    MenuItem item { .kind = kind };
    if (entry.label_form == FollowedByAppName) {
        auto const composed = std::string(entry.label).append(app_name);
        item.label = trim_white_space(composed);
    } else
        item.label = entry.label;
    if (!entry.key.empty())
        item.shortcut = Shortcut { entry.modifiers, std::string(entry.key) };
    return item;
}

}
