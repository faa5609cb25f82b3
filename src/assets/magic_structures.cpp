/*
 * Implements the structural checks that confirm or refuse a sniffer row after its byte pattern
 * matched. matches_structure dispatches on the row's kind to a helper, passing the row's argument
 * where one is used. The helpers read fixed-offset little-endian fields, scan for markers or
 * compare leading text. Field reads go through little_endian or an explicit size test, so
 * truncated input makes a check fail rather than read past the end.
 */
#include "assets/magic_structures.h"

#include "assets/byte_pattern.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

namespace orvelant {

namespace {

std::optional<std::uint32_t> little_endian(std::string_view bytes, std::uint64_t at, int width)
{
    // The result is empty unless `width` bytes exist from `at`; the first test keeps the
    // subtraction from wrapping. Bytes are combined from the last one down, so 01 02 at width 2
    // give 0x0201.
    if (at > bytes.size() || bytes.size() - at < static_cast<std::uint64_t>(width))
        return std::nullopt;
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8u) | static_cast<unsigned char>(bytes[at + static_cast<unsigned>(i)]);
    return value;
}

// Each "|"-separated item of `list`, until `visit` returns true.
template<typename Visit>
bool any_item(std::string_view list, Visit visit)
{
    while (true) {
        auto bar = list.find('|');
        if (visit(list.substr(0, bar)))
            return true;
        if (bar == std::string_view::npos)
            return false;
        list.remove_prefix(bar + 1);
    }
}

// Whether an MZ image's PE header marks it a library; nothing when there is no PE header.
std::optional<bool> pe_library(std::string_view bytes)
{
    // The 4-byte field at 0x3C is taken as the offset of the PE signature.
    auto header = little_endian(bytes, 0x3C, 4);
    if (!header || !matches_byte_pattern(bytes.substr(0, 2), "'MZ'"))
        return std::nullopt;
    // Checking the offset against the size first keeps substr from throwing on a bogus value.
    if (*header > bytes.size() || !matches_byte_pattern(bytes.substr(*header), "'PE' 00 00"))
        return std::nullopt;
    auto characteristics = little_endian(bytes, std::uint64_t { *header } + 22, 2);
    if (!characteristics)
        return std::nullopt;
    // The 2-byte field 22 bytes past the signature decides. PeExecutable accepts any MZ file this
    // does not mark a library, even one with no PE header at all.
    return (*characteristics & 0x2000u) != 0;
}

bool java_class(std::string_view bytes)
{
    // Fat Mach-O binaries share the CAFEBABE magic but carry a small architecture
    // count where a class file has its major version (45 and up).
    if (bytes.size() < 8)
        return false;
    auto major = static_cast<unsigned>(static_cast<unsigned char>(bytes[6]) << 8u) | static_cast<unsigned char>(bytes[7]);
    return major >= 45;
}

bool coff_object(std::string_view bytes)
{
    auto machine = little_endian(bytes, 0, 2);
    auto sections = little_endian(bytes, 2, 2);
    auto optional_header = little_endian(bytes, 16, 2);
    if (!machine || !sections || !optional_header)
        return false;
    bool known_machine = *machine == 0x014C || *machine == 0x8664 || *machine == 0x01C0 || *machine == 0x01C4
        || *machine == 0xAA64 || *machine == 0x0200;
    // No pattern guards the obj row, so only these three limits decide it.
    return known_machine && *sections >= 1 && *sections <= 96 && *optional_header == 0;
}

bool ftyp_brand(std::string_view bytes, std::string_view brands)
{
    // Twelve bytes are needed for the major brand at offsets 8 to 11; each listed brand is
    // compared exactly, trailing spaces included.
    if (!matches_byte_pattern(bytes, "?? ?? ?? ?? 'ftyp'") || bytes.size() < 12)
        return false;
    auto major = bytes.substr(8, 4);
    return any_item(brands, [&](std::string_view brand) { return brand == major; });
}

bool zip_entry_prefix(std::string_view bytes, std::string_view prefix)
{
    constexpr std::string_view local_header = "PK\x03\x04";
    // Every local header signature in the data is tried, not just the first. For each one, the
    // name length sits at +26 and the name at +30, clipped to the end of the data.
    for (auto at = bytes.find(local_header); at != std::string_view::npos; at = bytes.find(local_header, at + 1)) {
        auto name_length = little_endian(bytes, std::uint64_t { at } + 26, 2);
        // A signature too close to the end to hold its length field ends the search with no match.
        if (!name_length)
            return false;
        auto name = bytes.substr(std::min(bytes.size(), at + 30), *name_length);
        if (name.starts_with(prefix))
            return true;
    }
    return false;
}

bool compound_file_class(std::string_view bytes, std::string_view class_id)
{
    auto sector_shift = little_endian(bytes, 30, 2);
    auto directory_sector = little_endian(bytes, 48, 4);
    // Only shifts 9 and 12, that is 512- or 4096-byte sectors, are accepted.
    if (!sector_shift || !directory_sector || (*sector_shift != 9 && *sector_shift != 12))
        return false;
    // Sector n starts at (n + 1) sectors: the header fills sector "-1".
    std::uint64_t root_entry = (std::uint64_t { *directory_sector } + 1) << *sector_shift;
    constexpr std::uint64_t class_id_offset = 80;
    // With directory sector 1 and shift 9, the root entry starts at 1024 and its class id at 1104,
    // which must lie inside the data.
    if (root_entry + class_id_offset > bytes.size())
        return false;
    return matches_byte_pattern(bytes.substr(root_entry + class_id_offset), class_id);
}

bool ebml_doc_type(std::string_view bytes, std::string_view doc_type)
{
    // The DocType element: id 0x4282, a one-byte size, then the name.
    std::string element = "\x42\x82";
    // The size byte is 0x80 | length, so "webm" searches for 42 82 84 'webm'; only the first 4096
    // bytes are scanned.
    element += static_cast<char>(0x80 | doc_type.size());
    element += doc_type;
    return bytes.substr(0, 4096).find(element) != std::string_view::npos;
}

bool equals_ignoring_case(std::string_view text, std::string_view upper)
{
    if (text.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only `text` is folded to upper case, so the openings given in the table must already be
        // upper case.
        if (std::toupper(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(upper[i]))
            return false;
    }
    return true;
}

bool html_start(std::string_view bytes, std::string_view openings)
{
    auto start = bytes.find_first_not_of(" \t\n\f\r");
    if (start == std::string_view::npos)
        return false;
    auto text = bytes.substr(start);
    // The opening must be followed by a space or '>': "  <html>" matches "<HTML", while "<html5"
    // matches nothing.
    return any_item(openings, [&](std::string_view opening) {
        return text.size() > opening.size() && equals_ignoring_case(text.substr(0, opening.size()), opening)
            && (text[opening.size()] == ' ' || text[opening.size()] == '>');
    });
}

bool xml_declaration(std::string_view bytes)
{
    // A UTF-8 byte order mark is skipped before the whitespace.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    auto start = bytes.find_first_not_of(" \t\n\r");
    if (start == std::string_view::npos)
        return false;
    return matches_byte_pattern(bytes.substr(start), "'<?xml' 20|'<?xml' 09|'<?xml' 0A|'<?xml' 0D");
}

}

bool matches_structure(std::string_view bytes, MagicStructure structure, std::string_view argument)
{
    switch (structure) {
    case MagicStructure::None:
        return true;
    case MagicStructure::PeExecutable:
        return pe_library(bytes) != std::optional(true);
    case MagicStructure::PeLibrary:
        return pe_library(bytes) == std::optional(true);
    case MagicStructure::JavaClass:
        return java_class(bytes);
    case MagicStructure::CoffObject:
        return coff_object(bytes);
    case MagicStructure::FtypBrand:
        return ftyp_brand(bytes, argument);
    case MagicStructure::ZipEntryPrefix:
        return zip_entry_prefix(bytes, argument);
    case MagicStructure::CompoundFileClass:
        return compound_file_class(bytes, argument);
    case MagicStructure::EbmlDocType:
        return ebml_doc_type(bytes, argument);
    case MagicStructure::HtmlStart:
        return html_start(bytes, argument);
    case MagicStructure::XmlDeclaration:
        return xml_declaration(bytes);
    }
    // This is reached only for a value outside the enumerators.
    return false;
}

}
