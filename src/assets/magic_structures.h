#pragma once

#include <string_view>

namespace orvelant {

// Format checks that a fixed byte pattern cannot express: they follow an offset or
// walk a container. Each reads `bytes` only within bounds.
enum class MagicStructure {
    None,
    PeExecutable,      // an MZ image that is not a PE library
    PeLibrary,         // a PE image whose characteristics carry the DLL flag
    JavaClass,         // class-file major version, telling it from a Mach-O fat binary
    CoffObject,        // a known machine type and no optional header
    FtypBrand,         // ISO media file whose major brand is one of `argument` ("|"-separated)
    ZipEntryPrefix,    // a ZIP local entry whose name starts with `argument`
    CompoundFileClass, // the root entry's class id matches the byte pattern `argument`
    EbmlDocType,       // an EBML header whose document type is `argument`
    HtmlStart,         // after white space, one of `argument` ("|"-separated, any case), then " " or ">"
    XmlDeclaration,    // an XML declaration after an optional byte-order mark and white space
};

bool matches_structure(std::string_view bytes, MagicStructure structure, std::string_view argument);

}
