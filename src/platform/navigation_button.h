#pragma once

namespace orvelant {

// A press or release of the mouse's back or forward button over a web view. The backend
// keeps such events from the engine and hands them to the core, which plays them to the
// page (bridge/page_scripts.h).
struct NavigationButtonEvent {
    // A release when false.
    bool press { true };
    // As the page numbers mouse buttons: 3 back, 4 forward.
    int button { 3 };
    // The pointer in the view's coordinates, in points; the page receives them as whole
    // numbers no smaller than 0.
    double x { 0 };
    double y { 0 };
    // The pointer on the screen, in points.
    double screen_x { 0 };
    double screen_y { 0 };
    // The buttons held down, including this one on a press: 1 primary, 2 secondary,
    // 4 auxiliary, 8 back, 16 forward.
    int buttons_mask { 0 };
    int click_count { 1 };
    bool ctrl { false };
    bool meta { false };
    bool shift { false };
    bool alt { false };
};

}
