#include "config/app_identity.h"
#include "platform/headless/headless_menu.h"
#include "platform/platform.h"
#include "shell/accelerator.h"
#include "shell/default_menu.h"
#include "shell/menu_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvelant {
namespace {

using headless::HeadlessMenuRendering;
using Lines = std::vector<std::string>;

std::shared_ptr<MenuNode> item(MenuKind kind, std::string text, std::string id = {})
{
    auto node = MenuNode::create(kind, std::move(id));
    node->set_text(std::move(text));
    return node;
}

// File > New, Save | Edit > Undo (predefined); a check item at the top level of Edit.
struct SmallMenu {
    std::shared_ptr<MenuNode> root = MenuNode::create(MenuKind::Menu);
    std::shared_ptr<MenuNode> file = item(MenuKind::Submenu, "&File", "file");
    std::shared_ptr<MenuNode> edit = item(MenuKind::Submenu, "Edit", "edit");
    std::shared_ptr<MenuNode> create = item(MenuKind::MenuItem, "New", "new");
    std::shared_ptr<MenuNode> save = item(MenuKind::MenuItem, "Save", "save");
    std::shared_ptr<MenuNode> wrap = item(MenuKind::Check, "Wrap", "wrap");

    SmallMenu()
    {
        EXPECT_TRUE(file->append(create));
        EXPECT_TRUE(file->append(save));
        EXPECT_TRUE(edit->append(MenuNode::create_predefined(PredefinedItemKind::Undo, "Orvelant")));
        EXPECT_TRUE(edit->append(wrap));
        EXPECT_TRUE(root->append(file));
        EXPECT_TRUE(root->append(edit));
    }
};

TEST(MenuModel, RenderingFollowsEveryKindOfChange)
{
    SmallMenu menu;
    HeadlessMenuRendering rendering(menu.root);
    EXPECT_EQ(rendering.lines(), (Lines { "File >", "  New", "  Save", "Edit >", "  Undo <Cmd+z>", "  [ ] Wrap" }));

    struct Case {
        char const* what;
        std::function<void()> change;
        Lines shown;
    };
    Case const cases[] = {
        { "text", [&] { menu.save->set_text("Save &As"); }, { "File >", "  New", "  Save As", "Edit >", "  Undo <Cmd+z>", "  [ ] Wrap" } },
        { "enabled", [&] { menu.create->set_enabled(false); }, { "File >", "  New (disabled)", "  Save As", "Edit >", "  Undo <Cmd+z>", "  [ ] Wrap" } },
        { "checked", [&] { menu.wrap->set_checked(true); }, { "File >", "  New (disabled)", "  Save As", "Edit >", "  Undo <Cmd+z>", "  [x] Wrap" } },
        { "accelerator", [&] { menu.save->set_accelerator(Shortcut { Modifier::Control | Modifier::Shift, "s" }); },
            { "File >", "  New (disabled)", "  Save As <Ctrl+Shift+s>", "Edit >", "  Undo <Cmd+z>", "  [x] Wrap" } },
        { "insert", [&] { EXPECT_TRUE(menu.file->insert(item(MenuKind::MenuItem, "Open"), 1)); },
            { "File >", "  New (disabled)", "  Open", "  Save As <Ctrl+Shift+s>", "Edit >", "  Undo <Cmd+z>", "  [x] Wrap" } },
        { "remove", [&] { EXPECT_TRUE(menu.file->remove(*menu.create)); },
            { "File >", "  Open", "  Save As <Ctrl+Shift+s>", "Edit >", "  Undo <Cmd+z>", "  [x] Wrap" } },
        { "remove at", [&] { EXPECT_EQ(menu.root->remove_at(1), menu.edit); }, { "File >", "  Open", "  Save As <Ctrl+Shift+s>" } },
        { "nested submenu", [&] { EXPECT_TRUE(menu.file->append(menu.edit)); },
            { "File >", "  Open", "  Save As <Ctrl+Shift+s>", "  Edit >", "    Undo <Cmd+z>", "    [x] Wrap" } },
        { "inside the nested one", [&] { menu.wrap->set_text("Wrap Lines"); },
            { "File >", "  Open", "  Save As <Ctrl+Shift+s>", "  Edit >", "    Undo <Cmd+z>", "    [x] Wrap Lines" } },
    };
    for (auto const& [what, change, shown] : cases) {
        change();
        EXPECT_EQ(rendering.lines(), shown) << what;
    }
    // A removed item is no longer observed.
    int const updates = rendering.updates();
    menu.create->set_text("Detached");
    EXPECT_EQ(rendering.updates(), updates);
}

TEST(MenuModel, RefusesWhatNoMenuCanHold)
{
    SmallMenu menu;
    struct Case {
        char const* what;
        std::shared_ptr<MenuNode> into;
        std::shared_ptr<MenuNode> item;
        std::size_t position;
        std::string error;
    };
    Case const cases[] = {
        { "itself", menu.file, menu.file, 0, "a menu cannot contain itself" },
        { "its parent", menu.file, menu.root, 0, "unexpected menu item kind" },
        { "an ancestor", menu.edit, [&] { auto outer = item(MenuKind::Submenu, "Outer"); EXPECT_TRUE(outer->append(menu.edit)); return outer; }(), 0, "a menu cannot contain itself" },
        { "a menu", menu.file, MenuNode::create(MenuKind::Menu), 0, "unexpected menu item kind" },
        { "into a leaf", menu.save, item(MenuKind::MenuItem, "x"), 0, "unexpected menu item kind" },
        { "past the end", menu.file, item(MenuKind::MenuItem, "x"), 3, "position 3 is past the end of the menu" },
    };
    for (auto const& [what, into, node, position, error] : cases) {
        auto before = into->items();
        auto inserted = into->insert(node, position);
        ASSERT_FALSE(inserted) << what;
        EXPECT_EQ(inserted.error(), error) << what;
        EXPECT_EQ(into->items(), before) << what;
    }
    EXPECT_EQ(menu.file->remove_at(2), nullptr);
    EXPECT_FALSE(menu.file->remove(*menu.wrap));
    EXPECT_EQ(menu.root->find("wrap"), menu.wrap);
    EXPECT_EQ(menu.root->find("missing"), nullptr);
}

TEST(MenuModel, GeneratedIdsAreUniqueAndGivenOnesKept)
{
    auto first = MenuNode::create(MenuKind::MenuItem);
    auto second = MenuNode::create(MenuKind::MenuItem);
    EXPECT_FALSE(first->id().empty());
    EXPECT_NE(first->id(), second->id());
    EXPECT_EQ(MenuNode::create(MenuKind::MenuItem, "mine")->id(), "mine");
}

class RecordingSink final : public MenuActivationSink {
public:
    void on_menu_item(PredefinedItemKind kind, std::optional<WindowId> window) override { items.emplace_back(kind, window); }
    void on_about_item(std::optional<AboutMetadata> const& metadata, std::optional<WindowId>) override { about.push_back(metadata); }
    std::vector<std::pair<PredefinedItemKind, std::optional<WindowId>>> items;
    std::vector<std::optional<AboutMetadata>> about;
};

TEST(MenuModel, ClicksReachTheNodeOrTheSystemAction)
{
    RecordingSink sink;
    SmallMenu menu;
    std::vector<std::pair<std::string, bool>> clicks;
    menu.wrap->set_click_handler([&](MenuNode& node) { clicks.emplace_back(node.id(), node.checked()); });
    activate_menu_node(*menu.wrap, sink, 4);
    activate_menu_node(*menu.wrap, sink, 4);
    // The check item flips before its handler hears of the click.
    EXPECT_EQ(clicks, (std::vector<std::pair<std::string, bool>> { { "wrap", true }, { "wrap", false } }));
    // A plain item without a handler takes the click and nothing happens.
    activate_menu_node(*menu.save, sink, 4);

    auto undo = menu.edit->items().front();
    activate_menu_node(*undo, sink, 4);
    ASSERT_EQ(sink.items.size(), 1u);
    EXPECT_EQ(sink.items[0], (std::pair { PredefinedItemKind::Undo, std::optional<WindowId>(4) }));

    auto about = MenuNode::create_predefined(PredefinedItemKind::About, "Orvelant");
    about->set_about(AboutMetadata { .name = "Orvelant", .version = "0.1.0" });
    activate_menu_node(*about, sink, std::nullopt);
    ASSERT_EQ(sink.about.size(), 1u);
    ASSERT_TRUE(sink.about[0]);
    EXPECT_EQ(sink.about[0]->version, "0.1.0");
}

TEST(MenuModel, TheDefaultTreeBecomesLiveNodes)
{
    auto tree = build_default_menu(PackageInfo { .name = "Orvelant", .version = { 0, 1, 0 } }, {}, "Orvelant");
    ASSERT_TRUE(tree);
    auto model = menu_model_from(*tree);
    HeadlessMenuRendering rendering(model);
    EXPECT_EQ(rendering.lines(),
        (Lines { "Orvelant >", "  About Orvelant", "  ---", "  Services", "  ---", "  Hide Orvelant <Cmd+h>",
            "  Hide Others <Alt+Cmd+h>", "  ---", "  Quit Orvelant <Cmd+q>", "File >", "  Close Window <Cmd+w>", "Edit >",
            "  Undo <Cmd+z>", "  Redo <Shift+Cmd+z>", "  ---", "  Cut <Cmd+x>", "  Copy <Cmd+c>", "  Paste <Cmd+v>",
            "  Select All <Cmd+a>", "View >", "  Toggle Full Screen <Ctrl+Cmd+f>", "Window >", "  Minimize <Cmd+m>", "  Zoom",
            "  ---", "  Close Window <Cmd+w>", "Help >" }));
    EXPECT_NE(model->find("__shell_window_menu__"), nullptr);
    EXPECT_EQ(model->find("__shell_help_menu__")->text(), "Help");
    auto about = model->items().front()->items().front();
    EXPECT_EQ(about->predefined(), PredefinedItemKind::About);
    ASSERT_TRUE(about->about());
    EXPECT_EQ(about->about()->version, "0.1.0");
}

TEST(Accelerator, ParsesModifiersAndKeys)
{
    using enum Modifier;
    struct Case {
        char const* text;
        std::optional<Shortcut> shortcut;
        std::string error;
    };
    Case const cases[] = {
        { "CmdOrCtrl+Shift+N", Shortcut { Command | Shift, "n" }, "" },
        { "ctrl+alt+F4", Shortcut { Control | Option, "F4" }, "" },
        { "Super + Space", Shortcut { Command, "space" }, "" },
        { "Shift+Enter", Shortcut { Shift, "Return" }, "" },
        { "PageDown", Shortcut { {}, "Page_Down" }, "" },
        { "Ctrl+,", Shortcut { Control, "," }, "" },
        { "Ctrl+7", Shortcut { Control, "7" }, "" },
        { "F24", Shortcut { {}, "F24" }, "" },
        { "", std::nullopt, "accelerator `` has no key" },
        { "Ctrl+", std::nullopt, "accelerator `Ctrl+` has no key" },
        { "Hyper+K", std::nullopt, "unknown modifier `Hyper` in accelerator `Hyper+K`" },
        { "Ctrl+Banana", std::nullopt, "unknown key `Banana` in accelerator `Ctrl+Banana`" },
        { "F25", std::nullopt, "unknown key `F25` in accelerator `F25`" },
        { "F01", std::nullopt, "unknown key `F01` in accelerator `F01`" },
        { "Ctrl+K+L", std::nullopt, "unknown modifier `K` in accelerator `Ctrl+K+L`" },
    };
    for (auto const& [text, shortcut, error] : cases) {
        auto parsed = parse_accelerator(text);
        if (shortcut) {
            ASSERT_TRUE(parsed) << text << ": " << parsed.error();
            EXPECT_EQ(*parsed, *shortcut) << text;
        } else {
            ASSERT_FALSE(parsed) << text;
            EXPECT_EQ(parsed.error(), error) << text;
        }
    }
}

}
}
