/*
 * Tests the content sniffer and the MIME chooser against hand-built byte samples. Small builders
 * assemble binary layouts: placed writes text at fixed offsets over a zero-filled buffer, le16 and
 * le32 encode little-endian integers, and pe_image, compound_file, zip_entries, ftyp and ebml
 * combine those into container headers. sniff_cases pairs each sample with the type
 * sniff_mime_type should return, or nullopt where no rule should match, and the first test runs
 * every row. The other tests check that a signature found at an offset beats the text rules, and
 * that choose_mime_type prefers the sniffed type over the path's extension except for SVG names.
 */
#include "assets/magic_signatures.h"
#include "assets/mime_type.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace orvelant {

namespace {

using namespace std::string_literals;

// Bytes with `text` placed at each offset, zeros between.
std::string placed(std::initializer_list<std::pair<std::size_t, std::string>> parts)
{
    // Parts are applied in list order, so a later part overwrites any bytes an earlier one put at
    // the same offsets. The buffer only grows: for { {0, "MZ"}, {0x3C, le32(0x80)} } it ends 0x3C
    // + 4 = 64 bytes long, with zeros at offsets 2 through 59.
    std::string bytes;
    for (auto const& [offset, text] : parts) {
        if (bytes.size() < offset + text.size())
            bytes.resize(offset + text.size(), '\0');
        bytes.replace(offset, text.size(), text);
    }
    return bytes;
}

// Encodes the low byte first: le16(0x8664) gives the bytes 0x64, 0x86, and le16(9) gives 0x09,
// 0x00.
std::string le16(std::uint16_t value)
{
    return { static_cast<char>(value & 0xFF), static_cast<char>(value >> 8) };
}

std::string le32(std::uint32_t value)
{
    // Builds on le16 with the low half first, so le32(0x80) yields 0x80 followed by three zero
    // bytes, and le32(5000) yields 0x88, 0x13, 0x00, 0x00.
    return le16(static_cast<std::uint16_t>(value & 0xFFFF)) + le16(static_cast<std::uint16_t>(value >> 16));
}

// Builds a 152-byte image. "MZ" sits at the start, and the 32-bit value at 0x3C points to offset
// 0x80, where "PE" and two zero bytes sit. Two 16-bit header fields follow them, and the caller's
// characteristics value goes 22 bytes past 0x80. Only the characteristics differ between the exe
// and dll rows.
std::string pe_image(std::uint16_t characteristics)
{
    return placed({ { 0, "MZ" }, { 0x3C, le32(0x80) }, { 0x80, "PE\0\0"s + le16(0x8664) + le16(3) }, { 0x80 + 22, le16(characteristics) } });
}

// Builds a 1024-byte compound file: the eight-byte signature, two little-endian header fields, the
// name "Root" in two-byte characters at 512, and the class identifier 80 bytes into that entry, at
// 592. The final one-byte part only stretches the buffer to 1024 bytes.
std::string compound_file(std::string const& class_id)
{
    return placed({ { 0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" }, { 30, le16(9) }, { 48, le32(0) }, { 512, "R\0o\0o\0t\0"s },
        { 512 + 80, class_id }, { 1023, "\0"s } });
}

// Concatenates one local header per name, in the order given: 30 header bytes with the name length
// at 26, then the name, and no file data between entries. "readme.txt" makes a 40-byte entry.
std::string zip_entries(std::initializer_list<std::string> names)
{
    std::string bytes;
    for (auto const& name : names)
        bytes += placed({ { 0, "PK\x03\x04" }, { 26, le16(static_cast<std::uint16_t>(name.size())) }, { 30, name } });
    return bytes;
}

// Puts the brand right after "ftyp" at offset 8, followed by four zero bytes and a compatible
// brand. Brands are four characters, so callers pad shorter ones with spaces, as in "M4V " and "qt
// ".
std::string ftyp(std::string const& brand)
{
    return "\0\0\0\x18"s + "ftyp" + brand + "\0\0\0\0isom"s;
}

// The document type gets a one-byte size of 0x80 ORed with its length, so "matroska" gets 0x88 and
// "webm" gets 0x84. The encoding holds only for names shorter than 128 bytes.
std::string ebml(std::string const& doc_type)
{
    return "\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01\x42\xF7\x81\x01\x42\x82"s + static_cast<char>(0x80 | doc_type.size()) + doc_type;
}

// One row of the signature table. The name labels failures, and an empty mime_type means the bytes
// should match no rule.
struct SniffCase {
    std::string name;
    std::string bytes;
    std::optional<std::string_view> mime_type;
};

std::vector<SniffCase> sniff_cases()
{
    // Sixteen-byte class identifiers for the compound-file rows; the doc, xls, ppt and msi samples
    // differ only in this value.
    auto const word = "\x06\x09\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46"s;
    auto const excel = "\x20\x08\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46"s;
    auto const powerpoint = "\x10\x8D\x81\x64\x9B\x4F\xCF\x11\x86\xEA\x00\xAA\x00\xB9\x29\xE8"s;
    auto const installer = "\x84\x10\x0C\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46"s;
    // Places "mimetype" and the type text back to back at offset 30 after the zip signature; the
    // name-length field at 26 is left zero.
    auto const zip_mimetype = [](std::string const& type) { return placed({ { 0, "PK\x03\x04" }, { 30, "mimetype" + type } }); };
    // Literals split as in "\x7F" "ELF" stop a hex escape from swallowing the letters that follow.
    // The s suffix keeps embedded zero bytes that a plain literal would cut off. Some rows share
    // their opening bytes, such as class and fat mach-o, or deb and ar, and only differ after
    // them.
    return {
        { "wasm", "\0asm\1\0\0\0"s, "application/wasm" },
        { "elf", "\x7F" "ELF\2\1\1", "application/x-executable" },
        { "DOS exe", placed({ { 0, "MZ" }, { 0x40, "\0"s } }), "application/vnd.microsoft.portable-executable" },
        { "PE exe", pe_image(0x0022), "application/vnd.microsoft.portable-executable" },
        { "PE dll", pe_image(0x2022), "application/vnd.microsoft.portable-executable" },
        { "class", "\xCA\xFE\xBA\xBE\0\0\0\x34"s, "application/java" },
        { "fat mach-o", "\xCA\xFE\xBA\xBE\0\0\0\x02"s, "application/x-mach-binary" },
        { "mach-o 64", "\xCF\xFA\xED\xFE\x07\0\0\x01"s, "application/x-mach-binary" },
        { "bitcode", "BC\xC0\xDE\x35\x14", "application/llvm" },
        { "dex", "dex\n035\0"s, "application/vnd.android.dex" },
        { "dey", "dey\n036\0"s, "application/vnd.android.dey" },
        { "der", "\x30\x82\x03\x0A\x30\x82\x01\xF2"s, "application/x-x509-ca-cert" },
        { "coff", placed({ { 0, le16(0x8664) + le16(4) }, { 16, le16(0) + le16(0) } }), "application/x-executable" },
        { "pem", "-----BEGIN CERTIFICATE-----\n", "application/x-x509-ca-cert" },
        { "epub", zip_mimetype("application/epub+zip"), "application/epub+zip" },
        { "mobi", placed({ { 0, "book" }, { 60, "BOOKMOBI" } }), "application/x-mobipocket-ebook" },
        { "jpg", "\xFF\xD8\xFF\xE0\0\x10JFIF"s, "image/jpeg" },
        { "jp2", "\0\0\0\x0CjP  \r\n\x87\n"s, "image/jp2" },
        { "png", "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR"s, "image/png" },
        { "gif", "GIF89a\x01\0", "image/gif" },
        { "webp", "RIFF\x24\0\0\0WEBPVP8 "s, "image/webp" },
        { "cr2", "II*\0\x10\0\0\0CR\x02\0"s, "image/x-canon-cr2" },
        { "tif", "II*\0\x08\0\0\0"s, "image/tiff" },
        { "tif big-endian", "MM\0*\0\0\0\x08"s, "image/tiff" },
        { "bmp", "BM\x36\0\0\0"s, "image/bmp" },
        { "jxr", "II\xBC\x01", "image/vnd.ms-photo" },
        { "psd", "8BPS\0\x01"s, "image/vnd.adobe.photoshop" },
        { "ico", "\0\0\1\0\1\0"s, "image/vnd.microsoft.icon" },
        { "heif", ftyp("heic"), "image/heif" },
        { "avif", ftyp("avif"), "image/avif" },
        { "jxl", "\xFF\x0A\xFA\x7F", "image/jxl" },
        { "ora", zip_mimetype("image/openraster"), "image/openraster" },
        { "djvu", "AT&TFORM\0\0\x10\0DJVU"s, "image/vnd.djvu" },
        { "mp4", ftyp("isom"), "video/mp4" },
        { "m4v", ftyp("M4V "), "video/x-m4v" },
        { "mkv", ebml("matroska"), "video/x-matroska" },
        { "webm", ebml("webm"), "video/webm" },
        { "mov", ftyp("qt  "), "video/quicktime" },
        { "avi", "RIFF\x24\0\0\0AVI LIST"s, "video/x-msvideo" },
        { "wmv", "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA"s, "video/x-ms-wmv" },
        { "mpg", "\0\0\1\xBA\x44"s, "video/mpeg" },
        { "flv", "FLV\x01\x05", "video/x-flv" },
        { "midi", "MThd\0\0\0\x06"s, "audio/midi" },
        { "mp3 tagged", "ID3\x04\0"s, "audio/mpeg" },
        { "mp3 frame", "\xFF\xFB\x90\x64", "audio/mpeg" },
        { "m4a", ftyp("M4A "), "audio/m4a" },
        { "opus", placed({ { 0, "OggS\0\x02"s }, { 28, "OpusHead" } }), "audio/opus" },
        { "ogg", placed({ { 0, "OggS\0\x02"s }, { 28, "\x01vorbis" } }), "audio/ogg" },
        { "flac", "fLaC\0\0\0\x22"s, "audio/x-flac" },
        { "wav", "RIFF\x24\0\0\0WAVEfmt "s, "audio/x-wav" },
        { "amr", "#!AMR\n", "audio/amr" },
        { "aac", "\xFF\xF1\x50\x80", "audio/aac" },
        { "aiff", "FORM\0\0\0\x20" "AIFF"s, "audio/x-aiff" },
        { "dsf", "DSD \x1C\0\0\0"s, "audio/x-dsf" },
        { "ape", "MAC \x96\x0F"s, "audio/x-ape" },
        { "woff", "wOFF\0\x01\0\0"s, "application/font-woff" },
        { "woff2", "wOF2\0\x01\0\0"s, "application/font-woff" },
        { "ttf", "\0\x01\0\0\0\x12\x01\0"s, "application/font-sfnt" },
        { "otf", "OTTO\0\x0A\0\x80"s, "application/font-sfnt" },
        { "doc", compound_file(word), "application/msword" },
        { "docx", zip_entries({ "[Content_Types].xml", "_rels/.rels", "word/document.xml" }),
            "application/vnd.openxmlformats-officedocument.wordprocessingml.document" },
        { "xls", compound_file(excel), "application/vnd.ms-excel" },
        { "xlsx", zip_entries({ "[Content_Types].xml", "xl/workbook.xml" }), "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet" },
        { "ppt", compound_file(powerpoint), "application/vnd.ms-powerpoint" },
        { "pptx", zip_entries({ "[Content_Types].xml", "ppt/presentation.xml" }),
            "application/vnd.openxmlformats-officedocument.presentationml.presentation" },
        { "odt", zip_mimetype("application/vnd.oasis.opendocument.text"), "application/vnd.oasis.opendocument.text" },
        { "ods", zip_mimetype("application/vnd.oasis.opendocument.spreadsheet"), "application/vnd.oasis.opendocument.spreadsheet" },
        { "odp", zip_mimetype("application/vnd.oasis.opendocument.presentation"), "application/vnd.oasis.opendocument.presentation" },
        { "zip", zip_entries({ "readme.txt", "src/main.c" }), "application/zip" },
        { "empty zip", "PK\x05\x06\0\0\0\0"s, "application/zip" },
        { "tar", placed({ { 0, "file.txt" }, { 257, "ustar\0" "00"s } }), "application/x-tar" },
        { "par2", "PAR2\0PKT\x40\0"s, "application/x-par2" },
        { "rar", "Rar!\x1A\x07\x01\0"s, "application/vnd.rar" },
        { "gz", "\x1F\x8B\x08\0"s, "application/gzip" },
        { "bz2", "BZh91AY&SY", "application/x-bzip2" },
        { "bz3", "BZ3v1\0\0\x10\0"s, "application/vnd.bzip3" },
        { "7z", "7z\xBC\xAF\x27\x1C\0\x04"s, "application/x-7z-compressed" },
        { "xz", "\xFD" "7zXZ\0\0\x04"s, "application/x-xz" },
        { "pdf", "%PDF-1.7\n", "application/pdf" },
        { "swf", "CWS\x0A", "application/x-shockwave-flash" },
        { "rtf", "{\\rtf1\\ansi", "application/rtf" },
        { "eot", placed({ { 0, le32(5000) + le32(4000) }, { 8, "\x02\x00\x02\x00"s }, { 34, "LP" } }), "application/octet-stream" },
        { "ps", "%!PS-Adobe-3.0\n", "application/postscript" },
        { "sqlite", "SQLite format 3\0\x10\0"s, "application/vnd.sqlite3" },
        { "nes", "NES\x1A\x02\x01", "application/x-nintendo-nes-rom" },
        { "crx", "Cr24\x03\0\0\0"s, "application/x-google-chrome-extension" },
        { "cab", "MSCF\0\0\0\0"s, "application/vnd.ms-cab-compressed" },
        { "deb", "!<arch>\ndebian-binary   ", "application/vnd.debian.binary-package" },
        { "ar", "!<arch>\nlibfoo.o/       ", "application/x-unix-archive" },
        { "Z", "\x1F\x9D\x90", "application/x-compress" },
        { "lz", "LZIP\x01\x0C", "application/x-lzip" },
        { "rpm", "\xED\xAB\xEE\xDB\x03\0"s, "application/x-rpm" },
        { "dcm", placed({ { 128, "DICM" } }), "application/dicom" },
        { "zst", "\x28\xB5\x2F\xFD\x24\x05", "application/zstd" },
        { "zst skippable frame", "\x50\x2A\x4D\x18\x04\0\0\0"s, "application/zstd" },
        { "lz4", "\x04\x22\x4D\x18\x64\x40", "application/x-lz4" },
        { "msi", compound_file(installer), "application/x-ole-storage" },
        { "cpio", "070701000000", "application/x-cpio" },
        // text
        { "doctype", "<!DOCTYPE html>\n<html>", "text/html" },
        { "doctype after white space", " \t\r\n\f<!doctype html>", "text/html" },
        { "html tag any case", "<HtMl lang=\"en\">", "text/html" },
        { "paragraph", "<p>text</p>", "text/html" },
        { "anchor", "<a href=x>", "text/html" },
        { "comment", "<!-- note -->", "text/html" },
        { "bold", "<b>", "text/html" },
        { "tag name runs on", "<html5>", std::nullopt },
        { "tag at the very end", "<html", std::nullopt },
        { "comment without space", "<!---->", std::nullopt },
        { "vertical tab is no white space here", "\v<p>", std::nullopt },
        { "svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 32 32\">", std::nullopt },
        { "xml", "<?xml version=\"1.0\"?><svg/>", "text/xml" },
        { "xml after white space", "\n  <?xml version=\"1.0\"?>", "text/xml" },
        { "xml after byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?>", "text/xml" },
        { "xml after byte-order mark and white space", "\xEF\xBB\xBF\r\n<?xml version=\"1.0\"?>", "text/xml" },
        { "processing instruction named xml-stylesheet", "<?xml-stylesheet href=\"a.css\"?>", std::nullopt },
        { "json", "{\n  \"name\": \"Brisklet POS\"\n}\n", std::nullopt },
        { "script", "if(!self.define){let e,c={};", std::nullopt },
        { "plain text", "hello", std::nullopt },
        { "nothing", "", std::nullopt },
    };
}

}

// EXPECT rather than ASSERT lets every failing row report in one run, each labelled with its name.
TEST(MagicSignatures, EachFormatIsKnownByItsOwnRow)
{
    for (auto const& c : sniff_cases()) {
        auto sniffed = sniff_mime_type(c.bytes);
        EXPECT_EQ(sniffed, c.mime_type) << c.name;
    }
}

// The sample opens with "<p >", which could pass for a paragraph tag, yet the "ustar" mark at 257
// decides the type.
TEST(MagicSignatures, SignaturesAtAnOffsetWinOverTheTextRules)
{
    auto tar_named_like_html = placed({ { 0, "<p >" }, { 257, "ustar" } });
    EXPECT_EQ(sniff_mime_type(tar_named_like_html), "application/x-tar");
}

// Every case with the bytes "x" matches no signature, so the extension decides; a path whose
// extension is missing from the table falls back to text/html.
TEST(ChooseMimeType, SniffedTypeThenExtension)
{
    struct Case {
        std::string_view bytes;
        std::string_view path;
        std::string_view mime_type;
    };
    using namespace std::string_view_literals;
    // Bytes with an embedded zero need the sv suffix, since a plain literal converts to a
    // string_view that ends at the first zero. The extension is the text after the last dot of the
    // whole path and is matched case-sensitively. So "v1.2/notes" finds nothing, and "a.SVG" lets
    // the sniffed text/xml through.
    Case const cases[] = {
        // extension table
        { "x", "a.css", "text/css" },
        { "x", "a.less", "text/css" },
        { "x", "a.sass", "text/css" },
        { "x", "a.styl", "text/css" },
        { "x", "a.csv", "text/csv" },
        { "x", "a.html", "text/html" },
        { "x", "a.ico", "image/vnd.microsoft.icon" },
        { "x", "a.js", "text/javascript" },
        { "x", "a.mjs", "text/javascript" },
        { "x", "a.json", "application/json" },
        { "x", "a.jsonld", "application/ld+json" },
        { "x", "a.mp4", "video/mp4" },
        { "x", "a.bin", "application/octet-stream" },
        { "x", "a.rtf", "application/rtf" },
        { "x", "a.svg", "image/svg+xml" },
        { "x", "a.txt", "text/plain" },
        { "x", "a.png", "text/html" },       // not in the table
        { "x", "a.TXT", "text/html" },       // extensions are case-sensitive
        { "x", "README", "text/html" },      // no dot at all
        { "x", "a.", "text/html" },          // empty extension
        { "x", "v1.2/notes", "text/html" },  // the text after the last dot
        { "x", "archive.tar.gz", "text/html" },
        // the sniffed type wins over the extension
        { "<p>hi</p>", "a.css", "text/html" },
        { "\x89PNG\r\n\x1A\n", "a.txt", "image/png" },
        { "\0\x01\0\0\0\x12"sv, "font.bin", "application/font-sfnt" },
        // except for SVG, which goes by its name alone
        { "<!DOCTYPE html>", "a.svg", "image/svg+xml" },
        { "<?xml version=\"1.0\"?>", "a.svg", "image/svg+xml" },
        { "<?xml version=\"1.0\"?>", "a.SVG", "text/xml" },
        // SVG text under another name matches no signature
        { "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "favicon.ico", "image/vnd.microsoft.icon" },
        { "", "downloads/.gitkeep", "text/html" },
    };
    // Failure output names both the path and the bytes, since the same path appears with different
    // contents.
    for (auto const& c : cases)
        EXPECT_EQ(choose_mime_type(c.bytes, c.path), c.mime_type) << c.path << " / " << c.bytes;
}

}
