/*
 * Reads an optional list of asset keys and walks a folder to build the list of files to embed.
 * Listed keys come first in list order, and the rest follow sorted by key.
 */
#include "embed/asset_listing.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <system_error>

namespace orvelant::embed {

std::expected<std::vector<std::string>, std::string> read_order_file(std::filesystem::path const& file)
{
    std::ifstream in(file);
    if (!in)
        return std::unexpected("cannot read " + file.string());
    std::vector<std::string> keys;
    for (std::string line; std::getline(in, line);) {
        // Trailing carriage returns and spaces are cut so CRLF files work. Leading spaces are not,
        // so an indented key is refused.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() != '/')
            return std::unexpected(file.string() + ": key does not start with \"/\": " + line);
        keys.push_back(std::move(line));
    }
    return keys;
}

std::expected<std::vector<SourceFile>, std::string> list_assets(
    std::filesystem::path const& directory, std::vector<std::string> const& order)
{
    std::error_code error;
    if (!std::filesystem::is_directory(directory, error))
        return std::unexpected("not a folder: " + directory.string());

    std::map<std::string, std::filesystem::path> found;
    // The error-code overloads end the walk at the first failure instead of throwing, and the
    // check after the loop reports it.
    std::filesystem::recursive_directory_iterator it(directory, error);
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        // generic_string uses `/` separators, so a/b.js becomes key /a/b.js on any platform.
        auto relative = it->path().lexically_relative(directory).generic_string();
        found.emplace("/" + relative, it->path());
    }
    if (error)
        return std::unexpected("cannot list " + directory.string() + ": " + error.message());

    std::vector<SourceFile> files;
    for (auto const& key : order) {
        // extract removes the entry, so a listed file is not added again below and a key repeated
        // in the order list is taken once.
        auto node = found.extract(key);
        if (!node.empty())
            files.push_back({ std::move(node.key()), std::move(node.mapped()) });
    }
    for (auto& [key, path] : found)
        files.push_back({ key, path });
    return files;
}

}
