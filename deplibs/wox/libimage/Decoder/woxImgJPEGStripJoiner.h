#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libimage/Decoder/woxImgJPEGMarkers.h"

/// Makes one JPEG stream of a TIFF page's strips, each of which is a JPEG image of its own, without decoding them:
/// the first strip gives the headers, and every strip becomes one restart interval of a single scan.
class woxImgJPEGStripJoiner {
public:
    /// `tables` is the page's JPEGTables stream, or empty.
    woxImgJPEGStripJoiner(woxByteSpan tables, uint32_t pageHeight, uint32_t stripCount);

    /// Appends the next strip. False when it is damaged or cannot share a scan with the others.
    [[nodiscard]] bool processJPEGStrip(woxByteSpan strip);

    woxBytes finish() &&;

private:
    bool takeSegment(JPEGMarker marker, woxByteSpan content);
    bool takeFrameHeader(JPEGMarker marker, woxByteSpan content);
    bool takeScan(woxByteSpan header, woxByteSpan codedData);
    bool noteTables(JPEGMarker marker, woxByteSpan content);

    uint32_t pageHeight_;
    uint32_t stripCount_;
    uint32_t stripIndex_ = 0;
    size_t componentCount_ = 0;  ///< 0 until the frame header is known.
    std::map<std::pair<JPEGMarker, uint8_t>, woxBytes> tablesInForce_;
    woxBytes stream_;
};
