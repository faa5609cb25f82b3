/*
 * Data model of a generated asset table: compressed streams shared by files with identical
 * content, files pointing at a stream by index, and CSP hash sources kept either globally or per
 * HTML page.
 */
#pragma once

#include "assets/asset_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvelant::embed {

struct HashSource {
    CspHashKind kind;
    std::string source;
};

struct HtmlHashSources {
    std::string key;
    std::vector<HashSource> hashes;
};

struct StoredFile {
    std::string key;
    std::size_t stream; // index into EmbeddedTable::streams
};

struct EmbeddedTable {
    std::vector<std::string> streams;
    std::vector<StoredFile> files;
    std::vector<HashSource> global_hashes;
    std::vector<HtmlHashSources> html_hashes;
};

// C++ source defining `orvelant::AssetTable <symbol>()` over constant arrays.
std::string table_source(EmbeddedTable const& table, std::string_view symbol);

}
