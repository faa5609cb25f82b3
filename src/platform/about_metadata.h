#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvelant {

struct AboutIcon {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width { 0 };
    std::uint32_t height { 0 };
    bool operator==(AboutIcon const&) const = default;
};

// What the About panel shows; an absent field is left out of the panel.
struct AboutMetadata {
    std::optional<std::string> name;
    std::optional<std::string> version;
    std::optional<std::string> short_version;
    std::optional<std::vector<std::string>> authors;
    std::optional<std::string> comments;
    std::optional<std::string> copyright;
    std::optional<std::string> license;
    std::optional<std::string> website;
    std::optional<std::string> website_label;
    std::optional<std::string> credits;
    std::optional<AboutIcon> icon;
    bool operator==(AboutMetadata const&) const = default;
};

}
