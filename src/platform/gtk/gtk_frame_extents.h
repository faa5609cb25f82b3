#pragma once

#include "platform/geometry.h"

#include <gdk/gdk.h>

#include <optional>

namespace orvelant::gtk {

// The frame the window manager will put around a new decorated window, asked of it before
// the window exists (EWMH's _NET_REQUEST_FRAME_EXTENTS), in physical pixels. Nothing when
// the display is not X11 or the window manager does not offer the estimate (or none
// runs); the window then gets no frame that placement could know of.
std::optional<FrameExtents> window_manager_frame_estimate(GdkDisplay*);

}
