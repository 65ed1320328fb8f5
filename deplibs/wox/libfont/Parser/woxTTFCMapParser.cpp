#include "deplibs/wox/libfont/Parser/woxTTFCMapParser.h"

#include <algorithm>
#include <optional>
#include <type_traits>

#include "core/Base/woxLogStream.h"

namespace {

constexpr uint16_t kLastShortFormat = 6;
constexpr uint16_t kFormat12 = 12;

/// The entries of an array that fills the rest of a subtable, as far as the data hold them.
size_t trailingEntries(const woxTTFReader& reader, int64_t bytesLeftInSubtable) {
    const int64_t wanted = std::max<int64_t>(0, bytesLeftInSubtable) / 2;
    return static_cast<size_t>(std::min<int64_t>(wanted, static_cast<int64_t>(reader.remaining() / 2)));
}

std::vector<uint16_t> readShorts(woxTTFReader& reader, size_t count) {
    reader.requireRecords(count, 2);
    std::vector<uint16_t> values(count);
    for (uint16_t& value : values) value = reader.u16();
    return values;
}

uint16_t entryOrZero(const std::vector<uint16_t>& array, uint64_t index) {
    return index < array.size() ? array[index] : 0;
}

}  // namespace

std::unique_ptr<tt_cmap> woxTTFCMapParser::cmapRead(uint16_t platformID, uint16_t encodingID) const {
    woxTTFReader table = woxTTFUtils::locateTable(font_, directory_, "cmap");
    table.skip(2);
    const uint16_t numTables = table.u16();
    table.requireRecords(numTables, 8);
    std::optional<uint32_t> subtableOffset;
    for (uint16_t i = 0; i < numTables && !subtableOffset; ++i) {
        const uint16_t platform = table.u16();
        const uint16_t encoding = table.u16();
        const uint32_t offset = table.u32();
        if (platform == platformID && encoding == encodingID) subtableOffset = offset;
    }
    if (!subtableOffset) return nullptr;

    woxTTFReader reader = table;
    reader.seek(*subtableOffset);
    auto cmap = std::make_unique<tt_cmap>();
    cmap->platformID = platformID;
    cmap->encodingID = encodingID;
    cmap->format = reader.u16();
    uint32_t length = 0;
    if (cmap->format <= kLastShortFormat) {
        length = reader.u16();
        cmap->language = reader.u16();
    } else {
        if (reader.u16() != 0) {
            warn("Warning! Unrecognized cmap subtable format.");
            return nullptr;
        }
        length = reader.u32();
        cmap->language = reader.u32();
    }

    switch (cmap->format) {
    case 0: cmap->map = readCmap0(reader, length); break;
    case 2: cmap->map = readCmap2(reader, length); break;
    case 4: cmap->map = readCmap4(reader, length); break;
    case 6: cmap->map = readCmap6(reader, length); break;
    case kFormat12: cmap->map = readCmap12(reader, length); break;
    default: warn("Warning! Unrecognized TrueType cmap format."); return nullptr;
    }
    return cmap;
}

cmap0 woxTTFCMapParser::readCmap0(woxTTFReader& reader, uint32_t length) {
    if (length < 256) raiseTrueTypeError(reader.fontName(), "Invalid CMAP Table");
    cmap0 map;
    const woxByteSpan ids = reader.take(map.glyphIds.size());
    std::ranges::copy(ids, map.glyphIds.begin());
    return map;
}

cmap2 woxTTFCMapParser::readCmap2(woxTTFReader& reader, uint32_t length) {
    if (length < 512) raiseTrueTypeError(reader.fontName(), "Invalid CMAP Sub Table");
    cmap2 map;
    uint16_t highest = 0;
    for (uint16_t& key : map.subHeaderKeys) {
        key = reader.u16() / 8;
        highest = std::max(highest, key);
    }
    const size_t count = size_t{highest} + 1;
    reader.requireRecords(count, 8);
    map.subHeaders.resize(count);
    for (size_t i = 0; i < count; ++i) {
        cmap2::SubHeader& header = map.subHeaders[i];
        header = {reader.u16(), reader.u16(), reader.s16(), reader.u16()};
        // The offset counts from the field itself; make it count from the glyph index array.
        if (header.idRangeOffset != 0) {
            header.idRangeOffset = static_cast<uint16_t>(header.idRangeOffset - 8 * (count - i) + 6);
        }
    }
    const int64_t arrayBytes = int64_t{length} - 8 * static_cast<int64_t>(count) - 518;
    map.glyphIndexArray = readShorts(reader, trailingEntries(reader, arrayBytes));
    return map;
}

cmap4 woxTTFCMapParser::readCmap4(woxTTFReader& reader, uint32_t length) {
    if (length < 8) raiseTrueTypeError(reader.fontName(), "Invalid CMAP Sub Table");
    cmap4 map;
    map.segCountX2 = reader.u16();
    map.searchRange = reader.u16();
    map.entrySelector = reader.u16();
    map.rangeShift = reader.u16();
    const size_t segments = map.segCountX2 / 2;
    map.endCount = readShorts(reader, segments);
    reader.skip(2);
    map.startCount = readShorts(reader, segments);
    for (const uint16_t delta : readShorts(reader, segments)) map.idDelta.push_back(static_cast<int16_t>(delta));
    map.idRangeOffset = readShorts(reader, segments);
    const int64_t arrayBytes = int64_t{length} - 8 * static_cast<int64_t>(segments) - 16;
    map.glyphIdArray = readShorts(reader, trailingEntries(reader, arrayBytes));
    return map;
}

cmap6 woxTTFCMapParser::readCmap6(woxTTFReader& reader, uint32_t length) {
    if (length < 4) raiseTrueTypeError(reader.fontName(), "Invalid CMAP Sub Table");
    cmap6 map;
    map.firstCode = reader.u16();
    // Producers cut the array short of its count; the codes beyond what the subtable holds have no glyph.
    constexpr int64_t kHeader = 10;
    const size_t count = reader.u16();
    map.glyphIdArray = readShorts(reader, std::min(count, trailingEntries(reader, int64_t{length} - kHeader)));
    return map;
}

cmap12 woxTTFCMapParser::readCmap12(woxTTFReader& reader, uint32_t length) {
    if (length < 4) raiseTrueTypeError(reader.fontName(), "Invalid CMAP Sub Table");
    cmap12 map;
    const uint32_t count = reader.u32();
    reader.requireRecords(count, 12);
    map.groups.resize(count);
    for (cmap12::Group& group : map.groups) group = {reader.u32(), reader.u32(), reader.u32()};
    return map;
}

uint16_t woxTTFCMapParser::cmapLookup(const tt_cmap* cmap, long code) const {
    if (!cmap) raiseTrueTypeError(font_.fontName(), "CMAP Table is null");
    if (code > 0xFFFF && cmap->format < kFormat12) {
        warn("Warning! Four bytes charcode not supported in TrueType cmap format 0...6.");
        return 0;
    }
    const auto shortCode = static_cast<uint16_t>(code);
    return std::visit(
        [&](const auto& map) -> uint16_t {
            using Map = std::decay_t<decltype(map)>;
            if constexpr (std::is_same_v<Map, cmap0>) {
                return lookupCmap0(map, shortCode);
            } else if constexpr (std::is_same_v<Map, cmap2>) {
                return lookupCmap2(map, shortCode);
            } else if constexpr (std::is_same_v<Map, cmap4>) {
                return lookupCmap4(map, shortCode);
            } else if constexpr (std::is_same_v<Map, cmap6>) {
                return lookupCmap6(map, shortCode);
            } else {
                return lookupCmap12(map, static_cast<uint32_t>(code));
            }
        },
        cmap->map);
}

uint16_t woxTTFCMapParser::lookupCmap0(const cmap0& map, uint16_t code) {
    return code < map.glyphIds.size() ? map.glyphIds[code] : 0;
}

uint16_t woxTTFCMapParser::lookupCmap2(const cmap2& map, uint16_t code) {
    const uint16_t low = code & 0xFF;
    const uint16_t key = map.subHeaderKeys[code >> 8];
    if (key >= map.subHeaders.size()) return 0;
    const cmap2::SubHeader& header = map.subHeaders[key];
    if (low < header.firstCode || low >= header.firstCode + header.entryCount) return 0;
    const uint16_t glyph = entryOrZero(map.glyphIndexArray, header.idRangeOffset / 2 + low - header.firstCode);
    return glyph == 0 ? 0 : static_cast<uint16_t>(glyph + header.idDelta);
}

uint16_t woxTTFCMapParser::lookupCmap4(const cmap4& map, uint16_t code) {
    const size_t segments = map.endCount.size();
    for (size_t i = segments; i-- > 0;) {
        if (map.endCount[i] < code) return 0;
        if (map.startCount[i] > code) continue;
        if (map.idRangeOffset[i] == 0) return static_cast<uint16_t>(code + map.idDelta[i]);
        const int64_t index =
            (int64_t{map.idRangeOffset[i]} - 2 * static_cast<int64_t>(segments - i)) / 2 + (code - map.startCount[i]);
        if (index < 0) return 0;
        const uint16_t glyph = entryOrZero(map.glyphIdArray, static_cast<uint64_t>(index));
        return glyph == 0 ? 0 : static_cast<uint16_t>(glyph + map.idDelta[i]);
    }
    return 0;
}

uint16_t woxTTFCMapParser::lookupCmap6(const cmap6& map, uint16_t code) {
    return entryOrZero(map.glyphIdArray, static_cast<uint16_t>(code - map.firstCode));
}

uint16_t woxTTFCMapParser::lookupCmap12(const cmap12& map, uint32_t code) {
    for (size_t i = map.groups.size(); i-- > 0;) {
        const cmap12::Group& group = map.groups[i];
        if (group.endCharCode < code) return 0;
        if (group.startCharCode <= code) return static_cast<uint16_t>(code - group.startCharCode + group.startGlyphID);
    }
    return 0;
}

void woxTTFCMapParser::warn(const char* text) const {
    if (log_ && log_->wants(LogFlag::Detail)) log_->logInfo("%s", text);
}
