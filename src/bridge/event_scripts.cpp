#include "bridge/event_scripts.h"

#include "bridge/callback_script.h"
#include "bridge/page_scripts.h"
#include "bridge/script_sources.h"

#include <nlohmann/json.hpp>

namespace orvelant {

namespace {

std::string single_quoted(std::string_view text)
{
    return "'" + escape_single_quoted(text) + "'";
}

}

std::string listener_registration_script(std::string_view event, ListenerId id, ListenerTarget const& target, std::uint32_t handler)
{
    return render_script_template(scripts::listener_registration,
        {
            { "__RAW_event_name__", single_quoted(event) },
            { "__RAW_listener_id__", single_quoted(std::to_string(id)) },
            { "__RAW_target__", dump_json(listener_target_json(target)) },
            { "__RAW_handler_id__", std::to_string(handler) },
        });
}

std::string event_emission_script(std::string_view event, std::string_view payload_json, std::span<ListenerId const> ids)
{
    std::string list = "[";
    for (auto id : ids) {
        if (list.size() > 1)
            list += ',';
        list += std::to_string(id);
    }
    list += ']';
    return render_script_template(scripts::event_emission,
        {
            { "__RAW_event_name__", single_quoted(event) },
            { "__RAW_payload__", std::string(payload_json) },
            { "__RAW_listener_ids__", std::move(list) },
        });
}

}
