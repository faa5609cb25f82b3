#pragma once

#include <cstdint>
#include <string>

// Geometry in the two unit systems the shell deals with. Logical values are what
// definitions and pages configure (device-independent points); physical values are
// device pixels, what windows report to pages and what placement computes in.
namespace orvelant {

struct LogicalPosition {
    double x { 0 };
    double y { 0 };
    bool operator==(LogicalPosition const&) const = default;
};

struct LogicalSize {
    double width { 0 };
    double height { 0 };
    bool operator==(LogicalSize const&) const = default;
};

struct PhysicalPosition {
    std::int32_t x { 0 };
    std::int32_t y { 0 };
    bool operator==(PhysicalPosition const&) const = default;
};

struct PhysicalSize {
    std::uint32_t width { 0 };
    std::uint32_t height { 0 };
    bool operator==(PhysicalSize const&) const = default;
};

// A point in physical pixels that may fall between pixels, as a pointer's does.
struct PhysicalPoint {
    double x { 0 };
    double y { 0 };
    bool operator==(PhysicalPoint const&) const = default;
};

struct PhysicalRect {
    PhysicalPosition position;
    PhysicalSize size;
    bool operator==(PhysicalRect const&) const = default;
};

// What a window adds around its content, in physical pixels: the window manager's frame
// (title bar, borders) and the window's own bars (a menu bar above the content).
struct FrameExtents {
    std::uint32_t left { 0 };
    std::uint32_t right { 0 };
    std::uint32_t top { 0 };
    std::uint32_t bottom { 0 };
    bool operator==(FrameExtents const&) const = default;
};

// One display as the platform reports it. `rect` is the whole screen, `work_area` the
// part left for windows (without panels, menu bar or dock), both in physical pixels.
struct MonitorInfo {
    std::string name;
    PhysicalRect rect;
    PhysicalRect work_area;
    double scale_factor { 1.0 };
    bool operator==(MonitorInfo const&) const = default;
};

}
