/*
 * Tests the list of scripts page_scripts builds for a web view. render_transport_script bakes the
 * invoke key into the transport script, which page_scripts places third, after the message shim
 * and the bridge object. The later entries are rendered from the settings, the security policy and
 * the OS name. The tests fill each script with no values to confirm that no placeholder is left,
 * and use occurrences to find which script carries which value.
 */
#include "bridge/page_scripts.h"
#include "bridge/script_sources.h"
#include "bridge/template_fill.h"
#include "config/security_policy.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvelant {

namespace {

// Z85 characters, and the two a JavaScript string literal must escape.
constexpr std::string_view invoke_key = "a'b\\c.-:+=^!/*?&<>()";

// Only the labels are set; the other settings keep their defaults, which yield the nine-script
// list without zoom.
PageScriptSettings main_settings()
{
    return { .window_label = "main", .web_view_label = "main" };
}

// The search restarts one character past each hit, so overlapping matches count: "aa" occurs 3
// times in "aaaa".
std::size_t occurrences(std::string_view text, std::string_view part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}

// The order is fixed: three literal scripts, five rendered ones known by their markers, then the
// print script. Enabling zoom hotkeys appends a tenth script and leaves the first nine unchanged.
TEST(PageScripts, ListOrderWithAndWithoutZoomKeys)
{
    std::string transport = render_transport_script(invoke_key);
    auto settings = main_settings();
    auto scripts = page_scripts(settings, product_security_policy(), "linux", transport);
    ASSERT_EQ(scripts.size(), 9u);
    EXPECT_EQ(scripts[0], scripts::message_shim);
    EXPECT_EQ(scripts[1], scripts::bridge_object);
    EXPECT_EQ(scripts[2], transport);
    // The rendered scripts, each known by what only it defines.
    std::pair<std::size_t, std::string_view> const markers[] {
        { 3, "'metadata'" },
        { 4, "'__SHELL_PATTERN__'" },
        { 4, "'__internal_unstable_listeners_function_id__'" },
        { 5, "'path'" },
        { 6, "'__SHELL_EVENT_PLUGIN_INTERNALS__'" },
        { 7, "data-shell-drag-region" },
    };
    for (auto const& [index, marker] : markers)
        EXPECT_EQ(occurrences(scripts[index], marker), 1u) << index << ": " << marker;
    EXPECT_EQ(scripts[8], scripts::print);

    settings.zoom_hotkeys_enabled = true;
    auto with_zoom = page_scripts(settings, product_security_policy(), "linux", transport);
    ASSERT_EQ(with_zoom.size(), 10u);
    // std::equal walks the length of the first range, so this compares with_zoom's first nine
    // entries to the nine-script list.
    EXPECT_TRUE(std::equal(scripts.begin(), scripts.end(), with_zoom.begin()));
    EXPECT_EQ(occurrences(with_zoom[9], "plugin:webview|set_webview_zoom"), 1u);
}

// Filling each script with no values must succeed, so a leftover placeholder in any combination of
// OS, scheme and policy fails here.
TEST(PageScripts, EveryVariantLeavesNoPlaceholder)
{
    SecurityPolicy frozen = product_security_policy();
    frozen.freeze_prototype = true;
    std::string transport = render_transport_script(invoke_key);
    for (std::string_view os : { "linux", "macos" }) {
        for (bool https : { false, true }) {
            for (SecurityPolicy const& policy : { product_security_policy(), frozen }) {
                PageScriptSettings settings { "main", "main", https, true };
                for (auto const& script : page_scripts(settings, policy, os, transport)) {
                    auto filled = fill_template(script, {});
                    EXPECT_TRUE(filled) << os << " " << https << ": " << filled.error();
                }
            }
        }
    }
    // The navigation button script is checked the same way, built from default arguments.
    auto navigation = fill_template(navigation_button_script({}), {});
    EXPECT_TRUE(navigation) << navigation.error();
}

// Script 4 carries the prototype freeze, the scheme and the pattern, and scripts 4 and 7 both
// carry the OS name, each as a JSON string inside JSON.parse.
TEST(PageScripts, SettingsReachTheirScripts)
{
    std::string transport = render_transport_script(invoke_key);
    SecurityPolicy frozen = product_security_policy();
    frozen.freeze_prototype = true;
    auto plain = page_scripts(main_settings(), product_security_policy(), "linux", transport);
    auto https_frozen = page_scripts({ "main", "main", true, false }, frozen, "macos", transport);

    EXPECT_EQ(occurrences(plain[4], "Object.freeze(Object.prototype)"), 0u);
    EXPECT_EQ(occurrences(https_frozen[4], "Object.freeze(Object.prototype)"), 1u);
    EXPECT_EQ(occurrences(plain[4], R"(JSON.parse('"http"'))"), 1u);
    EXPECT_EQ(occurrences(https_frozen[4], R"(JSON.parse('"https"'))"), 1u);
    EXPECT_EQ(occurrences(plain[4], R"(JSON.parse('{"pattern":"brownfield"}'))"), 1u);
    for (std::size_t index : { 4, 7 }) {
        EXPECT_EQ(occurrences(plain[index], R"(JSON.parse('"linux"'))"), 1u) << index;
        EXPECT_EQ(occurrences(https_frozen[index], R"(JSON.parse('"macos"'))"), 1u) << index;
    }
}

TEST(PageScripts, TheInvokeKeyIsWrittenIntoTheTransportOnlyAndOnce)
{
    std::string transport = render_transport_script(invoke_key);
    // The key is JSON-encoded and then placed in a single-quoted JavaScript string. The apostrophe
    // becomes \', and the backslash is doubled twice, once for JSON and once for JavaScript, which
    // turns a'b\c into a\'b\\\\c.
    EXPECT_EQ(occurrences(transport, R"js(JSON.parse('"a\'b\\\\c.-:+=^!/*?&<>()"'))js"), 1u);
    EXPECT_EQ(occurrences(transport, "c.-:+=^!/*?&<>()"), 1u);

    auto scripts = page_scripts({ "main", "main", false, true }, product_security_policy(), "linux", transport);
    for (std::size_t index = 0; index < scripts.size(); ++index)
        EXPECT_EQ(occurrences(scripts[index], "c.-:+=^!/*?&<>()"), index == 2 ? 1u : 0u) << index;
}

TEST(PageScripts, LabelsAreWrittenAsJsonStrings)
{
    // The window label holds a quote, a backslash, an apostrophe and a closing script tag; the web
    // view label holds the byte 0xff, which is not valid UTF-8.
    PageScriptSettings settings { .window_label = "win\"dow\\'</script>", .web_view_label = "vi\xffw\u00e9" };
    // An empty transport is enough here, since only the labels in script 3 are checked.
    auto scripts = page_scripts(settings, product_security_policy(), "linux", "");
    // Only the quote and the backslash are escaped; the apostrophe and </script> are written as
    // they are.
    EXPECT_EQ(occurrences(scripts[3], R"(currentWindow: { label: "win\"dow\\'</script>" })"), 1u) << scripts[3];
    // Text that is not UTF-8 still renders, with the replacement character.
    EXPECT_EQ(occurrences(scripts[3], "currentWebview: { label: \"vi\xef\xbf\xbdw\u00e9\" }"), 1u) << scripts[3];
}

}
