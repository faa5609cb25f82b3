#pragma once

#include "bridge/bridge_request.h"
#include "platform/geometry.h"
#include "platform/window_events.h"

#include <nlohmann/json.hpp>

#include <expected>
#include <string>

// The JSON shapes window and web-view commands answer with. Members come in a fixed
// order, the order pages see when they list an object's keys.
namespace orvelant::window_json {

using Json = nlohmann::ordered_json;

// What a window or web-view command answers: its JSON, or its error.
using Result = std::expected<Json, std::string>;
BridgeReply reply(Result);

// {"x", "y"}: integers for a window, fractions for a pointer.
Json position(PhysicalPosition);
Json position(PhysicalPoint);
// {"width", "height"}.
Json size(PhysicalSize);
// {"name", "size", "position", "workArea": {"position", "size"}, "scaleFactor"}; a
// monitor without a name has null.
Json monitor(MonitorInfo const&);
// "light" or "dark".
Json theme(Theme);
// {"window_label", "label"}.
Json web_view_reference(std::string window_label, std::string label);

}
