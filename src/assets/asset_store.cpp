/*
 * Builds one index per table, mapping each key to its compressed stream and each HTML key to its
 * own hash sources. Copies of the store share that index through a pointer to const. Each lookup
 * decompresses again and returns a fresh string.
 */
#include "assets/asset_store.h"

#include "assets/brotli_stream.h"

#include <unordered_map>

namespace orvelant {

struct AssetStore::Index {
    AssetTable table;
    // Keys are views into the table's constant arrays, so they stay valid as long as that data
    // does.
    std::unordered_map<std::string_view, std::span<unsigned char const>> streams;
    std::unordered_map<std::string_view, std::span<CspHashEntry const>> html_hashes;
};

AssetStore::AssetStore(AssetTable table)
{
    auto index = std::make_shared<Index>();
    index->table = table;
    index->streams.reserve(table.entries.size());
    // When two rows share a key, emplace keeps the first one.
    for (auto const& entry : table.entries)
        index->streams.emplace(entry.key, entry.stored);
    for (auto const& html : table.html_hashes)
        index->html_hashes.emplace(html.key, html.hashes);
    m_index = std::move(index);
}

std::optional<std::string> AssetStore::get(std::string_view key) const
{
    auto found = m_index->streams.find(key);
    if (found == m_index->streams.end())
        return std::nullopt;
    return decompress_brotli(found->second);
}

std::span<AssetEntry const> AssetStore::entries() const
{
    return m_index->table.entries;
}

std::vector<CspHashEntry> AssetStore::csp_hashes_for(std::string_view key) const
{
    // Global sources come first, then the file's own; an unknown key gets only the global ones.
    std::vector<CspHashEntry> hashes(m_index->table.global_hashes.begin(), m_index->table.global_hashes.end());
    if (auto found = m_index->html_hashes.find(key); found != m_index->html_hashes.end())
        hashes.insert(hashes.end(), found->second.begin(), found->second.end());
    return hashes;
}

}
