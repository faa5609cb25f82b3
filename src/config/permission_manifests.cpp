/*
 * Builds the plugin permission manifests from tables of command names. Each plugin's names are
 * split into those its default set allows and the rest; manifest_of makes an allow and a deny
 * permission for every name and lists the allow permissions of the first group in the plugin's
 * default set. compiled_permission_manifests puts a "core" manifest first, whose default set only
 * references other manifests' default sets, then one manifest per plugin table in table order.
 * Identifiers come from permission_for, so each command name is written once.
 */
#include "config/permission_manifests.h"

#include <span>

namespace orvelant {

namespace {

using CommandList = std::span<std::string_view const>;

// One plugin's commands, split by whether its default set allows them. The
// permissions themselves follow from the names, so only the names are written here.
struct PluginCommands {
    // Becomes the manifest key unchanged; the core plugins carry "core:", the log plugin does not.
    std::string_view key;
    // Each name here gets an allow and a deny permission, and its allow permission joins the
    // default set.
    CommandList in_default_set;
    // Names here get their allow and deny permissions but stay out of the default set, so a
    // capability must name them one by one.
    CommandList outside_default_set;
};

constexpr std::string_view app_default[] {
    "bundle_type", "identifier", "name", "register_listener", "remove_listener", "supports_multiple_windows",
    "shell_version", "version",
};
constexpr std::string_view app_other[] {
    "app_hide", "app_show", "default_window_icon", "fetch_data_store_identifiers", "remove_data_store",
    "set_app_theme", "set_dock_visibility",
};

constexpr std::string_view event_default[] { "emit", "emit_to", "listen", "unlisten" };

constexpr std::string_view image_default[] { "from_bytes", "from_path", "new", "rgba", "size" };

constexpr std::string_view menu_default[] {
    "append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup", "prepend",
    "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp", "set_as_window_menu",
    "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon", "set_text", "text",
};

constexpr std::string_view path_default[] {
    "basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory",
};

constexpr std::string_view resources_default[] { "close" };

constexpr std::string_view tray_default[] {
    "get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template", "set_menu",
    "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible",
};

constexpr std::string_view webview_default[] {
    "get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size",
};
constexpr std::string_view webview_other[] {
    "clear_all_browsing_data", "create_webview", "create_webview_window", "print", "reparent",
    "set_webview_auto_resize", "set_webview_background_color", "set_webview_focus", "set_webview_position",
    "set_webview_size", "set_webview_zoom", "webview_close", "webview_hide", "webview_show",
};

constexpr std::string_view window_default[] {
    "activity_name", "available_monitors", "current_monitor", "cursor_position", "get_all_windows",
    "inner_position", "inner_size", "internal_toggle_maximize", "is_always_on_top", "is_closable", "is_decorated",
    "is_enabled", "is_focused", "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable", "is_minimized",
    "is_resizable", "is_visible", "monitor_from_point", "outer_position", "outer_size", "primary_monitor",
    "scale_factor", "scene_identifier", "theme", "title",
};
constexpr std::string_view window_other[] {
    "center", "close", "create", "destroy", "hide", "maximize", "minimize", "request_user_attention",
    "set_always_on_bottom", "set_always_on_top", "set_background_color", "set_badge_count", "set_badge_label",
    "set_closable", "set_content_protected", "set_cursor_grab", "set_cursor_icon", "set_cursor_position",
    "set_cursor_visible", "set_decorations", "set_effects", "set_enabled", "set_focus", "set_focusable",
    "set_fullscreen", "set_icon", "set_ignore_cursor_events", "set_max_size", "set_maximizable", "set_min_size",
    "set_minimizable", "set_overlay_icon", "set_position", "set_progress_bar", "set_resizable", "set_shadow",
    "set_simple_fullscreen", "set_size", "set_size_constraints", "set_skip_taskbar", "set_theme", "set_title",
    "set_title_bar_style", "set_visible_on_all_workspaces", "show", "start_dragging", "start_resize_dragging",
    "toggle_maximize", "unmaximize", "unminimize",
};

// The logging plugin is not registered in this build; its manifest exists so that a
// capability could name it, and none does.
constexpr std::string_view log_default[] { "log" };

// An empty {} gives an empty span: those plugins have every command in their default set. The
// order here is the order of the manifests after "core".
constexpr PluginCommands plugin_commands[] {
    { "core:app", app_default, app_other },
    { "core:event", event_default, {} },
    { "core:image", image_default, {} },
    { "core:menu", menu_default, {} },
    { "core:path", path_default, {} },
    { "core:resources", resources_default, {} },
    { "core:tray", tray_default, {} },
    { "core:webview", webview_default, webview_other },
    { "core:window", window_default, window_other },
    { "log", log_default, {} },
};

// "core:default" gathers the core plugins' default sets; it has no commands of its own.
constexpr std::string_view core_default_set[] {
    "core:path:default", "core:event:default", "core:window:default", "core:webview:default", "core:app:default",
    "core:image:default", "core:resources:default", "core:menu:default", "core:tray:default",
};

// The identifier of every default set built here, so each is referenced as "<key>:default".
constexpr char const* default_set_identifier = "default";

// Copies the prefix, then the command with each '_' mapped to '-' and every other character kept:
// "allow-" and "start_dragging" give "allow-start-dragging".
std::string permission_for(std::string_view prefix, std::string_view command)
{
    std::string identifier(prefix);
    for (char c : command)
        identifier += c == '_' ? '-' : c;
    return identifier;
}

PermissionManifest manifest_of(PluginCommands const& plugin)
{
    // The default set starts empty and is filled while the commands are added.
    PermissionManifest manifest { .key = std::string(plugin.key), .default_set = { .identifier = default_set_identifier } };
    auto add_command = [&](std::string_view command) {
        // operator[] creates the permission on first use, so a name listed twice would add its
        // command twice to one permission rather than make a second one.
        manifest.permissions[allow_permission_for(command)].commands_allowed.emplace_back(command);
        // The deny permission carries the same command as denied, not allowed.
        manifest.permissions[deny_permission_for(command)].commands_denied.emplace_back(command);
    };
    for (auto command : plugin.in_default_set) {
        add_command(command);
        // Only allow permissions enter the default set; deny permissions never do.
        manifest.default_set.permissions.push_back(allow_permission_for(command));
    }
    // These commands get permissions but no place in the default set.
    for (auto command : plugin.outside_default_set)
        add_command(command);
    return manifest;
}

}

std::string allow_permission_for(std::string_view command)
{
    // "title" gives "allow-title".
    return permission_for("allow-", command);
}

std::string deny_permission_for(std::string_view command)
{
    // "set_title" gives "deny-set-title".
    return permission_for("deny-", command);
}

std::vector<PermissionManifest> compiled_permission_manifests()
{
    std::vector<PermissionManifest> manifests;
    // The core manifest has a default set but no permissions of its own.
    PermissionManifest core { .key = "core", .default_set = { .identifier = default_set_identifier } };
    // The references keep the order of core_default_set, which differs from the order of the
    // plugin table.
    for (auto set : core_default_set)
        core.default_set.permissions.emplace_back(set);
    manifests.push_back(std::move(core));
    // One manifest per table entry, the log plugin included.
    for (auto const& plugin : plugin_commands)
        manifests.push_back(manifest_of(plugin));
    return manifests;
}

}
