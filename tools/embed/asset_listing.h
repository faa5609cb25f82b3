#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace orvelant::embed {

struct SourceFile {
    std::string key;
    std::filesystem::path path;
};

// Keys listed one a line; blank lines and lines starting with "#" are skipped.
std::expected<std::vector<std::string>, std::string> read_order_file(std::filesystem::path const& file);

// Every regular file under `directory` (dotfiles included) keyed "/" + its relative
// path. Keys named in `order` come first in that order, when their file exists; the
// rest follow sorted, so a folder without an order list still gives a stable table.
std::expected<std::vector<SourceFile>, std::string> list_assets(
    std::filesystem::path const& directory, std::vector<std::string> const& order);

}
