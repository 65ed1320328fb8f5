#pragma once

#include <cstdint>

#include "deplibs/wox/common/woxEnum.h"

// What a run reads, what it writes and how it divides its output into files. Scripts and SDK callers see the
// numbers, so they are fixed.

/// The kind of an input. An input has exactly one; `a | b` makes a set to test with `hasAny`.
enum class _woxFileFormat : uint32_t {
    Unknown = 0,
    AFP = 0x1,
    ASCII = 0x2,
    LPD = 0x4,  ///< line data
    TIFF = 0x8,
    PDF = 0x10,
    JPEG = 0x20,
    GIF = 0x40,
    BMP = 0x80,
    PCX = 0x100,
    MMD = 0x200,  ///< mixed-mode data
    PNG = 0x400,
    HTML = 0x800,
    XML = 0x1000,
};
WOX_FLAG_ENUM(_woxFileFormat);

/// The format that a run writes. A run has exactly one; `a | b` makes a set to test with `hasAny`.
enum class OutputFormat : uint32_t {
    AFP = 0x1,
    ASCII = 0x2,
    GIF = 0x4,
    HTML = 0x8,
    JPEG = 0x10,
    PDF = 0x20,
    PNG = 0x40,
    TIFF = 0x80,
    XML = 0x100,
    PDFA = 0x200,
    BMP = 0x400,  ///< cannot be chosen by name
    PCX = 0x800,
    PDFUA = 0x1000,
};
WOX_FLAG_ENUM(OutputFormat);

constexpr bool isPDFOutput(OutputFormat format) {
    return hasAny(format, OutputFormat::PDF | OutputFormat::PDFA | OutputFormat::PDFUA);
}

/// Whether the pages are written as images.
constexpr bool isRasterOutput(OutputFormat format) {
    using enum OutputFormat;
    return hasAny(format, GIF | JPEG | PNG | TIFF | PCX);
}

enum class FileCreationMode : int32_t {
    ALL = 0,        ///< one file for all documents
    DOC = 1,        ///< one file per document
    PAGE = 2,       ///< one file per page
    DOC_INDEX = 3,  ///< one file per document index
    DOC_COLD = 4,   ///< the user script decides, page by page, where documents begin and end
    DOC_MERGE = 5,  ///< several inputs merged into one file
};

/// The mode's name as the configuration spells it; empty for a value that is no mode.
constexpr const char* fileCreationModeName(FileCreationMode mode) {
    switch (mode) {
    case FileCreationMode::ALL: return "ALL";
    case FileCreationMode::DOC: return "DOC";
    case FileCreationMode::PAGE: return "PAGE";
    case FileCreationMode::DOC_INDEX: return "DOC_INDEX";
    case FileCreationMode::DOC_COLD: return "DOC_COLD";
    case FileCreationMode::DOC_MERGE: return "DOC_MERGE";
    }
    return "";
}
