#include "startup/build_context.h"
#include "config/command_authority.h"

#include <gtest/gtest.h>

namespace orvelant {

namespace {

CommandGrant grant(std::vector<std::string> windows, std::vector<std::string> webviews, GrantContext context = LocalContext {})
{
    return { .scope = std::nullopt, .windows = std::move(windows), .webviews = std::move(webviews), .context = std::move(context) };
}

CommandAuthority product_authority()
{
    auto const& table = product_command_table();
    EXPECT_TRUE(table) << table.error();
    return CommandAuthority(table.value_or(ResolvedCommandTable {}));
}

}

TEST(CommandAuthority, ProductGrantsLocalPagesOfTheMainWindowOnly)
{
    CallerOrigin const local = LocalOrigin {};
    CallerOrigin const remote = RemoteOrigin { "https://app.orvelant.com/" };
    struct Case {
        char const* command;
        char const* window;
        char const* webview;
        CallerOrigin origin;
        bool allowed;
    };
    Case const cases[] {
        { "plugin:window|title", "main", "main", local, true },
        { "plugin:window|internal_toggle_maximize", "main", "main", local, true },
        { "plugin:event|listen", "main", "main", local, true },
        // The web view's label does not matter once the window matches.
        { "plugin:window|title", "main", "sidebar", local, true },
        { "plugin:window|start_dragging", "main", "main", local, false },
        { "plugin:webview|print", "main", "main", local, false },
        { "plugin:webview|set_webview_zoom", "main", "main", local, false },
        { "plugin:window|Title", "main", "main", local, false },
        { "PLUGIN:window|title", "main", "main", local, false },
        { "plugin:window", "main", "main", local, false },
        { "plugin:window|title|x", "main", "main", local, false },
        { "plugin:window|title ", "main", "main", local, false },
        { "greet", "main", "main", local, false },
        { "plugin:window|title", "main2", "main", local, false },
        { "plugin:window|title", "Main", "main", local, false },
        { "plugin:window|title", "", "main", local, false },
        { "plugin:window|title", "other", "main", local, false },
        { "plugin:window|title", "main", "main", remote, false },
        { "plugin:event|listen", "main", "main", remote, false },
        // A remote page is never served by a local grant, whatever its URL says.
        { "plugin:window|title", "main", "main", RemoteOrigin { "shell://localhost/" }, false },
    };
    auto authority = product_authority();
    for (auto const& [command, window, webview, origin, allowed] : cases) {
        auto grants = authority.check_access(command, window, webview, origin);
        EXPECT_EQ(grants.has_value(), allowed) << command << " in " << window << "/" << webview;
        if (grants) {
            EXPECT_EQ(*grants, std::vector { grant({ "main" }, {}) }) << command;
        }
    }
    EXPECT_FALSE(authority.application_acl());
}

TEST(CommandAuthority, MatchesLabelsAsWholeCaseSensitiveGlobs)
{
    ResolvedCommandTable table;
    table.allowed["plugin:x|glob"] = { grant({ "ma*" }, {}) };
    table.allowed["plugin:x|views"] = { grant({}, { "panel-?", "[ab]side" }) };
    table.allowed["plugin:x|none"] = { grant({}, {}) };
    CommandAuthority const authority(std::move(table));
    struct Case {
        char const* command;
        char const* window;
        char const* webview;
        bool allowed;
    };
    Case const cases[] {
        { "plugin:x|glob", "main", "", true },
        { "plugin:x|glob", "ma", "", true },
        { "plugin:x|glob", "main2", "", true },
        { "plugin:x|glob", "xmain", "", false },
        { "plugin:x|glob", "MAIN", "", false },
        { "plugin:x|views", "main", "panel-1", true },
        { "plugin:x|views", "main", "bside", true },
        { "plugin:x|views", "main", "panel-10", false },
        { "plugin:x|views", "main", "cside", false },
        { "plugin:x|none", "main", "main", false },
    };
    for (auto const& [command, window, webview, allowed] : cases)
        EXPECT_EQ(authority.check_access(command, window, webview, LocalOrigin {}).has_value(), allowed)
            << command << " in " << window << "/" << webview;
}

TEST(CommandAuthority, ReturnsOnlyTheGrantsThatMatch)
{
    auto const remote_context = GrantContext { RemoteContext { "https://a.example/" } };
    ResolvedCommandTable table;
    table.allowed["plugin:x|y"] = { grant({ "one" }, {}), grant({ "two" }, {}), grant({ "*" }, {}, remote_context) };
    CommandAuthority const authority(std::move(table));

    EXPECT_EQ(authority.check_access("plugin:x|y", "two", "", LocalOrigin {}), std::vector { grant({ "two" }, {}) });
    EXPECT_EQ(authority.check_access("plugin:x|y", "one", "", RemoteOrigin { "https://a.example/" }),
        std::vector { grant({ "*" }, {}, remote_context) });
    EXPECT_FALSE(authority.check_access("plugin:x|y", "one", "", RemoteOrigin { "https://a.example/other" }));
    EXPECT_FALSE(authority.check_access("plugin:x|y", "three", "", LocalOrigin {}));
}

TEST(CommandAuthority, DenyOutranksAllowForTheOriginItNames)
{
    auto const remote_context = GrantContext { RemoteContext { "https://a.example/" } };
    ResolvedCommandTable table;
    table.allowed["plugin:x|y"] = { grant({ "main" }, {}), grant({ "main" }, {}, remote_context) };
    // A deny names no window that matters: its context alone decides.
    table.denied["plugin:x|y"] = { grant({ "elsewhere" }, {}) };
    CommandAuthority const authority(std::move(table));

    EXPECT_FALSE(authority.check_access("plugin:x|y", "main", "main", LocalOrigin {}));
    EXPECT_EQ(authority.check_access("plugin:x|y", "main", "main", RemoteOrigin { "https://a.example/" }),
        std::vector { grant({ "main" }, {}, remote_context) });
}

TEST(CommandAuthority, BuiltIntoTheApplicationContext)
{
    auto context = build_context(product_context_source(), AssetTable {});
    ASSERT_TRUE(context) << context.error();
    ASSERT_TRUE(context->authority);
    EXPECT_TRUE(context->authority->check_access("plugin:window|title", "main", "main", LocalOrigin {}));
    EXPECT_FALSE(context->authority->check_access("plugin:window|title", "main", "main", RemoteOrigin { "https://app.orvelant.com/" }));
}

}
