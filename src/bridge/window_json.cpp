#include "bridge/window_json.h"

namespace orvelant::window_json {

BridgeReply reply(Result result)
{
    if (!result)
        return reply_error(std::move(result.error()));
    // Window titles are the one text here that comes from outside; they may not be UTF-8.
    return ReplyJson { result->dump(-1, ' ', false, Json::error_handler_t::replace) };
}

Json position(PhysicalPosition position)
{
    return Json { { "x", position.x }, { "y", position.y } };
}

Json position(PhysicalPoint point)
{
    return Json { { "x", point.x }, { "y", point.y } };
}

Json size(PhysicalSize size)
{
    return Json { { "width", size.width }, { "height", size.height } };
}

Json monitor(MonitorInfo const& monitor)
{
    Json json;
    json["name"] = monitor.name.empty() ? Json(nullptr) : Json(monitor.name);
    json["size"] = size(monitor.rect.size);
    json["position"] = position(monitor.rect.position);
    json["workArea"] = Json { { "position", position(monitor.work_area.position) }, { "size", size(monitor.work_area.size) } };
    json["scaleFactor"] = monitor.scale_factor;
    return json;
}

Json theme(Theme theme)
{
    return theme == Theme::Dark ? "dark" : "light";
}

Json web_view_reference(std::string window_label, std::string label)
{
    Json json;
    json["window_label"] = std::move(window_label);
    json["label"] = std::move(label);
    return json;
}

}
