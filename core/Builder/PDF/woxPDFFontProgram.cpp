#include "core/Builder/PDF/woxPDFFontProgram.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "deplibs/wox/common/woxText.h"

namespace woxPDFFontProgram {

Kind kindOf(woxByteSpan program) {
    constexpr uint8_t kSegmentMarker = 0x80, kTextSegment = 1;
    const std::string_view start = asText(program.first(std::min<size_t>(program.size(), 16)));
    if (start.starts_with("%!PS-AdobeFont") || start.starts_with("%!FontType1") ||
        (program.size() > 1 && program[0] == kSegmentMarker && program[1] == kTextSegment)) {
        return Kind::Type1;
    }
    if (start.starts_with(std::string_view("\0\1\0\0", 4)) || start.starts_with("true")) return Kind::TrueType;
    if (start.starts_with("OTTO")) return Kind::OpenType;
    // The header of a CFF table: version 1, the header's own size, and offsets of 1 to 4 bytes.
    constexpr uint8_t kCFFVersion = 1, kSmallestHeader = 4, kLargestOffset = 4;
    if (program.size() > kSmallestHeader && program[0] == kCFFVersion && program[2] >= kSmallestHeader &&
        program[3] >= 1 && program[3] <= kLargestOffset) {
        return Kind::CFF;
    }
    return Kind::Unknown;
}

std::string nameOf(woxByteSpan program) {
    const std::string_view text = asText(program.first(std::min<size_t>(program.size(), 4096)));
    constexpr std::string_view kKey = "/FontName";
    const size_t key = text.find(kKey);
    if (key == text.npos) return {};
    const size_t begin = text.find('/', key + kKey.size());
    if (begin == text.npos) return {};
    const size_t end = text.find_first_of(" \t\r\n/", begin + 1);
    return std::string(text.substr(begin + 1, end == text.npos ? text.npos : end - begin - 1));
}

std::optional<zpdf::Rect> boundingBoxOf(woxByteSpan program) {
    const std::string_view text = asText(program.first(std::min<size_t>(program.size(), 8192)));
    const size_t key = text.find("/FontBBox");
    if (key == text.npos) return std::nullopt;
    const size_t open = text.find_first_of("{[", key);
    const size_t close = open == text.npos ? text.npos : text.find_first_of("}]", open);
    if (close == text.npos) return std::nullopt;
    std::array<double, 4> bounds{};
    std::string_view numbers = text.substr(open + 1, close - open - 1);
    for (double& bound : bounds) {
        const size_t begin = numbers.find_first_not_of(" \t\r\n");
        if (begin == numbers.npos) return std::nullopt;
        numbers.remove_prefix(begin);
        const auto [end, error] = std::from_chars(numbers.data(), numbers.data() + numbers.size(), bound);
        if (error != std::errc()) return std::nullopt;
        numbers.remove_prefix(static_cast<size_t>(end - numbers.data()));
    }
    return zpdf::Rect{bounds[0], bounds[1], bounds[2], bounds[3]};
}

std::optional<woxBytes> firstFontOfCollection(woxByteSpan program) {
    constexpr uint64_t kCollectionFirstOffset = 12, kFontHeader = 12, kTableRecord = 16;
    if (!asText(program).starts_with("ttcf")) return std::nullopt;
    const std::optional<uint32_t> fonts = readBigEndian<uint32_t>(program, 8);
    const std::optional<uint32_t> font = readBigEndian<uint32_t>(program, kCollectionFirstOffset);
    if (!fonts || *fonts == 0 || !font) return std::nullopt;
    const std::optional<uint16_t> tables = readBigEndian<uint16_t>(program, uint64_t{*font} + 4);
    if (!tables || !hasBytes(program, *font, kFontHeader + kTableRecord * *tables)) return std::nullopt;

    // The tables of a collection lie at offsets from the start of the collection, and fonts may share them: each is
    // copied after the new directory, on a four-byte boundary as the format asks.
    woxBytes lone(program.begin() + *font, program.begin() + *font + kFontHeader + kTableRecord * *tables);
    for (uint16_t table = 0; table < *tables; ++table) {
        const uint64_t record = kFontHeader + kTableRecord * table;
        const uint32_t offset = loadBigEndian<uint32_t>(lone.data() + record + 8);
        const uint32_t length = loadBigEndian<uint32_t>(lone.data() + record + 12);
        if (!hasBytes(program, offset, length)) return std::nullopt;
        lone.resize((lone.size() + 3) & ~size_t{3});
        storeBigEndian<4>(lone.data() + record + 8, lone.size());
        appendBytes(lone, program.subspan(offset, length));
    }
    return lone;
}

}  // namespace woxPDFFontProgram
