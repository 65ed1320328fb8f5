#pragma once

#include <cstdint>

#include "deplibs/wox/common/woxEnum.h"

// The flag words and codes of the configuration. Several are read back as numbers, so the values are fixed.

/// The settings for which it matters whether the user gave them or they stand at their default.
enum class UserSetting : uint16_t {
    None = 0,
    InputFormat = 0x1,
    OutputFormat = 0x2,
    IndexFormat = 0x4,
    FilenamePattern = 0x8,
    JPEGQuality = 0x10,
    INIFilePath = 0x20,
    IndexPath = 0x40,
    FormatType = 0x80,
    ScriptWriter = 0x100,
    ImagePassThrough = 0x200,
    ScriptProcedure = 0x400,
};
WOX_FLAG_ENUM(UserSetting);

/// The sections of the ini file that are read only once.
enum class IniSection : uint32_t {
    None = 0,
    Settings = 0x1,
    FormDef = 0x2,
    SpoolFileType = 0x4,
    AFPColorTable = 0x8,
    PDFOutput = 0x20,
};
WOX_FLAG_ENUM(IniSection);

/// The settings that are rebased on the directory of the ini file.
enum class PathSetting : uint64_t {
    None = 0,
    Resource = 0x2,
    CodePage = 0x4,
    Output = 0x8,
    Index = 0x10,
    FormDefList = 0x20,
    OverlayList = 0x40,
    PageSegmentList = 0x80,
    AFPFontList = 0x100,
    PageDefList = 0x200,
    Log = 0x400,
    QFMFont = 0x800,
    ExtFont = 0x1000,
    Temp = 0x2000,
    Script = 0x4000,
    PDFParserConf = 0x8000,
    ScriptWriter = 0x20000,
    ObjectContainerList = 0x40000,
    All = ~uint64_t{0},
};
WOX_FLAG_ENUM(PathSetting);

/// The directories that are checked when they are first asked for.
enum class CheckedPath : uint16_t { None = 0, Resource = 0x1, ExtFont = 0x2, QFMFont = 0x4 };
WOX_FLAG_ENUM(CheckedPath);

/// Key "DevTestLevel": what a development run traces or leaves out.
enum class DevTestLevel : uint16_t {
    None = 0,
    StructureTrace = 0x1,  ///< entry and exit of the driver's, the model's and the outputs' operations
    ContentTrace = 0x2,    ///< entry and exit in the AFP parsers and the visitor base
    LogSortedObjects = 0x4,
    DrawRasterBlocks = 0x8,
    SkipPDFContent = 0x10,
    NoAFPComments = 0x20,
    SkipIOCAImages = 0x40,
    SkipIMImages = 0x80,
    SkipFS45Images = 0x100,
};
WOX_FLAG_ENUM(DevTestLevel);

/// The front end that runs the conversion.
enum class ProductType : uint16_t { None = 0, CommandLine = 1, SDK = 2 };

/// Key "ColdFormat": the language of the script that builds the documents.
enum class COLDFormat : uint32_t { None = 0, Perl = 1, PHP = 2 };

/// Key "ImageProcessFlags".
enum class ImageProcessFlag : uint64_t {
    BestMatchAlgorithm = 0x1,
    IgnoreDecompressionError = 0x2,
    WidthFromData = 0x4,
    OptimizeBPPBasedOnColor = 0x8,
    Default = BestMatchAlgorithm | IgnoreDecompressionError | WidthFromData,
};
WOX_FLAG_ENUM(ImageProcessFlag);

/// Key "IOCAColorSpace".
enum class IOCAColorSetting : int32_t { RGB = 1, CMYK = 2, CIELAB = 4, YCbCr = 6, YCrCb = 7 };

/// Key "Colorspace".
enum class OutputColorSetting : int32_t { RGB = 1, YCbCr = 3 };

/// Key "AFPIS2ComplianceFlags".
enum class AFPIS2Flag : uint64_t {
    SOCAColor = 0x1,
    ForcePTValueControl = 0x2,
    FullColorRangeForPTOCA = 0x4,
    FullColorRangeForGOCA = 0x8,
    Default = SOCAColor,
};
WOX_FLAG_ENUM(AFPIS2Flag);

/// Key "AFPOutputFlags".
enum class AFPOutputFlag : uint64_t {
    Write5A = 0x1,
    TransformPSEGImages = 0x2,
    WriteBDTEDT = 0x4,
    WriteBNGENG = 0x8,
    ForcePDFImageAsPSEG = 0x10,
    Default = Write5A | WriteBDTEDT | WriteBNGENG,
};
WOX_FLAG_ENUM(AFPOutputFlag);

/// Key "PTXProcessingFlags": how one type of text control sequence is read.
enum class PTXProcessingFlag : uint8_t { None = 0, IgnoreColorSize = 0x1 };
WOX_FLAG_ENUM(PTXProcessingFlag);

/// Key "TextPresentationFidelity".
enum class TextFidelity : int32_t { Text = 0, Char = 1, OChar = 2 };

/// Key "PDFUIOptions".
enum class PDFUIOption : uint16_t { None = 0, HideToolBar = 0x1, HideMenuBar = 0x2, HideWindowControls = 0x4 };
WOX_FLAG_ENUM(PDFUIOption);

/// Key "PDFWinOptions".
enum class PDFWinOption : uint16_t {
    None = 0,
    FitWindow = 0x1,
    CenterWindow = 0x2,
    FullScreen = 0x4,
    DisplayDocumentTitle = 0x8,
};
WOX_FLAG_ENUM(PDFWinOption);

/// The user-access bits of PDF's standard security handler.
enum class PDFPermission : int32_t {
    None = 0,
    Print = 0x4,
    Modify = 0x8,
    Copy = 0x10,
    Annotate = 0x20,
    Reserved = 0xC0,  ///< permits nothing
    FillForms = 0x100,
    ExtractForAccessibility = 0x200,
    Assemble = 0x400,
    PrintHighQuality = 0x800,
};
WOX_FLAG_ENUM(PDFPermission);

/// Key "PDFCustomFilterStream": the stream filters for which the PDF input uses our own decoders.
enum class PDFCustomFilter : uint16_t { None = 0, CCITT = 0x1, Flate = 0x2, All = CCITT | Flate };
WOX_FLAG_ENUM(PDFCustomFilter);
