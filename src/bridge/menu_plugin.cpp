#include "bridge/channel.h"
#include "bridge/command_arguments.h"
#include "bridge/core_plugins.h"
#include "bridge/menu_arguments.h"
#include "bridge/menu_entries.h"
#include "bridge/menu_host.h"
#include "bridge/menu_resource.h"
#include "bridge/page_resources.h"
#include "assets/app_context.h"
#include "config/json_value_reading.h"
#include "shell/accelerator.h"
#include "shell/default_menu.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <map>

namespace orvelant {

namespace {

using nlohmann::json;
using namespace command_arguments;

using menu_arguments::read_any;
using menu_arguments::read_kind;

std::expected<MenuPosition, std::string> read_position(json const& value)
{
    // {x, y} in logical points, or tagged {"Logical": {x, y}} / {"Physical": {x, y}}.
    MenuPosition position;
    json const* point = &value;
    if (value.is_object() && value.size() == 1 && (value.contains("Logical") || value.contains("Physical"))) {
        position.physical = value.contains("Physical");
        point = &value.begin().value();
    }
    if (!point->is_object())
        return std::unexpected(json_reading::invalid_type(*point, "struct Position"));
    for (auto [key, field] : { std::pair { "x", &position.x }, std::pair { "y", &position.y } }) {
        auto member = json_reading::required_member(*point, key);
        if (!member)
            return std::unexpected(std::move(member.error()));
        auto number = json_reading::read_number(**member);
        if (!number)
            return std::unexpected(std::move(number.error()));
        *field = *number;
    }
    return position;
}

// The state the menu commands share: which id each node has in each table, so that a
// node handed out twice keeps one id. Main thread only.
class MenuCommands : public std::enable_shared_from_this<MenuCommands> {
public:
    explicit MenuCommands(PluginEnvironment const& environment)
        : m_context(environment.context)
        , m_resources(environment.resources)
        , m_windows(environment.windows)
        , m_menus(environment.menus)
        , m_open_channel(environment.open_channel)
    {
    }

    void add_to(Plugin&, AsyncCommands const&);

private:
    using Answer = std::expected<BridgeReply, std::string>;
    // A command answered on the turn it is called.
    using Handler = Answer (MenuCommands::*)(CommandCall const&);
    // A command whose work waits for the main thread.
    using Deferred = std::expected<MainThreadWork, std::string> (MenuCommands::*)(CommandCall const&);

    ResourceTable* table(CommandCall const& call) { return table(call.web_view); }
    ResourceTable* table(WebViewId web_view) { return m_resources.table(ResourceOwner::WebView, web_view); }
    ResourceId reference(std::shared_ptr<MenuNode> const&, ResourceTable&);
    json reference_json(std::shared_ptr<MenuNode> const&, ResourceTable&, bool with_kind);
    menu_entries::Context entry_context(CommandCall const&, ResourceTable&);
    // The node `rid` names as `kind`, when `kind` is one of `allowed`.
    std::expected<std::shared_ptr<MenuNode>, std::string> target(
        CommandCall const&, ResourceId, MenuKind, std::initializer_list<MenuKind> allowed);
    // The node a call's `rid` and `kind` name, when `kind` is one of `allowed`.
    std::expected<std::shared_ptr<MenuNode>, std::string> named_node(CommandCall const&, std::initializer_list<MenuKind> allowed);
    std::expected<WindowId, std::string> target_window(WebViewId caller, std::optional<std::string> const& label);

    Answer create(CommandCall const&);
    Answer create_default(CommandCall const&);
    Answer append(CommandCall const&);
    Answer prepend(CommandCall const&);
    Answer insert(CommandCall const&);
    Answer insert_at(CommandCall const&, menu_arguments::Placement);
    Answer remove(CommandCall const&);
    Answer remove_at(CommandCall const&);
    Answer items(CommandCall const&);
    Answer get(CommandCall const&);
    std::expected<MainThreadWork, std::string> popup(CommandCall const&);
    std::expected<MainThreadWork, std::string> set_as_app_menu(CommandCall const&);
    std::expected<MainThreadWork, std::string> set_as_window_menu(CommandCall const&);
    Answer text(CommandCall const&);
    Answer set_text(CommandCall const&);
    Answer is_enabled(CommandCall const&);
    Answer set_enabled(CommandCall const&);
    Answer set_accelerator(CommandCall const&);
    Answer is_checked(CommandCall const&);
    Answer set_checked(CommandCall const&);
    Answer set_icon(CommandCall const&);
    Answer set_as_system_submenu(CommandCall const&);

    AppContext const& m_context;
    PageResources& m_resources;
    WindowAccess& m_windows;
    MenuHost& m_menus;
    std::function<std::shared_ptr<Channel>(WebViewId, std::uint32_t)> m_open_channel;
    std::map<std::pair<ResourceTable const*, MenuNode const*>, ResourceId> m_ids;
};

constexpr std::initializer_list<MenuKind> holders = { MenuKind::Menu, MenuKind::Submenu };
constexpr std::initializer_list<MenuKind> labelled = { MenuKind::MenuItem, MenuKind::Predefined, MenuKind::Submenu, MenuKind::Check, MenuKind::Icon };
constexpr std::initializer_list<MenuKind> switchable = { MenuKind::MenuItem, MenuKind::Submenu, MenuKind::Check, MenuKind::Icon };
constexpr std::initializer_list<MenuKind> with_shortcut = { MenuKind::MenuItem, MenuKind::Check, MenuKind::Icon };

std::string const webview_not_found = "webview not found";

ResourceId MenuCommands::reference(std::shared_ptr<MenuNode> const& node, ResourceTable& table)
{
    auto key = std::pair { &table, node.get() };
    if (auto found = m_ids.find(key); found != m_ids.end()) {
        // Checked: the page may have closed the id, and addresses are reused.
        if (auto held = table.get_as<MenuResource>(found->second); held && held->node == node)
            return found->second;
    }
    ResourceId id = table.add(std::make_shared<MenuResource>(node));
    m_ids[key] = id;
    return id;
}

json MenuCommands::reference_json(std::shared_ptr<MenuNode> const& node, ResourceTable& table, bool with_kind)
{
    json result = json::array({ reference(node, table), node->id() });
    if (with_kind)
        result.push_back(std::string(menu_kind_name(node->kind())));
    return result;
}

menu_entries::Context MenuCommands::entry_context(CommandCall const& call, ResourceTable& table)
{
    return {
        .table = table,
        .app_name = m_context.package.name,
        .click_handler = [this, web_view = call.web_view](std::uint32_t callback) {
            auto channel = m_open_channel(web_view, callback);
            return [channel](MenuNode& node) { channel->send_json(json(node.id()).dump()); };
        },
    };
}

std::expected<std::shared_ptr<MenuNode>, std::string> MenuCommands::target(
    CommandCall const& call, ResourceId rid, MenuKind kind, std::initializer_list<MenuKind> allowed)
{
    return menu_arguments::target(table(call), rid, kind, allowed);
}

std::expected<std::shared_ptr<MenuNode>, std::string> MenuCommands::named_node(
    CommandCall const& call, std::initializer_list<MenuKind> allowed)
{
    auto arguments = read(call, required("rid", json_reading::read_u32), required("kind", read_kind));
    if (!arguments)
        return std::unexpected(std::move(arguments.error()));
    auto const& [rid, kind] = *arguments;
    return target(call, rid, kind, allowed);
}

std::expected<WindowId, std::string> MenuCommands::target_window(WebViewId caller, std::optional<std::string> const& label)
{
    // A web view is named by its window.
    if (!label || label->empty())
        return caller;
    auto window = m_windows.window_labelled(*label);
    if (!window)
        return std::unexpected("window not found");
    return *window;
}

MenuCommands::Answer MenuCommands::create(CommandCall const& call)
{
    auto* resources = table(call);
    if (!resources)
        return std::unexpected(webview_not_found);
    auto node = menu_arguments::new_node(call, entry_context(call, *resources));
    if (!node)
        return std::unexpected(std::move(node.error()));
    return ReplyJson { reference_json(*node, *resources, false).dump() };
}

MenuCommands::Answer MenuCommands::create_default(CommandCall const& call)
{
    auto* resources = table(call);
    if (!resources)
        return std::unexpected(webview_not_found);
    auto menu = build_default_menu(m_context.package, m_context.bundle, m_context.package.name);
    if (!menu)
        return std::unexpected(std::move(menu.error()));
    return ReplyJson { reference_json(menu_model_from(*menu), *resources, false).dump() };
}

MenuCommands::Answer MenuCommands::append(CommandCall const& call)
{
    return insert_at(call, menu_arguments::Placement::End);
}

MenuCommands::Answer MenuCommands::prepend(CommandCall const& call)
{
    return insert_at(call, menu_arguments::Placement::Front);
}

MenuCommands::Answer MenuCommands::insert(CommandCall const& call)
{
    return insert_at(call, menu_arguments::Placement::Position);
}

MenuCommands::Answer MenuCommands::insert_at(CommandCall const& call, menu_arguments::Placement placement)
{
    auto* resources = table(call);
    if (!resources)
        return std::unexpected(webview_not_found);
    // Every entry is built before the menu changes, and the menu takes all of them or
    // none: a failing one leaves it as it was.
    auto insertion = menu_arguments::insertion(call, entry_context(call, *resources), placement);
    if (!insertion)
        return std::unexpected(std::move(insertion.error()));
    auto inserted = insertion->menu->insert(std::move(insertion->items), insertion->position);
    if (!inserted)
        return std::unexpected(std::move(inserted.error()));
    return ReplyJson { "null" };
}

MenuCommands::Answer MenuCommands::remove(CommandCall const& call)
{
    auto arguments = read(call, required("rid", json_reading::read_u32), required("kind", read_kind), required("item", read_any));
    if (!arguments)
        return std::unexpected(std::move(arguments.error()));
    auto const& [rid, kind, item] = *arguments;
    auto menu = target(call, rid, kind, holders);
    if (!menu)
        return std::unexpected(std::move(menu.error()));
    auto node = menu_entries::referenced(*item, *table(call));
    if (!node)
        return std::unexpected(std::move(node.error()));
    if (!(*menu)->remove(**node))
        return std::unexpected("the item is not in this menu");
    return ReplyJson { "null" };
}

MenuCommands::Answer MenuCommands::remove_at(CommandCall const& call)
{
    auto arguments = read(call, required("rid", json_reading::read_u32), required("kind", read_kind), required("position", json_reading::read_u32));
    if (!arguments)
        return std::unexpected(std::move(arguments.error()));
    auto const& [rid, kind, position] = *arguments;
    auto menu = target(call, rid, kind, holders);
    if (!menu)
        return std::unexpected(std::move(menu.error()));
    auto removed = (*menu)->remove_at(position);
    return ReplyJson { removed ? reference_json(removed, *table(call), true).dump() : "null" };
}

MenuCommands::Answer MenuCommands::items(CommandCall const& call)
{
    auto menu = named_node(call, holders);
    if (!menu)
        return std::unexpected(std::move(menu.error()));
    json list = json::array();
    for (auto const& item : (*menu)->items())
        list.push_back(reference_json(item, *table(call), true));
    return ReplyJson { list.dump() };
}

MenuCommands::Answer MenuCommands::get(CommandCall const& call)
{
    auto arguments = read(call, required("rid", json_reading::read_u32), required("kind", read_kind), required("id", json_reading::read_string));
    if (!arguments)
        return std::unexpected(std::move(arguments.error()));
    auto const& [rid, kind, id] = *arguments;
    auto menu = target(call, rid, kind, holders);
    if (!menu)
        return std::unexpected(std::move(menu.error()));
    auto found = (*menu)->find(id);
    return ReplyJson { found ? reference_json(found, *table(call), true).dump() : "null" };
}

std::expected<MainThreadWork, std::string> MenuCommands::popup(CommandCall const& call)
{
    auto arguments = read(call, required("rid", json_reading::read_u32), required("kind", read_kind),
        optional("window", json_reading::read_string), optional("at", read_position));
    if (!arguments)
        return std::unexpected(std::move(arguments.error()));
    auto& [rid, kind, window, at] = *arguments;
    auto menu = target(call, rid, kind, holders);
    if (!menu)
        return std::unexpected(std::move(menu.error()));
    return [self = shared_from_this(), menu = *menu, window = std::move(window), at = at](CommandCall const& call) -> std::optional<BridgeReply> {
        auto id = self->target_window(call.web_view, window);
        if (!id)
            return reply_error(id.error());
        auto shown = self->m_menus.popup_menu(*id, menu, at);
        if (!shown)
            return reply_error(shown.error());
        return ReplyJson { "null" };
    };
}

std::expected<MainThreadWork, std::string> MenuCommands::set_as_app_menu(CommandCall const& call)
{
    auto arguments = read(call, required("rid", json_reading::read_u32));
    if (!arguments)
        return std::unexpected(std::move(arguments.error()));
    auto menu = target(call, std::get<0>(*arguments), MenuKind::Menu, { MenuKind::Menu });
    if (!menu)
        return std::unexpected(std::move(menu.error()));
    return [self = shared_from_this(), menu = *menu](CommandCall const& call) -> std::optional<BridgeReply> {
        auto* resources = self->table(call.web_view);
        if (!resources)
            return reply_error(webview_not_found);
        auto previous = self->m_menus.replace_app_menu(menu);
        return ReplyJson { previous ? self->reference_json(previous, *resources, false).dump() : "null" };
    };
}

std::expected<MainThreadWork, std::string> MenuCommands::set_as_window_menu(CommandCall const& call)
{
    auto arguments = read(call, required("rid", json_reading::read_u32), optional("window", json_reading::read_string));
    if (!arguments)
        return std::unexpected(std::move(arguments.error()));
    auto& [rid, window] = *arguments;
    auto menu = target(call, rid, MenuKind::Menu, { MenuKind::Menu });
    if (!menu)
        return std::unexpected(std::move(menu.error()));
    return [self = shared_from_this(), menu = *menu, window = std::move(window)](CommandCall const& call) -> std::optional<BridgeReply> {
        auto id = self->target_window(call.web_view, window);
        if (!id)
            return reply_error(id.error());
        auto* resources = self->table(call.web_view);
        if (!resources)
            return reply_error(webview_not_found);
        auto previous = self->m_menus.replace_window_menu(*id, menu);
        if (!previous)
            return reply_error(previous.error());
        return ReplyJson { *previous ? self->reference_json(*previous, *resources, false).dump() : "null" };
    };
}

MenuCommands::Answer MenuCommands::text(CommandCall const& call)
{
    auto node = named_node(call, labelled);
    if (!node)
        return std::unexpected(std::move(node.error()));
    return ReplyJson { json((*node)->text()).dump() };
}

MenuCommands::Answer MenuCommands::set_text(CommandCall const& call)
{
    auto arguments = read(call, required("rid", json_reading::read_u32), required("kind", read_kind), required("text", json_reading::read_string));
    if (!arguments)
        return std::unexpected(std::move(arguments.error()));
    auto& [rid, kind, text] = *arguments;
    auto node = target(call, rid, kind, labelled);
    if (!node)
        return std::unexpected(std::move(node.error()));
    (*node)->set_text(std::move(text));
    return ReplyJson { "null" };
}

MenuCommands::Answer MenuCommands::is_enabled(CommandCall const& call)
{
    auto node = named_node(call, switchable);
    if (!node)
        return std::unexpected(std::move(node.error()));
    return ReplyJson { (*node)->enabled() ? "true" : "false" };
}

MenuCommands::Answer MenuCommands::set_enabled(CommandCall const& call)
{
    auto arguments = read(call, required("rid", json_reading::read_u32), required("kind", read_kind), required("enabled", json_reading::read_bool));
    if (!arguments)
        return std::unexpected(std::move(arguments.error()));
    auto const& [rid, kind, enabled] = *arguments;
    auto node = target(call, rid, kind, switchable);
    if (!node)
        return std::unexpected(std::move(node.error()));
    (*node)->set_enabled(enabled);
    return ReplyJson { "null" };
}

MenuCommands::Answer MenuCommands::set_accelerator(CommandCall const& call)
{
    auto arguments = read(call, required("rid", json_reading::read_u32), required("kind", read_kind),
        optional("accelerator", menu_entries::read_accelerator));
    if (!arguments)
        return std::unexpected(std::move(arguments.error()));
    auto& [rid, kind, accelerator] = *arguments;
    auto node = target(call, rid, kind, with_shortcut);
    if (!node)
        return std::unexpected(std::move(node.error()));
    (*node)->set_accelerator(std::move(accelerator));
    return ReplyJson { "null" };
}

MenuCommands::Answer MenuCommands::is_checked(CommandCall const& call)
{
    auto node = named_node(call, { MenuKind::Check });
    if (!node)
        return std::unexpected(std::move(node.error()));
    return ReplyJson { (*node)->checked() ? "true" : "false" };
}

MenuCommands::Answer MenuCommands::set_checked(CommandCall const& call)
{
    auto arguments = read(call, required("rid", json_reading::read_u32), required("kind", read_kind), required("checked", json_reading::read_bool));
    if (!arguments)
        return std::unexpected(std::move(arguments.error()));
    auto const& [rid, kind, checked] = *arguments;
    auto node = target(call, rid, kind, { MenuKind::Check });
    if (!node)
        return std::unexpected(std::move(node.error()));
    (*node)->set_checked(checked);
    return ReplyJson { "null" };
}

MenuCommands::Answer MenuCommands::set_icon(CommandCall const& call)
{
    auto* resources = table(call);
    if (!resources)
        return std::unexpected(webview_not_found);
    auto change = menu_arguments::icon_change(call, *resources);
    if (!change)
        return std::unexpected(std::move(change.error()));
    change->node->set_icon(std::move(change->icon));
    return ReplyJson { "null" };
}

MenuCommands::Answer MenuCommands::set_as_system_submenu(CommandCall const& call)
{
    // This platform has no system Window or Help menu to hand the submenu to; the call
    // still checks what it is given.
    auto arguments = read(call, required("rid", json_reading::read_u32));
    if (!arguments)
        return std::unexpected(std::move(arguments.error()));
    auto menu = target(call, std::get<0>(*arguments), MenuKind::Submenu, { MenuKind::Submenu });
    if (!menu)
        return std::unexpected(std::move(menu.error()));
    return ReplyJson { "null" };
}

void MenuCommands::add_to(Plugin& plugin, AsyncCommands const& async)
{
    std::pair<std::string_view, Handler> const commands[] = {
        { "new", &MenuCommands::create },
        { "create_default", &MenuCommands::create_default },
        { "append", &MenuCommands::append },
        { "prepend", &MenuCommands::prepend },
        { "insert", &MenuCommands::insert },
        { "remove", &MenuCommands::remove },
        { "remove_at", &MenuCommands::remove_at },
        { "items", &MenuCommands::items },
        { "get", &MenuCommands::get },
        { "text", &MenuCommands::text },
        { "set_text", &MenuCommands::set_text },
        { "is_enabled", &MenuCommands::is_enabled },
        { "set_enabled", &MenuCommands::set_enabled },
        { "set_accelerator", &MenuCommands::set_accelerator },
        { "is_checked", &MenuCommands::is_checked },
        { "set_checked", &MenuCommands::set_checked },
        { "set_icon", &MenuCommands::set_icon },
        { "set_as_windows_menu_for_nsapp", &MenuCommands::set_as_system_submenu },
        { "set_as_help_menu_for_nsapp", &MenuCommands::set_as_system_submenu },
    };
    for (auto const& [name, handler] : commands) {
        plugin.commands.emplace(std::string(name), [self = shared_from_this(), handler](CommandCall call) {
            auto answer = (self.get()->*handler)(call);
            call.reply(answer ? std::move(*answer) : reply_error(std::move(answer.error())));
        });
    }
    std::pair<std::string_view, Deferred> const deferred[] = {
        { "popup", &MenuCommands::popup },
        { "set_as_app_menu", &MenuCommands::set_as_app_menu },
        { "set_as_window_menu", &MenuCommands::set_as_window_menu },
    };
    for (auto const& [name, read] : deferred) {
        plugin.commands.emplace(std::string(name),
            async.on_main_thread([self = shared_from_this(), read](CommandCall const& call) { return (self.get()->*read)(call); }));
    }
}

}

Plugin make_menu_plugin(PluginEnvironment const& environment)
{
    Plugin plugin { "menu", {} };
    std::make_shared<MenuCommands>(environment)->add_to(plugin, environment.async);
    return plugin;
}

}
