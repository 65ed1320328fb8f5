#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libfont/DataStructures/woxTTFTables.h"

/// A cursor over the bytes of a font file. Every read beyond the end of its range raises E120 naming the font, so a cut
/// or damaged file can never be taken for a good one.
class woxTTFReader {
public:
    woxTTFReader(woxByteSpan bytes, const char* fontName) : bytes_(bytes), fontName_(fontName) {}

    const char* fontName() const { return fontName_; }
    woxByteSpan bytes() const { return bytes_; }
    size_t offset() const { return offset_; }
    size_t remaining() const { return bytes_.size() - offset_; }

    void seek(uint64_t offset);
    void skip(uint64_t count) { seek(offset_ + count); }
    woxByteSpan take(uint64_t count);
    /// A reader over `length` bytes from `offset`, as far as the file holds them.
    woxTTFReader range(uint64_t offset, uint64_t length) const {
        return woxTTFReader(clampedSpan(bytes_, offset, length), fontName_);
    }

    uint8_t u8() { return take(1)[0]; }
    uint16_t u16() { return loadBigEndian<uint16_t>(take(2).data()); }
    int16_t s16() { return loadBigEndian<int16_t>(take(2).data()); }
    uint32_t u32() { return loadBigEndian<uint32_t>(take(4).data()); }

    /// Raises E120 unless `count` records of `size` bytes are left.
    void requireRecords(uint64_t count, uint64_t size) const;

private:
    woxByteSpan bytes_;
    const char* fontName_;
    size_t offset_ = 0;
};

/// E120 with the font's name (or "NULL") and the reason.
[[noreturn]] void raiseTrueTypeError(const char* fontName, const std::string& reason);

/// Finding tables, and the long metrics that `hmtx` and `vmtx` share.
class woxTTFUtils {
public:
    woxTTFUtils() = delete;

    /// -1 when absent.
    static int findTableIndex(const sfnt_table_directory* directory, const char* tag);
    /// 0 when absent, -1 for a null tag.
    static int64_t findTablePos(const sfnt_table_directory* directory, const char* tag);
    static int64_t findTableLen(const sfnt_table_directory* directory, const char* tag);
    /// The sizes of the table directory's header and of each of its records.
    static constexpr size_t kDirectoryHeaderSize = 12, kTableRecordSize = 16;

    /// The table directory at the reader's position; raises E120 when the file is too short for its records.
    static sfnt_table_directory readTableDirectory(woxTTFReader reader);
    /// The table directory at `offset`, or nothing when the bytes end before its records do. It raises nothing, and
    /// does not look at the tables.
    static std::optional<sfnt_table_directory> tableDirectoryAt(woxByteSpan bytes, uint64_t offset);
    /// A reader over the table; raises E120 ("Table %s not found") when the font lacks it.
    static woxTTFReader locateTable(const woxTTFReader& font, const sfnt_table_directory* directory, const char* tag);

    /// One record per glyph. Glyphs after the first `numLong` repeat the last advance and give only a side bearing.
    static std::vector<tt_longMetrics> readLongMetrics(woxTTFReader& reader, uint16_t numGlyphs, uint16_t numLong);

    /// The low `n` bytes of the value, most significant first. Gives `n`.
    static int putBigEndian(void* destination, long value, int n);
};
