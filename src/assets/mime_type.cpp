#include "assets/mime_type.h"

#include "assets/magic_signatures.h"

namespace orvelant {

namespace {

struct ExtensionType {
    std::string_view extension;
    std::string_view mime_type;
};

constexpr ExtensionType extension_types[] = {
    { "css", "text/css" },
    { "less", "text/css" },
    { "sass", "text/css" },
    { "styl", "text/css" },
    { "csv", "text/csv" },
    { "html", "text/html" },
    { "ico", "image/vnd.microsoft.icon" },
    { "js", "text/javascript" },
    { "mjs", "text/javascript" },
    { "json", "application/json" },
    { "jsonld", "application/ld+json" },
    { "mp4", "video/mp4" },
    { "bin", "application/octet-stream" },
    { "rtf", "application/rtf" },
    { "svg", "image/svg+xml" },
    { "txt", "text/plain" },
};

constexpr std::string_view fallback_type = "text/html";

std::string_view type_of_extension(std::string_view path)
{
    auto dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return fallback_type;
    auto extension = path.substr(dot + 1);
    for (auto const& row : extension_types) {
        if (row.extension == extension)
            return row.mime_type;
    }
    return fallback_type;
}

}

std::string choose_mime_type(std::string_view bytes, std::string_view path)
{
    // SVG is text that a sniffer could mistake for HTML or XML; its name decides.
    if (!path.ends_with(".svg")) {
        if (auto sniffed = sniff_mime_type(bytes); sniffed && *sniffed != "text/plain")
            return std::string(*sniffed);
    }
    return std::string(type_of_extension(path));
}

}
