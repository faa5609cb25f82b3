// Build-time program: compresses a public folder into a C++ asset table.
//
//   embed_assets --directory DIR --symbol NAME --output FILE [--order FILE]

#include "embed/asset_listing.h"
#include "embed/brotli_compress.h"
#include "embed/csp_digest.h"
#include "embed/inline_sources.h"
#include "embed/table_source.h"

#include <cctype>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>

namespace {

using namespace orvelant;
using namespace orvelant::embed;

// Command-line settings, of which only the order file is optional.
struct Options {
    std::filesystem::path directory;
    std::string symbol;
    std::filesystem::path output;
    std::optional<std::filesystem::path> order;
};

std::expected<Options, std::string> parse_options(int argc, char** argv)
{
    Options options;
    // Every flag takes the next argument as its value, so a flag given twice keeps the last value
    // and a trailing flag with nothing after it is refused.
    for (int i = 1; i < argc; ++i) {
        std::string_view flag = argv[i];
        if (i + 1 >= argc)
            return std::unexpected("missing value after " + std::string(flag));
        std::string value = argv[++i];
        if (flag == "--directory")
            options.directory = value;
        else if (flag == "--symbol")
            options.symbol = value;
        else if (flag == "--output")
            options.output = value;
        else if (flag == "--order")
            options.order = value;
        else
            return std::unexpected("unknown option " + std::string(flag));
    }
    // This check also ensures the symbol is non-empty before front() is read below.
    if (options.directory.empty() || options.symbol.empty() || options.output.empty())
        return std::unexpected(std::string("usage: embed_assets --directory DIR --symbol NAME --output FILE [--order FILE]"));
    // Accepted symbols use ASCII letters, digits and `_` and do not start with a digit, so
    // `app_assets2` passes and `2app` does not.
    bool identifier = !std::isdigit(static_cast<unsigned char>(options.symbol.front()));
    for (unsigned char c : options.symbol)
        identifier = identifier && (std::isalnum(c) || c == '_');
    if (!identifier)
        return std::unexpected("not a C++ identifier: " + options.symbol);
    return options;
}

std::expected<std::string, std::string> read_file(std::filesystem::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::unexpected("cannot read " + path.string());
    // Binary mode keeps the bytes as stored, so hashes and compressed streams match the file
    // exactly.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Plain suffix test on the key; case matters, so `.JS` is not matched.
bool has_extension(std::string_view key, std::initializer_list<std::string_view> extensions)
{
    for (auto extension : extensions) {
        if (key.ends_with(extension))
            return true;
    }
    return false;
}

std::expected<EmbeddedTable, std::string> build_table(std::vector<SourceFile> const& files)
{
    EmbeddedTable table;
    // Maps full file content to its stream index so identical files are compressed once.
    std::map<std::string, std::size_t> stream_of_content;
    for (auto const& file : files) {
        auto content = read_file(file.path);
        if (!content)
            return std::unexpected(content.error());

        // try_emplace leaves an existing entry alone. If a.js and b.js hold the same bytes, a.js
        // creates stream 0 and b.js is stored pointing at stream 0 too.
        auto [known, inserted] = stream_of_content.try_emplace(*content, table.streams.size());
        if (inserted) {
            auto stream = brotli_compress(*content);
            if (!stream)
                return std::unexpected(file.key + ": " + stream.error());
            table.streams.push_back(std::move(*stream));
        }
        table.files.push_back({ file.key, known->second });

        // Each whole script file adds one script hash to the global list, in listing order.
        if (has_extension(file.key, { ".js", ".mjs" })) {
            auto hash = csp_sha256_source(*content);
            if (!hash)
                return std::unexpected(file.key + ": " + hash.error());
            table.global_hashes.push_back({ CspHashKind::Script, std::move(*hash) });
        }
        // Each HTML page gets its inline bodies hashed, with repeats of the same kind and hash
        // kept once per page. A page with no inline bodies adds no entry.
        if (has_extension(file.key, { ".html" })) {
            HtmlHashSources html { file.key, {} };
            for (auto const& inline_source : inline_sources(*content)) {
                auto source = csp_sha256_source(inline_source.body);
                if (!source)
                    return std::unexpected(file.key + ": " + source.error());
                HashSource hash { inline_source.kind, std::move(*source) };
                bool seen = false;
                for (auto const& earlier : html.hashes)
                    seen = seen || (earlier.kind == hash.kind && earlier.source == hash.source);
                if (!seen)
                    html.hashes.push_back(std::move(hash));
            }
            if (!html.hashes.empty())
                table.html_hashes.push_back(std::move(html));
        }
    }
    return table;
}

// Written beside the target and renamed over it, so an interrupted build never leaves
// half a table behind.
std::expected<void, std::string> write_file(std::filesystem::path const& path, std::string const& text)
{
    std::error_code error;
    // A failure here is not reported on its own; it shows up when the temporary file cannot be
    // written.
    std::filesystem::create_directories(path.parent_path(), error);
    auto temporary = path;
    // The temporary name is the output path with `.tmp` appended, so table.cpp becomes
    // table.cpp.tmp.
    temporary += ".tmp";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            return std::unexpected("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, path, error);
    if (error)
        return std::unexpected("cannot write " + path.string() + ": " + error.message());
    return {};
}

std::expected<void, std::string> run(int argc, char** argv)
{
    // The steps run in order, and the first failure ends the run with its message.
    auto options = parse_options(argc, argv);
    if (!options)
        return std::unexpected(options.error());
    std::vector<std::string> order;
    if (options->order) {
        auto keys = read_order_file(*options->order);
        if (!keys)
            return std::unexpected(keys.error());
        order = std::move(*keys);
    }
    auto files = list_assets(options->directory, order);
    if (!files)
        return std::unexpected(files.error());
    auto table = build_table(*files);
    if (!table)
        return std::unexpected(table.error());
    return write_file(options->output, table_source(*table, options->symbol));
}

}

// Exits with status 1 and the error on standard error, or 0 on success.
int main(int argc, char** argv)
{
    auto result = run(argc, argv);
    if (!result) {
        std::cerr << "embed_assets: " << result.error() << "\n";
        return 1;
    }
    return 0;
}
