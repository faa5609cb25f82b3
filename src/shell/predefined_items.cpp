#include "shell/predefined_items.h"

#include <array>
#include <cstddef>

namespace orvelant {

namespace {

using enum PredefinedItemKind;
using enum Modifier;
using enum LabelForm;

constexpr std::array items {
    PredefinedItemSpec { Separator, "", Fixed, {}, "", "" },
    PredefinedItemSpec { Copy, "&Copy", Fixed, Command, "c", "copy:" },
    PredefinedItemSpec { Cut, "Cu&t", Fixed, Command, "x", "cut:" },
    PredefinedItemSpec { Paste, "&Paste", Fixed, Command, "v", "paste:" },
    PredefinedItemSpec { SelectAll, "Select &All", Fixed, Command, "a", "selectAll:" },
    PredefinedItemSpec { Undo, "Undo", Fixed, Command, "z", "undo:" },
    PredefinedItemSpec { Redo, "Redo", Fixed, Shift | Command, "z", "redo:" },
    PredefinedItemSpec { Minimize, "&Minimize", Fixed, Command, "m", "performMiniaturize:" },
    PredefinedItemSpec { Maximize, "Zoom", Fixed, {}, "", "performZoom:" },
    PredefinedItemSpec { Fullscreen, "Toggle Full Screen", Fixed, Control | Command, "f", "toggleFullScreen:" },
    PredefinedItemSpec { Hide, "Hide ", FollowedByAppName, Command, "h", "hide:" },
    PredefinedItemSpec { HideOthers, "Hide Others", Fixed, Option | Command, "h", "hideOtherApplications:" },
    PredefinedItemSpec { ShowAll, "Show All", Fixed, {}, "", "unhideAllApplications:" },
    PredefinedItemSpec { CloseWindow, "C&lose Window", Fixed, Command, "w", "performClose:" },
    PredefinedItemSpec { Quit, "Quit ", FollowedByAppName, Command, "q", "terminate:" },
    PredefinedItemSpec { About, "About ", FollowedByAppName, {}, "", "" },
    PredefinedItemSpec { Services, "Services", Fixed, {}, "", "" },
    PredefinedItemSpec { BringAllToFront, "Bring All to Front", Fixed, {}, "", "arrangeInFront:" },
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

std::string_view trim_white_space(std::string_view text)
{
    constexpr std::string_view white_space = " \t\n\v\f\r";
    auto const first = text.find_first_not_of(white_space);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(white_space) - first + 1);
}

}

std::span<PredefinedItemSpec const> predefined_item_table()
{
    return items;
}

PredefinedItemSpec const& predefined_item_spec(PredefinedItemKind kind)
{
    return items[static_cast<std::size_t>(kind)];
}

MenuItem predefined_item(PredefinedItemKind kind, std::string_view app_name)
{
    auto const& spec = predefined_item_spec(kind);
    MenuItem item { .kind = kind };
    if (spec.label_form == FollowedByAppName) {
        auto const composed = std::string(spec.label).append(app_name);
        item.label = trim_white_space(composed);
    } else
        item.label = spec.label;
    if (!spec.key.empty())
        item.shortcut = Shortcut { spec.modifiers, std::string(spec.key) };
    return item;
}

}
