#pragma once

#include <span>
#include <string_view>

namespace orvelant {

// Views over constant data: the build-time embedder emits the arrays these point at.

enum class CspHashKind {
    Script,
    Style,
};

// A policy source such as 'sha256-…' and the directive family it belongs to.
struct CspHashEntry {
    CspHashKind kind;
    std::string_view source;
};

// One stored file: its key ("/" + path in the public folder) and its Brotli stream.
// Several entries may view the same stream.
struct AssetEntry {
    std::string_view key;
    std::span<unsigned char const> stored;
};

// The hash sources that belong to one HTML file only (its inline scripts and styles).
struct HtmlCspHashes {
    std::string_view key;
    std::span<CspHashEntry const> hashes;
};

struct AssetTable {
    std::span<AssetEntry const> entries;
    std::span<CspHashEntry const> global_hashes;
    std::span<HtmlCspHashes const> html_hashes;
};

}
