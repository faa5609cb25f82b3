/*
 * Implements lexical path operations by splitting text on '/' into components without empty or '.'
 * names, folding '..' against the names kept so far, and rendering the result back with single '/'
 * separators. normalize, join and resolve all pass through fold; they differ only in how they
 * build its input and how they treat an empty result and a trailing separator. dirname, extname
 * and basename work on the split components directly, without folding.
 */
#include "bridge/path_operations.h"

#include <vector>

namespace orvelant::path_operations {

namespace {

struct Components {
    bool absolute { false };
    // Without empty and `.` components.
    std::vector<std::string_view> names;
};

Components split(std::string_view path)
{
    // Only a leading '/' makes a path absolute. A backslash is an ordinary character inside a
    // name, so "a\b/c" splits into "a\b" and "c".
    Components components { path.starts_with('/'), {} };
    while (!path.empty()) {
        auto end = path.find('/');
        auto name = path.substr(0, end);
        if (!name.empty() && name != ".")
            components.names.push_back(name);
        // For the last component find returns npos, so the rest of the text is consumed and the
        // loop ends.
        path.remove_prefix(end == std::string_view::npos ? path.size() : end + 1);
    }
    return components;
}

std::string render(bool absolute, std::span<std::string_view const> names)
{
    std::string out = absolute ? "/" : "";
    for (auto name : names) {
        // A separator goes only between names, and none is added after the root "/": absolute {a,
        // b} renders as "/a/b".
        if (!out.empty() && out.back() != '/')
            out += '/';
        out += name;
    }
    return out;
}

// Empty for a relative path that folds to nothing.
std::string fold(std::string_view path)
{
    auto components = split(path);
    std::vector<std::string_view> kept;
    for (auto name : components.names) {
        if (name != "..") {
            kept.push_back(name);
        } else if (!kept.empty() && kept.back() != "..") {
            kept.pop_back();
        } else if (!components.absolute) {
            // Dropping it would name another file; above the root is the root.
            kept.push_back(name);
        }
    }
    return render(components.absolute, kept);
}

bool ends_in_separator(std::string_view path)
{
    return path.ends_with('/') || path.ends_with('\\');
}

}

std::string normalize(std::string_view path)
{
    auto folded = fold(path);
    if (folded.empty())
        folded.push_back('.');
    // A trailing '/' or '\' in the input comes out as '/', so "a/./b\" gives "a/b/". A path of
    // just "/" already ends in '/'.
    if (ends_in_separator(path) && !folded.ends_with('/'))
        folded += '/';
    return folded;
}

std::string join(std::span<std::string const> segments)
{
    std::string joined;
    for (auto const& segment : segments) {
        // An empty segment adds nothing: followed by "/" it would make the path absolute.
        if (segment.empty())
            continue;
        joined += segment;
        // A segment ending in '\' gets no '/' added, so the backslash runs into the next segment
        // as one name: "a\" and "b" give "a\b".
        if (!ends_in_separator(segment))
            joined += '/';
    }
    auto folded = fold(joined);
    return folded.empty() ? "." : folded;
}

std::string resolve(std::string_view current_dir, std::span<std::string const> segments)
{
    std::string path(current_dir);
    for (auto const& segment : segments) {
        // An absolute segment discards everything before it, including current_dir: from "/home",
        // the segments "x" and "/tmp" resolve to "/tmp".
        if (is_absolute(segment))
            path = segment;
        else if (!segment.empty())
            path += "/" + segment;
    }
    auto folded = fold(path);
    return folded.empty() ? "." : folded;
}

std::expected<std::string, std::string> dirname(std::string_view path)
{
    auto components = split(path);
    if (components.names.empty())
        return std::unexpected("path does not have a parent");
    components.names.pop_back();
    // Components are not folded, so "a/.." has parent "a". When one name is popped and nothing is
    // left, "/a" gives "/" and "a" gives ".".
    if (components.names.empty())
        return components.absolute ? "/" : ".";
    return render(components.absolute, components.names);
}

namespace {

std::optional<std::string_view> file_name(std::string_view path)
{
    auto components = split(path);
    // A final '..' names no file, so extname and basename refuse it. An empty path and "/" have no
    // name either.
    if (components.names.empty() || components.names.back() == "..")
        return std::nullopt;
    return components.names.back();
}

}

std::expected<std::string, std::string> extname(std::string_view path)
{
    auto name = file_name(path);
    // A leading dot starts a hidden file's name, not an extension.
    auto dot = name ? name->rfind('.') : std::string_view::npos;
    // rfind finds the last dot, so "a.tar.gz" gives "gz". ".bashrc" has its only dot at 0 and so
    // has no extension. "a." gives an empty extension.
    if (dot == std::string_view::npos || dot == 0)
        return std::unexpected("path does not have an extension");
    return std::string(name->substr(dot + 1));
}

std::expected<std::string, std::string> basename(std::string_view path, std::optional<std::string_view> ext)
{
    auto name = file_name(path);
    if (!name)
        return std::unexpected("path does not have a basename");
    // ext is stripped exactly as given, with or without a dot, even when it is the whole name:
    // basename of "a.txt" with ext "a.txt" is empty.
    if (ext && name->ends_with(*ext))
        name->remove_suffix(ext->size());
    return std::string(*name);
}

bool is_absolute(std::string_view path)
{
    return path.starts_with('/');
}

}
