#pragma once

#include "shell/menu.h"

#include <span>
#include <string_view>

namespace orvelant {

enum class LabelForm : std::uint8_t {
    Fixed,
    // The label is a prefix to the application's name ("Quit " + name).
    FollowedByAppName,
};

// How the system presents one predefined item (macOS conventions).
struct PredefinedItemEntry {
    PredefinedItemKind kind;
    // Stored form, with mnemonic marks.
    std::string_view label;
    LabelForm label_form;
    Modifiers modifiers;
    // Empty: no shortcut.
    std::string_view key;
    // The AppKit action the item sends; empty for the separator, About (it opens the
    // About panel) and Services (a submenu the system fills).
    std::string_view macos_action;
};

// One entry per kind, in the order of PredefinedItemKind.
std::span<PredefinedItemEntry const> predefined_item_table();
PredefinedItemEntry const& predefined_item_entry(PredefinedItemKind);

// The item of `kind`; `app_name` completes the labels that name the application. The
// composed label is trimmed of surrounding white space.
MenuItem predefined_item(PredefinedItemKind kind, std::string_view app_name);

}
