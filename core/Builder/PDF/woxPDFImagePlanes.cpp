#include "core/Builder/PDF/woxPDFImagePlanes.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgIOCACMYKHandler.h"
#include "deplibs/wox/libimage/General/woxImgIOCAPlanes.h"
#include "deplibs/wox/libimage/General/woxImgIOCARGBHandler.h"
#include "deplibs/wox/libimage/General/woxImgParams.h"

namespace {

using Compression = WOXIMG_COMPRESSION;
using ColorSpace = WOXIMG_COLORSPACE;
using Kind = woxImgIOCAPlane::Kind;

constexpr int kInkBands = 4;
constexpr int kLightBands = 3;
constexpr int kBilevelInksDepth = 4;

constexpr std::array<Kind, kInkBands> kInks = {{
    {"CMYK", "Cyan", "c", true},
    {"CMYK", "Magenta", "m", true},
    {"CMYK", "Yellow", "y", true},
    {"CMYK", "Black", "k", true},
}};
constexpr std::array<Kind, kLightBands> kLights = {{
    {"RGB", "Red", "r", false},
    {"RGB", "Green", "g", false},
    {"RGB", "Blue", "b", false},
}};

[[noreturn]] void throwUnjoinable(const std::string& reason) {
    throwMessage(ErrorId::ImageLibraryMessage, reason);
}

int planeDepth(const _woxImgInfo& image, bool isInk) {
    return isInk && image.bitsPerPixel == kBilevelInksDepth ? 1 : 8;
}

/// The plane decoders read no Flate, which a search for the best compression may have chosen for a band.
woxBytes inflated(woxByteSpan band, const _woxImgInfo& plane, int depth) {
    const uint64_t length = bytesPerRow(plane.width, depth) * static_cast<uint64_t>(plane.height);
    woxBytes rows(length);
    uLongf produced = static_cast<uLongf>(length);
    if (uncompress(rows.data(), &produced, band.data(), static_cast<uLong>(band.size())) != Z_OK ||
        produced != length) {
        throwUnjoinable(formatText("A Flate colour plane of %d x %d pixels is damaged", plane.width, plane.height));
    }
    return rows;
}

/// The coded planes, each with the decoder of its own compression, and the data they read.
class Planes {
public:
    Planes(const _woxImgInfo& image, const _woxImgBandData& bands, std::span<const Kind> kinds) {
        woxImgParams parameters = woxImgParams::defaults();
        parameters.set(WOXIMG_PARAM::XResolution, image.xResolution);
        parameters.set(WOXIMG_PARAM::YResolution, image.yResolution);
        // Planes are joined as they are coded; nothing may go through a lossy step first.
        parameters.set(WOXIMG_PARAM::JpegQuality, 100);

        data_.resize(kinds.size());
        planes_.reserve(kinds.size());
        for (size_t band = 0; band < kinds.size(); ++band) {
            if (bands.bands[band].empty()) {
                throwUnjoinable(formatText("Colour plane %zu (%s) has no data", band + 1, kinds[band].name));
            }
            _woxImgInfo plane = image;
            plane.compression = band < bands.compressions.size() ? bands.compressions[band] : image.compression;
            const int depth = planeDepth(image, kinds[band].isInk);
            plane.bitsPerSample = depth;
            woxByteSpan coded = bands.bands[band];
            if (plane.compression == Compression::Deflate) {
                data_[band] = inflated(coded, plane, depth);
                coded = data_[band];
                plane.compression = Compression::Uncompressed;
            }
            planes_.emplace_back(kinds[band], plane, coded, parameters);
        }
    }

    /// The next row of each plane; below the end of a plane it is white.
    const uint8_t* const* readRows(int y, woxByteSpan white) {
        rows_.resize(planes_.size());
        for (size_t i = 0; i < planes_.size(); ++i)
            rows_[i] = y < planes_[i].height() ? planes_[i].readRow() : white.data();
        return rows_.data();
    }

    void finalize() {
        for (woxImgIOCAPlane& plane : planes_) plane.finalize();
    }

private:
    std::vector<woxBytes> data_;
    std::vector<woxImgIOCAPlane> planes_;
    std::vector<const uint8_t*> rows_;
};

void describe(_woxImgInfo& info, int bitsPerSample, int samplesPerPixel) {
    info.compression = Compression::Uncompressed;
    info.fillOrder = WOXIMG_FILLORDER::MsbFirst;
    info.dataPadded = false;
    info.predictor = -1;
    info.bandCount = 1;
    info.bitsPerSample = bitsPerSample;
    info.samplesPerPixel = samplesPerPixel;
    info.bitsPerPixel = bitsPerSample * samplesPerPixel;
}

woxPDFJoinedPlanes joinInks(const _woxImgInfo& image, const _woxImgBandData& bands, ColorSpace colorSpace) {
    const bool bilevel = image.bitsPerPixel == kBilevelInksDepth;
    woxPDFJoinedPlanes joined{image, {}, {}};
    if (bilevel && colorSpace == ColorSpace::Cmyk) {
        describe(joined.info, 1, kInkBands);
    } else if (bilevel) {
        describe(joined.info, kBilevelInksDepth, 1);
        joined.colors = colorSpace == ColorSpace::Rgb ? woxImgDIBUtils::getRGBColorTableFor4BPPCMYK()
                                                      : woxImgDIBUtils::getGSColorTableFor4BPPCMYK();
    } else {
        describe(joined.info, 8, colorSpace == ColorSpace::Cmyk ? kInkBands : colorSpace == ColorSpace::Rgb ? 3 : 1);
    }

    Planes planes(image, bands, kInks);
    const woxBytes white(bytesPerRow(image.width, 8), 0);
    woxBytes row(bytesPerRow(image.width, joined.info.bitsPerPixel));
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* const* rows = planes.readRows(y, white);
        woxImgIOCACMYKHandler::convertLine(image.width, bilevel ? kBilevelInksDepth : 32, colorSpace, rows[0], rows[1],
                                           rows[2], rows[3], row.data());
        appendBytes(joined.rows, row);
    }
    planes.finalize();
    return joined;
}

woxPDFJoinedPlanes joinLights(const _woxImgInfo& image, const _woxImgBandData& bands, ColorSpace colorSpace) {
    if (colorSpace != ColorSpace::GrayScale) colorSpace = ColorSpace::Rgb;
    woxPDFJoinedPlanes joined{image, {}, {}};
    describe(joined.info, 8, colorSpace == ColorSpace::Rgb ? kLightBands : 1);

    Planes planes(image, bands, kLights);
    const woxBytes white(bytesPerRow(image.width, 8), 255);
    woxBytes row(bytesPerRow(image.width, joined.info.bitsPerPixel));
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* const* rows = planes.readRows(y, white);
        woxImgIOCARGBHandler::convertLine(image.width, colorSpace, rows[0], rows[1], rows[2], row.data());
        appendBytes(joined.rows, row);
    }
    planes.finalize();
    return joined;
}

}  // namespace

woxPDFJoinedPlanes joinColorPlanes(const _woxImgInfo& image, const _woxImgBandData& bands, ColorSpace colorSpace) {
    if (image.width <= 0 || image.height <= 0) {
        throwUnjoinable(formatText("Colour planes of %d x %d pixels cannot be joined", image.width, image.height));
    }
    try {
        switch (bands.bandCount()) {
        case kInkBands: return joinInks(image, bands, colorSpace);
        case kLightBands: return joinLights(image, bands, colorSpace);
        default: throwUnjoinable(formatText("An image of %d colour planes cannot be joined", bands.bandCount()));
        }
    } catch (woxImgException* caught) {
        const woxImgExceptionPtr error(caught);
        throwUnjoinable(error->getExceptionMessage());
    }
}
