#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "deplibs/wox/libfont/Parser/woxTTFUtils.h"

class woxLogStream;

struct cmap0 {
    std::array<uint8_t, 256> glyphIds;
};

struct cmap2 {
    struct SubHeader {
        uint16_t firstCode, entryCount;
        int16_t idDelta;
        uint16_t idRangeOffset;  ///< Bytes from the start of the glyph index array.
    };
    std::array<uint16_t, 256> subHeaderKeys;  ///< Subheader numbers, by high byte.
    std::vector<SubHeader> subHeaders;
    std::vector<uint16_t> glyphIndexArray;
};

struct cmap4 {
    uint16_t segCountX2, searchRange, entrySelector, rangeShift;
    std::vector<uint16_t> endCount, startCount, idRangeOffset;
    std::vector<int16_t> idDelta;
    std::vector<uint16_t> glyphIdArray;
};

struct cmap6 {
    uint16_t firstCode;
    std::vector<uint16_t> glyphIdArray;
};

struct cmap12 {
    struct Group {
        uint32_t startCharCode, endCharCode, startGlyphID;
    };
    std::vector<Group> groups;
};

/// One subtable of a font's character map.
struct tt_cmap {
    uint16_t format, platformID, encodingID;
    uint32_t language;
    std::variant<cmap0, cmap2, cmap4, cmap6, cmap12> map;
};

/// Reads subtables of the `cmap` table of a font, and finds the glyphs of character codes in them. Formats 0, 2, 4, 6
/// and 12 are read; a subtable of another format is logged and gives null. A subtable that claims more than the file
/// holds raises E120.
class woxTTFCMapParser {
public:
    woxTTFCMapParser(const woxTTFReader& font, const sfnt_table_directory* directory, woxLogStream* log)
        : font_(font), directory_(directory), log_(log) {}

    /// The first subtable for the platform and encoding, or null.
    std::unique_ptr<tt_cmap> cmapRead(uint16_t platformID, uint16_t encodingID) const;
    /// The glyph of the code; 0 for none.
    uint16_t cmapLookup(const tt_cmap* cmap, long code) const;

private:
    static cmap0 readCmap0(woxTTFReader& reader, uint32_t length);
    static cmap2 readCmap2(woxTTFReader& reader, uint32_t length);
    static cmap4 readCmap4(woxTTFReader& reader, uint32_t length);
    static cmap6 readCmap6(woxTTFReader& reader, uint32_t length);
    static cmap12 readCmap12(woxTTFReader& reader, uint32_t length);
    static uint16_t lookupCmap0(const cmap0& map, uint16_t code);
    static uint16_t lookupCmap2(const cmap2& map, uint16_t code);
    static uint16_t lookupCmap4(const cmap4& map, uint16_t code);
    static uint16_t lookupCmap6(const cmap6& map, uint16_t code);
    static uint16_t lookupCmap12(const cmap12& map, uint32_t code);

    void warn(const char* text) const;

    woxTTFReader font_;
    const sfnt_table_directory* directory_;
    woxLogStream* log_;
};
