#include "shell/options_from_definition.h"

#include "shell/creation_errors.h"

#include <algorithm>
#include <cctype>

namespace orvelant {

namespace {

PreventOverflowOption prevent_overflow_from(std::optional<PreventOverflow> const& value)
{
    if (!value)
        return {};
    if (auto const* on = std::get_if<bool>(&*value))
        return *on ? PreventOverflowOption::on() : PreventOverflowOption {};
    auto const& margin = std::get<PreventOverflowMargin>(*value);
    return PreventOverflowOption::with_margin({ margin.width, margin.height });
}

std::optional<InactiveSchedulingPolicy> scheduling_policy_from(std::optional<BackgroundThrottlingPolicy> policy)
{
    if (!policy)
        return std::nullopt;
    switch (*policy) {
    case BackgroundThrottlingPolicy::Disabled:
        return InactiveSchedulingPolicy::None;
    case BackgroundThrottlingPolicy::Suspend:
        return InactiveSchedulingPolicy::Suspend;
    case BackgroundThrottlingPolicy::Throttle:
        return InactiveSchedulingPolicy::Throttle;
    }
    return std::nullopt;
}

bool has_data_scheme(std::string_view text)
{
    auto colon = text.find(':');
    if (colon != 4)
        return false;
    constexpr std::string_view data = "data";
    for (std::size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != data[i])
            return false;
    return true;
}

// A relative directory is the page's to name only inside the application's data folder: it
// is joined to it, and a ".." anywhere could climb out.
std::expected<std::filesystem::path, std::string> data_directory_from(std::string const& given, std::filesystem::path const& app_data_dir)
{
    std::filesystem::path const directory = given;
    if (directory.is_absolute())
        return directory;
    if (std::ranges::any_of(directory, [](std::filesystem::path const& part) { return part == ".."; }))
        return std::unexpected(data_directory_refused_message(given));
    return app_data_dir / directory;
}

}

WindowOptions window_options_from(WindowDefinition const& definition, std::span<std::uint8_t const> default_icon)
{
    WindowOptions options;
    options.label = definition.label;
    options.title = definition.title;
    options.inner_size = { definition.width, definition.height };
    if (definition.x && definition.y)
        options.position = LogicalPosition { *definition.x, *definition.y };
    options.constraints = { definition.min_width, definition.min_height, definition.max_width, definition.max_height };
    options.center = definition.center;
    options.prevent_overflow = prevent_overflow_from(definition.prevent_overflow);
    options.tabbing_identifier = definition.tabbing_identifier;
    options.resizable = definition.resizable;
    options.maximizable = definition.maximizable;
    options.minimizable = definition.minimizable;
    options.closable = definition.closable;
    options.decorations = definition.decorations;
    options.fullscreen = definition.fullscreen;
    options.maximized = definition.maximized;
    options.visible = definition.visible;
    options.focus = definition.focus;
    options.focusable = definition.focusable;
    options.always_on_top = definition.always_on_top;
    options.always_on_bottom = definition.always_on_bottom;
    options.visible_on_all_workspaces = definition.visible_on_all_workspaces;
    options.content_protected = definition.content_protected;
    options.shadow = definition.shadow;
    options.skip_taskbar = definition.skip_taskbar;
    options.transparent = definition.transparent;
    options.theme = definition.theme;
    switch (definition.title_bar_style) {
    case TitleBarStyle::Visible:
        options.title_bar_style = WindowTitleBarStyle::Visible;
        break;
    case TitleBarStyle::Transparent:
        options.title_bar_style = WindowTitleBarStyle::Transparent;
        break;
    case TitleBarStyle::Overlay:
        options.title_bar_style = WindowTitleBarStyle::Overlay;
        break;
    }
    options.hidden_title = definition.hidden_title;
    options.parent = definition.parent;
    options.background_color = definition.background_color;
    options.icon = WindowIcon { default_icon, 32, 32 };
    return options;
}

std::expected<std::string, std::string> resolve_web_view_url(WindowUrl const& url)
{
    // Judged on the scheme syntax alone: a data URL with characters a strict URL parser
    // rejects (as "<" in inline HTML) must not slip through as an app path.
    if (has_data_scheme(url.text))
        return std::unexpected(data_url_refused_message());
    if (url.kind == WindowUrl::Kind::AppPath) {
        std::string path = url.text;
        while (!path.empty() && path.front() == '/')
            path.erase(path.begin());
        if (path == "index.html")
            return std::string(app_scheme_origin);
        return std::string(app_scheme_origin) + "/" + path;
    }
    return url.text;
}

std::expected<WebViewOptions, std::string> web_view_options_from(WindowDefinition const& definition, WebViewPaths const& paths)
{
    auto url = resolve_web_view_url(definition.url);
    if (!url)
        return std::unexpected(url.error());

    WebViewOptions options;
    options.label = definition.label;
    options.url = std::move(*url);
    options.user_agent = definition.user_agent;
    options.incognito = definition.incognito;
    std::filesystem::path cache_directory = paths.app_cache_dir;
    if (definition.data_directory) {
        auto directory = data_directory_from(*definition.data_directory, paths.app_data_dir);
        if (!directory)
            return std::unexpected(directory.error());
        options.data_directory = std::move(*directory);
        // A relative data folder gets the same place under the cache folder; a folder given
        // whole keeps its caches inside it.
        std::filesystem::path given = *definition.data_directory;
        cache_directory = given.is_relative() && !paths.app_cache_dir.empty() ? paths.app_cache_dir / given
                                                                             : std::filesystem::path {};
    }
    auto data_directory = options.data_directory.value_or(paths.app_data_dir);
    options.data_store = {
        .persistent = !definition.incognito,
        .directory = data_directory,
        .cache_directory = cache_directory.empty() ? data_directory / "cache" : cache_directory,
        .identifier = definition.data_store_identifier,
    };
    options.background_colour = definition.background_color;
    options.background_throttling = scheduling_policy_from(definition.background_throttling);
    options.javascript_disabled = definition.javascript_disabled;
    options.allow_link_preview = definition.allow_link_preview;
    options.accept_first_mouse = definition.accept_first_mouse;
    options.drag_drop_enabled = definition.drag_drop_enabled;
    options.zoom_hotkeys_enabled = definition.zoom_hotkeys_enabled;
    options.use_https_scheme = definition.use_https_scheme;
    options.traffic_light_inset = definition.traffic_light_position;
    return options;
}

}
