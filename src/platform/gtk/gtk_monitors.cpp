#include "platform/gtk/gtk_monitors.h"

#include <gdk/gdk.h>

namespace orvelant::gtk {

namespace {

// GDK speaks in application pixels; a monitor's physical extent is that times its scale.
PhysicalRect to_physical(GdkRectangle const& logical, int scale)
{
    return {
        { logical.x * scale, logical.y * scale },
        { static_cast<std::uint32_t>(logical.width * scale), static_cast<std::uint32_t>(logical.height * scale) },
    };
}

}

std::vector<MonitorInfo> list_monitors()
{
    std::vector<MonitorInfo> monitors;
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return monitors;
    int count = gdk_display_get_n_monitors(display);
    for (int index = 0; index < count; ++index) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, index);
        int scale = gdk_monitor_get_scale_factor(monitor);
        GdkRectangle geometry;
        GdkRectangle workarea;
        gdk_monitor_get_geometry(monitor, &geometry);
        gdk_monitor_get_workarea(monitor, &workarea);
        char const* model = gdk_monitor_get_model(monitor);
        monitors.push_back({
            .name = model ? model : "",
            .rect = to_physical(geometry, scale),
            .work_area = to_physical(workarea, scale),
            .scale_factor = static_cast<double>(scale),
        });
    }
    return monitors;
}

std::optional<std::size_t> primary_monitor_index()
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return std::nullopt;
    int count = gdk_display_get_n_monitors(display);
    if (GdkMonitor* primary = gdk_display_get_primary_monitor(display)) {
        for (int index = 0; index < count; ++index) {
            if (gdk_display_get_monitor(display, index) == primary)
                return index;
        }
    }
    if (count > 0)
        return 0;
    return std::nullopt;
}

std::optional<PhysicalPoint> pointer_position()
{
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer)
        return std::nullopt;
    double x = 0;
    double y = 0;
    gdk_device_get_position_double(pointer, nullptr, &x, &y);
    GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, static_cast<int>(x), static_cast<int>(y));
    int scale = monitor ? gdk_monitor_get_scale_factor(monitor) : 1;
    return PhysicalPoint { x * scale, y * scale };
}

}
