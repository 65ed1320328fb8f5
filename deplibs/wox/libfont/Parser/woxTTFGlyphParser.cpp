#include "deplibs/wox/libfont/Parser/woxTTFGlyphParser.h"

#include <algorithm>

#include "core/Base/woxLogStream.h"
#include "deplibs/wox/common/woxText.h"

namespace {

constexpr size_t kMostVisited = 0xFFFE;
constexpr uint32_t kLongLocaThreshold = 0x1FFFF;
constexpr size_t kGlyphHeaderSize = 10;

enum ComponentFlag : uint16_t {
    kArgumentsAreWords = 0x0001,
    kHasScale = 0x0008,
    kMoreComponents = 0x0020,
    kHasXYScale = 0x0040,
    kHasTwoByTwo = 0x0080,
};

uint64_t paddedLength(uint32_t length) {
    return (uint64_t{length} + 3) & ~uint64_t{3};
}

}  // namespace

tt_glyphs woxTTFGlyphParser::buildInit() const {
    tt_glyphs glyphs;
    addGlyph(glyphs, 0, 0);
    return glyphs;
}

uint16_t woxTTFGlyphParser::addGlyph(tt_glyphs& glyphs, uint16_t fontGid, uint16_t newGid) const {
    if (glyphs.usedSlots.test(newGid)) {
        if (log_ && log_->wants(LogFlag::Detail)) log_->logInfo("Warning! Slot %u already used.", newGid);
    } else {
        if (glyphs.records.size() >= kMostRecords) raiseTrueTypeError(font_.fontName(), "Too many glyphs.");
        tt_glyph_record& record = glyphs.records.emplace_back();
        record.newGlyphId = newGid;
        record.fontGlyphId = fontGid;
        glyphs.usedSlots.set(newGid);
        glyphs.newIdOfFontGlyph.try_emplace(fontGid, newGid);
        glyphs.positionOfNewId.try_emplace(newGid, glyphs.records.size() - 1);
    }
    glyphs.highestNewGlyphId = std::max(glyphs.highestNewGlyphId, newGid);
    return newGid;
}

uint16_t woxTTFGlyphParser::findGlyph(const tt_glyphs& glyphs, uint16_t fontGid) {
    const auto found = glyphs.newIdOfFontGlyph.find(fontGid);
    return found == glyphs.newIdOfFontGlyph.end() ? 0 : found->second;
}

size_t woxTTFGlyphParser::getIndex(const tt_glyphs& glyphs, uint16_t newGid) {
    const auto found = glyphs.positionOfNewId.find(newGid);
    return found == glyphs.positionOfNewId.end() ? 0 : found->second;
}

uint16_t woxTTFGlyphParser::findEmptySlot(const tt_glyphs& glyphs) const {
    for (uint32_t id = 0; id <= kMostRecords; ++id) {
        if (!glyphs.usedSlots.test(id)) return static_cast<uint16_t>(id);
    }
    raiseTrueTypeError(font_.fontName(), "No empty glyph slot available.");
}

woxTTFGlyphParser::Metrics woxTTFGlyphParser::readMetrics(const tt_hhea_table& hhea, const tt_maxp_table& maxp,
                                                          const tt_head_table& head, const tt_vhea_table* vhea) const {
    Metrics metrics;
    woxTTFReader hmtx = woxTTFUtils::locateTable(font_, directory_, "hmtx");
    metrics.horizontal = woxTTFUtils::readLongMetrics(hmtx, maxp.numGlyphs, hhea.numberOfHMetrics);
    if (vhea && woxTTFUtils::findTableIndex(directory_, "vmtx") >= 0) {
        woxTTFReader vmtx = woxTTFUtils::locateTable(font_, directory_, "vmtx");
        metrics.vertical = woxTTFUtils::readLongMetrics(vmtx, maxp.numGlyphs, vhea->numOfLongVerMetrics);
    }

    woxTTFReader loca = woxTTFUtils::locateTable(font_, directory_, "loca");
    const size_t count = size_t{maxp.numGlyphs} + 1;
    if (head.indexToLocFormat != 0 && head.indexToLocFormat != 1) {
        raiseTrueTypeError(font_.fontName(), "Unknown IndexToLocFormat.");
    }
    const bool isLong = head.indexToLocFormat == 1;
    loca.requireRecords(count, isLong ? 4 : 2);
    metrics.offsets.resize(count);
    for (uint32_t& offset : metrics.offsets) offset = isLong ? loca.u32() : uint32_t{loca.u16()} * 2;
    return metrics;
}

int woxTTFGlyphParser::buildTables(tt_glyphs& glyphs, tt_head_table& head, tt_hhea_table& hhea, tt_maxp_table& maxp,
                                   const tt_os2__table& os2, const tt_vhea_table* vhea) const {
    if (glyphs.records.size() >= 0xFFFF) raiseTrueTypeError(font_.fontName(), "Too many glyphs.");
    if (hhea.metricDataFormat != 0) raiseTrueTypeError(font_.fontName(), "Unknown metricDataFormat.");
    if (head.unitsPerEm == 0) raiseTrueTypeError(font_.fontName(), "The font has 0 units per em");
    glyphs.unitsPerEm = head.unitsPerEm;

    glyphs.defaultAdvanceHeight = static_cast<uint16_t>(os2.sTypoAscender - os2.sTypoDescender);
    glyphs.defaultTopSideBearing = static_cast<int16_t>(glyphs.defaultAdvanceHeight - os2.sTypoAscender);
    const Metrics metrics = readMetrics(hhea, maxp, head, vhea);
    const woxTTFReader glyf = woxTTFUtils::locateTable(font_, directory_, "glyf");

    // The advance widths up to one em, and one counter for all that are wider.
    std::vector<uint32_t> widthCounts(size_t{glyphs.unitsPerEm} + 2);
    for (size_t position = 0; position < glyphs.records.size() && position < kMostVisited; ++position) {
        readGlyph(glyphs, position, metrics, glyf, maxp.numGlyphs);
        const uint16_t width = glyphs.records[position].advanceWidth;
        ++widthCounts[std::min<size_t>(width, size_t{glyphs.unitsPerEm} + 1)];
    }
    const auto dominant = std::max_element(widthCounts.begin(), widthCounts.end() - 1);
    glyphs.dominantAdvanceWidth = static_cast<uint16_t>(dominant - widthCounts.begin());

    std::ranges::sort(glyphs.records, {}, &tt_glyph_record::newGlyphId);
    glyphs.positionOfNewId.clear();
    for (size_t i = 0; i < glyphs.records.size(); ++i)
        glyphs.positionOfNewId.try_emplace(glyphs.records[i].newGlyphId, i);

    uint64_t glyfSize = 0;
    for (const tt_glyph_record& record : glyphs.records) glyfSize += paddedLength(record.dataLength);
    const uint16_t lastAdvance = glyphs.records.back().advanceWidth;
    hhea.numberOfHMetrics = 1;
    for (auto record = glyphs.records.rbegin(); record != glyphs.records.rend(); ++record) {
        if (record->advanceWidth != lastAdvance) {
            hhea.numberOfHMetrics = static_cast<uint16_t>(record->newGlyphId + 2);
            break;
        }
    }
    head.indexToLocFormat = glyfSize > kLongLocaThreshold ? 1 : 0;
    head.checkSumAdjustment = 0;
    maxp.numGlyphs = static_cast<uint16_t>(glyphs.highestNewGlyphId + 1);
    return 0;
}

void woxTTFGlyphParser::readGlyph(tt_glyphs& glyphs, size_t position, const Metrics& metrics, const woxTTFReader& glyf,
                                  uint16_t numGlyphs) const {
    const uint16_t fontGid = glyphs.records[position].fontGlyphId;
    if (fontGid >= numGlyphs) raiseTrueTypeError(font_.fontName(), formatText("Invalid glyph index (gid %u)", fontGid));

    tt_glyph_record& record = glyphs.records[position];
    const uint32_t offset = metrics.offsets[fontGid];
    const uint32_t end = metrics.offsets[size_t{fontGid} + 1];
    const uint32_t length = end - offset;
    record.advanceWidth = metrics.horizontal[fontGid].advance;
    record.leftSideBearing = metrics.horizontal[fontGid].sideBearing;
    if (!metrics.vertical.empty()) {
        record.advanceHeight = metrics.vertical[fontGid].advance;
        record.topSideBearing = metrics.vertical[fontGid].sideBearing;
    } else {
        record.advanceHeight = glyphs.defaultAdvanceHeight;
        record.topSideBearing = glyphs.defaultTopSideBearing;
    }
    if (end < offset) {
        raiseTrueTypeError(font_.fontName(), formatText("Invalid TrueType glyph data (gid %u).", fontGid));
    }
    record.dataLength = length;
    if (length == 0) return;
    if (length < kGlyphHeaderSize) {
        raiseTrueTypeError(font_.fontName(), formatText("Invalid TrueType glyph data (gid %u).", fontGid));
    }

    woxTTFReader glyph = glyf.range(offset, length);
    if (glyph.remaining() < length) raiseTrueTypeError(font_.fontName(), "The data end before the file says");
    const int16_t contours = glyph.s16();
    record.xMin = glyph.s16();
    record.yMin = glyph.s16();
    record.xMax = glyph.s16();
    record.yMax = glyph.s16();
    if (contours < 0) addComponents(glyphs, glyph, fontGid, numGlyphs);
}

void woxTTFGlyphParser::addComponents(tt_glyphs& glyphs, woxTTFReader glyph, uint16_t fontGid,
                                      uint16_t numGlyphs) const {
    const size_t length = glyph.bytes().size();
    for (uint16_t flags = kMoreComponents; flags & kMoreComponents;) {
        if (glyph.offset() >= length) {
            raiseTrueTypeError(font_.fontName(),
                               formatText("Invalid TrueType glyph data (gid %u): %zu bytes", fontGid, length));
        }
        flags = glyph.u16();
        const uint16_t component = glyph.u16();
        if (component >= numGlyphs) {
            raiseTrueTypeError(font_.fontName(), formatText("Invalid gid (%u > %u) in composite glyph %u.", component,
                                                            numGlyphs, fontGid));
        }
        if (!glyphs.newIdOfFontGlyph.contains(component)) addGlyph(glyphs, component, findEmptySlot(glyphs));
        uint64_t extra = flags & kArgumentsAreWords ? 4 : 2;
        if (flags & kHasScale) {
            extra += 2;
        } else if (flags & kHasXYScale) {
            extra += 4;
        } else if (flags & kHasTwoByTwo) {
            extra += 8;
        }
        glyph.skip(extra);
    }
}

woxTTFGlyphParser::Sizes woxTTFGlyphParser::tableSizes(const tt_glyphs& glyphs, const tt_head_table& head,
                                                       const tt_hhea_table& hhea) {
    Sizes sizes{};
    for (const tt_glyph_record& record : glyphs.records) sizes.glyf += paddedLength(record.dataLength);
    const uint64_t ids = uint64_t{glyphs.highestNewGlyphId} + 1;
    sizes.loca = (head.indexToLocFormat == 1 ? 4 : 2) * (ids + 1);
    sizes.hmtx = 2 * ids + 2 * uint64_t{hhea.numberOfHMetrics};
    return sizes;
}
