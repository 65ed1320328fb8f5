#include "deplibs/wox/libimage/General/woxImgSignatures.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgDIB.h"

using namespace std::string_view_literals;

namespace {

bool hasAt(woxByteSpan data, size_t offset, std::string_view signature) {
    return asText(clampedSpan(data, offset)).starts_with(signature);
}

}  // namespace

namespace woxImgSignatures {

bool isTIFF(woxByteSpan data) {
    return hasAt(data, 0, "MM\0*"sv) || hasAt(data, 0, "II*\0"sv);
}

bool isJPEG(woxByteSpan data) {
    return hasAt(data, 0, "\xFF\xD8\xFF");
}

bool isIOCA(woxByteSpan data) {
    constexpr uint8_t kBeginSegment = 0x70;
    constexpr size_t kMaxNameLength = 4;
    constexpr std::string_view kBeginImageContent = "\x91\x01\xFF";
    if (data.size() < 2 || data[0] != kBeginSegment) return false;
    const size_t nameLength = data[1];
    return nameLength <= kMaxNameLength && hasAt(data, 2 + nameLength, kBeginImageContent);
}

bool isDIB(woxByteSpan data) {
    constexpr size_t kHeaderSize = sizeof(tagBITMAPINFOHEADER);
    return data.size() >= kHeaderSize && loadLittleEndian<uint32_t>(data.data()) == kHeaderSize;
}

bool isGIF(woxByteSpan data) {
    return hasAt(data, 0, "GIF8");
}

// Two letters begin many a text too: the size of the bitmap header after the file header tells the two apart.
bool isBMP(woxByteSpan data) {
    constexpr size_t kFileHeaderSize = 14;
    constexpr uint32_t kHeaderSizes[] = {12, 16, 40, 52, 56, 64, 108, 124};
    if (data.size() < kFileHeaderSize + sizeof(uint32_t)) return false;
    if (!hasAt(data, 0, "BM") && !hasAt(data, 0, "IC") && !hasAt(data, 0, "PT")) return false;
    return std::ranges::find(kHeaderSizes, loadLittleEndian<uint32_t>(data.data() + kFileHeaderSize)) !=
           std::end(kHeaderSizes);
}

// The maker's byte X'0A' alone is a line feed, which begins many a text: the version, encoding and depth that follow
// it tell the two apart.
bool isPCX(woxByteSpan data) {
    constexpr uint8_t kMaker = 0x0A;
    constexpr std::string_view kVersions = "\x00\x02\x03\x04\x05"sv;
    constexpr std::string_view kEncodings = "\x00\x01"sv;
    constexpr std::string_view kDepths = "\x01\x02\x04\x08"sv;
    const auto isOneOf = [](uint8_t value, std::string_view values) {
        return values.find(static_cast<char>(value)) != std::string_view::npos;
    };
    return data.size() >= 4 && data[0] == kMaker && isOneOf(data[1], kVersions) && isOneOf(data[2], kEncodings) &&
           isOneOf(data[3], kDepths);
}

bool isPNG(woxByteSpan data) {
    constexpr std::string_view kSignature = "\x89PNG\r\n\x1A\n";
    return equalsIgnoringCase(asText(clampedSpan(data, 0, kSignature.size())), kSignature);
}

}  // namespace woxImgSignatures
