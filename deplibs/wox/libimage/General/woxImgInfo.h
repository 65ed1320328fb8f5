#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

#include "deplibs/wox/libimage/General/woxImgEnums.h"
#include "deplibs/wox/libimage/General/woxImgPixels.h"

/// The description of one image, page, tile or mask. A plain value that is cheap to copy.
struct _woxImgInfo {
    WOXIMG_IMGTYPE imageType = WOXIMG_IMGTYPE::Unknown;
    int width = 0;
    int height = 0;
    WOXIMG_COMPRESSION compression = WOXIMG_COMPRESSION::Uncompressed;
    int bitsPerPixel = 1;
    int bitsPerSample = 1;
    int samplesPerPixel = 1;  ///< Colour samples only.
    int bandCount = 1;        ///< Separate colour bands of IOCA data.
    int xResolution = 300;    ///< Dots per inch.
    int yResolution = 300;
    int colorCount = 0;  ///< Palette entries.
    WOXIMG_PHOTOMETRIC photometric = WOXIMG_PHOTOMETRIC::WhiteIsZero;
    WOXIMG_FILLORDER fillOrder = WOXIMG_FILLORDER::MsbFirst;
    /// IOCA's flag. When it is 1 and the x resolution is 0, the presenting object's units give the resolution.
    int relativeResolution = 1;
    int stripCount = 0;
    int predictor = -1;  ///< Of LZW or Flate data, -1 for none. PDF input keeps the colour transform of DCT data here.
    long tileX = -1;     ///< Pixel position in the whole image; -1 unless this is a positioned tile.
    long tileY = -1;
    bool dataPadded = false;  ///< Coded G3 rows are padded to whole bytes.
    /// Bilevel rows coded wider than the image, padded to fill their last bytes: the width they are coded at. 0 when
    /// they are coded at `width`. Such data cannot be passed on as an image of `width`.
    int codedWidth = 0;

    bool tiled = false;
    int tileCount = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    int tilesAcross = 0;
    int tilesDown = 0;
    int edgeTileWidth = 0;  ///< Width modulo tile width.
    int edgeTileHeight = 0;

    bool transparent = false;
    WOXIMG_TRANSPARENCY_TYPE transparencyType = WOXIMG_TRANSPARENCY_TYPE::None;
    _woxRGBQuad transparentColor;
    long transparentColorIndex = -1;

    int orientation = 0;  ///< TIFF's Orientation, 1 to 8; 0 when not given.
    int extraSamples = 0;
    int unspecifiedExtraSamples = 0;  ///< How many of the last extra samples are no alpha.
    int alphaBitsPerSample = 0;
    int alphaBitsPerPixel = 0;
    bool associatedAlpha = false;

    bool isPositionedTile() const { return tileX != -1 && tileY != -1; }
    /// This description at the width that the rows are coded at.
    _woxImgInfo atCodedWidth() const {
        _woxImgInfo coded = *this;
        if (coded.codedWidth != 0) coded.width = std::exchange(coded.codedWidth, 0);
        return coded;
    }

    /// Nothing when the parameter was never added, or is no decode parameter. Zero is a value like any other.
    std::optional<int> getDecodeParm(WOXIMG_PARAM id) const {
        return isDecodeParm(id) ? decodeParms_[decodeIndex(id)] : std::nullopt;
    }

    void addDecodeParm(WOXIMG_PARAM id, int value) {
        if (isDecodeParm(id)) decodeParms_[decodeIndex(id)] = value;
    }

private:
    static constexpr int kFirstDecodeParm = static_cast<int>(WOXIMG_PARAM::DecodePredictor);
    static constexpr int kLastDecodeParm = static_cast<int>(WOXIMG_PARAM::DecodeUnused);

    static constexpr bool isDecodeParm(WOXIMG_PARAM id) {
        return id >= WOXIMG_PARAM::DecodePredictor && id <= WOXIMG_PARAM::DecodeUnused;
    }
    static constexpr size_t decodeIndex(WOXIMG_PARAM id) { return static_cast<size_t>(id) - kFirstDecodeParm; }

    std::array<std::optional<int>, kLastDecodeParm - kFirstDecodeParm + 1> decodeParms_;
};
