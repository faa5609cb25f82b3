#include "menu_session.h"

#include "bridge/image_resource.h"
#include "bridge/menu_resource.h"
#include "bridge/resource_table.h"
#include "shell/menu_model.h"

#include <gtest/gtest.h>

namespace orvelant {
namespace {

using bridge_testing::MenuSession;
using nlohmann::json;
using Lines = std::vector<std::string>;

TEST(MenuCommands, APageBuildsTheApplicationMenuAndChangesItLive)
{
    MenuSession session;
    auto& s = session;
    auto tools = s.call("new", json { { "kind", "Submenu" }, { "options", { { "id", "tools" }, { "text", "&Tools" }, { "items", json::array({
        { { "id", "run" }, { "text", "Run" }, { "accelerator", "CmdOrCtrl+R" } },
        { { "item", "Separator" } },
        { { "id", "wrap" }, { "text", "Wrap" }, { "checked", true } },
        { { "id", "pic" }, { "text", "Picture" }, { "icon", { { "rgba", json::array({ 1, 2, 3, 4 }) }, { "width", 1 }, { "height", 1 } } } },
        { { "item", { { "About", nullptr } } } },
    }) } } } });
    auto menu = s.call("new", json { { "kind", "Menu" } });
    s.call("append", [&] { return json { { "rid", s.rid(menu) }, { "kind", "Menu" }, { "items", json::array({ json::array({ s.rid(tools), "Submenu" }) }) } }; });
    auto replaced = s.call("set_as_app_menu", [&] { return json { { "rid", s.rid(menu) } }; });
    s.then([&] {
        ASSERT_TRUE(s.harness.platform.app_menu());
        EXPECT_EQ(s.harness.platform.app_menu()->lines(),
            (Lines { "Tools >", "  Run <Cmd+r>", "  ---", "  [x] Wrap", "  Picture {icon 1x1}", "  About Orvelant" }));
    });
    auto items = s.call("items", [&] { return json { { "rid", s.rid(tools) }, { "kind", "Submenu" } }; });
    auto wrap = s.call("get", [&] { return json { { "rid", s.rid(menu) }, { "kind", "Menu" }, { "id", "wrap" } }; });
    auto missing = s.call("get", [&] { return json { { "rid", s.rid(menu) }, { "kind", "Menu" }, { "id", "nothing" } }; });
    auto item_ref = [&](std::size_t index, std::string kind) { return json { { "rid", s.rid(index) }, { "kind", kind } }; };
    auto with = [&](json base, json extra) { base.update(extra); return base; };
    s.call("set_text", [&] { return with(item_ref(tools, "Submenu"), { { "text", "Tools && More" } }); });
    s.call("set_enabled", [&] { return with(item_ref(wrap, "Check"), { { "enabled", false } }); });
    s.call("set_checked", [&] { return with(item_ref(wrap, "Check"), { { "checked", false } }); });
    auto run_ref = [&] { return json { { "rid", s.result(items).at(0).at(0) }, { "kind", "MenuItem" } }; };
    s.call("set_accelerator", [&] { return with(run_ref(), { { "accelerator", "Shift+F5" } }); });
    auto text = s.call("text", [&] { return item_ref(tools, "Submenu"); });
    auto checked = s.call("is_checked", [&] { return item_ref(wrap, "Check"); });
    auto enabled = s.call("is_enabled", [&] { return item_ref(wrap, "Check"); });
    s.call("insert", [&] { return with(item_ref(tools, "Submenu"), { { "items", json::array({ { { "text", "First" } } }) }, { "position", 0 } }); });
    auto removed = s.call("remove_at", [&] { return with(item_ref(tools, "Submenu"), { { "position", 2 } }); });
    s.call("remove", [&] { return with(item_ref(tools, "Submenu"), { { "item", json::array({ s.rid(wrap), "Check" }) } }); });
    s.call("prepend", [&] { return with(item_ref(menu, "Menu"), { { "items", json::array({ { { "text", "Front" }, { "items", json::array() } } }) } }); });
    s.then([&] {
        EXPECT_EQ(s.harness.platform.app_menu()->lines(),
            (Lines { "Front >", "Tools & More >", "  First", "  Run <Shift+F5>", "  Picture {icon 1x1}", "  About Orvelant" }));
    });
    s.run();

    // The menu it replaced is the default one, now held by the page.
    auto previous = s.result(replaced);
    ASSERT_TRUE(previous.is_array() && previous.size() == 2) << previous;
    auto* table = s.harness.application->bridge().resources().table(ResourceOwner::WebView, s.main_window());
    ASSERT_NE(table, nullptr);
    auto held = table->get_as<MenuResource>(previous[0].get<std::uint32_t>());
    ASSERT_TRUE(held);
    EXPECT_EQ(held->node->items().size(), 6u);
    EXPECT_EQ(held->node->items().front()->text(), "Orvelant");

    auto listed = s.result(items);
    ASSERT_EQ(listed.size(), 5u);
    EXPECT_EQ(listed[0][1], "run");
    EXPECT_EQ(listed[0][2], "MenuItem");
    EXPECT_EQ(listed[1][2], "Predefined");
    EXPECT_EQ(listed[2], (json { s.rid(wrap), "wrap", "Check" }));
    EXPECT_EQ(listed[3][2], "Icon");
    EXPECT_EQ(s.result(missing), nullptr);
    EXPECT_EQ(s.result(text), "Tools && More");
    EXPECT_EQ(s.result(checked), false);
    EXPECT_EQ(s.result(enabled), false);
    // Position 2 after "First", "Run": the separator.
    EXPECT_EQ(s.result(removed)[2], "Predefined");
}

TEST(MenuCommands, ArgumentsAndTargetsAreCheckedBeforeAnythingChanges)
{
    MenuSession session;
    auto& s = session;
    auto menu = s.call("new", json { { "kind", "Menu" }, { "options", { { "items", json::array({ { { "text", "Keep" } } }) } } } });
    auto check = s.call("new", json { { "kind", "Check" }, { "options", { { "text", "Check" } } } });
    struct Case {
        std::string command;
        std::function<json()> arguments;
        std::string error;
    };
    auto m = [&] { return s.rid(menu); };
    auto c = [&] { return s.rid(check); };
    std::vector<Case> const cases = {
        { "new", [] { return json::object(); }, "command new missing required key kind" },
        { "new", [] { return json { { "kind", "Tray" } }; },
            "invalid args `kind` for command `new`: unknown variant `Tray`, expected one of `Menu`, `MenuItem`, `Predefined`, `Submenu`, `Check`, `Icon`" },
        { "new", [] { return json { { "kind", "MenuItem" }, { "options", { { "text", 5 } } } }; },
            "invalid args `options` for command `new`: invalid type: integer `5`, expected a string" },
        { "new", [] { return json { { "kind", "Predefined" }, { "options", { { "item", "Teleport" } } } }; },
            "invalid args `options` for command `new`: unknown variant `Teleport`, expected one of `Separator`, `Copy`, `Cut`, `Paste`, `SelectAll`, `Undo`, `Redo`, `Minimize`, `Maximize`, `Fullscreen`, `Hide`, `HideOthers`, `ShowAll`, `CloseWindow`, `Quit`, `Services`, `BringAllToFront`, `About`" },
        { "new", [] { return json { { "kind", "MenuItem" }, { "options", { { "text", "x" }, { "accelerator", "Ctrl+Nope" } } } }; },
            "invalid args `options` for command `new`: unknown key `Nope` in accelerator `Ctrl+Nope`" },
        { "new", [] { return json { { "kind", "MenuItem" }, { "handler", "7" } }; },
            "invalid args `handler` for command `new`: invalid channel string" },
        { "new", [] { return json { { "kind", "Icon" }, { "options", { { "text", "x" }, { "icon", { { "rgba", json::array({ 1 }) }, { "width", 1 }, { "height", 1 } } } } } }; },
            "invalid args `options` for command `new`: invalid length 1, expected the 4 x 1 x 1 bytes of the icon" },
        // Sizes no native image can hold, whatever the bytes: 4 x 2^31 x 2^31 wraps to 0.
        { "new", [] { return json { { "kind", "Icon" }, { "options", { { "text", "x" }, { "icon", { { "rgba", json::array() }, { "width", 1u << 31 }, { "height", 1u << 31 } } } } } }; },
            "invalid args `options` for command `new`: an image of 2147483648 x 2147483648 pixels is larger than 2147483647 bytes" },
        { "new", [] { return json { { "kind", "Icon" }, { "options", { { "text", "x" }, { "icon", { { "rgba", json::array() }, { "width", 0 }, { "height", 0 } } } } } }; },
            "invalid args `options` for command `new`: an image of 0 x 0 pixels is empty" },
        { "set_icon", [&] { return json { { "rid", c() }, { "kind", "Icon" }, { "icon", { { "rgba", json::array() }, { "width", 1u << 29 }, { "height", 1 } } } }; },
            "invalid args `icon` for command `set_icon`: an image of 536870912 x 1 pixels is larger than 2147483647 bytes" },
        { "set_icon", [&] { return json { { "rid", c() }, { "kind", "Icon" }, { "icon", { { "rgba", json::array({ 1, 2, 3, 4 }) }, { "width", 2 }, { "height", 1 } } } }; },
            "invalid args `icon` for command `set_icon`: invalid length 4, expected the 4 x 2 x 1 bytes of the icon" },
        { "append", [&] { return json { { "rid", m() }, { "kind", "Menu" }, { "items", json::array({ { { "text", "ok" } }, 5 }) } }; },
            "invalid args `items` for command `append`: data did not match any variant of untagged enum MenuItemEntry" },
        { "append", [&] { return json { { "rid", m() }, { "kind", "Menu" }, { "items", json::array({ { { "enabled", true } } }) } }; },
            "invalid args `items` for command `append`: data did not match any variant of untagged enum MenuItemEntry" },
        { "append", [&] { return json { { "rid", m() }, { "kind", "Menu" }, { "items", json::array({ json::array({ 999999, "MenuItem" }) }) } }; },
            "The resource id 999999 is invalid." },
        { "append", [&] { return json { { "rid", m() }, { "kind", "Menu" }, { "items", "all" } }; },
            "invalid args `items` for command `append`: invalid type: string \"all\", expected a sequence" },
        { "append", [&] { return json { { "rid", m() }, { "kind", "Menu" } }; }, "command append missing required key items" },
        { "append", [&] { return json { { "rid", c() }, { "kind", "Check" }, { "items", json::array() } }; }, "unexpected menu item kind" },
        { "append", [&] { return json { { "rid", c() }, { "kind", "Submenu" }, { "items", json::array() } }; },
            "The resource id {c} is invalid." },
        { "insert", [&] { return json { { "rid", m() }, { "kind", "Menu" }, { "items", json::array({ { { "text", "x" } } }) }, { "position", 2 } }; },
            "position 2 is past the end of the menu" },
        { "insert", [&] { return json { { "rid", m() }, { "kind", "Menu" }, { "items", json::array() }, { "position", -1 } }; },
            "invalid args `position` for command `insert`: invalid value: integer `-1`, expected an integer from 0 to 4294967295" },
        { "remove", [&] { return json { { "rid", m() }, { "kind", "Menu" }, { "item", json::array({ c(), "Check" }) } }; },
            "the item is not in this menu" },
        { "set_text", [&] { return json { { "rid", m() }, { "kind", "Menu" }, { "text", "x" } }; }, "unexpected menu item kind" },
        { "set_text", [&] { return json { { "rid", c() }, { "kind", "Check" } }; }, "command set_text missing required key text" },
        { "set_checked", [&] { return json { { "rid", c() }, { "kind", "Check" }, { "checked", "yes" } }; },
            "invalid args `checked` for command `set_checked`: invalid type: string \"yes\", expected a boolean" },
        { "is_checked", [&] { return json { { "rid", m() }, { "kind", "Menu" } }; }, "unexpected menu item kind" },
        { "set_accelerator", [&] { return json { { "rid", c() }, { "kind", "Check" }, { "accelerator", "Alt+" } }; },
            "invalid args `accelerator` for command `set_accelerator`: accelerator `Alt+` has no key" },
        { "set_icon", [&] { return json { { "rid", c() }, { "kind", "Check" }, { "icon", nullptr } }; }, "unexpected menu item kind" },
        { "text", [&] { return json { { "rid", 999999 }, { "kind", "MenuItem" } }; }, "The resource id 999999 is invalid." },
        { "set_as_app_menu", [&] { return json { { "rid", c() } }; }, "The resource id {c} is invalid." },
        { "set_as_window_menu", [&] { return json { { "rid", m() }, { "window", "nowhere" } }; }, "window not found" },
        { "popup", [&] { return json { { "rid", m() }, { "kind", "Menu" }, { "window", "nowhere" } }; }, "window not found" },
        { "popup", [&] { return json { { "rid", m() }, { "kind", "Menu" }, { "at", { { "x", 1 } } } }; },
            "invalid args `at` for command `popup`: missing field `y`" },
        { "set_as_help_menu_for_nsapp", [&] { return json { { "rid", m() } }; }, "The resource id {m} is invalid." },
    };
    std::vector<std::size_t> answers;
    for (auto const& each : cases)
        answers.push_back(s.call(each.command, each.arguments));
    auto kept = s.call("items", [&] { return json { { "rid", m() }, { "kind", "Menu" } }; });
    s.run();
    // The ids of the menu and the check item are known once they are made.
    auto expected = [&](std::string error) {
        for (auto [mark, id] : { std::pair { "{m}", m() }, std::pair { "{c}", c() } }) {
            if (auto at = error.find(mark); at != std::string::npos)
                error.replace(at, 3, std::to_string(id));
        }
        return error;
    };
    for (std::size_t index = 0; index < cases.size(); ++index)
        EXPECT_EQ(s.error(answers[index]), expected(cases[index].error)) << cases[index].command << " #" << index;
    // No failing call changed the menu.
    auto items = s.result(kept);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0][2], "MenuItem");
}

// The options of a submenu whose items nest `levels` deep below it.
json nested_options(std::size_t levels)
{
    json entry = { { "text", "Level " + std::to_string(levels) } };
    for (std::size_t level = levels; level > 1; --level)
        entry = { { "text", "Level " + std::to_string(level - 1) }, { "items", json::array({ entry }) } };
    return { { "text", "Top" }, { "items", json::array({ entry }) } };
}

TEST(MenuCommands, AnItemIsInOneMenuAndMenusNestAtMost32Deep)
{
    using namespace menu_insert_error;
    MenuSession session;
    auto& s = session;
    // Menu > A > (X, C > D), and B on its own.
    auto menu = s.call("new", json { { "kind", "Menu" } });
    auto a = s.call("new", json { { "kind", "Submenu" }, { "options", { { "text", "A" }, { "items", json::array({
        { { "id", "x" }, { "text", "X" } },
        { { "id", "c" }, { "text", "C" }, { "items", json::array({ { { "id", "d" }, { "text", "D" }, { "items", json::array() } } }) } } }) } } } });
    auto b = s.call("new", json { { "kind", "Submenu" }, { "options", { { "text", "B" } } } });
    s.call("append", [&] { return json { { "rid", s.rid(menu) }, { "kind", "Menu" }, { "items", json::array({ json::array({ s.rid(a), "Submenu" }) }) } }; });
    auto find = [&](std::string id) { return s.call("get", [&, id] { return json { { "rid", s.rid(menu) }, { "kind", "Menu" }, { "id", id } }; }); };
    auto x = find("x");
    auto d = find("d");
    // Submenus appended one into the other, a request each, down to the deepest level.
    auto top = s.call("new", json { { "kind", "Menu" } });
    std::vector<std::size_t> levels { top };
    for (std::size_t level = 1; level <= max_menu_depth; ++level) {
        levels.push_back(s.call("new", json { { "kind", "Submenu" }, { "options", { { "text", "Level" } } } }));
        s.call("append", [&, level] {
            return json { { "rid", s.rid(levels[level - 1]) }, { "kind", level == 1 ? "Menu" : "Submenu" },
                { "items", json::array({ json::array({ s.rid(levels[level]), "Submenu" }) }) } };
        });
    }
    auto extra = s.call("new", json { { "kind", "Submenu" }, { "options", { { "text", "Extra" } } } });
    auto at_limit = s.call("new", json { { "kind", "Submenu" }, { "options", nested_options(max_menu_depth) } });

    auto ref = [&](std::size_t index, char const* kind) { return json::array({ s.rid(index), kind }); };
    auto into = [&](std::size_t index, char const* kind, json items) { return json { { "rid", s.rid(index) }, { "kind", kind }, { "items", items } }; };
    struct Case {
        char const* what;
        std::string command;
        std::function<json()> arguments;
        std::string error;
    };
    std::string const not_built = "invalid args `options` for command `new`: " + std::string(too_deep);
    std::vector<Case> const cases = {
        { "an item of another menu", "append", [&] { return into(b, "Submenu", json::array({ ref(x, "MenuItem") })); }, std::string(has_parent) },
        { "one submenu twice", "append", [&] { return into(menu, "Menu", json::array({ ref(b, "Submenu"), ref(b, "Submenu") })); }, std::string(has_parent) },
        { "a new item beside one in a menu", "insert",
            [&] { auto args = into(b, "Submenu", json::array({ { { "text", "New" } }, ref(x, "MenuItem") })); args["position"] = 0; return args; },
            std::string(has_parent) },
        { "a menu into itself", "append", [&] { return into(b, "Submenu", json::array({ ref(b, "Submenu") })); }, std::string(inside_itself) },
        { "a menu into its own descendant", "prepend", [&] { return into(d, "Submenu", json::array({ ref(a, "Submenu") })); }, std::string(inside_itself) },
        { "one level too many in one request", "new", [&] { return json { { "kind", "Submenu" }, { "options", nested_options(max_menu_depth + 1) } }; }, not_built },
        { "one level too many as an entry", "append", [&] { return into(b, "Submenu", json::array({ nested_options(max_menu_depth + 1) })); },
            "invalid args `items` for command `append`: " + std::string(too_deep) },
        { "a tree as deep as allowed put under a menu", "append", [&] { return into(menu, "Menu", json::array({ ref(at_limit, "Submenu") })); }, std::string(too_deep) },
        { "one level too many over many requests", "append", [&] {
             return into(levels[max_menu_depth], "Submenu", json::array({ ref(extra, "Submenu") }));
         }, std::string(too_deep) },
    };
    std::vector<std::size_t> answers;
    for (auto const& each : cases)
        answers.push_back(s.call(each.command, each.arguments));
    auto listing = [&](std::size_t index, char const* kind) { return s.call("items", [&, index, kind] { return json { { "rid", s.rid(index) }, { "kind", kind } }; }); };
    auto menu_items = listing(menu, "Menu");
    auto b_items = listing(b, "Submenu");
    auto deepest_items = listing(levels[max_menu_depth], "Submenu");
    // Once out of its menu, an item goes into another.
    s.call("remove", [&] { return json { { "rid", s.rid(a) }, { "kind", "Submenu" }, { "item", ref(x, "MenuItem") } }; });
    auto moved = s.call("append", [&] { return into(b, "Submenu", json::array({ ref(x, "MenuItem") })); });
    auto b_after = listing(b, "Submenu");
    s.run();

    for (std::size_t index = 0; index < cases.size(); ++index)
        EXPECT_EQ(s.error(answers[index]), cases[index].error) << cases[index].what;
    for (std::size_t level = 1; level <= max_menu_depth; ++level)
        EXPECT_TRUE(s.result(levels[level]).is_array()) << level;
    EXPECT_TRUE(s.result(at_limit).is_array()) << s.error(at_limit);
    // No refused call changed a menu.
    ASSERT_EQ(s.result(menu_items).size(), 1u);
    EXPECT_EQ(s.result(menu_items)[0][0], s.rid(a));
    EXPECT_EQ(s.result(b_items), json::array());
    EXPECT_EQ(s.result(deepest_items), json::array());
    EXPECT_EQ(s.result(moved), nullptr);
    ASSERT_EQ(s.result(b_after).size(), 1u);
    EXPECT_EQ(s.result(b_after)[0][1], "x");
}

TEST(MenuCommands, AnIconCanBeAnImageThePageMadeAndOutlivesIt)
{
    MenuSession session;
    auto& s = session;
    ResourceId image = 0;
    auto table = [&] { return s.harness.application->bridge().resources().table(ResourceOwner::WebView, s.main_window()); };
    s.then([&] {
        auto made = make_image({ 1, 2, 3, 4, 5, 6, 7, 8 }, 2, 1);
        ASSERT_TRUE(made);
        image = table()->add(std::make_shared<Image>(std::move(*made)));
    });
    auto made = s.call("new", [&] { return json { { "kind", "Icon" }, { "options", { { "text", "Made" }, { "icon", image } } } }; });
    auto plain = s.call("new", json { { "kind", "Icon" }, { "options", { { "text", "Plain" } } } });
    auto set = s.call("set_icon", [&] { return json { { "rid", s.rid(plain) }, { "kind", "Icon" }, { "icon", image } }; });
    s.then([&] { EXPECT_TRUE(table()->remove(image)); });
    auto closed = s.call("set_icon", [&] { return json { { "rid", s.rid(plain) }, { "kind", "Icon" }, { "icon", image } }; });
    auto not_an_image = s.call("set_icon", [&] { return json { { "rid", s.rid(plain) }, { "kind", "Icon" }, { "icon", s.rid(made) } }; });
    s.run();

    EXPECT_EQ(s.result(set), nullptr);
    auto expected = std::optional<MenuIcon>(MenuIcon { { 1, 2, 3, 4, 5, 6, 7, 8 }, 2, 1 });
    for (auto index : { made, plain }) {
        auto held = table()->get_as<MenuResource>(s.rid(index));
        ASSERT_TRUE(held);
        EXPECT_EQ(held->node->icon(), expected) << held->node->text();
    }
    auto unknown = [&](ResourceId id) { return "invalid args `icon` for command `set_icon`: The resource id " + std::to_string(id) + " is invalid."; };
    EXPECT_EQ(s.error(closed), unknown(image));
    EXPECT_EQ(s.error(not_an_image), unknown(s.rid(made)));
}

TEST(MenuCommands, AClickReachesThePageThroughItsChannel)
{
    MenuSession session;
    auto& s = session;
    auto item = s.call("new", json { { "kind", "MenuItem" }, { "options", { { "id", "greet" }, { "text", "Greet" } } }, { "handler", "__CHANNEL__:4242" } });
    auto nested = s.call("new", json { { "kind", "Menu" }, { "options", { { "items", json::array({
        { { "text", "Nested" }, { "id", "nested" }, { "checked", false }, { "handler", "__CHANNEL__:77" } } }) } } } });
    auto window_menu = s.call("set_as_window_menu", [&] { return json { { "rid", s.rid(nested) }, { "window", "main" } }; });
    s.then([&] {
        auto* rendered = s.harness.platform.window_menu(s.main_window());
        ASSERT_TRUE(rendered);
        EXPECT_EQ(rendered->lines(), (Lines { "[ ] Nested" }));
        auto* table = s.harness.application->bridge().resources().table(ResourceOwner::WebView, s.main_window());
        auto greet = table->get_as<MenuResource>(s.rid(item))->node;
        auto before = s.web_view().evaluated().size();
        // The backend reports the clicks; the page hears of them on a later turn.
        s.harness.platform.menu_sink()->on_menu_node(*greet, s.main_window());
        s.harness.platform.menu_sink()->on_menu_node(*rendered->menu()->items().front(), s.main_window());
        EXPECT_EQ(s.web_view().evaluated().size(), before);
        EXPECT_EQ(rendered->lines(), (Lines { "[x] Nested" }));
    });
    auto again = s.call("set_as_window_menu", [&] { return json { { "rid", s.rid(nested) } }; });
    s.run();

    auto const& evaluated = s.web_view().evaluated();
    auto has = [&](std::string const& script) { return std::ranges::find(evaluated, script) != evaluated.end(); };
    EXPECT_TRUE(has("window.__SHELL_INTERNALS__.runCallback(4242, { message: \"greet\", index: 0 })"));
    EXPECT_TRUE(has("window.__SHELL_INTERNALS__.runCallback(77, { message: \"nested\", index: 0 })"));
    // The window had no menu of its own before; then it had this one.
    EXPECT_EQ(s.result(window_menu), nullptr);
    EXPECT_EQ(s.result(again), (json { s.rid(nested), s.result(nested)[1] }));
}

TEST(MenuCommands, PopupOpensInTheNamedWindowAtThePointOrThePointer)
{
    MenuSession session;
    auto& s = session;
    auto menu = s.call("create_default", json::object());
    s.call("popup", [&] { return json { { "rid", s.rid(menu) }, { "kind", "Menu" } }; });
    s.call("popup", [&] { return json { { "rid", s.rid(menu) }, { "kind", "Menu" }, { "window", "main" }, { "at", { { "x", 10 }, { "y", 20.5 } } } }; });
    s.call("popup", [&] { return json { { "rid", s.rid(menu) }, { "kind", "Menu" }, { "at", { { "Physical", { { "x", 30 }, { "y", 40 } } } } } }; });
    s.run();
    auto const& popups = s.harness.platform.popups();
    ASSERT_EQ(popups.size(), 3u);
    EXPECT_EQ(popups[0].window, s.main_window());
    EXPECT_EQ(popups[0].at, std::nullopt);
    EXPECT_EQ(popups[1].at, (LogicalPosition { 10, 20.5 }));
    // The headless display's scale is 1.
    EXPECT_EQ(popups[2].at, (LogicalPosition { 30, 40 }));
    EXPECT_EQ(popups[0].menu->items().size(), 6u);
}

TEST(MenuCommands, AnAboutItemOpensThePanelWithItsOwnMetadata)
{
    MenuSession session;
    auto& s = session;
    auto about = s.call("new", json { { "kind", "Predefined" }, { "options", { { "item", { { "About", {
        { "name", "Ledger" }, { "version", "2.0.0" }, { "authors", json::array({ "Ada" }) } } } } } } } });
    s.then([&] {
        auto* sink = s.harness.platform.menu_sink();
        auto* table = s.harness.application->bridge().resources().table(ResourceOwner::WebView, s.main_window());
        sink->on_menu_node(*table->get_as<MenuResource>(s.rid(about))->node, s.main_window());
        // The application menu's own About item, as installed at start-up.
        auto const& app = s.harness.platform.installed_menu()->items().front()->items().front();
        sink->on_menu_node(*app, s.main_window());
    });
    s.run();
    auto const& shown = s.harness.platform.about_shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].name, "Ledger");
    EXPECT_EQ(shown[0].version, "2.0.0");
    EXPECT_EQ(shown[0].authors, std::vector<std::string> { "Ada" });
    EXPECT_EQ(shown[1].name, "Orvelant");
    EXPECT_EQ(shown[1].version, "0.1.0");
}

}
}
