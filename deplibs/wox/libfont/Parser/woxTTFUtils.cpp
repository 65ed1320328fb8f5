#include "deplibs/wox/libfont/Parser/woxTTFUtils.h"

#include <algorithm>
#include <cstring>

#include "core/Base/woxDiagnostics.h"
#include "deplibs/wox/common/woxText.h"

void raiseTrueTypeError(const char* fontName, const std::string& reason) {
    throwMessage(ErrorId::TrueTypeParseFailed, fontName ? fontName : "NULL", reason);
}

void woxTTFReader::seek(uint64_t offset) {
    if (offset > bytes_.size()) raiseTrueTypeError(fontName_, "The data end before the file says");
    offset_ = offset;
}

woxByteSpan woxTTFReader::take(uint64_t count) {
    if (count > remaining()) raiseTrueTypeError(fontName_, "The data end before the file says");
    const woxByteSpan taken = bytes_.subspan(offset_, count);
    offset_ += count;
    return taken;
}

void woxTTFReader::requireRecords(uint64_t count, uint64_t size) const {
    if (size != 0 && count > remaining() / size) {
        raiseTrueTypeError(fontName_, formatText("A count of %llu is more than the file holds",
                                                 static_cast<unsigned long long>(count)));
    }
}

int woxTTFUtils::findTableIndex(const sfnt_table_directory* directory, const char* tag) {
    if (!directory || !tag) return -1;
    for (size_t i = 0; i < directory->tables.size(); ++i) {
        if (std::memcmp(directory->tables[i].tag.data(), tag, 4) == 0) return static_cast<int>(i);
    }
    return -1;
}

int64_t woxTTFUtils::findTablePos(const sfnt_table_directory* directory, const char* tag) {
    if (!tag) return -1;
    const int index = findTableIndex(directory, tag);
    return index < 0 ? 0 : directory->tables[static_cast<size_t>(index)].offset;
}

int64_t woxTTFUtils::findTableLen(const sfnt_table_directory* directory, const char* tag) {
    if (!tag) return -1;
    const int index = findTableIndex(directory, tag);
    return index < 0 ? 0 : directory->tables[static_cast<size_t>(index)].length;
}

sfnt_table_directory woxTTFUtils::readTableDirectory(woxTTFReader reader) {
    const size_t start = reader.offset();
    reader.skip(kDirectoryHeaderSize);
    constexpr size_t kTableCount = 4;
    reader.requireRecords(loadBigEndian<uint16_t>(reader.bytes().data() + start + kTableCount), kTableRecordSize);
    return *tableDirectoryAt(reader.bytes(), start);
}

std::optional<sfnt_table_directory> woxTTFUtils::tableDirectoryAt(woxByteSpan bytes, uint64_t offset) {
    woxByteReader reader(bytes);
    reader.seek(offset);
    sfnt_table_directory directory{};
    directory.version = reader.u32();
    directory.numTables = reader.u16();
    directory.searchRange = reader.u16();
    directory.entrySelector = reader.u16();
    directory.rangeShift = reader.u16();
    if (reader.overran() || reader.remaining() / kTableRecordSize < directory.numTables) return std::nullopt;
    directory.tables.resize(directory.numTables);
    for (sfnt_table& table : directory.tables) {
        std::ranges::copy(reader.take(4), table.tag.begin());
        table.checksum = reader.u32();
        table.offset = reader.u32();
        table.length = reader.u32();
    }
    return directory;
}

woxTTFReader woxTTFUtils::locateTable(const woxTTFReader& font, const sfnt_table_directory* directory,
                                      const char* tag) {
    const int64_t offset = findTablePos(directory, tag);
    if (offset <= 0) raiseTrueTypeError(font.fontName(), formatText("Table %s not found", orEmpty(tag)));
    return font.range(static_cast<uint64_t>(offset), static_cast<uint64_t>(findTableLen(directory, tag)));
}

std::vector<tt_longMetrics> woxTTFUtils::readLongMetrics(woxTTFReader& reader, uint16_t numGlyphs, uint16_t numLong) {
    const uint16_t longCount = std::min(numLong, numGlyphs);
    reader.requireRecords(longCount, 4);
    std::vector<tt_longMetrics> metrics(numGlyphs);
    uint16_t advance = 0;
    for (uint16_t i = 0; i < numGlyphs; ++i) {
        if (i < longCount) advance = reader.u16();
        // Some subsets end the table after the advances, without the side bearings of the other glyphs; readers of
        // fonts take those as 0.
        metrics[i] = {advance, i < longCount || reader.remaining() >= 2 ? reader.s16() : int16_t{0}};
    }
    return metrics;
}

int woxTTFUtils::putBigEndian(void* destination, long value, int n) {
    auto* bytes = static_cast<uint8_t*>(destination);
    for (int i = n; i-- > 0; value >>= 8) bytes[i] = static_cast<uint8_t>(value);
    return n;
}
