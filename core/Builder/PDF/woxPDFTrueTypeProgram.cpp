#include "core/Builder/PDF/woxPDFTrueTypeProgram.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace woxPDFTrueTypeProgram {
namespace {

constexpr size_t kDirectorySize = 12;
constexpr size_t kRecordSize = 16;
constexpr size_t kHeadAdjustment = 8;
constexpr size_t kHeadLocationFormat = 50;
constexpr size_t kHeadSize = 54;
constexpr size_t kMaxpGlyphCount = 4;
constexpr uint32_t kChecksumMagic = 0xB1B0AFBA;

struct Table {
    uint32_t tag = 0;
    woxByteSpan bytes;
};

constexpr uint32_t tagOf(std::string_view name) {
    uint32_t tag = 0;
    for (const char c : name) tag = tag << 8 | static_cast<uint8_t>(c);
    return tag;
}

uint32_t checksumOf(woxByteSpan bytes) {
    uint32_t sum = 0;
    for (size_t at = 0; at < bytes.size(); at += 4) {
        uint32_t word = 0;
        for (size_t i = 0; i < 4; ++i) word = word << 8 | (at + i < bytes.size() ? bytes[at + i] : 0);
        sum += word;
    }
    return sum;
}

const Table* find(const std::vector<Table>& tables, std::string_view name) {
    const auto found = std::ranges::find(tables, tagOf(name), &Table::tag);
    return found == tables.end() ? nullptr : &*found;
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
        data.resize((data.size() + 3) & ~size_t{3});
    }
    starts.push_back(static_cast<uint32_t>(data.size()));
    return data;
}

/// The tables of the directory; nothing where one does not lie within the bytes.
std::optional<std::vector<Table>> tablesOf(woxByteSpan program) {
    woxByteReader reader(program);
    const uint32_t version = reader.u32();
    const uint16_t count = reader.u16();
    if (version != 0x00010000 && version != tagOf("true")) return std::nullopt;
    if (reader.overran() || !hasBytes(program, kDirectorySize, uint64_t{count} * kRecordSize)) return std::nullopt;
    std::vector<Table> tables;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* record = program.data() + kDirectorySize + i * kRecordSize;
        const uint32_t offset = loadBigEndian<uint32_t>(record + 8), length = loadBigEndian<uint32_t>(record + 12);
        if (!hasBytes(program, offset, length)) return std::nullopt;
        tables.push_back({loadBigEndian<uint32_t>(record), program.subspan(offset, length)});
    }
    return tables;
}

}  // namespace

bool countsNoAdvances(woxByteSpan program) {
    constexpr size_t kLongMetricsCount = 34;
    const std::optional<std::vector<Table>> tables = tablesOf(program);
    const Table* hhea = tables ? find(*tables, "hhea") : nullptr;
    return hhea && hhea->bytes.size() >= kLongMetricsCount + 2 &&
           loadBigEndian<uint16_t>(hhea->bytes.data() + kLongMetricsCount) == 0;
}

std::optional<woxBytes> withReadableLocations(woxByteSpan program) {
    std::optional<std::vector<Table>> found = tablesOf(program);
    if (!found) return std::nullopt;
    std::vector<Table>& tables = *found;
    const uint32_t version = loadBigEndian<uint32_t>(program.data());
    const auto count = static_cast<uint16_t>(tables.size());
    const Table *head = find(tables, "head"), *maxp = find(tables, "maxp"), *loca = find(tables, "loca"),
                *glyf = find(tables, "glyf");
    if (!head || !maxp || !loca || !glyf || head->bytes.size() < kHeadSize ||
        maxp->bytes.size() < kMaxpGlyphCount + 2) {
        return std::nullopt;
    }
    const auto format = loadBigEndian<int16_t>(head->bytes.data() + kHeadLocationFormat);
    const size_t glyphCount = loadBigEndian<uint16_t>(maxp->bytes.data() + kMaxpGlyphCount);
    const std::vector<uint64_t> locations = locationsOf(loca->bytes, format != 0, glyphCount);
    const Table* post = find(tables, "post");
    const bool namesKept = !post || namesSound(post->bytes);
    if (namesKept && locationsSound(locations, format, glyphCount)) return std::nullopt;

    std::vector<uint32_t> starts;
    const woxBytes glyphs = glyphDataOf(glyf->bytes, locations, glyphCount, starts);
    woxBytes longLocations;
    for (const uint32_t start : starts) appendBigEndian<4>(longLocations, start);
    woxBytes newHead(head->bytes.begin(), head->bytes.end());
    storeBigEndian<4>(newHead.data() + kHeadAdjustment, 0);
    storeBigEndian<2>(newHead.data() + kHeadLocationFormat, 1);
    // A post table of version 3 names no glyph, as FreeType reads one that does not hold its names.
    constexpr size_t kPostHeaderSize = 32;
    woxBytes newPost;
    if (!namesKept && post->bytes.size() >= kPostHeaderSize) {
        newPost.assign(post->bytes.begin(), post->bytes.begin() + kPostHeaderSize);
        storeBigEndian<4>(newPost.data(), 0x00030000);
    }
    for (Table& table : tables) {
        if (table.tag == tagOf("post") && !newPost.empty()) table.bytes = newPost;
        if (table.tag == tagOf("head")) table.bytes = newHead;
        if (table.tag == tagOf("loca")) table.bytes = longLocations;
        if (table.tag == tagOf("glyf")) table.bytes = glyphs;
    }

    woxBytes out;
    appendBigEndian<4>(out, version);
    appendBigEndian<2>(out, count);
    uint16_t power = 1, log = 0;
    while (power * 2 <= count) power *= 2, ++log;
    appendBigEndian<2>(out, power * 16u);
    appendBigEndian<2>(out, log);
    appendBigEndian<2>(out, count * 16u - power * 16u);
    size_t offset = kDirectorySize + count * kRecordSize;
    for (const Table& table : tables) {
        appendBigEndian<4>(out, table.tag);
        appendBigEndian<4>(out, checksumOf(table.bytes));
        appendBigEndian<4>(out, offset);
        appendBigEndian<4>(out, table.bytes.size());
        offset += (table.bytes.size() + 3) & ~size_t{3};
    }
    size_t headAt = 0;
    for (const Table& table : tables) {
        if (table.tag == tagOf("head")) headAt = out.size();
        appendBytes(out, table.bytes);
        out.resize((out.size() + 3) & ~size_t{3});
    }
    storeBigEndian<4>(out.data() + headAt + kHeadAdjustment, kChecksumMagic - checksumOf(out));
    return out;
}

}  // namespace woxPDFTrueTypeProgram
