#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxEnum.h"

/// The second byte of a marker of ITU-T T.81.
enum class JPEGMarker : uint8_t {
    BaselineFrame = 0xC0,
    ExtendedFrame = 0xC1,
    ProgressiveFrame = 0xC2,
    LosslessFrame = 0xC3,
    HuffmanTables = 0xC4,
    ArithmeticFrame = 0xC9,
    ArithmeticProgressiveFrame = 0xCA,
    FirstRestart = 0xD0,
    StartOfImage = 0xD8,
    EndOfImage = 0xD9,
    StartOfScan = 0xDA,
    QuantisationTables = 0xDB,
    RestartInterval = 0xDD,
    Adobe = 0xEE,
};

constexpr uint8_t kJPEGMarkerPrefix = 0xFF;
constexpr size_t kJPEGMarkerLength = 2;
constexpr size_t kJPEGBlockSide = 8;
constexpr size_t kJPEGQuantisationValues = 64;
constexpr size_t kJPEGHuffmanCounts = 16;

struct JPEGSegment {
    JPEGMarker marker;
    woxByteSpan content;
};

/// Nothing where no whole segment stands.
inline std::optional<JPEGSegment> readJPEGSegment(woxByteReader& reader) {
    if (reader.u8() != kJPEGMarkerPrefix) return std::nullopt;
    uint8_t code = reader.u8();
    while (code == kJPEGMarkerPrefix) code = reader.u8();

    JPEGSegment segment{static_cast<JPEGMarker>(code), {}};
    if (segment.marker != JPEGMarker::StartOfImage) {
        const uint16_t length = reader.u16();
        if (length < sizeof length) return std::nullopt;
        segment.content = reader.take(length - sizeof length);
    }
    return reader.overran() ? std::nullopt : std::optional(segment);
}

inline void appendJPEGMarker(woxBytes& stream, JPEGMarker marker) {
    stream.push_back(kJPEGMarkerPrefix);
    stream.push_back(toNumber(marker));
}

inline void appendJPEGSegment(woxBytes& stream, JPEGMarker marker, woxByteSpan content) {
    appendJPEGMarker(stream, marker);
    appendBigEndian<2>(stream, content.size() + 2);
    appendBytes(stream, content);
}

inline void appendJPEGRestartInterval(woxBytes& stream, uint64_t units) {
    uint8_t content[2];
    storeBigEndian<2>(content, units);
    appendJPEGSegment(stream, JPEGMarker::RestartInterval, content);
}

/// The marker that introduces the restart interval of this number, which is at least 1.
inline void appendJPEGRestart(woxBytes& stream, uint32_t interval) {
    appendJPEGMarker(stream, static_cast<JPEGMarker>(toNumber(JPEGMarker::FirstRestart) + (interval - 1) % 8));
}

inline void closeJPEGStream(woxBytes& stream) {
    if (!asText(stream).ends_with("\xFF\xD9")) appendJPEGMarker(stream, JPEGMarker::EndOfImage);
}

/// How many minimum coded units cover an area.
constexpr uint64_t countJPEGUnits(uint64_t width, uint64_t height, uint64_t horizontalFactor, uint64_t verticalFactor) {
    const uint64_t unitWidth = kJPEGBlockSide * horizontalFactor;
    const uint64_t unitHeight = kJPEGBlockSide * verticalFactor;
    return (width + unitWidth - 1) / unitWidth * ((height + unitHeight - 1) / unitHeight);
}
