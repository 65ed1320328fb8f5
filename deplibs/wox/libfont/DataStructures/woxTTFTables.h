#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The tables of a TrueType or OpenType file, under the names that the standard gives their fields.

struct tt_head_table {
    uint32_t version, fontRevision, checkSumAdjustment, magicNumber;
    uint16_t flags, unitsPerEm;
    std::array<uint8_t, 8> created, modified;
    int16_t xMin, yMin, xMax, yMax;
    uint16_t macStyle, lowestRecPPEM;
    int16_t fontDirectionHint, indexToLocFormat, glyphDataFormat;
};

struct tt_hhea_table {
    uint32_t version;
    int16_t ascender, descender, lineGap;
    uint16_t advanceWidthMax;
    int16_t minLeftSideBearing, minRightSideBearing, xMaxExtent, caretSlopeRise, caretSlopeRun;
    std::array<int16_t, 5> reserved;
    int16_t metricDataFormat;
    uint16_t numberOfHMetrics;
};

struct tt_vhea_table {
    uint32_t version;
    int16_t vertTypoAscender, vertTypoDescender, vertTypoLineGap, advanceHeightMax, minTopSideBearing,
        minBottomSideBearing, yMaxExtent, caretSlopeRise, caretSlopeRun, caretOffset;
    std::array<int16_t, 5> reserved;
    uint16_t numOfLongVerMetrics;
};

struct tt_maxp_table {
    uint32_t version;
    uint16_t numGlyphs, maxPoints, maxContours, maxComponentPoints, maxComponentContours, maxZones, maxTwilightPoints,
        maxStorage, maxFunctionDefs, maxInstructionDefs, maxStackElements, maxSizeOfInstructions, maxComponentElements,
        maxComponentDepth;
};

struct tt_os2__table {
    uint16_t version;
    int16_t xAvgCharWidth;
    uint16_t usWeightClass, usWidthClass;
    int16_t fsType, ySubscriptXSize, ySubscriptYSize, ySubscriptXOffset, ySubscriptYOffset, ySuperscriptXSize,
        ySuperscriptYSize, ySuperscriptXOffset, ySuperscriptYOffset, yStrikeoutSize, yStrikeoutPosition, sFamilyClass;
    std::array<uint8_t, 10> panose;
    uint32_t ulUnicodeRange1, ulUnicodeRange2, ulUnicodeRange3, ulUnicodeRange4;
    std::array<uint8_t, 4> achVendID;
    uint16_t fsSelection, usFirstCharIndex, usLastCharIndex;
    int16_t sTypoAscender, sTypoDescender, sTypoLineGap;
    uint16_t usWinAscent, usWinDescent;
    uint32_t ulCodePageRange1, ulCodePageRange2;
    int16_t sxHeight, sCapHeight;
    uint16_t usDefaultChar, usBreakChar, usMaxContext;
};

struct tt_post_table {
    uint32_t version;
    int italicAngle;  ///< Whole degrees.
    int16_t underlinePosition, underlineThickness;
    uint32_t isFixedPitch, minMemType42, maxMemType42, minMemType1, maxMemType1;
    std::vector<std::string> glyphNames;  ///< By glyph id; empty when they were not read.
};

struct tt_VORG_table {
    struct Entry {
        uint16_t glyphIndex;
        int16_t vertOriginY;
    };

    int16_t defaultVertOriginY;
    std::vector<Entry> entries;
};

struct tt_longMetrics {
    uint16_t advance;
    int16_t sideBearing;
};

/// One entry of the table directory of a font file.
struct sfnt_table {
    std::array<char, 5> tag;  ///< Four characters and a zero.
    uint32_t checksum, offset, length;
};

struct sfnt_table_directory {
    uint32_t version;
    uint16_t numTables, searchRange, entrySelector, rangeShift;
    std::vector<sfnt_table> tables;
};
