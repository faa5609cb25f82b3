/*
 * Detects a file's MIME type from its leading bytes by trying a fixed table of rows in order. Each
 * row pairs a byte pattern with an optional structural check and that check's argument, and the
 * first row passing both gives the type. Rows with an empty pattern pass the pattern stage for any
 * input and rest entirely on their structural check. magic_signatures and sniff_mime_type read the
 * same static array, so the listed rows are exactly the ones tried, in the same order.
 */
#include "assets/magic_signatures.h"

#include "assets/byte_pattern.h"

namespace orvelant {

namespace {

using enum MagicStructure;

// The zip local header pattern. The docx, xlsx and pptx rows open with it and differ only in their
// argument; they, like the epub, ora and OpenDocument rows with their @30 'mimetype…' text, sit
// before the plain zip row, which would otherwise claim every one of them.
constexpr std::string_view zip = "'PK' 03 04";
// The compound file header. doc, xls, ppt and msi share it and are told apart only by the class id
// their structural check expects at the root entry.
constexpr std::string_view compound_file = "D0 CF 11 E0 A1 B1 1A E1";

// Published magic numbers. The order matters where formats nest: a container row
// (zip, ogg, riff, tiff, ar) comes after the formats stored inside it.
constexpr MagicSignature signatures[] = {
    // applications
    { "wasm", "application/wasm", "00 61 73 6D 01 00 00 00" },
    { "elf", "application/x-executable", "7F 'ELF'" },
    { "exe", "application/vnd.microsoft.portable-executable", "'MZ'", PeExecutable },
    { "dll", "application/vnd.microsoft.portable-executable", "'MZ'", PeLibrary },
    { "class", "application/java", "CA FE BA BE", JavaClass },
    { "bc", "application/llvm", "'BC' C0 DE|DE C0 17 0B" },
    { "mach", "application/x-mach-binary", "FE ED FA CE|FE ED FA CF|CE FA ED FE|CF FA ED FE|CA FE BA BE" },
    { "dex", "application/vnd.android.dex", "'dex' 0A ?? ?? ?? 00" },
    { "dey", "application/vnd.android.dey", "'dey' 0A ?? ?? ?? 00" },
    { "der", "application/x-x509-ca-cert", "30 82 ?? ?? 30 82" },
    { "obj", "application/x-executable", "", CoffObject },
    { "pem", "application/x-x509-ca-cert", "'-----BEGIN '" },
    // books
    { "epub", "application/epub+zip", "'PK' 03 04 @30 'mimetypeapplication/epub+zip'" },
    { "mobi", "application/x-mobipocket-ebook", "@60 'BOOKMOBI'" },
    // images
    { "jpg", "image/jpeg", "FF D8 FF" },
    { "jp2", "image/jp2", "00 00 00 0C 6A 50 20 20 0D 0A 87 0A" },
    { "png", "image/png", "89 'PNG' 0D 0A 1A 0A" },
    { "gif", "image/gif", "'GIF87a'|'GIF89a'" },
    { "webp", "image/webp", "'RIFF' @8 'WEBP'" },
    { "cr2", "image/x-canon-cr2", "'II' 2A 00 @8 'CR'|'MM' 00 2A @8 'CR'" },
    { "tif", "image/tiff", "'II' 2A 00|'MM' 00 2A" },
    { "bmp", "image/bmp", "'BM'" },
    { "jxr", "image/vnd.ms-photo", "'II' BC" },
    { "psd", "image/vnd.adobe.photoshop", "'8BPS'" },
    { "ico", "image/vnd.microsoft.icon", "00 00 01 00" },
    { "heif", "image/heif", "", FtypBrand, "heic|heix|hevc|hevx|heim|heis|hevm|hevs|mif1|msf1" },
    { "avif", "image/avif", "", FtypBrand, "avif|avis" },
    { "jxl", "image/jxl", "FF 0A|00 00 00 0C 'JXL ' 0D 0A 87 0A" },
    { "ora", "image/openraster", "'PK' 03 04 @30 'mimetypeimage/openraster'" },
    { "djvu", "image/vnd.djvu", "'AT&TFORM' @12 'DJV'" },
    // video
    { "mp4", "video/mp4", "", FtypBrand, "isom|iso2|iso3|iso4|iso5|iso6|mp41|mp42|mp71|avc1|dash|mmp4|MSNV|F4V |F4P " },
    { "m4v", "video/x-m4v", "", FtypBrand, "M4V |M4VH|M4VP" },
    { "mkv", "video/x-matroska", "1A 45 DF A3", EbmlDocType, "matroska" },
    { "webm", "video/webm", "1A 45 DF A3", EbmlDocType, "webm" },
    { "mov", "video/quicktime", "?? ?? ?? ?? 'ftypqt  '|?? ?? ?? ?? 'moov'|?? ?? ?? ?? 'mdat'" },
    { "avi", "video/x-msvideo", "'RIFF' @8 'AVI '" },
    { "wmv", "video/x-ms-wmv", "30 26 B2 75 8E 66 CF 11 A6 D9" },
    { "mpg", "video/mpeg", "00 00 01 Bx" },
    { "flv", "video/x-flv", "'FLV' 01" },
    // audio
    { "midi", "audio/midi", "'MThd'" },
    { "mp3", "audio/mpeg", "'ID3'|FF FB|FF F3|FF F2" },
    { "m4a", "audio/m4a", "", FtypBrand, "M4A " },
    { "opus", "audio/opus", "'OggS' @28 'OpusHead'" },
    { "ogg", "audio/ogg", "'OggS'" },
    { "flac", "audio/x-flac", "'fLaC'" },
    { "wav", "audio/x-wav", "'RIFF' @8 'WAVE'" },
    { "amr", "audio/amr", "'#!AMR' 0A" },
    { "aac", "audio/aac", "FF F1|FF F9" },
    { "aiff", "audio/x-aiff", "'FORM' @8 'AIFF'|'FORM' @8 'AIFC'" },
    { "dsf", "audio/x-dsf", "'DSD '" },
    { "ape", "audio/x-ape", "'MAC '" },
    // fonts
    { "woff", "application/font-woff", "'wOFF'" },
    { "woff2", "application/font-woff", "'wOF2'" },
    { "ttf", "application/font-sfnt", "00 01 00 00 00|'true'" },
    { "otf", "application/font-sfnt", "'OTTO' 00" },
    // documents: the Office binary formats name their application by the class id
    // of the compound file's root entry; the Office Open XML formats by the folder
    // their main part lies in
    { "doc", "application/msword", compound_file, CompoundFileClass, "06 09 02 00 00 00 00 00 C0 00 00 00 00 00 00 46" },
    { "docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document", zip, ZipEntryPrefix, "word/" },
    { "xls", "application/vnd.ms-excel", compound_file, CompoundFileClass,
        "20 08 02 00 00 00 00 00 C0 00 00 00 00 00 00 46|10 08 02 00 00 00 00 00 C0 00 00 00 00 00 00 46" },
    { "xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", zip, ZipEntryPrefix, "xl/" },
    { "ppt", "application/vnd.ms-powerpoint", compound_file, CompoundFileClass, "10 8D 81 64 9B 4F CF 11 86 EA 00 AA 00 B9 29 E8" },
    { "pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation", zip, ZipEntryPrefix, "ppt/" },
    { "odt", "application/vnd.oasis.opendocument.text", "'PK' 03 04 @30 'mimetypeapplication/vnd.oasis.opendocument.text'" },
    { "ods", "application/vnd.oasis.opendocument.spreadsheet",
        "'PK' 03 04 @30 'mimetypeapplication/vnd.oasis.opendocument.spreadsheet'" },
    { "odp", "application/vnd.oasis.opendocument.presentation",
        "'PK' 03 04 @30 'mimetypeapplication/vnd.oasis.opendocument.presentation'" },
    // archives
    { "epub", "application/epub+zip", "'PK' 03 04 @30 'mimetypeapplication/epub+zip'" },
    { "zip", "application/zip", "'PK' 03 04|'PK' 05 06|'PK' 07 08" },
    { "tar", "application/x-tar", "@257 'ustar'" },
    { "par2", "application/x-par2", "'PAR2' 00 'PKT'" },
    { "rar", "application/vnd.rar", "'Rar!' 1A 07 00|'Rar!' 1A 07 01 00" },
    { "gz", "application/gzip", "1F 8B 08" },
    { "bz2", "application/x-bzip2", "'BZh'" },
    { "bz3", "application/vnd.bzip3", "'BZ3v1'" },
    { "7z", "application/x-7z-compressed", "'7z' BC AF 27 1C" },
    { "xz", "application/x-xz", "FD '7zXZ' 00" },
    { "pdf", "application/pdf", "'%PDF'" },
    { "swf", "application/x-shockwave-flash", "'FWS'|'CWS'|'ZWS'" },
    { "rtf", "application/rtf", "'{\\rtf'" },
    { "eot", "application/octet-stream", "@8 00 00 01 @34 'LP'|@8 01 00 02 @34 'LP'|@8 02 00 02 @34 'LP'" },
    { "ps", "application/postscript", "'%!'" },
    { "sqlite", "application/vnd.sqlite3", "'SQLite format 3' 00" },
    { "nes", "application/x-nintendo-nes-rom", "'NES' 1A" },
    { "crx", "application/x-google-chrome-extension", "'Cr24'" },
    { "cab", "application/vnd.ms-cab-compressed", "'MSCF'|'ISc('" },
    { "deb", "application/vnd.debian.binary-package", "'!<arch>' 0A 'debian-binary'" },
    { "ar", "application/x-unix-archive", "'!<arch>' 0A" },
    { "Z", "application/x-compress", "1F A0|1F 9D" },
    { "lz", "application/x-lzip", "'LZIP'" },
    { "rpm", "application/x-rpm", "ED AB EE DB" },
    { "dcm", "application/dicom", "@128 'DICM'" },
    { "zst", "application/zstd", "28 B5 2F FD|5x 2A 4D 18" },
    { "lz4", "application/x-lz4", "04 22 4D 18" },
    { "msi", "application/x-ole-storage", compound_file, CompoundFileClass, "84 10 0C 00 00 00 00 00 C0 00 00 00 00 00 00 46" },
    { "cpio", "application/x-cpio", "'070707'|'070701'|'070702'|C7 71|71 C7" },
    // text
    { "html", "text/html", "", HtmlStart,
        "<!DOCTYPE HTML|<HTML|<HEAD|<SCRIPT|<IFRAME|<H1|<DIV|<FONT|<TABLE|<A|<STYLE|<TITLE|<B|<BODY|<BR|<P|<!--" },
    { "xml", "text/xml", "", XmlDeclaration },
};

}

// Returns a view of the static array itself, in the order sniff_mime_type tries it.
std::span<MagicSignature const> magic_signatures()
{
    return signatures;
}

// Order decides ties. A fat Mach-O opening with CA FE BA BE first meets the class row, fails its
// major-version test and is claimed by the mach row. An MZ image is tried as exe first, which
// refuses only confirmed libraries, and those fall to the dll row. Data with 'ftypqt  ' fits no
// brand list of the ftyp rows and reaches mov. cr2 precedes tif because the tif pattern is a
// prefix of the cr2 one.
std::optional<std::string_view> sniff_mime_type(std::string_view bytes)
{
    for (auto const& signature : signatures) {
        // Because of &&, the structural check runs only after the pattern matched. For rows with
        // an empty pattern that means every input reaching them, and html and xml are tried only
        // after all other rows failed.
        if (matches_byte_pattern(bytes, signature.pattern) && matches_structure(bytes, signature.structure, signature.argument))
            return signature.mime_type;
    }
    // The result is empty when no row matches, including for empty input, which neither any
    // pattern nor any check accepts.
    return std::nullopt;
}

}
