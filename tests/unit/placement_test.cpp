#include "platform/window_options.h"
#include "shell/placement.h"
#include "shell/tabbing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace orvelant {

namespace {

MonitorInfo monitor(PhysicalRect rect, PhysicalRect work_area, double scale_factor)
{
    return { "monitor", rect, work_area, scale_factor };
}

// A 1920 x 1080 display at the origin with a 25-pixel panel on top.
MonitorInfo const full_hd = monitor({ { 0, 0 }, { 1920, 1080 } }, { { 0, 25 }, { 1920, 1055 } }, 1);

}

TEST(Placement, SizesAndCentresOnTheChosenMonitor)
{
    struct Case {
        std::string name;
        WindowOptions options;
        std::vector<MonitorInfo> monitors;
        std::optional<std::size_t> primary;
        LogicalSize inner_size;
        std::optional<LogicalPosition> position;
    };
    using Overflow = PreventOverflowOption;
    std::vector<Case> const cases {
        { "main window centred on the primary work area",
            { .inner_size = { 1280, 800 }, .constraints = { 1024, 640 }, .center = true }, { full_hd }, 0,
            { 1280, 800 }, LogicalPosition { 320, 152 } },
        { "scale factor 2 centres in physical pixels and stores points",
            { .inner_size = { 1280, 800 }, .center = true },
            { monitor({ { 0, 0 }, { 2880, 1800 } }, { { 0, 50 }, { 2880, 1700 } }, 2) }, 0, { 1280, 800 },
            LogicalPosition { 80, 50 } },
        { "the primary is chosen, not the first monitor",
            { .center = true },
            { monitor({ { -1000, 0 }, { 1000, 800 } }, { { -1000, 0 }, { 1000, 800 } }, 1), full_hd }, 1,
            { 800, 600 }, LogicalPosition { 560, 252 } },
        { "minimum size raises the centred size but is not stored",
            { .inner_size = { 800, 600 }, .constraints = { 1024, 640 }, .center = true }, { full_hd }, 0,
            { 800, 600 }, LogicalPosition { 448, 232 } },
        { "maximum size lowers the centred size",
            { .inner_size = { 3000, 3000 }, .constraints = { std::nullopt, std::nullopt, 1000, 900 }, .center = true },
            { full_hd }, 0, { 3000, 3000 }, LogicalPosition { 460, 102 } },
        { "contradicting bounds: the minimum wins",
            { .inner_size = { 500, 500 }, .constraints = { 700, std::nullopt, 600, std::nullopt }, .center = true },
            { full_hd }, 0, { 500, 500 }, LogicalPosition { 610, 302 } },
        { "prevent overflow alone shrinks and does not move",
            { .inner_size = { 2000, 1200 }, .prevent_overflow = Overflow::on() }, { full_hd }, 0, { 1920, 1055 },
            std::nullopt },
        { "prevent overflow shrinks only the dimension that overflows",
            { .inner_size = { 2000, 700 }, .prevent_overflow = Overflow::on() }, { full_hd }, 0, { 1920, 700 },
            std::nullopt },
        { "prevent overflow leaves a fitting window alone",
            { .inner_size = { 1919.6, 700 }, .prevent_overflow = Overflow::on() }, { full_hd }, 0,
            { 1919.6, 700 }, std::nullopt },
        { "margin is taken off the work area",
            { .inner_size = { 2000, 1200 }, .center = true, .prevent_overflow = Overflow::with_margin({ 100, 55 }) },
            { full_hd }, 0, { 1820, 1000 }, LogicalPosition { 50, 52 } },
        { "margin wider than the work area leaves nothing",
            { .inner_size = { 10, 10 }, .prevent_overflow = Overflow::with_margin({ 5000, 0 }) }, { full_hd }, 0,
            { 0, 10 }, std::nullopt },
        { "overflow at a fractional scale is stored in points",
            { .inner_size = { 1400, 900 }, .center = true, .prevent_overflow = Overflow::on() },
            { monitor({ { 0, 0 }, { 1920, 1080 } }, { { 0, 0 }, { 1920, 1080 } }, 1.5) }, 0, { 1280, 720 },
            LogicalPosition { 0, 0 } },
        { "size rounds half away from zero before centring",
            { .inner_size = { 1001, 600 }, .center = true },
            { monitor({ { 0, 0 }, { 1920, 1080 } }, { { 0, 0 }, { 1920, 1080 } }, 1.5) }, 0, { 1001, 600 },
            LogicalPosition { 209 / 1.5, 60 } },
        { "a window larger than the work area shrinks to fit it, keeping its aspect, and is centred",
            { .inner_size = { 1201, 901 }, .center = true },
            { monitor({ { 0, 0 }, { 1000, 800 } }, { { 0, 0 }, { 1000, 800 } }, 1) }, 0, { 1000, 750 },
            LogicalPosition { 0, 25 } },
        { "a given position chooses the monitor that contains it",
            { .position = LogicalPosition { 2000, 100 }, .center = true },
            { full_hd, monitor({ { 1920, 0 }, { 2560, 1440 } }, { { 1920, 0 }, { 2560, 1400 } }, 1) }, 0,
            { 800, 600 }, LogicalPosition { 2800, 400 } },
        { "containment is tested at each monitor's own scale",
            { .position = LogicalPosition { 600, 10 }, .center = true },
            { monitor({ { 1000, 0 }, { 2000, 2000 } }, { { 1000, 0 }, { 2000, 2000 } }, 2),
                monitor({ { 0, 0 }, { 1000, 1000 } }, { { 0, 0 }, { 1000, 1000 } }, 1) },
            1, { 800, 600 }, LogicalPosition { 600, 200 } },
        { "a position on no monitor skips placement, even with a primary",
            { .position = LogicalPosition { 1920, 10 }, .center = true }, { full_hd }, 0, { 800, 600 },
            LogicalPosition { 1920, 10 } },
        { "without monitors placement is skipped",
            { .inner_size = { 5000, 5000 }, .center = true, .prevent_overflow = Overflow::on() }, {}, std::nullopt,
            { 5000, 5000 }, std::nullopt },
        { "a primary index out of range is no monitor",
            { .center = true }, { full_hd }, 3, { 800, 600 }, std::nullopt },
        { "neither center nor prevent overflow: nothing changes",
            { .inner_size = { 5000, 5000 } }, { full_hd }, 0, { 5000, 5000 }, std::nullopt },
    };
    for (auto const& c : cases) {
        auto options = c.options;
        place_window(options, c.monitors, c.primary);
        EXPECT_EQ(options.inner_size, c.inner_size) << c.name;
        EXPECT_EQ(options.position, c.position) << c.name;
    }
}

// The frame, title bar and menu bar included, is what must fit the work area and what is
// centred on it. Frame extents here: openbox's 1-pixel border, 22-pixel title bar and
// 5-pixel handle, with a 26-pixel menu bar above the content.
TEST(Placement, TheWholeFrameFitsTheWorkAreaAndIsCentredOnIt)
{
    FrameExtents const openbox { 1, 1, 22 + 26 + 1, 5 + 1 };
    MonitorInfo const small = monitor({ { 0, 0 }, { 1366, 768 } }, { { 0, 0 }, { 1366, 768 } }, 1);
    struct Case {
        std::string name;
        WindowOptions options;
        MonitorInfo monitor;
        FrameExtents frame;
        LogicalSize inner_size;
        std::optional<LogicalPosition> position;
        SizeConstraints constraints;
    };
    SizeConstraints const main_minimum { 1024, 640 };
    WindowOptions const main_window { .inner_size = { 1280, 800 }, .constraints = main_minimum, .center = true };
    using Overflow = PreventOverflowOption;
    std::vector<Case> const cases {
        { "1920 x 1080: the content keeps its size and the frame is centred", main_window,
            monitor({ { 0, 0 }, { 1920, 1080 } }, { { 0, 0 }, { 1920, 1080 } }, 1), openbox, { 1280, 800 },
            LogicalPosition { 319, 112 }, main_minimum },
        { "1366 x 768: the content shrinks with its aspect until the frame fits the height", main_window, small,
            openbox, { 1140, 713 }, LogicalPosition { 112, 0 }, main_minimum },
        { "a panel's work area: the frame starts below the panel", main_window,
            monitor({ { 0, 0 }, { 1366, 768 } }, { { 0, 32 }, { 1366, 736 } }, 1), openbox, { 1089, 681 },
            LogicalPosition { 137, 32 }, main_minimum },
        { "a work area smaller than the minimum shrinks the minimum the same way", main_window,
            monitor({ { 0, 0 }, { 1000, 600 } }, { { 0, 0 }, { 1000, 600 } }, 1), {}, { 960, 600 },
            LogicalPosition { 20, 0 }, { 960, 600 } },
        { "the minimum wins over the aspect where both cannot hold",
            { .inner_size = { 2000, 500 }, .constraints = { 1500, 400 }, .center = true },
            monitor({ { 0, 0 }, { 1000, 800 } }, { { 0, 0 }, { 1000, 800 } }, 1), {}, { 1000, 266 },
            LogicalPosition { 0, 267 }, { 1000, 266 } },
        { "scale factor 2: extents and the fit in physical pixels, results in points",
            { .inner_size = { 1280, 800 }, .center = true },
            monitor({ { 0, 0 }, { 2880, 1800 } }, { { 0, 50 }, { 2880, 1700 } }, 2), { 2, 2, 96, 10 },
            { 1275, 797 }, LogicalPosition { 81.5, 25 }, {} },
        // Prevent overflow first cuts the height to the area (1280 x 768), then the frame's
        // fit keeps that aspect.
        { "prevent overflow without centring: shrunk to fit the frame, not moved",
            { .inner_size = { 1280, 800 }, .prevent_overflow = Overflow::on() }, small, openbox, { 1188, 713 },
            std::nullopt, {} },
        { "a frame that cannot fit keeps the title bar at the top of the work area",
            { .inner_size = { 200, 100 }, .center = true },
            monitor({ { 0, 0 }, { 300, 40 } }, { { 0, 0 }, { 300, 40 } }, 1), { 0, 0, 50, 0 }, { 0, 0 },
            LogicalPosition { 150, 0 }, {} },
    };
    for (auto const& c : cases) {
        auto options = c.options;
        std::vector<MonitorInfo> const monitors { c.monitor };
        place_window(options, monitors, 0, c.frame);
        EXPECT_EQ(options.inner_size, c.inner_size) << c.name;
        EXPECT_EQ(options.position, c.position) << c.name;
        EXPECT_EQ(options.constraints, c.constraints) << c.name;
    }
}

TEST(Placement, MonitorContainingUsesHalfOpenRectangles)
{
    std::vector<MonitorInfo> const monitors {
        full_hd,
        monitor({ { 1920, -200 }, { 1280, 1024 } }, { { 1920, -200 }, { 1280, 1024 } }, 1),
    };
    struct Case {
        LogicalPosition position;
        std::optional<std::size_t> monitor;
    };
    Case const cases[] {
        { { 0, 0 }, 0 },
        { { 1919, 1079 }, 0 },
        { { 1919.4, 0 }, 0 },
        { { 1919.5, 0 }, 1 },
        { { 1920, -200 }, 1 },
        { { 1920, -201 }, std::nullopt },
        { { 3200, 0 }, std::nullopt },
        { { 0, 1080 }, std::nullopt },
        { { -1, 0 }, std::nullopt },
    };
    for (auto const& c : cases)
        EXPECT_EQ(monitor_containing(monitors, c.position), c.monitor) << c.position.x << ", " << c.position.y;
}

TEST(PlacementDeathTest, InvalidScaleFactorIsAFatalAssertion)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    char const* const message = "assertion failed: validate_scale_factor\\(scale_factor\\)";
    for (double scale : { 0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity() }) {
        auto bad = full_hd;
        bad.scale_factor = scale;
        std::vector<MonitorInfo> const monitors { bad };
        WindowOptions options { .center = true };
        EXPECT_EXIT(place_window(options, monitors, 0), testing::ExitedWithCode(101), message) << scale;
        EXPECT_EXIT(monitor_containing(monitors, { 1, 1 }), testing::ExitedWithCode(101), message) << scale;
    }
}

TEST(Tabbing, OnlyDecoratedOpaqueWindowsWithAnIdentifier)
{
    struct Case {
        std::optional<std::string> identifier;
        bool decorations;
        bool transparent;
        bool enabled;
    };
    Case const cases[] {
        { "documents", true, false, true },
        { std::nullopt, true, false, false },
        { "documents", false, false, false },
        { "documents", true, true, false },
    };
    for (auto const& c : cases) {
        WindowOptions options { .tabbing_identifier = c.identifier, .decorations = c.decorations, .transparent = c.transparent };
        EXPECT_EQ(automatic_tabbing_enabled(options), c.enabled)
            << c.identifier.value_or("(none)") << " " << c.decorations << " " << c.transparent;
    }
}

}
