#include "bridge/bundle_marker.h"

#include <algorithm>

namespace orvelant {

namespace {

// The only copy of the prefix in the executable, so that a tool finds this one. Kept
// although nothing refers to it by name. Volatile, so that the compiler folds the build's
// value neither into the code nor into the debug information, where a second copy would be.
[[gnu::used]] std::uint8_t const volatile marker[bundle_marker_size] = {
    '_', '_', 'O', 'R', 'V', 'E', 'L', 'A', 'N', 'T', '_', 'B', 'U', 'N', 'D', 'L', 'E', '_', '_',
    'u', 'n', 'k', 'n', 'o', 'w', 'n', '\0',
};
static_assert(bundle_marker_prefix_size + 8 == bundle_marker_size);

constexpr std::string_view known_kinds[] = { "appimage", "deb", "rpm", "dmg", "app", "msi", "nsis" };

}

BundleMarker read_bundle_marker()
{
    BundleMarker bytes {};
    for (std::size_t i = 0; i < bundle_marker_size; ++i)
        bytes[i] = marker[i];
    return bytes;
}

std::optional<std::string_view> bundle_kind(BundleMarker const& bytes)
{
    auto field = std::span(bytes).subspan(bundle_marker_prefix_size);
    auto end = std::find(field.begin(), field.end(), std::uint8_t { 0 });
    // Everything after the name is padding.
    if (std::any_of(end, field.end(), [](std::uint8_t byte) { return byte != 0; }))
        return std::nullopt;
    std::string_view name(reinterpret_cast<char const*>(field.data()), static_cast<std::size_t>(end - field.begin()));
    for (auto kind : known_kinds) {
        if (kind == name)
            return kind;
    }
    return std::nullopt;
}

}
