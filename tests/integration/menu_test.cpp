#include "menu_probe.h"
#include "shell_harness.h"

#include <gtest/gtest.h>

namespace orvelant {
AssetTable fixture_asset_table();
}

namespace orvelant::integration {
namespace {

using test_support::find_menu_bar;
using test_support::item_labelled;

// Run in the local page of window "main": builds a window menu "Tools" holding "Greet",
// whose clicks come back through a channel; each click renames the item after the click's
// item id, through the ordinary command route.
constexpr char const* build_menu_script = R"js(
(function start() {
  const internals = window.__SHELL_INTERNALS__;
  if (!internals || !document.body) { setTimeout(start, 20); return; }
  let greet;
  const clicks = internals.transformCallback((event) => {
    if (event && event.message !== undefined)
      internals.invoke('plugin:menu|set_text', { rid: greet, kind: 'MenuItem', text: 'Greeted ' + event.message });
  });
  (async () => {
    [greet] = await internals.invoke('plugin:menu|new',
      { kind: 'MenuItem', options: { id: 'greet', text: 'Greet' }, handler: '__CHANNEL__:' + clicks });
    const [menu] = await internals.invoke('plugin:menu|new',
      { kind: 'Menu', options: { items: [{ text: 'Tools', items: [[greet, 'MenuItem']] }] } });
    await internals.invoke('plugin:menu|set_as_window_menu', { rid: menu });
  })();
})();
)js";

GtkWidget* submenu_of(GtkWidget* bar, std::string const& title)
{
    GtkMenuItem* item = bar ? item_labelled(bar, title) : nullptr;
    return item ? gtk_menu_item_get_submenu(item) : nullptr;
}

TEST(ShellMenu, APageBuiltMenuShowsInTheBarHearsItsClickAndFollowsItsText)
{
    ShellRun shell("shell://localhost/plain.html", fixture_asset_table());
    GtkWidget* tools = nullptr;
    auto bar = [&] { return shell.main_gtk_window() ? find_menu_bar(GTK_WIDGET(shell.main_gtk_window())) : nullptr; };
    Steps steps;
    steps.wait_for("the main window", [&] { return shell.main_gtk_window() != nullptr; })
        .then("build the menu in the page", [&] { shell.evaluate(build_menu_script); })
        .wait_for("Tools > Greet in the bar", [&] {
            tools = submenu_of(bar(), "Tools");
            return tools && item_labelled(tools, "Greet");
        })
        .then("look at the bar and click Greet", [&] {
            // The window's own menu stands in place of the application menu.
            EXPECT_EQ(item_labelled(bar(), "File"), nullptr);
            gtk_menu_item_activate(item_labelled(tools, "Greet"));
        })
        .wait_for("the page to rename the item", [&] { return submenu_of(bar(), "Tools") && item_labelled(submenu_of(bar(), "Tools"), "Greeted greet"); })
        .then("quit", [&] {
            // The same widgets were updated in place.
            EXPECT_EQ(submenu_of(bar(), "Tools"), tools);
            shell.app().quit();
        });
    auto status = shell.run(steps);
    ASSERT_TRUE(status && *status == 0) << describe(status);
}

}
}
