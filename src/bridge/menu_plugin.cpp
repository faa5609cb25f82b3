#include "bridge/bridge.h"
#include "bridge/channel.h"
#include "bridge/command_arguments.h"
#include "bridge/core_plugins.h"
#include "bridge/menu_arguments.h"
#include "bridge/menu_entries.h"
#include "bridge/menu_host.h"
#include "bridge/menu_resource.h"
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

using menu_arguments::read_kind;

std::expected<json const*, std::string> read_any(json const& value)
{
    return &value;
}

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
    MenuCommands(Bridge& bridge, AppContext const& context)
        : m_bridge(bridge)
        , m_context(context)
    {
    }

    void add_to(Plugin&);

private:
    using Handler = void (MenuCommands::*)(CommandCall&);

    ResourceTable* table(CommandCall const& call) { return m_bridge.host().resources(ResourceOwner::WebView, call.web_view); }
    ResourceId reference(std::shared_ptr<MenuNode> const&, ResourceTable&);
    json reference_json(std::shared_ptr<MenuNode> const&, ResourceTable&, bool with_kind);
    menu_entries::Context entry_context(CommandCall const&, ResourceTable&);
    // The node `rid` names as `kind`, when `kind` is one of `allowed`.
    std::expected<std::shared_ptr<MenuNode>, std::string> target(
        CommandCall const&, ResourceId, MenuKind, std::initializer_list<MenuKind> allowed);
    std::expected<WindowId, std::string> target_window(WebViewId caller, std::optional<std::string> const& label);
    // Runs `work` on the main thread by way of the task runtime, and answers with it.
    void run_async(CommandCall&, std::function<BridgeReply(BridgeHost&)> work);

    void create(CommandCall&);
    void create_default(CommandCall&);
    void append(CommandCall&);
    void prepend(CommandCall&);
    void insert(CommandCall&);
    void insert_at(CommandCall&, menu_arguments::Placement);
    void remove(CommandCall&);
    void remove_at(CommandCall&);
    void items(CommandCall&);
    void get(CommandCall&);
    void popup(CommandCall&);
    void set_as_app_menu(CommandCall&);
    void set_as_window_menu(CommandCall&);
    void text(CommandCall&);
    void set_text(CommandCall&);
    void is_enabled(CommandCall&);
    void set_enabled(CommandCall&);
    void set_accelerator(CommandCall&);
    void is_checked(CommandCall&);
    void set_checked(CommandCall&);
    void set_icon(CommandCall&);
    void set_as_system_submenu(CommandCall&);

    Bridge& m_bridge;
    AppContext const& m_context;
    std::map<std::pair<ResourceTable const*, MenuNode const*>, ResourceId> m_ids;
};

constexpr std::initializer_list<MenuKind> holders = { MenuKind::Menu, MenuKind::Submenu };
constexpr std::initializer_list<MenuKind> labelled = { MenuKind::MenuItem, MenuKind::Predefined, MenuKind::Submenu, MenuKind::Check, MenuKind::Icon };
constexpr std::initializer_list<MenuKind> switchable = { MenuKind::MenuItem, MenuKind::Submenu, MenuKind::Check, MenuKind::Icon };
constexpr std::initializer_list<MenuKind> with_shortcut = { MenuKind::MenuItem, MenuKind::Check, MenuKind::Icon };

// Reads each argument in turn; the first failure answers the call.
#define READ_OR_REPLY(variable, expression)             \
    auto variable = (expression);                       \
    if (!variable) {                                    \
        call.reply(reply_error(std::move(variable.error()))); \
        return;                                         \
    }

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
            auto channel = std::make_shared<Channel>(m_bridge.link(), m_bridge.channel_data(), web_view, callback);
            return [channel](MenuNode& node) { channel->send_json(json(node.id()).dump()); };
        },
    };
}

std::expected<std::shared_ptr<MenuNode>, std::string> MenuCommands::target(
    CommandCall const& call, ResourceId rid, MenuKind kind, std::initializer_list<MenuKind> allowed)
{
    return menu_arguments::target(table(call), rid, kind, allowed);
}

std::expected<WindowId, std::string> MenuCommands::target_window(WebViewId caller, std::optional<std::string> const& label)
{
    auto* menus = m_bridge.host().menus();
    if (!menus)
        return std::unexpected("window not found");
    // A web view is named by its window.
    if (!label || label->empty())
        return caller;
    auto window = menus->window_labelled(*label);
    if (!window)
        return std::unexpected("window not found");
    return *window;
}

void MenuCommands::run_async(CommandCall& call, std::function<BridgeReply(BridgeHost&)> work)
{
    auto reply = std::make_shared<ReplySink>(std::move(call.reply));
    m_bridge.runtime().spawn([link = m_bridge.link(), reply, work = std::move(work)] {
        link->post([reply, work](BridgeHost& host) { (*reply)(work(host)); });
    });
}

void MenuCommands::create(CommandCall& call)
{
    auto* resources = table(call);
    if (!resources) {
        call.reply(reply_error("webview not found"));
        return;
    }
    READ_OR_REPLY(node, menu_arguments::new_node(call, entry_context(call, *resources)));
    call.reply(ReplyJson { reference_json(*node, *resources, false).dump() });
}

void MenuCommands::create_default(CommandCall& call)
{
    auto* resources = table(call);
    if (!resources) {
        call.reply(reply_error("webview not found"));
        return;
    }
    auto menu = build_default_menu(m_context.package, m_context.bundle, m_context.package.name);
    if (!menu) {
        call.reply(reply_error(std::move(menu.error())));
        return;
    }
    call.reply(ReplyJson { reference_json(menu_model_from(*menu), *resources, false).dump() });
}

void MenuCommands::append(CommandCall& call)
{
    insert_at(call, menu_arguments::Placement::End);
}

void MenuCommands::prepend(CommandCall& call)
{
    insert_at(call, menu_arguments::Placement::Front);
}

void MenuCommands::insert(CommandCall& call)
{
    insert_at(call, menu_arguments::Placement::Position);
}

void MenuCommands::insert_at(CommandCall& call, menu_arguments::Placement placement)
{
    auto* resources = table(call);
    if (!resources) {
        call.reply(reply_error("webview not found"));
        return;
    }
    // Every entry is built before the menu changes, and the menu takes all of them or
    // none: a failing one leaves it as it was.
    READ_OR_REPLY(insertion, menu_arguments::insertion(call, entry_context(call, *resources), placement));
    READ_OR_REPLY(inserted, insertion->menu->insert(std::move(insertion->items), insertion->position));
    call.reply(ReplyJson { "null" });
}

void MenuCommands::remove(CommandCall& call)
{
    READ_OR_REPLY(rid, required(call, "rid", json_reading::read_u32));
    READ_OR_REPLY(kind, required(call, "kind", read_kind));
    READ_OR_REPLY(item, required(call, "item", read_any));
    READ_OR_REPLY(menu, target(call, *rid, *kind, holders));
    READ_OR_REPLY(node, menu_entries::referenced(**item, *table(call)));
    if (!(*menu)->remove(**node)) {
        call.reply(reply_error("the item is not in this menu"));
        return;
    }
    call.reply(ReplyJson { "null" });
}

void MenuCommands::remove_at(CommandCall& call)
{
    READ_OR_REPLY(rid, required(call, "rid", json_reading::read_u32));
    READ_OR_REPLY(kind, required(call, "kind", read_kind));
    READ_OR_REPLY(position, required(call, "position", json_reading::read_u32));
    READ_OR_REPLY(menu, target(call, *rid, *kind, holders));
    auto removed = (*menu)->remove_at(*position);
    call.reply(ReplyJson { removed ? reference_json(removed, *table(call), true).dump() : "null" });
}

void MenuCommands::items(CommandCall& call)
{
    READ_OR_REPLY(rid, required(call, "rid", json_reading::read_u32));
    READ_OR_REPLY(kind, required(call, "kind", read_kind));
    READ_OR_REPLY(menu, target(call, *rid, *kind, holders));
    json list = json::array();
    for (auto const& item : (*menu)->items())
        list.push_back(reference_json(item, *table(call), true));
    call.reply(ReplyJson { list.dump() });
}

void MenuCommands::get(CommandCall& call)
{
    READ_OR_REPLY(rid, required(call, "rid", json_reading::read_u32));
    READ_OR_REPLY(kind, required(call, "kind", read_kind));
    READ_OR_REPLY(id, required(call, "id", json_reading::read_string));
    READ_OR_REPLY(menu, target(call, *rid, *kind, holders));
    auto found = (*menu)->find(*id);
    call.reply(ReplyJson { found ? reference_json(found, *table(call), true).dump() : "null" });
}

void MenuCommands::popup(CommandCall& call)
{
    READ_OR_REPLY(rid, required(call, "rid", json_reading::read_u32));
    READ_OR_REPLY(kind, required(call, "kind", read_kind));
    READ_OR_REPLY(window, optional(call, "window", json_reading::read_string));
    READ_OR_REPLY(at, optional(call, "at", read_position));
    READ_OR_REPLY(menu, target(call, *rid, *kind, holders));
    run_async(call, [self = shared_from_this(), call_view = call.web_view, menu = *menu, window = *window, at = *at](BridgeHost& host) -> BridgeReply {
        auto id = self->target_window(call_view, window);
        if (!id)
            return reply_error(id.error());
        auto shown = host.menus()->popup_menu(*id, menu, at);
        if (!shown)
            return reply_error(shown.error());
        return ReplyJson { "null" };
    });
}

void MenuCommands::set_as_app_menu(CommandCall& call)
{
    READ_OR_REPLY(rid, required(call, "rid", json_reading::read_u32));
    READ_OR_REPLY(menu, target(call, *rid, MenuKind::Menu, { MenuKind::Menu }));
    run_async(call, [self = shared_from_this(), web_view = call.web_view, menu = *menu](BridgeHost& host) -> BridgeReply {
        auto* menus = host.menus();
        auto* resources = host.resources(ResourceOwner::WebView, web_view);
        if (!menus || !resources)
            return reply_error("webview not found");
        auto previous = menus->replace_app_menu(menu);
        return ReplyJson { previous ? self->reference_json(previous, *resources, false).dump() : "null" };
    });
}

void MenuCommands::set_as_window_menu(CommandCall& call)
{
    READ_OR_REPLY(rid, required(call, "rid", json_reading::read_u32));
    READ_OR_REPLY(window, optional(call, "window", json_reading::read_string));
    READ_OR_REPLY(menu, target(call, *rid, MenuKind::Menu, { MenuKind::Menu }));
    run_async(call, [self = shared_from_this(), web_view = call.web_view, menu = *menu, window = *window](BridgeHost& host) -> BridgeReply {
        auto id = self->target_window(web_view, window);
        if (!id)
            return reply_error(id.error());
        auto* resources = host.resources(ResourceOwner::WebView, web_view);
        if (!resources)
            return reply_error("webview not found");
        auto previous = host.menus()->replace_window_menu(*id, menu);
        if (!previous)
            return reply_error(previous.error());
        return ReplyJson { *previous ? self->reference_json(*previous, *resources, false).dump() : "null" };
    });
}

void MenuCommands::text(CommandCall& call)
{
    READ_OR_REPLY(rid, required(call, "rid", json_reading::read_u32));
    READ_OR_REPLY(kind, required(call, "kind", read_kind));
    READ_OR_REPLY(node, target(call, *rid, *kind, labelled));
    call.reply(ReplyJson { json((*node)->text()).dump() });
}

void MenuCommands::set_text(CommandCall& call)
{
    READ_OR_REPLY(rid, required(call, "rid", json_reading::read_u32));
    READ_OR_REPLY(kind, required(call, "kind", read_kind));
    READ_OR_REPLY(text, required(call, "text", json_reading::read_string));
    READ_OR_REPLY(node, target(call, *rid, *kind, labelled));
    (*node)->set_text(std::move(*text));
    call.reply(ReplyJson { "null" });
}

void MenuCommands::is_enabled(CommandCall& call)
{
    READ_OR_REPLY(rid, required(call, "rid", json_reading::read_u32));
    READ_OR_REPLY(kind, required(call, "kind", read_kind));
    READ_OR_REPLY(node, target(call, *rid, *kind, switchable));
    call.reply(ReplyJson { (*node)->enabled() ? "true" : "false" });
}

void MenuCommands::set_enabled(CommandCall& call)
{
    READ_OR_REPLY(rid, required(call, "rid", json_reading::read_u32));
    READ_OR_REPLY(kind, required(call, "kind", read_kind));
    READ_OR_REPLY(enabled, required(call, "enabled", json_reading::read_bool));
    READ_OR_REPLY(node, target(call, *rid, *kind, switchable));
    (*node)->set_enabled(*enabled);
    call.reply(ReplyJson { "null" });
}

void MenuCommands::set_accelerator(CommandCall& call)
{
    auto read_accelerator = [](json const& value) -> std::expected<Shortcut, std::string> {
        auto text = json_reading::read_string(value);
        if (!text)
            return std::unexpected(std::move(text.error()));
        return parse_accelerator(*text);
    };
    READ_OR_REPLY(rid, required(call, "rid", json_reading::read_u32));
    READ_OR_REPLY(kind, required(call, "kind", read_kind));
    READ_OR_REPLY(accelerator, optional(call, "accelerator", read_accelerator));
    READ_OR_REPLY(node, target(call, *rid, *kind, with_shortcut));
    (*node)->set_accelerator(std::move(*accelerator));
    call.reply(ReplyJson { "null" });
}

void MenuCommands::is_checked(CommandCall& call)
{
    READ_OR_REPLY(rid, required(call, "rid", json_reading::read_u32));
    READ_OR_REPLY(kind, required(call, "kind", read_kind));
    READ_OR_REPLY(node, target(call, *rid, *kind, { MenuKind::Check }));
    call.reply(ReplyJson { (*node)->checked() ? "true" : "false" });
}

void MenuCommands::set_checked(CommandCall& call)
{
    READ_OR_REPLY(rid, required(call, "rid", json_reading::read_u32));
    READ_OR_REPLY(kind, required(call, "kind", read_kind));
    READ_OR_REPLY(checked, required(call, "checked", json_reading::read_bool));
    READ_OR_REPLY(node, target(call, *rid, *kind, { MenuKind::Check }));
    (*node)->set_checked(*checked);
    call.reply(ReplyJson { "null" });
}

void MenuCommands::set_icon(CommandCall& call)
{
    auto* resources = table(call);
    if (!resources)
        return call.reply(reply_error("webview not found"));
    READ_OR_REPLY(change, menu_arguments::icon_change(call, *resources));
    change->node->set_icon(std::move(change->icon));
    call.reply(ReplyJson { "null" });
}

void MenuCommands::set_as_system_submenu(CommandCall& call)
{
    // This platform has no system Window or Help menu to hand the submenu to; the call
    // still checks what it is given.
    READ_OR_REPLY(rid, required(call, "rid", json_reading::read_u32));
    READ_OR_REPLY(menu, target(call, *rid, MenuKind::Submenu, { MenuKind::Submenu }));
    call.reply(ReplyJson { "null" });
}

#undef READ_OR_REPLY

void MenuCommands::add_to(Plugin& plugin)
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
        { "popup", &MenuCommands::popup },
        { "set_as_app_menu", &MenuCommands::set_as_app_menu },
        { "set_as_window_menu", &MenuCommands::set_as_window_menu },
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
            (self.get()->*handler)(call);
        });
    }
}

}

Plugin make_menu_plugin(PluginEnvironment const& environment)
{
    Plugin plugin { "menu", {} };
    std::make_shared<MenuCommands>(environment.bridge, environment.context)->add_to(plugin);
    return plugin;
}

}
