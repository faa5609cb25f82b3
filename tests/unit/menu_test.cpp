#include "config/app_identity.h"
#include "shell/default_menu.h"
#include "shell/predefined_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvelant {

namespace {

std::string describe(Shortcut const& shortcut)
{
    std::string text;
    for (auto [modifier, name] : { std::pair { Modifier::Control, "Ctrl+" }, { Modifier::Option, "Opt+" },
             { Modifier::Shift, "Shift+" }, { Modifier::Command, "Cmd+" } }) {
        if (shortcut.modifiers.contains(modifier))
            text += name;
    }
    return text + shortcut.key;
}

// One line a submenu: "Title [id]: Item (Cmd+x) | --- | ...", labels as shown.
std::vector<std::string> describe(Menu const& menu)
{
    std::vector<std::string> lines;
    for (auto const& submenu : menu.submenus) {
        std::string line = submenu.title;
        if (submenu.id)
            line += " [" + *submenu.id + "]";
        if (!submenu.enabled)
            line += " (disabled)";
        line += ":";
        char const* separator = " ";
        for (auto const& item : submenu.items) {
            line += separator;
            separator = " | ";
            line += item.kind == PredefinedItemKind::Separator ? "---" : strip_mnemonics(item.label);
            if (item.shortcut)
                line += " (" + describe(*item.shortcut) + ")";
            if (!item.enabled)
                line += " (disabled)";
        }
        lines.push_back(line);
    }
    return lines;
}

PackageInfo orvelant_package()
{
    return { .name = "Orvelant", .version = { 0, 1, 0 } };
}

}

TEST(DefaultMenu, TreeInDisplayOrder)
{
    auto menu = build_default_menu(orvelant_package(), {}, "Orvelant");
    ASSERT_TRUE(menu) << menu.error();
    EXPECT_EQ(describe(*menu),
        (std::vector<std::string> {
            "Orvelant: About Orvelant | --- | Services | --- | Hide Orvelant (Cmd+h) | Hide Others (Opt+Cmd+h) | --- "
            "| Quit Orvelant (Cmd+q)",
            "File: Close Window (Cmd+w)",
            "Edit: Undo (Cmd+z) | Redo (Shift+Cmd+z) | --- | Cut (Cmd+x) | Copy (Cmd+c) | Paste (Cmd+v) | Select All "
            "(Cmd+a)",
            "View: Toggle Full Screen (Ctrl+Cmd+f)",
            "Window [__shell_window_menu__]: Minimize (Cmd+m) | Zoom | --- | Close Window (Cmd+w)",
            "Help [__shell_help_menu__]:",
        }));
    ASSERT_NE(find_submenu(*menu, window_menu_id), nullptr);
    EXPECT_EQ(find_submenu(*menu, window_menu_id)->title, "Window");
    EXPECT_EQ(find_submenu(*menu, help_menu_id)->title, "Help");
    EXPECT_EQ(find_submenu(*menu, "missing"), nullptr);
}

TEST(DefaultMenu, AppNameLabelsAreTrimmed)
{
    struct Case {
        std::string running_app_name;
        std::string hide, quit, about;
    };
    Case const cases[] {
        { "Orvelant", "Hide Orvelant", "Quit Orvelant", "About Orvelant" },
        { "", "Hide", "Quit", "About" },
        { " Orvelant Beta \t", "Hide  Orvelant Beta", "Quit  Orvelant Beta", "About  Orvelant Beta" },
    };
    for (auto const& c : cases) {
        auto menu = build_default_menu(orvelant_package(), {}, c.running_app_name);
        ASSERT_TRUE(menu);
        auto const& items = menu->submenus.front().items;
        EXPECT_EQ(items[4].label, c.hide) << c.running_app_name;
        EXPECT_EQ(items[7].label, c.quit) << c.running_app_name;
        EXPECT_EQ(items[0].label, c.about) << c.running_app_name;
    }
}

TEST(DefaultMenu, AboutCarriesPackageAndOnlyTheBundleFieldsPresent)
{
    auto const about_of = [](BundleSettings const& bundle) {
        auto menu = build_default_menu(orvelant_package(), bundle, "Other Name");
        EXPECT_TRUE(menu);
        auto const& item = menu->submenus.front().items.front();
        EXPECT_EQ(item.kind, PredefinedItemKind::About);
        return item.about.value_or(AboutMetadata { .comments = "no metadata" });
    };

    AboutMetadata expected { .name = "Orvelant", .version = "0.1.0" };
    EXPECT_EQ(about_of({}), expected);

    expected.copyright = "© 2025 Orvelant Ltd";
    expected.authors = std::vector<std::string> { "Orvelant Ltd" };
    EXPECT_EQ(about_of({ .publisher = "Orvelant Ltd", .copyright = "© 2025 Orvelant Ltd" }), expected);

    auto menu = build_default_menu(orvelant_package(), {}, "Orvelant");
    for (auto const& submenu : menu->submenus) {
        for (auto const& item : submenu.items)
            EXPECT_EQ(item.about.has_value(), item.kind == PredefinedItemKind::About) << item.label;
    }
}

TEST(Menu, StripMnemonics)
{
    struct Case {
        char const* stored;
        char const* shown;
    };
    Case const cases[] {
        { "&Copy", "Copy" },
        { "Cu&t", "Cut" },
        { "C&lose Window", "Close Window" },
        { "Salt && Pepper", "Salt & Pepper" },
        { "&&&x", "&x" },
        { "a&&&&b", "a&&b" },
        { "end&", "end" },
        { "&", "" },
        { "&&", "&" },
        { "", "" },
        { "Plain", "Plain" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(strip_mnemonics(c.stored), c.shown) << c.stored;
}

TEST(Menu, PredefinedItemsNotInTheDefaultTree)
{
    auto const show_all = predefined_item(PredefinedItemKind::ShowAll, "Orvelant");
    EXPECT_EQ(show_all.label, "Show All");
    EXPECT_FALSE(show_all.shortcut);
    auto const front = predefined_item(PredefinedItemKind::BringAllToFront, "Orvelant");
    EXPECT_EQ(front.label, "Bring All to Front");
    EXPECT_FALSE(front.shortcut);
    EXPECT_EQ(predefined_item_entry(PredefinedItemKind::BringAllToFront).macos_action, "arrangeInFront:");
}

TEST(Menu, ModifiersAreDistinctMembers)
{
    Modifiers const all = Modifier::Command | Modifier::Shift | Modifier::Option | Modifier::Control;
    for (auto modifier : { Modifier::Command, Modifier::Shift, Modifier::Option, Modifier::Control }) {
        Modifiers const one = modifier;
        EXPECT_TRUE(all.contains(modifier));
        for (auto other : { Modifier::Command, Modifier::Shift, Modifier::Option, Modifier::Control })
            EXPECT_EQ(one.contains(other), other == modifier);
    }
    EXPECT_TRUE(Modifiers {}.empty());
    EXPECT_NE(Modifiers(Modifier::Command), Modifiers(Modifier::Control));
}

}
