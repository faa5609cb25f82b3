/*
 * Declares a semantic version value and its parser, which returns an error text instead of the
 * version when the input does not parse.
 */
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace orvelant {

// A semantic version (semver.org 2.0.0): numbers, optional pre-release and build metadata.
struct SemanticVersion {
    std::uint64_t major { 0 };
    std::uint64_t minor { 0 };
    std::uint64_t patch { 0 };
    // Stored without its '-'; empty when absent.
    std::string pre_release;
    std::string build;

    std::string to_string() const;
    bool operator==(SemanticVersion const&) const = default;
};

std::expected<SemanticVersion, std::string> parse_semantic_version(std::string_view text);

}
