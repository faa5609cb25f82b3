#include "bridge/bundle_marker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace orvelant {
namespace {

BundleMarker marker_with(std::string_view field)
{
    auto marker = read_bundle_marker();
    std::fill(marker.begin() + bundle_marker_prefix_size, marker.end(), 0);
    std::copy(field.begin(), field.end(), marker.begin() + bundle_marker_prefix_size);
    return marker;
}

TEST(BundleMarker, ThisBuildIsOfNoKnownPackage)
{
    auto marker = read_bundle_marker();
    std::string_view const prefix = "__ORVELANT_BUNDLE__";
    ASSERT_EQ(prefix.size(), bundle_marker_prefix_size);
    EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), marker.begin()));
    EXPECT_EQ(std::string(marker.begin() + bundle_marker_prefix_size, marker.end()), std::string("unknown\0", 8));
    EXPECT_EQ(bundle_kind(marker), std::nullopt);
}

TEST(BundleMarker, TheExecutableHoldsTheMarkerOnceForToolsToFind)
{
    std::ifstream file("/proc/self/exe", std::ios::binary | std::ios::ate);
    std::string executable(static_cast<std::size_t>(file.tellg()), '\0');
    file.seekg(0);
    ASSERT_TRUE(file.read(executable.data(), static_cast<std::streamsize>(executable.size())));
    auto marker = read_bundle_marker();
    std::string const bytes(marker.begin(), marker.end());
    auto first = executable.find(bytes);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(executable.find(bytes, first + 1), std::string::npos);
}

TEST(BundleMarker, KindsAToolMayWrite)
{
    struct Case {
        std::string_view field;
        std::optional<std::string_view> kind;
    };
    Case const cases[] = {
        { "deb", "deb" },
        { "rpm", "rpm" },
        { "appimage", "appimage" },
        { "nsis", "nsis" },
        { "unknown", std::nullopt },
        { "", std::nullopt },
        { "DEB", std::nullopt },
        { "debx", std::nullopt },
        { std::string_view("deb\0x", 5), std::nullopt },
    };
    for (auto const& [field, kind] : cases)
        EXPECT_EQ(bundle_kind(marker_with(field)), kind) << field;
}

}
}
