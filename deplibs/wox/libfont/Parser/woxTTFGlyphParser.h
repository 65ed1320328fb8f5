#pragma once

#include <bitset>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "deplibs/wox/libfont/Parser/woxTTFUtils.h"

class woxLogStream;

/// One glyph kept in a subset.
struct tt_glyph_record {
    uint16_t newGlyphId = 0, fontGlyphId = 0;
    uint16_t advanceWidth = 0, advanceHeight = 0;
    int16_t leftSideBearing = 0, topSideBearing = 0;
    int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    uint32_t dataLength = 0;
};

/// The glyphs of a subset under their new ids. New glyph 0 is font glyph 0.
struct tt_glyphs {
    uint16_t highestNewGlyphId = 0;
    uint16_t unitsPerEm = 1;
    uint16_t dominantAdvanceWidth = 0;
    uint16_t defaultAdvanceHeight = 0;
    int16_t defaultTopSideBearing = 0;
    std::vector<tt_glyph_record> records;
    std::bitset<65536> usedSlots;
    std::unordered_map<uint16_t, uint16_t> newIdOfFontGlyph;  ///< The first new id that each font glyph got.
    std::unordered_map<uint16_t, size_t> positionOfNewId;
};

/// Renumbers glyphs of a font into a dense subset, pulls in the components of composite glyphs, and works out the
/// metrics of each kept glyph and the header values of the subset's `head`, `hhea` and `maxp`. The table images
/// themselves are not assembled: nothing reads them. Glyph data that the file cannot hold raise E120.
class woxTTFGlyphParser {
public:
    woxTTFGlyphParser(const woxTTFReader& font, const sfnt_table_directory* directory, woxLogStream* log)
        : font_(font), directory_(directory), log_(log) {}

    static constexpr size_t kMostRecords = 0xFFFD;

    tt_glyphs buildInit() const;
    /// Gives `newGid`. A taken slot is logged and left as it is.
    uint16_t addGlyph(tt_glyphs& glyphs, uint16_t fontGid, uint16_t newGid) const;
    /// The new id of the font glyph, 0 for none.
    static uint16_t findGlyph(const tt_glyphs& glyphs, uint16_t fontGid);
    /// The position of the record with that new id, 0 for none.
    static size_t getIndex(const tt_glyphs& glyphs, uint16_t newGid);
    uint16_t findEmptySlot(const tt_glyphs& glyphs) const;

    /// Fixes the metrics of every kept glyph, and sets `indexToLocFormat` and `checkSumAdjustment` of `head`,
    /// `numberOfHMetrics` of `hhea` and `numGlyphs` of `maxp` to those of the subset. Gives 0.
    int buildTables(tt_glyphs& glyphs, tt_head_table& head, tt_hhea_table& hhea, tt_maxp_table& maxp,
                    const tt_os2__table& os2, const tt_vhea_table* vhea) const;

    /// The size in bytes of the subset's `glyf`, `loca` and `hmtx` images, after `buildTables`.
    struct Sizes {
        uint64_t glyf, loca, hmtx;
    };
    static Sizes tableSizes(const tt_glyphs& glyphs, const tt_head_table& head, const tt_hhea_table& hhea);

private:
    struct Metrics {
        std::vector<tt_longMetrics> horizontal, vertical;
        std::vector<uint32_t> offsets;
    };

    Metrics readMetrics(const tt_hhea_table& hhea, const tt_maxp_table& maxp, const tt_head_table& head,
                        const tt_vhea_table* vhea) const;
    void readGlyph(tt_glyphs& glyphs, size_t position, const Metrics& metrics, const woxTTFReader& glyf,
                   uint16_t numGlyphs) const;
    void addComponents(tt_glyphs& glyphs, woxTTFReader glyph, uint16_t fontGid, uint16_t numGlyphs) const;

    woxTTFReader font_;
    const sfnt_table_directory* directory_;
    woxLogStream* log_;
};
