#pragma once

#include "assets/asset_table.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvelant {

// The read-only table of embedded web files. Copies share one lookup index, so the
// store is cheap to hand around; every operation is safe from any thread.
class AssetStore {
public:
    explicit AssetStore(AssetTable table);

    // The decompressed file under exactly `key` (case-sensitive, no normalisation).
    // A missing key and a stream that fails to decompress are both "not found".
    std::optional<std::string> get(std::string_view key) const;

    // The rows in stored order; the bytes are the compressed streams.
    std::span<AssetEntry const> entries() const;

    // The global hash sources followed by those of the HTML file `key`.
    std::vector<CspHashEntry> csp_hashes_for(std::string_view key) const;

private:
    struct Index;
    std::shared_ptr<Index const> m_index;
};

}
