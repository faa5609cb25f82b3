#pragma once

#include <string_view>

// The page scripts as compiled in from src/bridge/scripts/<name>.js, unchanged. Names in
// __TEMPLATE_ or __RAW_ form are placeholders (template_fill.h).
namespace orvelant::scripts {

extern std::string_view const message_shim;
extern std::string_view const bridge_object;
extern std::string_view const invoke_transport;
extern std::string_view const process_ipc_message;
extern std::string_view const metadata;
// The core bundle: one closure holding the five parts below, in this order.
extern std::string_view const core;
extern std::string_view const freeze_prototype;
extern std::string_view const pattern;
extern std::string_view const ipc;
extern std::string_view const callbacks_invoke;
extern std::string_view const event_delivery;
extern std::string_view const path;
extern std::string_view const event_plugin;
extern std::string_view const unregister_listener;
extern std::string_view const drag_regions;
extern std::string_view const print;
extern std::string_view const zoom_keys;
extern std::string_view const navigation_button;
// Run per call by the event channel.
extern std::string_view const listener_registration;
extern std::string_view const event_emission;

}
