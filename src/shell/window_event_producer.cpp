#include "shell/window_event_producer.h"

#include "platform/units.h"
#include "platform/fatal.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace orvelant {

namespace {

nlohmann::json size_json(PhysicalSize size)
{
    return { { "width", size.width }, { "height", size.height } };
}

nlohmann::json position_json(double x, double y)
{
    return { { "x", x }, { "y", y } };
}

char const* theme_name(Theme theme)
{
    return theme == Theme::Dark ? "\"dark\"" : "\"light\"";
}

// File paths need not be UTF-8: what is not is replaced rather than failing the event.
std::string text(nlohmann::json const& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}

void check_scale_factor(double scale_factor)
{
    if (!validate_scale_factor(scale_factor))
        fatal_assertion("validate_scale_factor(scale_factor)");
}

WindowEventProducer::WindowEventProducer(double initial_scale_factor)
    : m_scale_factor(initial_scale_factor)
{
}

WindowEventMessage WindowEventProducer::resized(LogicalSize content, double scale_factor)
{
    check_scale_factor(scale_factor);
    return { "shell://resize", WindowEventAudience::Window, text(size_json(to_physical(content, scale_factor))) };
}

std::optional<WindowEventMessage> WindowEventProducer::moved(LogicalPosition frame, double scale_factor)
{
    check_scale_factor(scale_factor);
    PhysicalPosition position = to_physical(frame, scale_factor);
    if (m_position == position)
        return std::nullopt;
    m_position = position;
    return WindowEventMessage { "shell://move", WindowEventAudience::Window, text({ { "x", position.x }, { "y", position.y } }) };
}

WindowEventMessage WindowEventProducer::focus_changed(bool focused)
{
    return { focused ? "shell://focus" : "shell://blur", WindowEventAudience::Window, "null" };
}

std::optional<WindowEventMessage> WindowEventProducer::scale_factor_changed(double scale_factor, LogicalSize content)
{
    check_scale_factor(scale_factor);
    // The smallest step a double has at 1.0: anything less is the same factor.
    if (std::abs(scale_factor - m_scale_factor) < 0x1p-52)
        return std::nullopt;
    m_scale_factor = scale_factor;
    return WindowEventMessage { "shell://scale-change", WindowEventAudience::Window,
        text({ { "scaleFactor", scale_factor }, { "size", size_json(to_physical(content, scale_factor)) } }) };
}

std::optional<WindowEventMessage> WindowEventProducer::theme_changed(Theme theme)
{
    if (theme == m_theme)
        return std::nullopt;
    m_theme = theme;
    return WindowEventMessage { "shell://theme-changed", WindowEventAudience::Window, theme_name(theme) };
}

WindowEventMessage WindowEventProducer::file_drop(FileDropEvent const& event)
{
    // The main window is a web-view window: its drag events go to its label, whatever
    // kind a listener registered it as.
    switch (event.phase) {
    case FileDropPhase::Enter:
        return { "shell://drag-enter", WindowEventAudience::Label, text({ { "paths", event.paths }, { "position", position_json(event.x, event.y) } }) };
    case FileDropPhase::Over:
        return { "shell://drag-over", WindowEventAudience::Label, text({ { "position", position_json(event.x, event.y) } }) };
    case FileDropPhase::Drop:
        return { "shell://drag-drop", WindowEventAudience::Label, text({ { "paths", event.paths }, { "position", position_json(event.x, event.y) } }) };
    case FileDropPhase::Leave:
        break;
    }
    return { "shell://drag-leave", WindowEventAudience::Label, "null" };
}

WindowEventMessage WindowEventProducer::close_requested()
{
    return { std::string(close_requested_event), WindowEventAudience::Window, "null" };
}

WindowEventMessage WindowEventProducer::destroyed()
{
    return { "shell://destroyed", WindowEventAudience::Window, "null" };
}

}
