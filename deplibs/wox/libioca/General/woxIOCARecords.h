#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "deplibs/wox/common/woxBitmapHeader.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/libioca/General/woxIOCACodes.h"

// The records that parsing a segment builds. All but `_woxDIB` belong to the handle and end with it.

namespace zioca {

constexpr int kMaxBands = 4;
constexpr int64_t kNotPositioned = INT32_MAX;

enum class State : uint32_t { ProbingWidth = 19, Normal = 20 };

}  // namespace zioca

/// What the fields of a segment say about one tile or one mask.
struct _woxImageProps {
    zioca::UnitBase byUnitBase = zioca::UnitBase::TenInches;
    uint16_t usXResolution = 0;  ///< Pixels per unit base.
    uint16_t usYResolution = 0;
    uint64_t ulWidth = 0;
    uint64_t ulHeight = 0;
    zioca::Compression byCompression = zioca::Compression::None;
    zioca::BitOrder byBitOrder = zioca::BitOrder::LeftToRight;
    uint8_t byBitsPerPixel = 1;
    uint8_t byBandCount = 0;
    uint8_t byIDEFlags = 0;
    zioca::ColorSpace byColorSpace = zioca::ColorSpace::Unset;
    std::array<uint8_t, 4> abyBitsPerComponent = {1, 0, 0, 0};
    int64_t lTileXOffset = zioca::kNotPositioned;
    int64_t lTileYOffset = zioca::kNotPositioned;
    uint8_t byRelativeResolution = 1;
    uint64_t ulImageColor = 0;
    zioca::Recording byRecordingAlgorithm = zioca::Recording::Unset;
    uint64_t ulActualWidth = 0;  ///< The width that is decoded: `ulWidth`, until the width probe knows better.
};

/// The coded data of one band, in one piece.
using _woxImageData = woxBytes;

/// Where the pieces of one band lie in the segment.
struct _woxImageDataoffset {
    struct Piece {
        uint64_t offset;
        uint64_t length;
    };

    void addOffsetLength(uint64_t offset, uint64_t length) {
        pieces.push_back({offset, length});
        ulTotal += length;
    }

    uint32_t uiBand = 0;  ///< Counted from 0.
    uint64_t ulTotal = 0;
    std::vector<Piece> pieces;
};

/// One tile with its transparency mask. An untiled image is a single tile.
struct _woxTile {
    template <typename Record>
    using PerBand = std::array<std::unique_ptr<Record>, zioca::kMaxBands>;

    _woxImageProps* pmProps = nullptr;  ///< Null for an untiled image that lacks End Image Content.
    PerBand<_woxImageData> apmBandData;
    PerBand<_woxImageDataoffset> apmBandOffsets;
    int iBandCount = 0;
    bool bDataRead = false;

    _woxImageProps* pmMaskProps = nullptr;  ///< Null without a mask.
    PerBand<_woxImageData> apmMaskData;
    PerBand<_woxImageDataoffset> apmMaskOffsets;
    int iMaskBandCount = 0;
    bool bMaskDataRead = false;

    _woxTile* pmNext = nullptr;
};

/// One image of a segment.
struct _woxImageContent {
    _woxImageProps* pmProps = nullptr;  ///< Those of the first tile; null without Begin Tile.
    _woxTile* pmFirstTile = nullptr;
    int iTileCount = 0;  ///< Without a Tile TOC a closed content counts 1, however many tiles it has.
    bool bHasTileToc = false;
    _woxImageContent* pmNext = nullptr;
};

/// The lines that the library has traced for a handle, oldest first.
using _woxTraceList = std::vector<std::string>;

/// The handle: one segment with its parse result, walk position and trace.
struct _woxIOCA {
    using Handler = void (*)(const char* message);

    woxByteSpan pmImageData;  ///< The caller's bytes.
    _woxImageContent* pmFirstContent = nullptr;
    _woxImageContent* pmCurrentContent = nullptr;
    _woxTile* pmCurrentTile = nullptr;
    bool bIgnoreDecompError = false;
    /// Set where parameters that could not be read were passed over to the image data behind them.
    bool bSkippedUnreadableParameters = false;
    std::unique_ptr<_woxTraceList> pmTrace;  ///< Null when made without tracing.
    Handler pfnErrorHandler = nullptr;
    Handler pfnWarningHandler = nullptr;
    Handler pfnInfoHandler = nullptr;
    zioca::State iState = zioca::State::Normal;

    // What the pointers between the records point into. A deque never moves its elements.
    std::deque<_woxImageContent> contents;
    std::deque<_woxTile> tiles;
    std::deque<_woxImageProps> properties;
};

/// A decompressed bilevel image in one block: the header, the palette (white, black) and rows padded to whole
/// bytes, top row first. It belongs to the caller and outlives the handle.
struct _woxDIB {
    static constexpr size_t kPixelOffset = sizeof(tagBITMAPINFOHEADER) + 2 * sizeof(_woxRGBQuad);

    uint8_t* pixels() const { return pbyBlock.get() + kPixelOffset; }

    tagBITMAPINFOHEADER* pmHeader = nullptr;  ///< The start of the block.
    woxMallocHandle<uint8_t> pbyBlock;
};
