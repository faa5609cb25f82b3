#include "config/bounded_json.h"
#include "config/main_window.h"
#include "config/window_definition.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

namespace orvelant {

namespace {

using Change = std::function<void(WindowDefinition&)>;

struct FieldCase {
    // Every accepted key form of the field, in the order the "unknown field" error lists them.
    std::vector<char const*> forms;
    char const* value;
    Change change;
};

// One row per field, in field order; each value differs from the field's default.
std::vector<FieldCase> const field_cases {
    { { "label" }, R"("side")", [](auto& d) { d.label = "side"; } },
    { { "create" }, "false", [](auto& d) { d.create = false; } },
    { { "url" }, R"("https://example.com/a")", [](auto& d) { d.url = { WindowUrl::Kind::External, "https://example.com/a" }; } },
    { { "user-agent", "userAgent" }, R"("Agent/1")", [](auto& d) { d.user_agent = "Agent/1"; } },
    { { "drag-drop-enabled", "dragDropEnabled" }, "false", [](auto& d) { d.drag_drop_enabled = false; } },
    { { "center" }, "true", [](auto& d) { d.center = true; } },
    { { "x" }, "10", [](auto& d) { d.x = 10; } },
    { { "y" }, "-20.5", [](auto& d) { d.y = -20.5; } },
    { { "width" }, "1024", [](auto& d) { d.width = 1024; } },
    { { "height" }, "768.25", [](auto& d) { d.height = 768.25; } },
    { { "min-width", "minWidth" }, "300", [](auto& d) { d.min_width = 300; } },
    { { "min-height", "minHeight" }, "200", [](auto& d) { d.min_height = 200; } },
    { { "max-width", "maxWidth" }, "3000", [](auto& d) { d.max_width = 3000; } },
    { { "max-height", "maxHeight" }, "2000", [](auto& d) { d.max_height = 2000; } },
    { { "prevent-overflow", "preventOverflow" }, "true", [](auto& d) { d.prevent_overflow = PreventOverflow { true }; } },
    { { "resizable" }, "false", [](auto& d) { d.resizable = false; } },
    { { "maximizable" }, "false", [](auto& d) { d.maximizable = false; } },
    { { "minimizable" }, "false", [](auto& d) { d.minimizable = false; } },
    { { "closable" }, "false", [](auto& d) { d.closable = false; } },
    { { "title" }, R"("Other")", [](auto& d) { d.title = "Other"; } },
    { { "fullscreen" }, "true", [](auto& d) { d.fullscreen = true; } },
    { { "focus" }, "false", [](auto& d) { d.focus = false; } },
    { { "focusable" }, "false", [](auto& d) { d.focusable = false; } },
    { { "transparent" }, "true", [](auto& d) { d.transparent = true; } },
    { { "maximized" }, "true", [](auto& d) { d.maximized = true; } },
    { { "visible" }, "false", [](auto& d) { d.visible = false; } },
    { { "decorations" }, "false", [](auto& d) { d.decorations = false; } },
    { { "always-on-bottom", "alwaysOnBottom" }, "true", [](auto& d) { d.always_on_bottom = true; } },
    { { "always-on-top", "alwaysOnTop" }, "true", [](auto& d) { d.always_on_top = true; } },
    { { "visible-on-all-workspaces", "visibleOnAllWorkspaces" }, "true", [](auto& d) { d.visible_on_all_workspaces = true; } },
    { { "content-protected", "contentProtected" }, "true", [](auto& d) { d.content_protected = true; } },
    { { "skip-taskbar", "skipTaskbar" }, "true", [](auto& d) { d.skip_taskbar = true; } },
    { { "windowClassname" }, R"("erp")", [](auto& d) { d.window_classname = "erp"; } },
    { { "theme" }, R"("light")", [](auto& d) { d.theme = Theme::Light; } },
    { { "title-bar-style", "titleBarStyle" }, R"("transparent")", [](auto& d) { d.title_bar_style = TitleBarStyle::Transparent; } },
    { { "traffic-light-position", "trafficLightPosition" }, "[12, 18]", [](auto& d) { d.traffic_light_position = LogicalPosition { 12, 18 }; } },
    { { "hidden-title", "hiddenTitle" }, "true", [](auto& d) { d.hidden_title = true; } },
    { { "accept-first-mouse", "acceptFirstMouse" }, "true", [](auto& d) { d.accept_first_mouse = true; } },
    { { "tabbing-identifier", "tabbingIdentifier" }, R"("tabs")", [](auto& d) { d.tabbing_identifier = "tabs"; } },
    { { "additional-browser-args", "additionalBrowserArgs" }, R"("--flag")", [](auto& d) { d.additional_browser_args = "--flag"; } },
    { { "shadow" }, "false", [](auto& d) { d.shadow = false; } },
    { { "window-effects", "windowEffects" }, R"({"effects": ["sidebar"]})",
        [](auto& d) { d.window_effects = WindowEffects { { WindowEffect::Sidebar } }; } },
    { { "incognito" }, "true", [](auto& d) { d.incognito = true; } },
    { { "parent" }, R"("main")", [](auto& d) { d.parent = "main"; } },
    { { "proxy-url", "proxyUrl" }, R"("socks5://127.0.0.1:1080")", [](auto& d) { d.proxy_url = "socks5://127.0.0.1:1080"; } },
    { { "zoom-hotkeys-enabled", "zoomHotkeysEnabled" }, "true", [](auto& d) { d.zoom_hotkeys_enabled = true; } },
    { { "browser-extensions-enabled", "browserExtensionsEnabled" }, "true", [](auto& d) { d.browser_extensions_enabled = true; } },
    { { "use-https-scheme", "useHttpsScheme" }, "true", [](auto& d) { d.use_https_scheme = true; } },
    { { "devtools" }, "false", [](auto& d) { d.devtools = false; } },
    { { "background-color", "backgroundColor" }, R"("#102030")", [](auto& d) { d.background_color = Colour { 0x10, 0x20, 0x30, 255 }; } },
    { { "background-throttling", "backgroundThrottling" }, R"("suspend")",
        [](auto& d) { d.background_throttling = BackgroundThrottlingPolicy::Suspend; } },
    { { "javascript-disabled", "javascriptDisabled" }, "true", [](auto& d) { d.javascript_disabled = true; } },
    { { "allow-link-preview", "allowLinkPreview" }, "false", [](auto& d) { d.allow_link_preview = false; } },
    { { "disable-input-accessory-view", "disableInputAccessoryView", "disable_input_accessory_view" }, "true",
        [](auto& d) { d.disable_input_accessory_view = true; } },
    { { "data-directory", "dataDirectory" }, R"("profiles/one")", [](auto& d) { d.data_directory = "profiles/one"; } },
    { { "data-store-identifier", "dataStoreIdentifier" }, "[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,255]",
        [](auto& d) { d.data_store_identifier = DataStoreIdentifier { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 255 }; } },
    { { "scroll-bar-style", "scrollBarStyle" }, R"("fluentOverlay")", [](auto& d) { d.scroll_bar_style = ScrollBarStyle::FluentOverlay; } },
    { { "activity-name", "activityName" }, R"("a")", [](auto& d) { d.activity_name = "a"; } },
    { { "created-by-activity-name", "createdByActivityName" }, R"("b")", [](auto& d) { d.created_by_activity_name = "b"; } },
    { { "requested-by-scene-identifier", "requestedBySceneIdentifier" }, R"("c")",
        [](auto& d) { d.requested_by_scene_identifier = "c"; } },
    { { "general-autofill-enabled", "generalAutofillEnabled" }, "false", [](auto& d) { d.general_autofill_enabled = false; } },
};

// The key errors name a field by: the camel-case form, which is never the snake-case one.
std::string camel_key(FieldCase const& field)
{
    return field.forms.size() == 1 ? field.forms[0] : field.forms[1];
}

WindowDefinition changed(Change const& change)
{
    WindowDefinition definition;
    change(definition);
    return definition;
}

std::string parse_error(std::string const& json_text)
{
    auto parsed = parse_window_definition(json_text);
    return parsed ? "(parsed)" : parsed.error();
}

}

TEST(WindowDefinitionParse, EveryKeyFormSetsItsField)
{
    ASSERT_EQ(field_cases.size(), 61u);
    for (auto const& field : field_cases) {
        for (auto const* form : field.forms) {
            auto parsed = parse_window_definition(std::string("{\"") + form + "\": " + field.value + "}");
            ASSERT_TRUE(parsed) << form << ": " << parsed.error();
            EXPECT_EQ(*parsed, changed(field.change)) << form;
        }
    }
}

TEST(WindowDefinitionParse, UnknownFieldListsEveryKeyFormInOrder)
{
    std::string listing;
    std::size_t count = 0;
    for (auto const& field : field_cases) {
        for (auto const* form : field.forms) {
            listing += (count == 0 ? "`" : ", `") + std::string(form) + "`";
            ++count;
        }
    }
    EXPECT_EQ(count, 97u);

    auto error = parse_error(R"({"label": "x", "minwidth": 5})");
    EXPECT_EQ(error, "unknown field `minwidth`, expected one of " + listing);
    EXPECT_TRUE(error.starts_with("unknown field `minwidth`, expected one of `label`, `create`, `url`, `user-agent`, "
                                  "`userAgent`, `drag-drop-enabled`, `dragDropEnabled`, `center`, `x`, `y`,"));
    EXPECT_TRUE(error.ends_with("`disable-input-accessory-view`, `disableInputAccessoryView`, `disable_input_accessory_view`, "
                                "`data-directory`, `dataDirectory`, `data-store-identifier`, `dataStoreIdentifier`, "
                                "`scroll-bar-style`, `scrollBarStyle`, `activity-name`, `activityName`, "
                                "`created-by-activity-name`, `createdByActivityName`, `requested-by-scene-identifier`, "
                                "`requestedBySceneIdentifier`, `general-autofill-enabled`, `generalAutofillEnabled`"));

    // Matching is exact and case-sensitive.
    for (auto const* key : { "Label", "min_width", "minWidth ", "", "windowClassName", "window-classname" })
        EXPECT_TRUE(parse_error(std::string("{\"") + key + "\": 1}").starts_with("unknown field `" + std::string(key) + "`,"))
            << key;
}

TEST(WindowDefinitionParse, FieldGivenTwiceIsADuplicateNamedByItsCamelKey)
{
    for (auto const& field : field_cases) {
        for (auto const* first : field.forms) {
            for (auto const* second : field.forms) {
                auto text = std::string("{\"") + first + "\": " + field.value + ", \"" + second + "\": " + field.value + "}";
                EXPECT_EQ(parse_error(text), "duplicate field `" + camel_key(field) + "`") << text;
            }
        }
    }
}

TEST(WindowDefinitionParse, KeysAreCheckedInDocumentOrder)
{
    EXPECT_TRUE(parse_error(R"({"bogus": 1, "width": "wide"})").starts_with("unknown field `bogus`"));
    EXPECT_EQ(parse_error(R"({"width": "wide", "bogus": 1})"), "invalid type: string \"wide\", expected a number");
    // The first of two values is read before the repetition is seen.
    EXPECT_EQ(parse_error(R"({"label": 5, "label": "x"})"), "invalid type: integer `5`, expected a string");
    EXPECT_EQ(parse_error(R"({"label": "x", "label": 5})"), "duplicate field `label`");
}

TEST(WindowDefinitionParse, ValueTypes)
{
    struct Case {
        char const* json;
        char const* error;
    };
    Case const cases[] {
        { R"({"resizable": "true"})", "invalid type: string \"true\", expected a boolean" },
        { R"({"resizable": 1})", "invalid type: integer `1`, expected a boolean" },
        { R"({"resizable": null})", "invalid type: null, expected a boolean" },
        { R"({"devtools": "yes"})", "invalid type: string \"yes\", expected a boolean" },
        { R"({"width": null})", "invalid type: null, expected a number" },
        { R"({"min-width": true})", "invalid type: boolean `true`, expected a number" },
        { R"({"x": [1]})", "invalid type: array, expected a number" },
        { R"({"title": {}})", "invalid type: object, expected a string" },
        { R"({"label": null})", "invalid type: null, expected a string" },
        { R"({"userAgent": 2.5})", "invalid type: floating point `2.5`, expected a string" },
        { R"({"url": 5})",
            "data did not match any form of WindowUrl: expected a string holding an absolute URL or an app path, got integer "
            "`5`" },
        { R"({"url": null})",
            "data did not match any form of WindowUrl: expected a string holding an absolute URL or an app path, got null" },
        { R"({"theme": 1})", "invalid type: integer `1`, expected a string" },
        { R"({"titleBarStyle": false})", "invalid type: boolean `false`, expected a string" },
        { R"({"backgroundThrottling": "Suspend"})",
            "unknown variant `Suspend`, expected one of `disabled`, `suspend`, `throttle`" },
        { R"({"scroll-bar-style": "fluentoverlay"})",
            "unknown variant `fluentoverlay`, expected one of `default`, `fluentOverlay`" },
        { R"({"scrollBarStyle": null})", "invalid type: null, expected one of `default`, `fluentOverlay`" },
        { R"({"proxyUrl": "http://proxy local:8080"})",
            "invalid URL \"http://proxy local:8080\": invalid character in the URL" },
        { R"({"proxyUrl": "127.0.0.1"})", "invalid URL \"127.0.0.1\": relative URL without a base" },
    };
    for (auto const& [json, error] : cases)
        EXPECT_EQ(parse_error(json), error) << json;
}

TEST(WindowDefinitionParse, NumbersAndNulls)
{
    auto parsed = parse_window_definition(R"({"x": null, "y": 3, "width": 1e3, "height": 600.5, "min-width": null, "devtools": null,
        "userAgent": null, "backgroundColor": null, "theme": null, "preventOverflow": null, "dataStoreIdentifier": null,
        "windowEffects": null, "trafficLightPosition": null, "proxyUrl": null, "backgroundThrottling": null})");
    ASSERT_TRUE(parsed) << parsed.error();
    WindowDefinition expected;
    expected.y = 3;
    expected.width = 1000;
    expected.height = 600.5;
    EXPECT_EQ(*parsed, expected);
    EXPECT_FALSE(parsed->x.has_value());

    auto large = parse_window_definition(R"({"width": 18446744073709551615, "height": -4})");
    ASSERT_TRUE(large) << large.error();
    EXPECT_DOUBLE_EQ(large->width, 18446744073709551615.0);
    EXPECT_EQ(large->height, -4);
}

TEST(WindowDefinitionParse, Urls)
{
    struct Case {
        char const* text;
        WindowUrl::Kind kind;
    };
    Case const cases[] {
        { "https://app.orvelant.com/sales", WindowUrl::Kind::External },
        { "http://localhost:3000/", WindowUrl::Kind::External },
        { "shell://localhost/x", WindowUrl::Kind::CustomProtocol },
        { "index.html", WindowUrl::Kind::AppPath },
        { "sub/page.html", WindowUrl::Kind::AppPath },
    };
    for (auto const& [text, kind] : cases) {
        auto parsed = parse_window_definition(std::string(R"({"url": ")") + text + "\"}");
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed->url, (WindowUrl { kind, text })) << text;
    }
    // What a web engine takes for an absolute URL is one, kept as the engine would read it.
    struct Cleaned {
        char const* json;
        WindowUrl url;
    };
    Cleaned const cleaned[] {
        { R"({"url": " https://example.com/a b "})", { WindowUrl::Kind::External, "https://example.com/a%20b" } },
        { R"({"url": "https://example.com/?q=a|b"})", { WindowUrl::Kind::External, "https://example.com/?q=a%7Cb" } },
        { R"({"url": "a: "})", { WindowUrl::Kind::CustomProtocol, "a:" } },
    };
    for (auto const& [json, url] : cleaned) {
        auto parsed = parse_window_definition(json);
        ASSERT_TRUE(parsed) << json;
        EXPECT_EQ(parsed->url, url) << json;
    }
}

TEST(WindowDefinitionParse, ThemeAndTitleBarStyleIgnoreLetterCase)
{
    struct Case {
        char const* json;
        std::optional<Theme> theme;
        TitleBarStyle style;
    };
    Case const cases[] {
        { R"({"theme": "DaRk"})", Theme::Dark, TitleBarStyle::Visible },
        { R"({"theme": "dark "})", Theme::Light, TitleBarStyle::Visible },
        { R"({"theme": "sepia"})", Theme::Light, TitleBarStyle::Visible },
        { R"({"titleBarStyle": "OVERLAY"})", std::nullopt, TitleBarStyle::Overlay },
        { R"({"title-bar-style": "Transparent"})", std::nullopt, TitleBarStyle::Transparent },
        { R"({"titleBarStyle": "whatever"})", std::nullopt, TitleBarStyle::Visible },
    };
    for (auto const& [json, theme, style] : cases) {
        auto parsed = parse_window_definition(json);
        ASSERT_TRUE(parsed) << json;
        EXPECT_EQ(parsed->theme, theme) << json;
        EXPECT_EQ(parsed->title_bar_style, style) << json;
    }
}

TEST(WindowDefinitionParse, StructuredFields)
{
    struct Case {
        char const* json;
        Change change;
    };
    Case const cases[] {
        { R"({"preventOverflow": false})", [](auto& d) { d.prevent_overflow = PreventOverflow { false }; } },
        { R"({"preventOverflow": {"width": 10, "height": 4294967295}})",
            [](auto& d) { d.prevent_overflow = PreventOverflow { PreventOverflowMargin { 10, 4294967295u } }; } },
        { R"({"trafficLightPosition": {"x": 1.5, "y": 2}})", [](auto& d) { d.traffic_light_position = LogicalPosition { 1.5, 2 }; } },
        { R"({"trafficLightPosition": [-3, 4.25]})", [](auto& d) { d.traffic_light_position = LogicalPosition { -3, 4.25 }; } },
        { R"({"backgroundThrottling": "disabled"})", [](auto& d) { d.background_throttling = BackgroundThrottlingPolicy::Disabled; } },
        { R"({"backgroundThrottling": "throttle"})", [](auto& d) { d.background_throttling = BackgroundThrottlingPolicy::Throttle; } },
        { R"({"scrollBarStyle": "default"})", [](auto&) {} },
        { R"({"windowEffects": {"effects": ["appearanceBased", "acrylic", "fullScreenUI"], "state": "inactive", "radius": 8,
              "color": [1, 2, 3]}})",
            [](auto& d) {
                d.window_effects = WindowEffects { { WindowEffect::AppearanceBased, WindowEffect::Acrylic, WindowEffect::FullScreenUI },
                    WindowEffectState::Inactive, 8.0, Colour { 1, 2, 3, 255 } };
            } },
        { R"({"windowEffects": {"effects": [], "state": null, "radius": null, "color": null}})",
            [](auto& d) { d.window_effects = WindowEffects {}; } },
    };
    for (auto const& [json, change] : cases) {
        auto parsed = parse_window_definition(json);
        ASSERT_TRUE(parsed) << json << ": " << parsed.error();
        EXPECT_EQ(*parsed, changed(change)) << json;
    }
}

TEST(WindowDefinitionParse, StructuredFieldErrors)
{
    struct Case {
        char const* json;
        char const* error;
    };
    Case const cases[] {
        { R"({"preventOverflow": "yes"})",
            "invalid type: string \"yes\", expected a boolean or an object with width and height" },
        { R"({"preventOverflow": {"width": 10}})", "missing field `height`" },
        { R"({"preventOverflow": {"width": -1, "height": 0}})",
            "invalid value: integer `-1`, expected an integer from 0 to 4294967295" },
        { R"({"preventOverflow": {"width": 4294967296, "height": 0}})",
            "invalid value: integer `4294967296`, expected an integer from 0 to 4294967295" },
        { R"({"preventOverflow": {"width": 1.5, "height": 0}})",
            "invalid type: floating point `1.5`, expected an integer from 0 to 4294967295" },
        { R"({"trafficLightPosition": [1, 2, 3]})", "invalid length 3, expected an array of 2 numbers" },
        { R"({"trafficLightPosition": {"x": 1}})", "missing field `y`" },
        { R"({"trafficLightPosition": ["1", 2]})", "invalid type: string \"1\", expected a number" },
        { R"({"trafficLightPosition": 5})",
            "invalid type: integer `5`, expected a position: an array of 2 numbers or an object with x and y" },
        { R"({"dataStoreIdentifier": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})",
            "invalid length 15, expected an array of 16 integers from 0 to 255" },
        { R"({"dataStoreIdentifier": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})",
            "invalid length 17, expected an array of 16 integers from 0 to 255" },
        { R"({"dataStoreIdentifier": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,256]})",
            "invalid value: integer `256`, expected an integer from 0 to 255" },
        { R"({"data-store-identifier": "0123456789abcdef"})",
            "invalid type: string \"0123456789abcdef\", expected an array of 16 integers from 0 to 255" },
        { R"({"windowEffects": {}})", "missing field `effects`" },
        { R"({"windowEffects": {"effects": ["Blur"]}})",
            "unknown variant `Blur`, expected one of `appearanceBased`, `light`, `dark`, `mediumLight`, `ultraDark`, `titlebar`, "
            "`selection`, `menu`, `popover`, `sidebar`, `headerView`, `sheet`, `windowBackground`, `hudWindow`, `fullScreenUI`, "
            "`tooltip`, `contentBackground`, `underWindowBackground`, `underPageBackground`, `mica`, `micaDark`, `micaLight`, "
            "`tabbed`, `tabbedDark`, `tabbedLight`, `blur`, `acrylic`" },
        { R"({"windowEffects": {"effects": [], "state": "on"}})",
            "unknown variant `on`, expected one of `followsWindowActiveState`, `active`, `inactive`" },
        { R"({"windowEffects": {"effects": [], "color": "#12"}})",
            "Invalid hex color length, must be either 3, 6 or 8, for example: #fff, #ffffff, or #ffffffff" },
        { R"({"backgroundColor": "#fffff"})",
            "Invalid hex color length, must be either 3, 6 or 8, for example: #fff, #ffffff, or #ffffffff" },
    };
    for (auto const& [json, error] : cases)
        EXPECT_EQ(parse_error(json), error) << json;
}

TEST(WindowDefinitionParse, InputMustBeAJsonObject)
{
    struct Case {
        char const* json;
        char const* error;
    };
    Case const cases[] {
        { "[]", "invalid type: array, expected a window definition object" },
        { R"("main")", "invalid type: string \"main\", expected a window definition object" },
        { "null", "invalid type: null, expected a window definition object" },
        { "42", "invalid type: integer `42`, expected a window definition object" },
    };
    for (auto const& [json, error] : cases)
        EXPECT_EQ(parse_error(json), error) << json;

    for (auto const* broken : { "", "{", R"({"label": })", R"({"label": "main"} x)", "{'label': 'main'}" }) {
        auto error = parse_error(broken);
        EXPECT_TRUE(error.starts_with("parse error at line 1, column ")) << broken << ": " << error;
    }
    // The reader quotes what it last read, which can stop inside a character: the error of
    // UTF-8 input goes back to the page as JSON and must stay UTF-8.
    for (auto const* broken : { "[[[777\u00C4\"x&", "{\"a\u00E9\": 1\u20AC", "7\U0001F600" }) {
        auto error = parse_error(broken);
        EXPECT_TRUE(error.starts_with("parse error at line 1, column ")) << broken << ": " << error;
        EXPECT_NO_THROW((void)nlohmann::json(error).dump()) << broken;
    }
}

TEST(WindowDefinitionParse, DeepNestingIsRefusedBeforeAnythingIsCopied)
{
    // `depth` counts the definition object itself; the nested value sits under a known key,
    // where it is read (and refused as no string) when not too deep.
    auto nested_under_label = [](std::size_t depth) {
        return R"({"label": )" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    };
    struct Case {
        std::size_t depth;
        std::string error;
    };
    Case const cases[] {
        { 2, "invalid type: array, expected a string" },
        { 511, "invalid type: array, expected a string" },
        { 512, "invalid type: array, expected a string" },
        { 513, json_too_deep_message() },
        { 100'000, json_too_deep_message() },
    };
    for (auto const& [depth, error] : cases)
        EXPECT_EQ(parse_error(nested_under_label(depth)), error) << depth;

    // Objects nest like arrays, and a deep value behind an unknown key is refused too.
    std::string deep_objects = R"({"bogus": )";
    for (int i = 0; i < 100'000; ++i)
        deep_objects += R"({"a": )";
    deep_objects += "1" + std::string(100'001, '}');
    EXPECT_EQ(parse_error(deep_objects), json_too_deep_message());
}

TEST(WindowDefinitionParse, LabelAndAppPathOnlyTakeDefaults)
{
    auto parsed = parse_window_definition(R"({"label": "reports", "url": "reports/index.html"})");
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->label, "reports");
    EXPECT_EQ(parsed->url, (WindowUrl { WindowUrl::Kind::AppPath, "reports/index.html" }));
    EXPECT_EQ(parsed->width, 800);
    EXPECT_EQ(parsed->height, 600);
    EXPECT_EQ(parsed->title, "Shell App");
    EXPECT_FALSE(parsed->center);

    auto empty = parse_window_definition("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->label, "main");
    EXPECT_EQ(empty->url, (WindowUrl { WindowUrl::Kind::AppPath, "index.html" }));
}

TEST(WindowDefinitionDefaults, AbsentFieldsTakeTheirDefaults)
{
    WindowDefinition d;
    EXPECT_EQ(d.label, "main");
    EXPECT_TRUE(d.create);
    EXPECT_EQ(d.url, (WindowUrl { WindowUrl::Kind::AppPath, "index.html" }));
    EXPECT_EQ(d.title, "Shell App");
    EXPECT_EQ(d.width, 800);
    EXPECT_EQ(d.height, 600);
    EXPECT_FALSE(d.center);
    // The flags that start out on; every other flag starts out off.
    for (bool flag : { d.drag_drop_enabled, d.resizable, d.maximizable, d.minimizable, d.closable, d.focus, d.focusable, d.visible,
             d.decorations, d.shadow, d.allow_link_preview, d.general_autofill_enabled })
        EXPECT_TRUE(flag);
    for (bool flag : { d.fullscreen, d.transparent, d.maximized, d.always_on_bottom, d.always_on_top, d.visible_on_all_workspaces,
             d.content_protected, d.skip_taskbar, d.hidden_title, d.accept_first_mouse, d.incognito, d.zoom_hotkeys_enabled,
             d.browser_extensions_enabled, d.use_https_scheme, d.javascript_disabled, d.disable_input_accessory_view })
        EXPECT_FALSE(flag);
    EXPECT_EQ(d.title_bar_style, TitleBarStyle::Visible);
    EXPECT_EQ(d.scroll_bar_style, ScrollBarStyle::Default);
    EXPECT_FALSE(d.theme || d.x || d.y || d.min_width || d.min_height || d.max_width || d.max_height || d.prevent_overflow
        || d.user_agent || d.window_classname || d.traffic_light_position || d.tabbing_identifier || d.additional_browser_args
        || d.window_effects || d.parent || d.proxy_url || d.devtools || d.background_color || d.background_throttling
        || d.data_directory || d.data_store_identifier || d.activity_name || d.created_by_activity_name
        || d.requested_by_scene_identifier);
}

TEST(MainWindowDefinition, DiffersFromTheDefaultsOnlyWhereTheProductSaysSo)
{
    WindowUrl url { WindowUrl::Kind::External, "https://app.orvelant.com/" };
    auto main = main_window_definition(url);

    WindowDefinition expected;
    expected.url = url;
    expected.title = "Orvelant";
    expected.center = true;
    expected.width = 1280;
    expected.height = 800;
    expected.min_width = 1024;
    expected.min_height = 640;
    EXPECT_EQ(main, expected);
    EXPECT_EQ(main.label, "main");
    EXPECT_TRUE(main.create);
    EXPECT_FALSE(main.max_width || main.max_height || main.theme || main.user_agent);
}

}
