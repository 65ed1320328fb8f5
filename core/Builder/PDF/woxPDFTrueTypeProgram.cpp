#include "core/Builder/PDF/woxPDFTrueTypeProgram.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Builder/PDF/woxPDFFontProgram.h"
#include "deplibs/wox/libfont/Parser/woxTTFUtils.h"

namespace woxPDFTrueTypeProgram {
namespace {

constexpr size_t kHeadAdjustment = 8;
constexpr size_t kHeadLocationFormat = 50;
constexpr size_t kHeadSize = 54;
constexpr size_t kMaxpGlyphCount = 4;
constexpr uint32_t kChecksumMagic = 0xB1B0AFBA;

/// The sum of the bytes as big-endian words, the last one padded with zeros, as the table directory and the head
/// table's adjustment give it.
uint32_t checksumOf(woxByteSpan bytes) {
    uint32_t sum = 0;
    for (size_t at = 0; at < bytes.size(); at += 4) {
        uint32_t word = 0;
        for (size_t i = 0; i < 4; ++i) word = word << 8 | (at + i < bytes.size() ? bytes[at + i] : 0);
        sum += word;
    }
    return sum;
}

/// The offsets of the location table as FreeType reads them: long ones for any format but 0, and only as many as
/// its length holds, at most one beyond the last glyph.
std::vector<uint64_t> locationsOf(woxByteSpan loca, bool longFormat, size_t glyphCount) {
    const size_t size = longFormat ? 4 : 2;
    std::vector<uint64_t> locations(std::min(loca.size() / size, glyphCount + 1));
    for (size_t i = 0; i < locations.size(); ++i) {
        locations[i] = longFormat ? loadBigEndian<uint32_t>(loca.data() + 4 * i)
                                  : uint64_t{loadBigEndian<uint16_t>(loca.data() + 2 * i)} * 2;
    }
    return locations;
}

/// Whether readers that follow the format find a location for every glyph.
bool locationsSound(const std::vector<uint64_t>& locations, int16_t format, size_t glyphCount) {
    return (format == 0 || format == 1) && locations.size() == glyphCount + 1;
}

/// Whether a post table of version 2 holds the index of its glyph names and the names that the index counts.
bool namesSound(woxByteSpan post) {
    constexpr uint32_t kVersion2 = 0x00020000;
    constexpr size_t kIndexAt = 32;
    constexpr uint16_t kStandardNames = 258;
    woxByteReader reader(post);
    if (reader.u32() != kVersion2) return true;
    reader.seek(kIndexAt);
    const uint16_t count = reader.u16();
    size_t ownNames = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint16_t index = reader.u16();
        if (index >= kStandardNames) ownNames = std::max<size_t>(ownNames, index - kStandardNames + 1);
    }
    for (size_t i = 0; i < ownNames && !reader.overran(); ++i) reader.skip(reader.u8());
    return !reader.overran();
}

/// The bytes of each glyph: a glyph ends where the next location or the nearest glyph after its start begins,
/// whichever comes first, which keeps a location that points backwards from taking what lies between; one beyond the
/// data, or without a location, is empty.
woxBytes glyphDataOf(woxByteSpan glyf, const std::vector<uint64_t>& locations, size_t glyphCount,
                     std::vector<uint32_t>& starts) {
    std::vector<uint64_t> sorted(locations);
    std::ranges::sort(sorted);
    woxBytes data;
    starts.clear();
    for (size_t glyph = 0; glyph < glyphCount; ++glyph) {
        starts.push_back(static_cast<uint32_t>(data.size()));
        if (glyph + 1 >= locations.size()) continue;
        const uint64_t start = locations[glyph];
        if (start >= glyf.size()) continue;
        const auto next = std::ranges::upper_bound(sorted, start);
        uint64_t end = next == sorted.end() ? glyf.size() : *next;
        if (locations[glyph + 1] >= start) end = std::min(end, locations[glyph + 1]);
        appendBytes(data, glyf.subspan(start, std::min<uint64_t>(end, glyf.size()) - start));
        data.resize(woxPDFFontProgram::paddedToFour(data.size()));
    }
    starts.push_back(static_cast<uint32_t>(data.size()));
    return data;
}

}  // namespace

bool countsNoAdvances(woxByteSpan program) {
    constexpr size_t kLongMetricsCount = 34;
    if (woxPDFFontProgram::kindOf(program) != woxPDFFontProgram::Kind::TrueType) return false;
    const std::optional<sfnt_table_directory> directory = woxPDFFontProgram::tableDirectoryOf(program);
    if (!directory) return false;
    const int index = woxTTFUtils::findTableIndex(&*directory, "hhea");
    if (index < 0) return false;
    const woxByteSpan hhea = woxPDFFontProgram::bytesOf(program, directory->tables[static_cast<size_t>(index)]);
    return hhea.size() >= kLongMetricsCount + 2 && loadBigEndian<uint16_t>(hhea.data() + kLongMetricsCount) == 0;
}

std::optional<woxBytes> withReadableLocations(woxByteSpan program) {
    if (woxPDFFontProgram::kindOf(program) != woxPDFFontProgram::Kind::TrueType) return std::nullopt;
    const std::optional<sfnt_table_directory> directory = woxPDFFontProgram::tableDirectoryOf(program);
    if (!directory) return std::nullopt;
    const auto find = [&](const char* tag) -> std::optional<woxByteSpan> {
        const int index = woxTTFUtils::findTableIndex(&*directory, tag);
        if (index < 0) return std::nullopt;
        return woxPDFFontProgram::bytesOf(program, directory->tables[static_cast<size_t>(index)]);
    };
    const std::optional<woxByteSpan> head = find("head"), maxp = find("maxp"), loca = find("loca"), glyf = find("glyf"),
                                     post = find("post");
    if (!head || !maxp || !loca || !glyf || head->size() < kHeadSize || maxp->size() < kMaxpGlyphCount + 2) {
        return std::nullopt;
    }
    const auto format = loadBigEndian<int16_t>(head->data() + kHeadLocationFormat);
    const size_t glyphCount = loadBigEndian<uint16_t>(maxp->data() + kMaxpGlyphCount);
    const std::vector<uint64_t> locations = locationsOf(*loca, format != 0, glyphCount);
    const bool namesKept = !post || namesSound(*post);
    if (namesKept && locationsSound(locations, format, glyphCount)) return std::nullopt;

    std::vector<uint32_t> starts;
    const woxBytes glyphs = glyphDataOf(*glyf, locations, glyphCount, starts);
    woxBytes longLocations;
    for (const uint32_t start : starts) appendBigEndian<4>(longLocations, start);
    woxBytes newHead(head->begin(), head->end());
    storeBigEndian<4>(newHead.data() + kHeadAdjustment, 0);
    storeBigEndian<2>(newHead.data() + kHeadLocationFormat, 1);
    // A post table of version 3 names no glyph, as FreeType reads one that does not hold its names.
    constexpr size_t kPostHeaderSize = 32;
    woxBytes newPost;
    if (!namesKept && post->size() >= kPostHeaderSize) {
        newPost.assign(post->begin(), post->begin() + kPostHeaderSize);
        storeBigEndian<4>(newPost.data(), 0x00030000);
    }
    // Each table as it is written, in the order of the directory.
    struct Table {
        std::string_view tag;
        woxByteSpan bytes;
    };
    std::vector<Table> tables;
    for (const sfnt_table& record : directory->tables) {
        Table& table = tables.emplace_back(
            Table{std::string_view(record.tag.data(), 4), woxPDFFontProgram::bytesOf(program, record)});
        if (table.tag == "post" && !newPost.empty()) table.bytes = newPost;
        if (table.tag == "head") table.bytes = newHead;
        if (table.tag == "loca") table.bytes = longLocations;
        if (table.tag == "glyf") table.bytes = glyphs;
    }

    const uint16_t count = directory->numTables;
    woxBytes out;
    appendBigEndian<4>(out, directory->version);
    appendBigEndian<2>(out, count);
    uint16_t power = 1, log = 0;
    while (power * 2 <= count) power *= 2, ++log;
    appendBigEndian<2>(out, power * 16u);
    appendBigEndian<2>(out, log);
    appendBigEndian<2>(out, count * 16u - power * 16u);
    size_t offset = woxTTFUtils::kDirectoryHeaderSize + count * woxTTFUtils::kTableRecordSize;
    for (const Table& table : tables) {
        appendBytes(out, asBytes(table.tag));
        appendBigEndian<4>(out, checksumOf(table.bytes));
        appendBigEndian<4>(out, offset);
        appendBigEndian<4>(out, table.bytes.size());
        offset += woxPDFFontProgram::paddedToFour(table.bytes.size());
    }
    size_t headAt = 0;
    for (const Table& table : tables) {
        if (table.tag == "head") headAt = out.size();
        appendBytes(out, table.bytes);
        out.resize(woxPDFFontProgram::paddedToFour(out.size()));
    }
    storeBigEndian<4>(out.data() + headAt + kHeadAdjustment, kChecksumMagic - checksumOf(out));
    return out;
}

}  // namespace woxPDFTrueTypeProgram
