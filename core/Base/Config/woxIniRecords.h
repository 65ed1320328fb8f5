#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Base/woxGeometry.h"
#include "deplibs/wox/common/woxNullableText.h"

// The small records that the configuration owns and hands out.

/// A target page size, and the condition under which a page is scaled to it.
struct _ScaleSize {
    enum class Condition : int32_t { None = 0, GreaterThan = 1, LessThan = 2, NotEqual = 3 };

    /// Whether a page of this size, in the record's own units, must be scaled.
    bool assertSize(_woxFloatPoint size) const;
    /// The same for a size in other units; a resolution of 0 or less stands for the record's own.
    bool assertSize(_woxFloatPoint size, int sizeResolution) const;

    float width = 0;
    float height = 0;
    std::string name;  ///< the paper size, where the target was given by name
    Condition condition = Condition::None;
    double widthTolerance = 0;
    double heightTolerance = 0;
    double toleranceFactor = 0.2;
    bool enabled = true;   ///< keep the page's proportions; false does not switch the scaling off
    int resolution = 240;  ///< units per inch of width and height
};

struct _ImageProcessValues {
    float inputResolution = 0;  ///< assumed for input images that state none
};

/// Which input images may go to the output without being decoded.
struct _ImagePassThrough {
    /// The text without blanks, in lower case and between commas, as in ",g4,lzw,". It is built on first use.
    std::string_view normalize();

    uint8_t bitsPerPixelCount = 1;
    std::array<uint8_t, 8> bitsPerPixel{1};
    woxNullableText text;  ///< "all", "none", or a list of "g3", "g4", "lzw" and "flate"
    woxNullableText normalizedText;
};

/// Sizing hints for the PDF writer.
struct _woxPDFDocLimits {
    int64_t maxPages = 200;
    int64_t maxFonts = 0;
    int64_t maxImages = 0;
    int64_t maxAnnots = 0;
    int64_t maxObjects = 0;
    int64_t maxPatterns = 0;
    bool format1 = true;  ///< given as one number
    woxNullableText formatValue;
};

/// The edition of PDF/A or PDF/UA that a file claims to follow.
struct woxPDFStandardId {
    char conformance = 0;
    int part = 1;
    int amendmentYear = 0;
    int amendmentNumber = 0;
    int correctionYear = 0;
    int correctionNumber = 0;
};

/// The namespace of the program's own XMP metadata, whose prefix is "zul".
inline constexpr char kOwnMetadataNamespace[] = "http://skarvel.example/ns/zul/1.0/";
