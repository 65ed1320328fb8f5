#include "core/Builder/PDF/woxPDFImageWriter.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <optional>

#include "core/Base/woxColor.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Builder/PDF/woxPDFCanvas.h"
#include "core/Builder/PDF/woxPDFImagePlanes.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Image/woxImageInk.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"
#include "deplibs/wox/libpdf/Images.h"

namespace {

using Compression = WOXIMG_COMPRESSION;

/// TIFF's horizontal differencing, which PDF's filters undo under the same number.
constexpr int kHorizontalPredictor = 2;
/// IOCA's relative resolution of a tile that has half the image's pixels each way.
constexpr int kHalfResolution = 2;

/// Nothing for data that must be decoded before PDF can hold it.
std::optional<zpdf::Image::Coding> codingOf(const _woxImgInfo& info, zpdf::Dict& parameters) {
    const int width = info.width;
    switch (info.compression) {
    case Compression::Uncompressed: return zpdf::Image::Coding::Rows;
    case Compression::G3_1D: parameters.set("K", 0).set("Columns", width); return zpdf::Image::Coding::CCITT;
    case Compression::G3_2D: parameters.set("K", 1).set("Columns", width); return zpdf::Image::Coding::CCITT;
    case Compression::G4: parameters.set("K", -1).set("Columns", width); return zpdf::Image::Coding::CCITT;
    case Compression::Jpeg: return zpdf::Image::Coding::JPEG;
    case Compression::Lzw:
        // The strips of a TIFF page pass as they are, differences and all.
        if (info.predictor == kHorizontalPredictor) {
            parameters.set("Predictor", kHorizontalPredictor)
                .set("Colors", std::max(1, info.samplesPerPixel))
                .set("BitsPerComponent", std::max(1, info.bitsPerSample))
                .set("Columns", width);
        }
        return zpdf::Image::Coding::LZW;
    case Compression::Deflate: return zpdf::Image::Coding::Flate;
    default: return std::nullopt;
    }
}

zpdf::Image::Coding codingOrThrow(const _woxImgInfo& info, zpdf::Dict& parameters) {
    const std::optional<zpdf::Image::Coding> coding = codingOf(info, parameters);
    if (!coding) throwMessage(ErrorId::PdfLibrary, "the image data cannot be embedded as it is");
    return *coding;
}

uint32_t dimension(int pixels) {
    return static_cast<uint32_t>(std::max(0, pixels));
}

/// Points per pixel, for a resolution that may be missing.
/// The turn of the unit square that shows an image mirrored as the input drew it.
zpdf::Matrix mirrorOf(const woxImageObject& image) {
    switch (image.getFlip()) {
    case woxImgFlip::None: return {};
    case woxImgFlip::Vertical: return {1, 0, 0, -1, 0, 1};
    case woxImgFlip::Horizontal: return {-1, 0, 0, 1, 1, 0};
    case woxImgFlip::VerticalThenHorizontal:
    case woxImgFlip::HorizontalThenVertical: return {-1, 0, 0, -1, 1, 1};
    }
    return {};
}

double pointsPerPixel(int pixelsPerInch, int fallback) {
    const int resolution = pixelsPerInch > 0 ? pixelsPerInch : fallback;
    return woxPDFCanvas::kPointsPerInch / std::max(1, resolution);
}

/// PDF/A's output intent is of red, green and blue, so rows of eight-bit inks are written in those colours; Flate
/// data without a predictor are decoded first. Nothing changes for data that do not hold the image's rows.
void inksAsLight(zpdf::Image& image, woxBytes& storage) {
    constexpr size_t kInks = 4;
    const uint64_t length = uint64_t{image.width} * image.height * kInks;
    woxBytes inflated;
    if (image.coding == zpdf::Image::Coding::Flate) {
        if (!image.decodeParameters.empty() || length > std::numeric_limits<uLong>::max()) return;
        inflated.resize(length);
        uLongf produced = static_cast<uLongf>(length);
        if (uncompress(inflated.data(), &produced, image.data.data(), static_cast<uLong>(image.data.size())) != Z_OK ||
            produced != length) {
            return;
        }
        image.coding = zpdf::Image::Coding::Rows;
    } else if (image.data.size() < length) {
        return;
    }
    const woxByteSpan samples = inflated.empty() ? image.data : woxByteSpan(inflated);
    const uint8_t opposite = image.inverted ? 0xFF : 0;
    storage.clear();
    storage.reserve(samples.size() / kInks * 3);
    for (size_t at = 0; at + kInks <= samples.size(); at += kInks) {
        const woxRGB light = woxColor::CMYK2RGB(woxCMYK{
            static_cast<uint8_t>(samples[at] ^ opposite), static_cast<uint8_t>(samples[at + 1] ^ opposite),
            static_cast<uint8_t>(samples[at + 2] ^ opposite), static_cast<uint8_t>(samples[at + 3] ^ opposite)});
        storage.insert(storage.end(), {light.red, light.green, light.blue});
    }
    image.colorSpace = zpdf::ColorSpace::RGB;
    image.inverted = false;
    image.data = storage;
}

/// PDF/A allows no LZW, so such data is decoded and compressed again with Flate; its decode parameters still hold.
void keepToStandard(const woxPDFCanvas& canvas, zpdf::Image& image, woxBytes& storage) {
    if (!canvas.allowsCMYK() && image.colorSpace == zpdf::ColorSpace::CMYK && image.palette.empty() &&
        image.bitsPerComponent == 8 &&
        (image.coding == zpdf::Image::Coding::Rows || image.coding == zpdf::Image::Coding::Flate)) {
        return inksAsLight(image, storage);
    }
    if (image.coding != zpdf::Image::Coding::LZW || canvas.allowsLZW()) return;
    storage = zpdf::recodeLZWAsFlate(image);
    image.coding = zpdf::Image::Coding::Flate;
    image.data = storage;
}

/// The stored sample of the light pixels of a bilevel picture, as it is described.
int lightSampleOf(const zpdf::Image& image) {
    const bool inks = image.colorSpace == zpdf::ColorSpace::CMYK;
    const size_t entry = inks ? 4 : 3;
    if (image.palette.size() < 2 * entry) return image.inverted ? 0 : 1;
    const auto sum = [&](size_t index) {
        const woxByteSpan color = image.palette.subspan(index * entry, entry);
        return std::accumulate(color.begin(), color.end(), 0);
    };
    // Inks darken, lights brighten.
    return (inks ? sum(1) < sum(0) : sum(1) > sum(0)) ? 1 : 0;
}

std::string keyOf(const char* name, const std::string& part) {
    return isNullOrEmpty(name) ? std::string() : std::string(name) + part;
}

}  // namespace

woxPDFImageWriter::woxPDFImageWriter(woxVisitor& visitor, woxPDFCanvas& canvas, const woxIni& settings)
    : visitor_(visitor), canvas_(canvas), settings_(settings) {}

woxPDFImageWriter::~woxPDFImageWriter() = default;

bool woxPDFImageWriter::isProcessable(const _woxImgInfo* info) {
    if (!info) return false;
    zpdf::Dict ignored;
    return codingOf(*info, ignored).has_value();
}

void woxPDFImageWriter::write(woxImageObject& image) {
    if (image.isDIBImage()) return visitor_.displayDIBImage(&image);
    if (image.isIocaImage()) return visitor_.displayIOCAImage(&image);
    visitor_.displayRasterImage(&image);
}

void woxPDFImageWriter::displayIOCAImage(woxImageObject& image) {
    displayDIBImage(image);
}

void woxPDFImageWriter::displayRasterImage(woxImageObject& image) {
    displayDIBImage(image);
}

void woxPDFImageWriter::displayDIBImage(woxImageObject& image) {
    prepare(image);
    if (image.getOPImageSegmentList()) return writeTiles(image);

    const _woxImgInfo* info = image.getOPImgInfo();
    const woxMappingOption mapping = image.getMappingOption();
    if (info && mapping == woxMappingOption::ReplicateAndTrim && info->compression == Compression::Uncompressed &&
        !image.getOPImageBuffer().empty()) {
        return writeReplicated(image);
    }
    if (mapping == woxMappingOption::PositionAndTrim && image.getTrimImgInfo() && !image.getTrimImageBuffer().empty()) {
        return writeTrimmed(image);
    }
    writeOutputImage(image);
}

void woxPDFImageWriter::prepare(woxImageObject& image) const {
    // A preparation does nothing for an image that holds its output already. An image made for the page, such as
    // a rendering of PDF input, comes with its description but still needs its output.
    if (hasAny(settings_.getImageProcessFlags(), ImageProcessFlag::BestMatchAlgorithm)) {
        image.createOPImageForPDFWithBestCompression();
    } else {
        image.createOPImageForPDF();
    }
}

woxPDFImageWriter::Frame woxPDFImageWriter::frameOf(woxImageObject& image) {
    return {canvas_.fromTopLeft(image.getNativeAbsX(), image.getNativeAbsY()), image.getIAxisRot() % 360};
}

woxPDFImageWriter::Box woxPDFImageWriter::areaOf(woxImageObject& image, const _woxImgInfo& info) {
    // An IOCA image that its area only positions, or centres, shows at its own resolution, however large the area,
    // as on page images; the rows at theirs, where the image has one of its own for them.
    // One that its area scales to fit keeps its own shape, in the middle of the area.
    const woxMappingOption mapping = image.getMappingOption();
    const bool positioned = mapping == woxMappingOption::Position || mapping == woxMappingOption::PositionAndTrim;
    const bool centred = mapping == woxMappingOption::CenterAndTrim;
    const bool fitted = mapping == woxMappingOption::ScaleToFit;
    if (!image.isIocaImage() || !(positioned || centred || fitted) || info.xResolution <= 0) {
        return objectAreaOf(image, info);
    }

    const int rowsPerInch = info.yResolution > 0 ? info.yResolution : info.xResolution;
    Box own{0, 0, info.width * pointsPerPixel(info.xResolution, 1), info.height * pointsPerPixel(rowsPerInch, 1)};
    if (fitted) {
        const Box area = objectAreaOf(image, info);
        if (own.width <= 0 || own.height <= 0) return area;
        const _woxFloatPoint fit =
            woxVisitor::getImageFitSize({static_cast<float>(own.width), static_cast<float>(own.height)},
                                        {static_cast<float>(area.width), static_cast<float>(area.height)});
        return {(area.width - fit.x) / 2, (area.height - fit.y) / 2, fit.x, fit.y};
    }
    if (centred) {
        const Box area = objectAreaOf(image, info);
        own.x = (area.width - own.width) / 2;
        own.y = (area.height - own.height) / 2;
    }
    return own;
}

void woxPDFImageWriter::drawInArea(zpdf::Ref object, woxImageObject& image, const _woxImgInfo& info) {
    const Frame frame = frameOf(image);
    const Box box = areaOf(image, info);
    const Box area = objectAreaOf(image, info);
    const bool outside = box.x < 0 || box.y < 0 || box.x + box.width > area.width || box.y + box.height > area.height;
    if (image.getMappingOption() != woxMappingOption::CenterAndTrim || !outside) {
        return draw(object, frame, box, mirrorOf(image));
    }
    zpdf::Content& content = canvas_.content();
    content.save();
    content.transform(
        zpdf::Matrix::rotation(-frame.turn).then(zpdf::Matrix::translation(frame.topLeft.x, frame.topLeft.y)));
    content.rectangle({0, -area.height}, area.width, area.height);
    content.clip();
    content.endPath();
    draw(object, Frame{}, box, mirrorOf(image));
    content.restore();
}

woxPDFImageWriter::Box woxPDFImageWriter::objectAreaOf(woxImageObject& image, const _woxImgInfo& info) {
    const tagSIZE size = image.getSize();
    // An image without a presentation size shows its pixels at their resolution.
    const double width = size.cx > 0 ? canvas_.toPoints(image, static_cast<double>(size.cx))
                                     : info.width * pointsPerPixel(info.xResolution, 1);
    // The height of an image file's page counts its rows, which may stand further apart than its columns.
    const uint16_t rowsPerInch = image.getYUnitsPerInch();
    const bool ownRows = !image.isIocaImage() && rowsPerInch > 0 && rowsPerInch != image.getUnitsPerInch();
    const double height = size.cy <= 0 ? info.height * pointsPerPixel(info.yResolution, 1)
                          : ownRows    ? size.cy * woxPDFCanvas::kPointsPerInch / rowsPerInch
                                       : canvas_.toPoints(image, static_cast<double>(size.cy));
    return {0, 0, width, height};
}

void woxPDFImageWriter::writeOutputImage(woxImageObject& image) {
    const _woxImgInfo* info = image.getOPImgInfo();
    if (info && image.getOPImageBuffer().empty() && image.getImgBandData()) {
        const zpdf::Ref object = embedPlanes(orEmpty(image.getUniqueImgName()), *info, *image.getImgBandData(),
                                             image.getColorTable(), nullptr, {});
        return drawInArea(object, image, *info);
    }
    if (!info || image.getOPImageBuffer().empty()) {
        visitor_.logEmptyImageBuffer(orEmpty(image.getUniqueImgName()), image.getSize(), image.getNativeAbsX(),
                                     image.getNativeAbsY());
        return;
    }
    Picture picture(*info, image.getOPImageBuffer(), image.getColorTable());
    picture.isStencil = image.isMask();
    picture.interpolate = image.isInterpolated() && canvas_.allowsInterpolation();
    picture.ink = inkOf(image, *info, canvas_.isInColor());
    // The zero points of a bilevel IOCA image are its background, which the page's default mixing lays under what it
    // already holds.
    picture.clearsBackground = image.isIocaImage();
    const zpdf::Ref object = embed(orEmpty(image.getUniqueImgName()), picture);
    if (image.isMask()) canvas_.content().setFillColor(canvas_.colorOf(image));
    if (clearsBackground(picture)) canvas_.content().setFillColor(darkColorOf(picture));
    drawInArea(object, image, *info);
}

void woxPDFImageWriter::writeTiles(woxImageObject& image) {
    struct Placed {
        woxImageSegment* segment;
        long x, y;
        int coarseness;  ///< points of the image that each pixel of the tile covers each way
    };
    std::vector<Placed> tiles;
    long right = 0, bottom = 0;
    for (woxImageSegment* segment : *image.getOPImageSegmentList()) {
        const _woxImgInfo* output = segment->getOPImgInfo();
        if (!output) continue;
        const _woxImgInfo* input = segment->getIPImgInfo() ? segment->getIPImgInfo() : output;
        const long x = std::max(0L, input->tileX), y = std::max(0L, input->tileY);
        const int coarseness = input->relativeResolution == kHalfResolution ? 2 : 1;
        tiles.push_back({segment, x, y, coarseness});
        right = std::max(right, x + input->width * coarseness);
        bottom = std::max(bottom, y + input->height * coarseness);
    }
    if (tiles.empty()) return;

    // The tiles make up the image's points, which its area shows, or which stand at their resolution where the area
    // only positions them.
    const long across = image.getXSize() > 0 ? image.getXSize() : right;
    const long down = image.getYSize() > 0 ? image.getYSize() : bottom;
    const _woxImgInfo& first = *tiles.front().segment->getOPImgInfo();
    const tagSIZE size = image.getSize();
    const woxMappingOption mapping = image.getMappingOption();
    const bool positioned = mapping == woxMappingOption::Position || mapping == woxMappingOption::PositionAndTrim;
    const bool filled = !(positioned && first.xResolution > 0);
    // Points per point of the image; the resolution of a tile counts its own pixels.
    double perPixelX = filled && size.cx > 0 && across > 0
                           ? canvas_.toPoints(image, static_cast<double>(size.cx)) / across
                           : pointsPerPixel(first.xResolution, image.getUnitsPerInch()) / tiles.front().coarseness;
    double perPixelY = filled && size.cy > 0 && down > 0
                           ? canvas_.toPoints(image, static_cast<double>(size.cy)) / down
                           : pointsPerPixel(first.yResolution, image.getUnitsPerInch()) / tiles.front().coarseness;
    // An area that scales the image to fit keeps its shape, in the middle of the area.
    double left = 0, top = 0;
    if (mapping == woxMappingOption::ScaleToFit && size.cx > 0 && size.cy > 0 && across > 0 && down > 0) {
        const double columnsPerInch = first.xResolution > 0 ? first.xResolution : 1;
        const double rowsPerInch = first.yResolution > 0 ? first.yResolution : columnsPerInch;
        const double areaWidth = across * perPixelX, areaHeight = down * perPixelY;
        const _woxFloatPoint fit = woxVisitor::getImageFitSize(
            {static_cast<float>(across / columnsPerInch), static_cast<float>(down / rowsPerInch)},
            {static_cast<float>(areaWidth), static_cast<float>(areaHeight)});
        perPixelX = fit.x / across;
        perPixelY = fit.y / down;
        left = (areaWidth - fit.x) / 2;
        top = (areaHeight - fit.y) / 2;
    }

    const Frame frame = frameOf(image);
    for (const Placed& tile : tiles) {
        const woxImageSegment& segment = *tile.segment;
        const _woxImgInfo& info = *segment.getOPImgInfo();
        const std::string key = keyOf(image.getUniqueImgName(), formatText("#tile%d", segment.getNr()));
        zpdf::Ref object;
        if (!segment.getOPImageBuffer().empty()) {
            Picture picture(info, segment.getOPImageBuffer(), segment.getColorTable());
            picture.clearsBackground = image.isIocaImage();
            picture.masked(segment.getOPMaskInfo(), segment.getOPMaskBuffer());
            object = embed(key, picture);
            if (clearsBackground(picture)) canvas_.content().setFillColor(darkColorOf(picture));
        } else if (const _woxImgBandData* bands = segment.getImgBandData()) {
            object = embedPlanes(key, info, *bands, segment.getColorTable(), segment.getOPMaskInfo(),
                                 segment.getOPMaskBuffer());
        } else {
            continue;
        }
        draw(object, frame,
             {left + tile.x * perPixelX, top + tile.y * perPixelY, info.width * tile.coarseness * perPixelX,
              info.height * tile.coarseness * perPixelY});
    }
}

void woxPDFImageWriter::writeReplicated(woxImageObject& image) {
    const _woxImgInfo& info = *image.getOPImgInfo();
    const int tileWidth = info.width, tileHeight = info.height;
    if (tileWidth <= 0 || tileHeight <= 0) return;

    // The area in pixels of the tile, as its trim cells were cut for it.
    const float unitsPerInch = image.getUnitsPerInch() ? image.getUnitsPerInch() : 0.0f;
    const auto pixels = [&](long units, int resolution) {
        return unitsPerInch > 0
                   ? static_cast<long>(static_cast<float>(units) * static_cast<float>(resolution) / unitsPerInch)
                   : units;
    };
    const long areaWidth = pixels(image.getFullImageWidth(), info.xResolution);
    const long areaHeight = pixels(image.getFullImageHeight(), info.yResolution);
    const long columns = areaWidth / tileWidth, rows = areaHeight / tileHeight;
    const double perPixelX = pointsPerPixel(info.xResolution, image.getUnitsPerInch());
    const double perPixelY = pointsPerPixel(info.yResolution, image.getUnitsPerInch());
    const double tileWidthInPoints = tileWidth * perPixelX, tileHeightInPoints = tileHeight * perPixelY;
    const Frame frame = frameOf(image);

    if (columns > 0 && rows > 0) {
        const Picture picture = Picture(info, image.getOPImageBuffer(), image.getColorTable())
                                    .masked(image.getMaskInfo(), image.getMaskBuffer());
        const zpdf::Ref tile = embed(orEmpty(image.getUniqueImgName()), picture);
        // One tiling pattern repeats the tile over the whole tiles, whose top left is the area's.
        const zpdf::Matrix toPage =
            zpdf::Matrix::rotation(-frame.turn).then(zpdf::Matrix::translation(frame.topLeft.x, frame.topLeft.y));
        zpdf::Content cell;
        cell.drawImage(tile, zpdf::Matrix::scaling(tileWidthInPoints, tileHeightInPoints));
        const zpdf::Ref pattern = zpdf::addPattern(canvas_.file(), cell, tileWidthInPoints, tileHeightInPoints,
                                                   zpdf::Matrix::translation(0, -tileHeightInPoints).then(toPage));
        zpdf::Content& content = canvas_.content();
        content.save();
        content.transform(toPage);
        content.setFillPattern(pattern);
        const double filledHeight = static_cast<double>(rows) * tileHeightInPoints;
        content.rectangle({0, -filledHeight}, static_cast<double>(columns) * tileWidthInPoints, filledHeight);
        content.fill();
        content.restore();
    }

    using Places = std::vector<std::pair<double, double>>;
    const double edgeX = static_cast<double>(columns) * tileWidth, edgeY = static_cast<double>(rows) * tileHeight;
    if (const _TrimCelltag* cell = image.getHTrimCell()) {
        Places places;
        for (long row = 0; row < rows; ++row) places.emplace_back(edgeX, static_cast<double>(row) * tileHeight);
        drawCell(image, *cell, frame, places, perPixelX, perPixelY);
    }
    if (const _TrimCelltag* cell = image.getVTrimCell()) {
        Places places;
        for (long column = 0; column < columns; ++column)
            places.emplace_back(static_cast<double>(column) * tileWidth, edgeY);
        drawCell(image, *cell, frame, places, perPixelX, perPixelY);
    }
    if (const _TrimCelltag* cell = image.getCTrimCell()) {
        drawCell(image, *cell, frame, {{edgeX, edgeY}}, perPixelX, perPixelY);
    }
}

void woxPDFImageWriter::drawCell(woxImageObject& image, const _TrimCelltag& cell, const Frame& frame,
                                 const std::vector<std::pair<double, double>>& places, double perPixelX,
                                 double perPixelY) {
    if (places.empty() || cell.data.empty() || cell.width <= 0 || cell.height <= 0) return;
    _woxImgInfo info = *image.getOPImgInfo();
    info.width = cell.width;
    info.height = cell.height;
    const Picture picture =
        Picture(info, cell.data, image.getColorTable()).masked(cell.mask.info.get(), cell.mask.bytes);
    const zpdf::Ref object = embed(cell.uniqueName, picture);
    for (const auto& [x, y] : places) {
        draw(object, frame, {x * perPixelX, y * perPixelY, cell.width * perPixelX, cell.height * perPixelY});
    }
}

void woxPDFImageWriter::writeTrimmed(woxImageObject& image) {
    const _woxImgInfo& info = *image.getTrimImgInfo();
    const Picture picture = Picture(info, image.getTrimImageBuffer(), image.getColorTable())
                                .masked(image.getTrimMaskInfo(), image.getTrimMaskBuffer());
    // Each include may cut a different part of a shared image.
    const zpdf::Ref object =
        embed(keyOf(image.getUniqueImgName(), formatText("#trim%dx%d", info.width, info.height)), picture);
    const double perPixelX = pointsPerPixel(info.xResolution, image.getUnitsPerInch());
    const double perPixelY = pointsPerPixel(info.yResolution, image.getUnitsPerInch());
    draw(object, frameOf(image), {0, 0, info.width * perPixelX, info.height * perPixelY}, mirrorOf(image));
}

zpdf::Ref woxPDFImageWriter::embed(const std::string& key, const Picture& picture) {
    if (!key.empty()) {
        if (const auto found = embedded_.find(key); found != embedded_.end()) return found->second;
    }

    const _woxImgInfo& info = *picture.info;
    zpdf::Image pdf;
    pdf.width = dimension(info.width);
    pdf.height = dimension(info.height);
    pdf.coding = codingOrThrow(info, pdf.decodeParameters);
    pdf.data = picture.data;
    pdf.interpolate = picture.interpolate;
    std::vector<uint8_t> palette;
    describeColors(picture, pdf, palette);
    if (!pdf.isStencil) {
        if (picture.maskInfo && !picture.mask.empty()) {
            pdf.stencilMask = embedMask(*picture.maskInfo, picture.mask);
        } else if (clearsBackground(picture)) {
            // A stencil of the dark pixels, which readers draw as smoothly as the picture itself.
            pdf.inverted = lightSampleOf(pdf) == 0;
            pdf.isStencil = true;
            pdf.palette = {};
            pdf.colorSpace = zpdf::ColorSpace::Gray;
        } else {
            pdf.transparentSamples = picture.transparentSamples;
        }
    }
    woxBytes recoded;
    keepToStandard(canvas_, pdf, recoded);
    const zpdf::Ref object = zpdf::addImage(canvas_.file(), pdf);
    if (!key.empty()) embedded_.emplace(key, object);
    return object;
}

bool woxPDFImageWriter::clearsBackground(const Picture& picture) {
    const _woxImgInfo& info = *picture.info;
    return picture.clearsBackground && !picture.isStencil && info.bitsPerPixel == 1 && info.samplesPerPixel <= 1 &&
           !(picture.maskInfo && !picture.mask.empty());
}

zpdf::Color woxPDFImageWriter::darkColorOf(const Picture& picture) const {
    if (picture.ink) {
        const auto [red, green, blue] = *picture.ink;
        return canvas_.toColor(woxColorSpace::RGB, woxRGB{red, green, blue}.pack());
    }
    if (picture.colors.size() < 2) return canvas_.toColor(woxColorSpace::RGB, 0);
    const bool inks = picture.info->photometric == WOXIMG_PHOTOMETRIC::Cmyk;
    const auto rgbOf = [inks](const _woxRGBQuad& c) {
        return inks ? woxColor::CMYK2RGB(woxCMYK{c.blue, c.green, c.red, c.reserved}) : woxRGB{c.red, c.green, c.blue};
    };
    const woxRGB first = rgbOf(picture.colors[0]), second = rgbOf(picture.colors[1]);
    const auto level = [](const woxRGB& c) { return c.red + c.green + c.blue; };
    return canvas_.toColor(woxColorSpace::RGB, (level(second) < level(first) ? second : first).pack());
}

void woxPDFImageWriter::describeColors(const Picture& picture, zpdf::Image& pdf, std::vector<uint8_t>& palette) const {
    const _woxImgInfo& info = *picture.info;
    const int bits = std::max(1, info.bitsPerPixel);
    woxImgPaletteSpan colors = picture.colors;
    std::array<_woxRGBQuad, 2> inked;
    if (picture.ink && bits == 1 && !picture.isStencil) {
        inked = inkedPalette(*picture.ink, colors, info.photometric, pdf.coding == zpdf::Image::Coding::CCITT);
        colors = inked;
    }
    if (bits <= 8 && info.samplesPerPixel <= 1 && colors.size() >= 2 && !picture.isStencil) {
        describePalette(info, colors, pdf, palette);
    } else if (bits == 32 || info.samplesPerPixel == 4) {
        pdf.colorSpace = zpdf::ColorSpace::CMYK;
        // Four one-bit inks make a pixel of joined bilevel colour planes.
        pdf.bitsPerComponent = bits == 4 ? 1 : 8;
    } else if (bits == 24 || info.samplesPerPixel == 3) {
        pdf.colorSpace = zpdf::ColorSpace::RGB;
        pdf.bitsPerComponent = 8;
    } else {
        pdf.colorSpace = zpdf::ColorSpace::Gray;
        pdf.bitsPerComponent = bits;
        // Rows of white-is-zero data have 1 for black. The fax filter already gives 0 for black runs, so of its data
        // only black-is-zero data must be turned round.
        const WOXIMG_PHOTOMETRIC turned = pdf.coding == zpdf::Image::Coding::CCITT ? WOXIMG_PHOTOMETRIC::BlackIsZero
                                                                                   : WOXIMG_PHOTOMETRIC::WhiteIsZero;
        // A stencil paints where its sample reads as 0, as a grey picture shows black there: both read their
        // samples alike.
        pdf.inverted = bits == 1 && info.photometric == turned;
        pdf.isStencil = picture.isStencil && bits == 1;
    }
}

void woxPDFImageWriter::describePalette(const _woxImgInfo& info, woxImgPaletteSpan colors, zpdf::Image& pdf,
                                        std::vector<uint8_t>& palette) const {
    const int bits = std::max(1, info.bitsPerPixel);
    // A palette of inks holds cyan, magenta, yellow and black where others hold blue, green, red and nothing.
    const bool inks = info.photometric == WOXIMG_PHOTOMETRIC::Cmyk;
    const bool keepsInks = inks && canvas_.allowsCMYK();
    for (const _woxRGBQuad& color : colors.first(std::min<size_t>(colors.size(), size_t{1} << bits))) {
        if (keepsInks) {
            palette.insert(palette.end(), {color.blue, color.green, color.red, color.reserved});
        } else if (inks) {
            const woxRGB light = woxColor::CMYK2RGB(woxCMYK{color.blue, color.green, color.red, color.reserved});
            palette.insert(palette.end(), {light.red, light.green, light.blue});
        } else {
            palette.insert(palette.end(), {color.red, color.green, color.blue});
        }
    }
    pdf.colorSpace = keepsInks ? zpdf::ColorSpace::CMYK : zpdf::ColorSpace::RGB;
    pdf.bitsPerComponent = bits;
    pdf.palette = palette;
    // The palette is indexed by the stored bits, and a fax code's black runs are 1-bits.
    if (pdf.coding == zpdf::Image::Coding::CCITT) pdf.decodeParameters.set("BlackIs1", true);
}

zpdf::Ref woxPDFImageWriter::embedMask(const _woxImgInfo& info, woxByteSpan data) {
    zpdf::Image mask;
    mask.width = dimension(info.width);
    mask.height = dimension(info.height);
    mask.coding = codingOrThrow(info, mask.decodeParameters);
    // The fax filter gives the stored bits themselves only when it is told that black runs are 1-bits.
    if (mask.coding == zpdf::Image::Coding::CCITT) mask.decodeParameters.set("BlackIs1", true);
    mask.data = data;
    mask.isStencil = true;
    // A stencil shows what it covers where its sample is 0; in a transparency mask 1 shows the pixel.
    mask.inverted = true;
    woxBytes recoded;
    keepToStandard(canvas_, mask, recoded);
    return zpdf::addImage(canvas_.file(), mask);
}

zpdf::Ref woxPDFImageWriter::embedPlanes(const std::string& key, const _woxImgInfo& info, const _woxImgBandData& bands,
                                         woxImgPaletteSpan colors, const _woxImgInfo* maskInfo, woxByteSpan mask) {
    if (!key.empty()) {
        if (const auto found = embedded_.find(key); found != embedded_.end()) return found->second;
    }
    if (bands.bandCount() == 1) {
        _woxImgInfo whole = info;
        if (!bands.compressions.empty()) whole.compression = bands.compressions.front();
        return embed(key, Picture(whole, bands.bands.front(), colors).masked(maskInfo, mask));
    }
    const WOXIMG_COLORSPACE colorSpace = !canvas_.isInColor()   ? WOXIMG_COLORSPACE::GrayScale
                                         : canvas_.allowsCMYK() ? WOXIMG_COLORSPACE::Cmyk
                                                                : WOXIMG_COLORSPACE::Rgb;
    const woxPDFJoinedPlanes joined = joinColorPlanes(info, bands, colorSpace);
    return embed(key, Picture(joined.info, joined.rows, joined.colors).masked(maskInfo, mask));
}

void woxPDFImageWriter::draw(zpdf::Ref object, const Frame& frame, const Box& box, const zpdf::Matrix& mirror) {
    zpdf::Matrix placement = mirror.then(zpdf::Matrix::scaling(box.width, box.height))
                                 .then(zpdf::Matrix::translation(box.x, -(box.y + box.height)));
    if (frame.turn != 0) placement = placement.then(zpdf::Matrix::rotation(-frame.turn));
    canvas_.content().drawImage(object, placement.then(zpdf::Matrix::translation(frame.topLeft.x, frame.topLeft.y)));
}

void woxPDFImageWriter::writeCell(woxCell& /*cell*/) {
    // The cells of an IM image reach the output merged into the image's own raster.
}

void woxPDFImageWriter::writeContainer(woxContainerObject& container) {
    const woxContainerImage* presented = container.getPresentedImage();
    woxBytes storage;
    const woxByteSpan data = presented ? container.getPresentedData(storage) : woxByteSpan();
    if (!presented || data.empty()) {
        visitor_.logEmptyImageBuffer(orEmpty(container.getUniqueImgName()), container.getSize(),
                                     container.getNativeAbsX(), container.getNativeAbsY());
        return;
    }
    const _woxImgInfo& info = presented->info;
    Picture picture(info, data, container.getColorTable());
    if (container.isTransparent()) {
        const _woxRGBQuad color = container.getTransparentColor();
        if (info.bitsPerPixel <= 8 && !picture.colors.empty() && container.getTransparentIndex() >= 0) {
            picture.transparentSamples = {static_cast<int>(container.getTransparentIndex())};
        } else if (info.bitsPerPixel >= 24 && container.getTransparencyType() == WOXIMG_TRANSPARENCY_TYPE::Binary) {
            picture.transparentSamples = {color.red, color.green, color.blue};
        }
    }
    const bool trimmed = container.getTrimImgInfo() == &info;
    const zpdf::Ref object = embed(
        keyOf(container.getUniqueImgName(), trimmed ? formatText("#trim%dx%d", info.width, info.height) : ""), picture);

    // The image's own size: its pixels at its resolution.
    const double perPixelX = pointsPerPixel(info.xResolution, container.getUnitsPerInch());
    const double perPixelY = pointsPerPixel(info.yResolution, container.getUnitsPerInch());
    const double imageWidth = info.width * perPixelX, imageHeight = info.height * perPixelY;
    const tagSIZE size = container.getSize();
    const double areaWidth = size.cx > 0 ? canvas_.toPoints(container, static_cast<double>(size.cx)) : imageWidth;
    const double areaHeight = size.cy > 0 ? canvas_.toPoints(container, static_cast<double>(size.cy)) : imageHeight;

    Box box{0, 0, areaWidth, areaHeight};
    const auto mapping = static_cast<woxMappingOption>(container.getMappingOption());
    // An image that its area positions and trims but that fits it has nothing trimmed off, and shows whole.
    if (trimmed || mapping == woxMappingOption::Position || mapping == woxMappingOption::PositionAndTrim) {
        box = {0, 0, imageWidth, imageHeight};
    } else if (mapping == woxMappingOption::ScaleToFit) {
        const _woxFloatPoint fit =
            woxVisitor::getImageFitSize({static_cast<float>(imageWidth), static_cast<float>(imageHeight)},
                                        {static_cast<float>(areaWidth), static_cast<float>(areaHeight)});
        box = {(areaWidth - fit.x) / 2, (areaHeight - fit.y) / 2, fit.x, fit.y};
    }
    draw(object,
         {canvas_.fromTopLeft(container.getNativeAbsX(), container.getNativeAbsY()), container.getIAxisRot() % 360},
         box);
}

void woxPDFImageWriter::forgetResources() {
    // Names of inline images begin again with the next input.
    embedded_.clear();
}
