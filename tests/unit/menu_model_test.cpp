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
        EXPECT_TRUE(edit->append(predefined_menu_node(PredefinedItemKind::Undo, "Orvelant")));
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

// Submenus nested `levels` deep under a menu: the innermost at level `levels`.
std::vector<std::shared_ptr<MenuNode>> chain(std::size_t levels)
{
    std::vector<std::shared_ptr<MenuNode>> nodes { MenuNode::create(MenuKind::Menu) };
    for (std::size_t level = 1; level <= levels; ++level) {
        nodes.push_back(item(MenuKind::Submenu, "Level " + std::to_string(level), "level " + std::to_string(level)));
        EXPECT_TRUE(nodes[level - 1]->append(nodes[level])) << level;
    }
    return nodes;
}

TEST(MenuModel, RefusesWhatNoMenuCanHold)
{
    using namespace menu_insert_error;
    SmallMenu menu;
    // Outer > Inner > Innermost, apart from the small menu.
    auto outer = item(MenuKind::Submenu, "Outer");
    auto inner = item(MenuKind::Submenu, "Inner");
    auto innermost = item(MenuKind::Submenu, "Innermost");
    EXPECT_TRUE(outer->append(inner));
    EXPECT_TRUE(inner->append(innermost));
    auto deep = chain(max_menu_depth);
    auto fresh = item(MenuKind::MenuItem, "Fresh");
    auto two_levels = item(MenuKind::Submenu, "Two");
    EXPECT_TRUE(two_levels->append(item(MenuKind::MenuItem, "Leaf")));
    using Items = std::vector<std::shared_ptr<MenuNode>>;
    struct Case {
        char const* what;
        std::shared_ptr<MenuNode> into;
        Items items;
        std::size_t position;
        std::string_view error;
    };
    std::string const past_end = "position 3 is past the end of the menu";
    Case const cases[] = {
        { "itself", menu.file, { menu.file }, 0, inside_itself },
        { "its parent", inner, { outer }, 0, inside_itself },
        { "an ancestor further up", innermost, { outer }, 0, inside_itself },
        { "the top of its tree", menu.file, { menu.root }, 0, wrong_kind },
        { "a menu", menu.file, { MenuNode::create(MenuKind::Menu) }, 0, wrong_kind },
        { "into a leaf", menu.save, { item(MenuKind::MenuItem, "x") }, 0, wrong_kind },
        { "past the end", menu.file, { item(MenuKind::MenuItem, "x") }, 3, past_end },
        { "an item of another menu", menu.edit, { menu.save }, 0, has_parent },
        { "an item of this menu", menu.file, { menu.save }, 0, has_parent },
        { "a submenu of another tree", menu.file, { inner }, 0, has_parent },
        { "one item twice", menu.file, { fresh, fresh }, 0, has_parent },
        { "a good item beside a bad one", menu.file, { fresh, menu.wrap }, 0, has_parent },
        { "an item below the deepest level", deep.back(), { fresh }, 0, too_deep },
        { "a subtree that reaches below it", deep[max_menu_depth - 1], { two_levels }, 0, too_deep },
    };
    for (auto const& [what, into, items, position, error] : cases) {
        auto before = into->items();
        auto inserted = into->insert(items, position);
        ASSERT_FALSE(inserted) << what;
        EXPECT_EQ(inserted.error(), error) << what;
        EXPECT_EQ(into->items(), before) << what;
    }
    EXPECT_EQ(fresh->parent(), nullptr);
    EXPECT_EQ(menu.save->parent(), menu.file.get());
    EXPECT_EQ(menu.file->remove_at(2), nullptr);
    EXPECT_FALSE(menu.file->remove(*menu.wrap));
    EXPECT_EQ(menu.root->find("wrap"), menu.wrap);
    EXPECT_EQ(menu.root->find("missing"), nullptr);
}

TEST(MenuModel, AnItemLeftOrOrphanedGoesIntoAnotherMenu)
{
    SmallMenu menu;
    auto other = item(MenuKind::Submenu, "Other");
    EXPECT_FALSE(other->append(menu.save));
    ASSERT_TRUE(menu.file->remove(*menu.save));
    EXPECT_EQ(menu.save->parent(), nullptr);
    ASSERT_TRUE(other->append(menu.save));
    EXPECT_EQ(menu.save->parent(), other.get());

    EXPECT_EQ(menu.root->remove_at(1), menu.edit);
    EXPECT_TRUE(other->append(menu.edit));
    // A parent that ends lets its items go.
    auto kept = menu.create;
    menu.root.reset();
    menu.file.reset();
    EXPECT_EQ(kept->parent(), nullptr);
    EXPECT_TRUE(other->insert(kept, 0));
}

TEST(MenuModel, ATreeAsDeepAsAllowedIsWalkedAndOneLevelMoreIsNot)
{
    auto deep = chain(max_menu_depth - 1);
    auto leaf = item(MenuKind::Submenu, "Bottom", "bottom");
    ASSERT_TRUE(deep.back()->append(leaf));
    HeadlessMenuRendering rendering(deep.front());
    EXPECT_EQ(rendering.lines().size(), max_menu_depth);
    EXPECT_EQ(rendering.lines().back(), std::string(2 * (max_menu_depth - 1), ' ') + "Bottom >");
    EXPECT_EQ(deep.front()->find("bottom"), leaf);
    EXPECT_TRUE(deep.front()->contains(*leaf));
    EXPECT_FALSE(leaf->contains(*deep.front()));
    auto below = leaf->append(item(MenuKind::MenuItem, "Below"));
    ASSERT_FALSE(below);
    EXPECT_EQ(below.error(), menu_insert_error::too_deep);
    // Built bottom up, the same tree is refused when it is put under the menu.
    auto top = item(MenuKind::Submenu, "Top");
    for (std::size_t level = 0; level < max_menu_depth; ++level) {
        auto next = item(MenuKind::Submenu, "Up");
        ASSERT_TRUE(next->append(top)) << level;
        top = next;
    }
    auto under_menu = MenuNode::create(MenuKind::Menu)->append(top);
    ASSERT_FALSE(under_menu);
    EXPECT_EQ(under_menu.error(), menu_insert_error::too_deep);
}

TEST(MenuModel, GeneratedIdsAreUniqueAndGivenOnesKept)
{
    auto first = MenuNode::create(MenuKind::MenuItem);
    auto second = MenuNode::create(MenuKind::MenuItem);
    EXPECT_FALSE(first->id().empty());
    EXPECT_NE(first->id(), second->id());
    EXPECT_EQ(MenuNode::create(MenuKind::MenuItem, "mine")->id(), "mine");
}

class RecordingSink final : public PredefinedItemHandler {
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

    auto about = predefined_menu_node(PredefinedItemKind::About, "Orvelant");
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
