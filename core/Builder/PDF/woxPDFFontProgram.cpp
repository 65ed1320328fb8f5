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

std::optional<woxBytes> firstFaceOf(woxByteSpan collection) {
    // A collection's header: the tag, a version, the count of faces and the offset of each face's directory.
    constexpr size_t kFirstFaceOffset = 12, kDirectoryHeader = 12, kTableRecord = 16;
    if (!asText(collection).starts_with("ttcf")) return std::nullopt;
    const std::optional<uint32_t> faces = readBigEndian<uint32_t>(collection, 8);
    const std::optional<uint32_t> directory = readBigEndian<uint32_t>(collection, kFirstFaceOffset);
    if (!faces || *faces == 0 || !directory) return std::nullopt;
    const std::optional<uint16_t> tables = readBigEndian<uint16_t>(collection, uint64_t{*directory} + 4);
    const uint64_t directorySize = kDirectoryHeader + uint64_t{kTableRecord} * tables.value_or(0);
    if (!tables || *tables == 0 || !hasBytes(collection, *directory, directorySize)) return std::nullopt;

    const woxByteSpan records = collection.subspan(*directory, directorySize);
    woxBytes face(records.begin(), records.end());
    for (size_t table = 0; table < *tables; ++table) {
        const size_t record = kDirectoryHeader + kTableRecord * table;
        const uint32_t offset = loadBigEndian<uint32_t>(&records[record + 8]);
        const uint32_t length = loadBigEndian<uint32_t>(&records[record + 12]);
        if (!hasBytes(collection, offset, length)) return std::nullopt;
        // Tables begin on four bytes, as the format asks.
        face.resize((face.size() + 3) & ~size_t{3});
        storeBigEndian<4>(&face[record + 8], face.size());
        appendBytes(face, collection.subspan(offset, length));
    }
    face.resize((face.size() + 3) & ~size_t{3});
    return face;
}

}  // namespace woxPDFFontProgram
