#pragma once

#include <bit>
#include <cstdint>
#include <string>

/// The header of a printer font metrics file with its extension, byte for byte.
struct [[gnu::packed]] WOX_FONT_PFM_Header {
    uint16_t dfVersion;
    uint32_t dfSize;
    char dfCopyright[60];
    uint16_t dfType;
    uint16_t dfPoints;
    uint16_t dfVertRes;
    uint16_t dfHorizRes;
    int16_t dfAscent;
    uint16_t dfInternalLeading;
    uint16_t dfExternalLeading;
    uint8_t dfItalic;
    uint8_t dfUnderline;
    uint8_t dfStrikeOut;
    int16_t dfWeight;
    uint8_t dfCharSet;
    uint16_t dfPixWidth;
    uint16_t dfPixHeight;
    uint8_t dfPitchAndFamily;
    uint16_t dfAvgWidth;
    int16_t dfMaxWidth;
    uint8_t dfFirstChar;
    uint8_t dfLastChar;
    uint8_t dfDefaultChar;
    uint8_t dfBreakChar;
    uint16_t dfWidthBytes;
    uint32_t dfDevice;
    uint32_t dfFace;
    uint32_t dfBitsPointer;
    uint32_t dfBitsOffset;
    uint16_t dfSizeFields;
    uint32_t dfExtMetricsOffset;
    uint32_t dfExtentTable;
    uint32_t dfOriginTable;
    uint32_t dfPairKernTable;
    uint32_t dfTrackKernTable;
    uint32_t dfDriverInfo;
    uint32_t dfReserved;
};

/// The extended text metrics, byte for byte.
struct WOX_FONT_PFM_ExtTextMetrics {
    int16_t etmSize;
    int16_t etmPointSize;
    int16_t etmOrientation;
    int16_t etmMasterHeight;
    int16_t etmMinScale;
    int16_t etmMaxScale;
    int16_t etmMasterUnits;
    int16_t etmCapHeight;
    int16_t etmXHeight;
    int16_t etmLowerCaseAscent;
    int16_t etmLowerCaseDescent;
    int16_t etmSlant;
    int16_t etmSuperScript;
    int16_t etmSubScript;
    int16_t etmSuperScriptSize;
    int16_t etmSubScriptSize;
    int16_t etmUnderlineOffset;
    int16_t etmUnderlineWidth;
    int16_t etmDoubleUpperUnderlineOffset;
    int16_t etmDoubleLowerUnderlineOffset;
    int16_t etmDoubleUpperUnderlineWidth;
    int16_t etmDoubleLowerUnderlineWidth;
    int16_t etmStrikeOutOffset;
    int16_t etmStrikeOutWidth;
    int16_t etmKernPairs;
    int16_t etmKernTracks;
};

static_assert(sizeof(WOX_FONT_PFM_Header) == 147 && sizeof(WOX_FONT_PFM_ExtTextMetrics) == 52);
static_assert(std::endian::native == std::endian::little);

/// The texts that follow the two records.
struct tagWOX_FONT_PFM_PSInfo {
    static constexpr char kPostScriptDevice[] = "PostScript";

    std::string deviceName = kPostScriptDevice;
    std::string faceName;
    std::string psFontName;
};
