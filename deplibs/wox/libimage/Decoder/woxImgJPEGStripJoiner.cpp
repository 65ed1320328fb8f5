#include "deplibs/wox/libimage/Decoder/woxImgJPEGStripJoiner.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

bool definesTables(JPEGMarker marker) {
    return marker == JPEGMarker::HuffmanTables || marker == JPEGMarker::QuantisationTables;
}

/// The length of the table at the start of `tables`, with its selector byte.
size_t tableLength(JPEGMarker marker, woxByteSpan tables) {
    if (marker == JPEGMarker::QuantisationTables) return 1 + kJPEGQuantisationValues * (tables[0] >> 4 ? 2 : 1);
    const woxByteSpan counts = clampedSpan(tables, 1, kJPEGHuffmanCounts);
    return std::accumulate(counts.begin(), counts.end(), 1 + kJPEGHuffmanCounts);
}

}  // namespace

woxImgJPEGStripJoiner::woxImgJPEGStripJoiner(woxByteSpan tables, uint32_t pageHeight, uint32_t stripCount)
    : pageHeight_(pageHeight), stripCount_(stripCount) {
    if (tables.size() <= 2 * kJPEGMarkerLength) {
        appendJPEGMarker(stream_, JPEGMarker::StartOfImage);
        return;
    }
    appendBytes(stream_, tables.first(tables.size() - kJPEGMarkerLength));
    woxByteReader reader(tables);
    while (const std::optional<JPEGSegment> segment = readJPEGSegment(reader)) {
        if (definesTables(segment->marker)) noteTables(segment->marker, segment->content);
    }
}

bool woxImgJPEGStripJoiner::processJPEGStrip(woxByteSpan strip) {
    woxByteReader reader(strip);
    while (const std::optional<JPEGSegment> segment = readJPEGSegment(reader)) {
        if (segment->marker == JPEGMarker::StartOfScan) return takeScan(segment->content, reader.rest());
        if (!takeSegment(segment->marker, segment->content)) return false;
    }
    return false;
}

woxBytes woxImgJPEGStripJoiner::finish() && {
    closeJPEGStream(stream_);
    return std::move(stream_);
}

bool woxImgJPEGStripJoiner::takeSegment(JPEGMarker marker, woxByteSpan content) {
    switch (marker) {
    case JPEGMarker::BaselineFrame:
    case JPEGMarker::ExtendedFrame:
    case JPEGMarker::LosslessFrame:
    case JPEGMarker::ArithmeticFrame:
    case JPEGMarker::ArithmeticProgressiveFrame: return stripIndex_ > 0 || takeFrameHeader(marker, content);
    case JPEGMarker::HuffmanTables:
    case JPEGMarker::QuantisationTables:
        if (stripIndex_ == 0) appendJPEGSegment(stream_, marker, content);
        return noteTables(marker, content);
    case JPEGMarker::RestartInterval:
        // Between strips the restart markers are ours.
        if (stripCount_ > 1) return readBigEndian<uint16_t>(content, 0) == 0;
        appendJPEGSegment(stream_, marker, content);
        return true;
    default: return true;
    }
}

bool woxImgJPEGStripJoiner::takeFrameHeader(JPEGMarker marker, woxByteSpan content) {
    constexpr size_t kMaxComponents = 4;
    constexpr size_t kHeightOffset = 1;

    woxByteReader frame(content);
    frame.seek(kHeightOffset);
    const uint16_t stripHeight = frame.u16();
    const uint16_t width = frame.u16();
    componentCount_ = frame.u8();
    if (componentCount_ < 1 || componentCount_ > kMaxComponents || pageHeight_ > UINT16_MAX) return false;

    int horizontalFactor = 1;
    int verticalFactor = 1;
    for (size_t component = 0; component < componentCount_; ++component) {
        const auto sampling = static_cast<uint8_t>(frame.u24() >> 8);
        // A lone component is coded block by block, whatever its factors say.
        if (componentCount_ == 1) break;
        horizontalFactor = std::max(horizontalFactor, sampling >> 4);
        verticalFactor = std::max(verticalFactor, sampling & 0x0F);
    }
    if (frame.overran()) return false;

    appendJPEGSegment(stream_, marker, content);
    storeBigEndian<2>(&stream_[stream_.size() - content.size() + kHeightOffset], pageHeight_);
    if (stripCount_ == 1) return true;

    const uint64_t units = countJPEGUnits(width, stripHeight, horizontalFactor, verticalFactor);
    appendJPEGRestartInterval(stream_, units);
    return units <= UINT16_MAX && stripHeight % (kJPEGBlockSide * verticalFactor) == 0;
}

bool woxImgJPEGStripJoiner::takeScan(woxByteSpan header, woxByteSpan codedData) {
    if (componentCount_ == 0) return false;
    const bool holdsAllComponents = readBigEndian<uint8_t>(header, 0) == componentCount_;
    if (stripCount_ > 1 && !holdsAllComponents) return false;

    if (stripIndex_ == 0) {
        appendJPEGSegment(stream_, JPEGMarker::StartOfScan, header);
    } else {
        appendJPEGRestart(stream_, stripIndex_);
    }
    appendBytes(stream_, clampedSpan(codedData, 0, asText(codedData).rfind("\xFF\xD9")));
    ++stripIndex_;
    return true;
}

/// The first strip may define tables; later ones may only repeat them.
bool woxImgJPEGStripJoiner::noteTables(JPEGMarker marker, woxByteSpan content) {
    woxByteReader reader(content);
    while (!reader.atEnd()) {
        const woxByteSpan table = reader.take(tableLength(marker, reader.rest()));
        if (table.empty()) return false;
        woxBytes& inForce = tablesInForce_[{marker, table[0]}];
        if (stripIndex_ == 0) inForce.assign(table.begin(), table.end());
        if (!std::ranges::equal(inForce, table)) return false;
    }
    return true;
}
