#pragma once

#include "bridge/listener_target.h"
#include "bridge/page_listener_registry.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orvelant {

// Records a listener in the page's listeners object, where the delivery function finds
// it.
std::string listener_registration_script(std::string_view event, ListenerId, ListenerTarget const&, std::uint32_t handler);

// Calls the page's delivery function with the event and the ids selected in that page.
// `payload_json` is JSON text, written into the script as it is.
std::string event_emission_script(std::string_view event, std::string_view payload_json, std::span<ListenerId const> ids);

}
