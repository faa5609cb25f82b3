/*
 * Turns single JSON values into window definition field types, each reader returning either the
 * value or an error string for the caller to pass on. Theme and title bar style accept any string,
 * lower-cased, and fall back to a default for words they do not know. Throttling and scroll bar
 * style must match a name exactly and take its table index as the enum value. Compound fields
 * check the JSON shape, then read each part and stop at the first failing part. The URL readers
 * hand strings to the window URL classifier or to the strict external URL parser.
 */
#include "config/window_field_readers.h"

#include "config/json_value_reading.h"
#include "platform/text/ascii_case.h"

#include <nlohmann/json.hpp>

#include <array>

namespace orvelant::window_field_readers {

using nlohmann::json;

namespace {

// A non-string keeps read_string's error. For example, "DARK" becomes "dark", which read_theme
// maps to Theme::Dark.
std::expected<std::string, std::string> read_lower_case_string(json const& value)
{
    auto text = json_reading::read_string(value);
    if (text)
        *text = ascii_lowercase(*text);
    return text;
}

// Indexed by the enums they name.
constexpr std::array<std::string_view, 3> throttling_names { "disabled", "suspend", "throttle" };
constexpr std::array<std::string_view, 2> scroll_bar_style_names { "default", "fluentOverlay" };
static_assert(static_cast<std::size_t>(BackgroundThrottlingPolicy::Throttle) + 1 == throttling_names.size());
static_assert(static_cast<std::size_t>(ScrollBarStyle::FluentOverlay) + 1 == scroll_bar_style_names.size());

}

std::expected<Theme, std::string> read_theme(json const& value)
{
    auto word = read_lower_case_string(value);
    if (!word)
        return std::unexpected(std::move(word.error()));
    // Any other string, such as "purple", yields Light rather than an error; only non-strings
    // fail.
    return *word == "dark" ? Theme::Dark : Theme::Light;
}

std::expected<TitleBarStyle, std::string> read_title_bar_style(json const& value)
{
    auto word = read_lower_case_string(value);
    if (!word)
        return std::unexpected(std::move(word.error()));
    if (*word == "transparent")
        return TitleBarStyle::Transparent;
    if (*word == "overlay")
        return TitleBarStyle::Overlay;
    // For example, "Overlay" gives Overlay, while "hidden" gives Visible.
    return TitleBarStyle::Visible;
}

std::expected<BackgroundThrottlingPolicy, std::string> read_background_throttling(json const& value)
{
    auto index = json_reading::read_one_of(value, throttling_names);
    if (!index)
        return std::unexpected(std::move(index.error()));
    return static_cast<BackgroundThrottlingPolicy>(*index);
}

std::expected<ScrollBarStyle, std::string> read_scroll_bar_style(json const& value)
{
    // Unlike theme, the text is not lower-cased, so "fluentOverlay" must be written in exactly
    // that case.
    auto index = json_reading::read_one_of(value, scroll_bar_style_names);
    if (!index)
        return std::unexpected(std::move(index.error()));
    return static_cast<ScrollBarStyle>(*index);
}

std::expected<PreventOverflow, std::string> read_prevent_overflow(json const& value)
{
    // A plain true or false switches the check with no margin. An object yields a margin and so
    // always means on.
    if (value.is_boolean())
        return PreventOverflow { value.get<bool>() };
    if (!value.is_object())
        return std::unexpected(json_reading::invalid_type(value, "a boolean or an object with width and height"));
    std::array<std::uint32_t, 2> margin {};
    constexpr std::array<std::string_view, 2> keys { "width", "height" };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto member = json_reading::required_member(value, keys[i]);
        if (!member)
            return std::unexpected(member.error());
        // Both members are required and read as 32-bit unsigned values, width first; extra keys
        // are ignored. For example, {"width": 10, "height": 20} gives a 10 by 20 margin.
        auto number = json_reading::read_u32(**member);
        if (!number)
            return std::unexpected(number.error());
        margin[i] = *number;
    }
    return PreventOverflow { PreventOverflowMargin { margin[0], margin[1] } };
}

std::expected<LogicalPosition, std::string> read_logical_position(json const& value)
{
    std::array<double, 2> coordinates {};
    if (value.is_array()) {
        // The length is checked before any element is read. For example, [100, 40] gives (100,
        // 40), while [1, 2, 3] fails with a length error.
        if (value.size() != 2)
            return std::unexpected(json_reading::invalid_length(value.size(), "an array of 2 numbers"));
        for (std::size_t i = 0; i < 2; ++i) {
            auto number = json_reading::read_number(value[i]);
            if (!number)
                return std::unexpected(number.error());
            coordinates[i] = *number;
        }
    } else if (value.is_object()) {
        constexpr std::array<std::string_view, 2> keys { "x", "y" };
        for (std::size_t i = 0; i < keys.size(); ++i) {
            auto member = json_reading::required_member(value, keys[i]);
            if (!member)
                return std::unexpected(member.error());
            auto number = json_reading::read_number(**member);
            if (!number)
                return std::unexpected(number.error());
            coordinates[i] = *number;
        }
    } else {
        return std::unexpected(json_reading::invalid_type(value, "a position: an array of 2 numbers or an object with x and y"));
    }
    return LogicalPosition { coordinates[0], coordinates[1] };
}

std::expected<DataStoreIdentifier, std::string> read_data_store_identifier(json const& value)
{
    constexpr std::string_view expected = "an array of 16 integers from 0 to 255";
    if (!value.is_array())
        return std::unexpected(json_reading::invalid_type(value, expected));
    DataStoreIdentifier identifier {};
    // The length is checked first, so [1, 2] fails on length alone. Each element then goes through
    // read_u8, stopping at the first one out of range or not an integer.
    if (value.size() != identifier.size())
        return std::unexpected(json_reading::invalid_length(value.size(), expected));
    for (std::size_t i = 0; i < identifier.size(); ++i) {
        auto byte = json_reading::read_u8(value[i]);
        if (!byte)
            return std::unexpected(byte.error());
        identifier[i] = *byte;
    }
    return identifier;
}

std::expected<WindowUrl, std::string> read_window_url(json const& value)
{
    if (!value.is_string())
        return std::unexpected(
            "data did not match any form of WindowUrl: expected a string holding an absolute URL or an app path, got "
            + json_reading::describe(value));
    // classify_window_url never fails: text that does not parse as an absolute URL becomes an app
    // path, so any string is accepted.
    return classify_window_url(value.get_ref<std::string const&>());
}

std::expected<std::string, std::string> read_proxy_url(json const& value)
{
    auto text = json_reading::read_string(value);
    if (!text)
        return text;
    // Unlike read_window_url, the text is parsed as written, without the web-engine rewriting, and
    // text without a scheme is refused. Custom schemes pass as well as http and https.
    auto url = parse_external_url(*text);
    if (!url)
        return std::unexpected(std::move(url.error()));
    // On success, the text is returned unchanged.
    return std::move(url->text);
}

}
