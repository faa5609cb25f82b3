// What a page sends to the menu commands that build from its JSON (new, append, prepend,
// insert, set_icon), read by the commands' own argument readers and applied to a small
// menu. The input is a list of [command, arguments] steps, or one arguments object sent
// to each command in turn. Resource ids below 64 name this run's resources in the order
// they were made (the fixture's first), so that inputs reach the same nodes on every run.
// After every step each tree must still be a tree: every item in one menu, its parent
// link naming it, no deeper than a menu may nest. Any break stops the run.

#include "bridge/image_resource.h"
#include "bridge/menu_arguments.h"
#include "bridge/menu_resource.h"
#include "config/bounded_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

namespace {

using namespace orvelant;
using nlohmann::json;

constexpr std::string_view commands[] = { "new", "append", "prepend", "insert", "set_icon" };

[[noreturn]] void broken(char const* what)
{
    std::fprintf(stderr, "menu tree broken: %s\n", what);
    std::abort();
}

// Small ids become this run's: members "rid" and "icon", and the first element of an
// item reference [rid, kind] or [rid, id, kind], wherever they are.
void rebase(json& value, ResourceId base)
{
    auto shift = [&](json& id) {
        if (id.is_number_unsigned() && id.get<std::uint64_t>() < 64)
            id = id.get<std::uint64_t>() + base;
    };
    if (value.is_object()) {
        for (auto& [key, member] : value.items()) {
            if (key == "rid" || key == "icon")
                shift(member);
            rebase(member, base);
        }
    } else if (value.is_array()) {
        if ((value.size() == 2 || value.size() == 3) && value.back().is_string())
            shift(value.front());
        for (auto& element : value)
            rebase(element, base);
    }
}

// Every node reachable from `top`, checked on the way down.
void check_tree(MenuNode const& top)
{
    std::set<MenuNode const*> seen { &top };
    std::vector<std::pair<MenuNode const*, std::size_t>> pending { { &top, 0 } };
    while (!pending.empty()) {
        auto [node, level] = pending.back();
        pending.pop_back();
        if (level > max_menu_depth)
            broken("nested deeper than the limit");
        for (auto const& item : node->items()) {
            if (item->parent() != node)
                broken("an item's parent is not the menu that holds it");
            if (!seen.insert(item.get()).second)
                broken("a node reached twice");
            if (item->kind() == MenuKind::Menu)
                broken("a menu inside a menu");
            pending.emplace_back(item.get(), level + 1);
        }
    }
}

// Error texts go back to the page as JSON.
void send_to_page(std::string const& text)
{
    (void)json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

void run_step(std::string_view command, json arguments, ResourceTable& table, ResourceId base)
{
    rebase(arguments, base);
    CommandCall call;
    call.command = std::string(command);
    call.request.body = JsonBody(std::move(arguments));
    menu_entries::Context context {
        .table = table,
        .app_name = "Fuzz",
        .click_handler = [](std::uint32_t) { return [](MenuNode&) { }; },
    };
    using menu_arguments::Placement;
    if (command == "new") {
        auto node = menu_arguments::new_node(call, context);
        if (!node)
            return send_to_page(node.error());
        table.add(std::make_shared<MenuResource>(*node));
    } else if (command == "set_icon") {
        auto change = menu_arguments::icon_change(call, table);
        if (!change)
            return send_to_page(change.error());
        change->node->set_icon(std::move(change->icon));
    } else {
        auto placement = command == "append" ? Placement::End : command == "prepend" ? Placement::Front : Placement::Position;
        auto insertion = menu_arguments::insertion(call, context, placement);
        if (!insertion)
            return send_to_page(insertion.error());
        auto before = insertion->menu->items();
        auto inserted = insertion->menu->insert(insertion->items, insertion->position);
        if (!inserted) {
            if (insertion->menu->items() != before)
                broken("a refused insertion changed the menu");
            return send_to_page(inserted.error());
        }
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto input = parse_bounded_json(std::string_view(reinterpret_cast<char const*>(data), size));
    if (!input)
        return 0;
    // Menu > File > Save, a check item, an icon item and a 1 x 1 image: ids 1 to 6.
    ResourceTable table;
    auto root = MenuNode::create(MenuKind::Menu, "root");
    auto file = MenuNode::create(MenuKind::Submenu, "file");
    auto save = MenuNode::create(MenuKind::MenuItem, "save");
    (void)file->append(save);
    (void)root->append(file);
    std::vector<std::shared_ptr<MenuNode>> const fixture { root, file, save, MenuNode::create(MenuKind::Check, "check"),
        MenuNode::create(MenuKind::Icon, "icon") };
    ResourceId const base = table.add(std::make_shared<MenuResource>(fixture.front())) - 1;
    for (std::size_t index = 1; index < fixture.size(); ++index)
        table.add(std::make_shared<MenuResource>(fixture[index]));
    table.add(std::make_shared<Image>(*make_image({ 1, 2, 3, 4 }, 1, 1)));

    std::vector<std::pair<std::string, json>> steps;
    if (input->is_array()) {
        for (auto& step : *input) {
            if (step.is_array() && step.size() == 2 && step[0].is_string())
                steps.emplace_back(step[0].get<std::string>(), std::move(step[1]));
        }
    } else {
        for (auto command : commands)
            steps.emplace_back(std::string(command), *input);
    }
    for (auto& [command, arguments] : steps) {
        if (std::ranges::find(commands, command) == std::end(commands))
            continue;
        run_step(command, std::move(arguments), table, base);
        for (ResourceId id = base + 1; id <= base + 64; ++id) {
            if (auto held = table.get_as<MenuResource>(id); held && !held->node->parent())
                check_tree(*held->node);
        }
    }
    return 0;
}
