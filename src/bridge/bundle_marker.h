#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace orvelant {

// Packaging tools find the marker's fixed prefix in the executable and write the kind of
// installer package into the bytes after it: "deb", "rpm", "appimage"..., padded with NUL.
inline constexpr std::size_t bundle_marker_size = 27;
inline constexpr std::size_t bundle_marker_prefix_size = 19;

using BundleMarker = std::array<std::uint8_t, bundle_marker_size>;

// The marker as the executable holds it, read at run time: what a packaging tool wrote
// after the build is what counts.
BundleMarker read_bundle_marker();

// The installer kind the marker names; nothing for "unknown" and for anything this shell
// does not know.
std::optional<std::string_view> bundle_kind(BundleMarker const&);

}
