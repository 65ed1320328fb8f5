#include <cstdio>

#include "core/Builder/AFP/woxAFPColors.h"
#include "core/Builder/AFP/woxAFPImageWriter.h"
#include "core/Builder/AFP/woxAFPPageContext.h"
#include "core/Builder/AFP/woxAFPResourceGroup.h"

#include <algorithm>
#include <cmath>

#include "core/Base/woxColor.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/AFP/woxAFPVisitor.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Image/woxCell.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxRes.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libafp/General/DataPool.h"
#include "deplibs/wox/libafp/General/Error.h"
#include "deplibs/wox/libafp/Images/IOCAImage.h"
#include "deplibs/wox/libafp/Images/ImImage.h"
#include "deplibs/wox/libafp/Page/Includes.h"
#include "deplibs/wox/libafp/Page/Page.h"
#include "deplibs/wox/libafp/Text/TextItems.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"

namespace {

using zioca::FunctionSet;

constexpr size_t kBitmapHeaderSize = 40;
constexpr uint8_t kTenInches = 0;
/// The size type of an Object Area Size that counts the area in the units of the measurement units.
constexpr uint8_t kAreaSizeInUnits = 2;

const char* nameOf(const woxImageObject& image) {
    return image.getImgName() ? image.getImgName() : image.getUniqueImgName();
}

void traceImage(const woxIni& ini, const char* phase) {
    if (ini.hasDevTestLevel(DevTestLevel::StructureTrace)) {
        std::fprintf(stderr, "[AFPVisitor]: (%s): writeImageObject\n", phase);
    }
}

// An image of an object container that is written in place of its include stands where the include put it: its
// own position is within the container. `unitsPerPageUnit` converts the page's units into those of the image.
void moveToContainerInclude(wox::Image& made, const woxImageObject& image, float unitsPerPageUnit) {
    const woxRes* parent = image.getParent();
    if (!parent || parent->getType() != woxRes::ResType::ObjectContainer) return;
    const _woxFloatPoint at = image.getIncludePos();
    const auto moved = [](uint16_t field, float by) {
        return afpImagePosition(static_cast<float>(static_cast<int16_t>(field)) + by);
    };
    made.setXPosition(moved(made.getXPosition(), at.x * unitsPerPageUnit));
    made.setYPosition(moved(made.getYPosition(), at.y * unitsPerPageUnit));
}

/// Where and in which units an IM image stands, as the image object gives it.
wox::Image::Geometry imGeometryOf(const woxImageObject& image) {
    return {.xPosition = afpImagePosition(image.getAbsoluteXPos()),
            .yPosition = afpImagePosition(image.getAbsoluteYPos()),
            .xUnitBase = image.getXUnitBase(),
            .yUnitBase = image.getYUnitBase(),
            .xUnits = image.getXUnit(),
            .yUnits = image.getYUnit(),
            .xRotation = image.getIAxisRot(),
            .yRotation = image.getBAxisRot()};
}

void copyIMSizes(const woxImageObject& image, wox::afp::ImImage& made) {
    made.setXMap(image.getXmap());
    made.setYMap(image.getYmap());
    made.setXSize(saturatingCast<uint16_t>(image.getSize().cx));
    made.setYSize(saturatingCast<uint16_t>(image.getSize().cy));
    made.setXCSizeD(image.getXCSizeD());
    made.setYCSizeD(image.getYCSizeD());
}

/// The short name that the image log gives a mapping option.
const char* mappingOptionName(uint8_t option) {
    switch (option) {
    case 0x00: return "P";
    case 0x10: return "PT";
    case 0x20: return "SF";
    case 0x50: return "RT";
    case 0x60: return "SL";
    default: return "Unhandled";
    }
}

/// What the image log calls an image of the input: its kind for AFP and the raster inputs, its compression for PDF.
const char* inputTypeName(const woxIni& ini, const woxImageObject& image, const _woxImgInfo* info) {
    using enum _woxFileFormat;
    const _woxFileFormat input = ini.getInputFormat();
    if (input == PDF) return info ? woxImgProcessor::getCompressionName(info->compression) : "RB";
    if (input != AFP && input != TIFF && input != JPEG && input != GIF && input != BMP && input != PCX &&
        input != PNG) {
        return nullptr;
    }
    switch (image.getImageType()) {
    case WOXIMG_IMGTYPE::Jpeg: return "JPEG";
    case WOXIMG_IMGTYPE::Tiff: return "TIFF";
    case WOXIMG_IMGTYPE::Ioca: return "IOCA";
    case WOXIMG_IMGTYPE::Dib:
    case WOXIMG_IMGTYPE::Bmp:
    case WOXIMG_IMGTYPE::Png:
    case WOXIMG_IMGTYPE::Pcx:
    case WOXIMG_IMGTYPE::Gif: return "Raster";
    default: return nullptr;
    }
}

/// Where an image that auto-rotation sets upright starts: its area, turned back, lies before its corner on the page.
void turnBackOverArea(uint16_t rotation, float width, float height, float& x, float& y) {
    switch (rotation) {
    case 90: x -= width; break;
    case 180: x -= width, y -= height; break;
    case 270: y -= height; break;
    default: break;
    }
}

}  // namespace

woxAFPImageWriter::woxAFPImageWriter(woxAFPPageContext& context, woxAFPColors& colors, woxAFPResourceGroup& resources)
    : context_(context), colors_(colors), resources_(resources), ini_(context.ini), log_(context.log) {}

void woxAFPImageWriter::logImageDetails(const woxImageObject& image, const _woxImgInfo* input, const char* inputType,
                                        const OutputImageLog& output) {
    const tagSIZE size = image.getSize();
    const auto units = static_cast<float>(image.getUnitsPerInch());
    context_.visitor.logInputImageDetails(nameOf(image), static_cast<float>(image.getXSize()),
                                          static_cast<float>(image.getYSize()), static_cast<float>(size.cx),
                                          static_cast<float>(size.cy), image.getAbsoluteXPos(), image.getAbsoluteYPos(),
                                          mappingOptionName(static_cast<uint8_t>(image.getMappingOption())), input,
                                          units, units, inputType, 0, image.getIAxisRot());
    const auto resolution = static_cast<float>(context_.page.resolution);
    context_.visitor.logOutputImageDetails(
        nameOf(image), output.width, output.height, output.areaWidth, output.areaHeight, output.x, output.y,
        mappingOptionName(output.mappingOption), output.info ? output.info : input, resolution, resolution,
        output.compression, output.bitsPerPixel, 0, output.rotation);
}

bool woxAFPImageWriter::canIncludePageSegments() const {
    return context_.complianceLevel != woxAFPVisitor::ComplianceLevel::ModcaIS2 &&
           !equalsIgnoringCase(context_.resourceGroupMode, "0");
}

bool woxAFPImageWriter::hasImageTobeSkipped(const woxImageObject& image) const {
    const _woxImgInfo* info = const_cast<woxImageObject&>(image).getIPImgInfo();
    if (!info) return false;
    const _woxFloatPoint limit = ini_.getSkipImageSize();
    return static_cast<float>(info->width) <= limit.x && static_cast<float>(info->height) <= limit.y;
}

int woxAFPImageWriter::writeImageObject(woxImageObject* image) {
    traceImage(ini_, "Begin");
    if (!image || context_.isRasterized() || image->hasTobeRasterized() || !context_.afpPage) return 0;
    if (image->isSuppressed()) {
        if (context_.isLevelAll()) {
            log_.log("\n @(%.2f,%.2f) Name=\"%s\" Type=\"Image Object\" is Skipped!", image->getAbsoluteXPos(),
                     image->getAbsoluteYPos(), image->getImgName() ? image->getImgName() : "null");
        }
        return 0;
    }
    if (image->isIocaImage() && image->getImageBuffer().empty()) throwMissingImageData();
    if (hasImageTobeSkipped(*image)) {
        if (context_.wantsGeneral()) logSkippedImage(*image);
        return 0;
    }
    if (writeOnePixelAsRule(*image)) return 0;
    // An image that cannot become a page segment is written where it stands, as an inline image of its kind is.
    if (!image->isInline() && canIncludePageSegments()) {
        includeAsPageSegment(*image);
        return 0;
    }
    displayImageOfItsKind(*image);
    traceImage(ini_, "End");
    return 0;
}

void woxAFPImageWriter::logSkippedImage(woxImageObject& image) {
    const _woxImgInfo* info = image.getIPImgInfo();
    const bool ioca = image.getImageType() == WOXIMG_IMGTYPE::Ioca;
    const tagSIZE size = image.getSize();
    context_.visitor.logInputImageDetails(
        nameOf(image), static_cast<float>(image.getXSize()), static_cast<float>(image.getYSize()),
        static_cast<float>(size.cx), static_cast<float>(size.cy), image.getAbsoluteXPos(), image.getAbsoluteYPos(),
        mappingOptionName(static_cast<uint8_t>(image.getMappingOption())), info,
        static_cast<float>(10 * (ioca ? image.getUnitsPerInch() : context_.page.resolution)),
        static_cast<float>(image.getUnitsPerInch()), inputTypeName(ini_, image, info), 0, image.getIAxisRot());
    log_.log("\n-->Image has been skipped as forced by 'SkipImageSize' configuration option");
}

// An image of one pixel is a rule of its colour, where the interchange set IS/2 has a standard colour for it. One that
// paints nothing, as a stencil or a bilevel image whose one sample is not set, is no mark at all.
bool woxAFPImageWriter::writeOnePixelAsRule(woxImageObject& image) {
    const _woxImgInfo* info = image.getIPImgInfo();
    if (!info || info->width != 1 || info->height != 1) return false;
    const std::optional<OnePixel> pixel = onePixelOf(image);
    if (pixel && pixel->unset && !image.paintsWhite()) return true;
    const bool matches =
        pixel && (context_.complianceLevel != woxAFPVisitor::ComplianceLevel::ModcaIS2 ||
                  woxUtils::getNearestSOCAColorFromRGB(ini_.getAFPColorTable(), woxRGB::unpack(pixel->color), nullptr));
    if (matches) writeImageAsLineObject(&image, pixel->color);
    return matches;
}

void woxAFPImageWriter::includeAsPageSegment(woxImageObject& image) {
    if (chkAndAddPageSegmentToResourceGroup(&image) < 0) return;
    const char* unique = image.getUniqueId() ? image.getUniqueId() : image.generateUniqueId();
    const std::string name = segmentAtPlacedSize(image, std::string("S1") + orEmpty(unique));
    if (name.empty()) return;
    const float s = context_.scaleOf(image);
    context_.afpPage->includeObject(
        wox::make<wox::afp::IncludePageSegment>(name.c_str(), saturatingCast<int16_t>(image.getIncludePos().x * s),
                                                saturatingCast<int16_t>(image.getIncludePos().y * s)));
}

void woxAFPImageWriter::displayImageOfItsKind(woxImageObject& image) {
    switch (image.getImageType()) {
    case WOXIMG_IMGTYPE::Im: context_.visitor.displayRasterImage(&image); break;
    case WOXIMG_IMGTYPE::Goca: break;
    case WOXIMG_IMGTYPE::Ioca: context_.visitor.displayIOCAImage(&image); break;
    case WOXIMG_IMGTYPE::Jpeg:
    case WOXIMG_IMGTYPE::Tiff:
    case WOXIMG_IMGTYPE::Dib:
    case WOXIMG_IMGTYPE::Bmp:
    case WOXIMG_IMGTYPE::Pcx:
    case WOXIMG_IMGTYPE::Gif: context_.visitor.displayDIBImage(&image); break;
    case WOXIMG_IMGTYPE::Png: throwMessage(ErrorId::UnsupportedImageCompression, "png", "png");
    default:
        if (const _woxImgInfo* info = image.getIPImgInfo()) {
            throwMessage(ErrorId::UnsupportedImageCompression, woxImgProcessor::getCompressionName(info->compression),
                         woxImgProcessor::getImageTypeName(info->imageType));
        }
        throwMessage(ErrorId::UnsupportedImageCompression, "unknown", "unknown");
    }
}

namespace {

/// The colour of the top left pixel of rows of whole bytes, 24-bit pixels red, green, blue and 32-bit ones C, M, Y, K.
/// An index outside the palette, or a depth of no such kind, gives none.
std::optional<unsigned long> firstPixelColor(int bits, woxImgPaletteSpan palette, woxByteSpan pixels) {
    const size_t needed = bits == 32 ? 4 : bits == 24 ? 3 : 1;
    if (pixels.size() < needed) return std::nullopt;
    const auto entry = [&](size_t index) -> std::optional<unsigned long> {
        if (index >= palette.size()) return std::nullopt;
        const _woxRGBQuad& color = palette[index];
        return color.red | color.green << 8 | static_cast<unsigned long>(color.blue) << 16;
    };
    switch (bits) {
    case 1: return entry(pixels[0] >> 7);
    case 4: return entry(pixels[0] >> 4);
    case 8: return entry(pixels[0]);
    case 24: return pixels[0] | pixels[1] << 8 | static_cast<unsigned long>(pixels[2]) << 16;
    case 32:
        return woxColor::CMYK2RGB(static_cast<unsigned long>(pixels[0]) << 24 | pixels[1] << 16 | pixels[2] << 8 |
                                  pixels[3]);
    default: return std::nullopt;
    }
}

/// Whether the top left sample of one-bit rows is set.
bool isFirstSampleSet(woxByteSpan pixels) {
    constexpr uint8_t kFirstSample = 0x80;
    return !pixels.empty() && (pixels[0] & kFirstSample) != 0;
}

}  // namespace

// What the one pixel paints. A bitmap is read as it stands: a header, for depths up to 8 a palette of blue, green, red
// and a spare byte, then the pixels; the set sample of a one-bit bitmap is drawn in the foreground colour, and its
// sample that is not set in the colour of its background, white where it has no palette. Any other image is decoded
// first. What cannot be read, or is shorter than it claims, gives none, and the image is written as it is.
std::optional<woxAFPImageWriter::OnePixel> woxAFPImageWriter::onePixelOf(woxImageObject& image) {
    const _woxImgInfo* info = image.getIPImgInfo();
    if (!info) return std::nullopt;
    std::optional<unsigned long> value;
    bool unset = false;
    const unsigned long foreground =
        woxUtils::toRGB(ini_, image.getFGColorSpace(), static_cast<unsigned long>(image.getForeColor()));
    if (image.getImageType() == WOXIMG_IMGTYPE::Dib) {
        const woxByteSpan bytes = image.getImageBuffer();
        const int bits = info->bitsPerPixel;
        const size_t colors = bits <= 8 ? size_t{1} << bits : 0;
        const size_t pixels = kBitmapHeaderSize + colors * sizeof(_woxRGBQuad);
        if (bytes.size() <= pixels) return std::nullopt;
        unset = bits == 1 && !isFirstSampleSet(bytes.subspan(pixels));
        if (bits == 1 && !unset) {
            value = foreground;
        } else {
            const woxImgPaletteSpan palette(reinterpret_cast<const _woxRGBQuad*>(bytes.data() + kBitmapHeaderSize),
                                            colors);
            value = firstPixelColor(bits, palette, bytes.subspan(pixels));
        }
    } else {
        try {
            const std::unique_ptr<woxImgProcessor> processor = image.getImgProcessor();
            const _woxImgDIB* decoded = processor ? processor->getDIBData() : nullptr;
            if (!decoded) return std::nullopt;
            unset = decoded->bitCount() == 1 && !isFirstSampleSet(decoded->pixels());
            constexpr unsigned long kWhite = 0xFFFFFF;
            value = decoded->bitCount() == 1 && !decoded->hasPalette()
                        ? std::optional(unset ? kWhite : foreground)
                        : firstPixelColor(decoded->bitCount(), decoded->palette(), decoded->pixels());
        } catch (woxImgException* caught) {
            std::unique_ptr<woxImgException> ignored(caught);
            return std::nullopt;
        }
    }
    if (!value) return std::nullopt;
    if (!ini_.isColor()) value = woxColor::RGB2GS(*value) * 0x010101UL;
    return OnePixel{.color = *value, .unset = unset};
}

void woxAFPImageWriter::writeImageAsLineObject(woxImageObject* image, unsigned long color) {
    const float s = context_.scaleOf(*image);
    const _woxFloatPoint at = image->isInline() ? image->getAbsolutePos() : image->getIncludePos();
    const auto x = saturatingCast<int16_t>(at.x * s);
    const auto y = saturatingCast<int16_t>(at.y * s);
    const int minimum = ini_.getPrintableLineWidth();
    const auto atLeast = [minimum](int16_t value) {
        if (value >= 0 && value < minimum) return saturatingCast<int16_t>(minimum);
        if (value < 0 && value > -minimum) return saturatingCast<int16_t>(-minimum);
        return value;
    };
    const auto length = atLeast(saturatingCast<int16_t>(static_cast<float>(image->getSize().cx) * s));
    const auto thickness = atLeast(saturatingCast<int16_t>(static_cast<float>(image->getSize().cy) * s));
    int16_t px = x, py = y;
    switch (image->getIAxisRot()) {
    case 90: px = y, py = saturatingCast<int16_t>(context_.page.width - (x + thickness)); break;
    case 180:
        px = saturatingCast<int16_t>(context_.page.width - (x - length)), py = saturatingCast<int16_t>(y + thickness);
        break;
    case 270: px = saturatingCast<int16_t>(context_.page.height - y), py = x; break;
    default: break;
    }
    auto rule = wox::make<wox::afp::Line>(thickness, length,
                                          wox::Placement{.x = px, .y = py, .xAbsolute = true, .yAbsolute = true},
                                          wox::afp::TextOrientation{static_cast<int16_t>(image->getIAxisRot()),
                                                                    static_cast<int16_t>(image->getBAxisRot())},
                                          wox::Line::Direction::Inline);
    if (context_.complianceLevel == woxAFPVisitor::ComplianceLevel::ModcaIS2) {
        int oca = colors_.nearestTableColor(woxColorSpace::RGB, color, "image object");
        if (oca == woxOCAColor::White) oca = woxOCAColor::Medium;
        rule->setColorSpace(wox::Drawable::ColorSpace::StandardOCA);
        rule->setColor(oca);
    } else {
        rule->setColorSpace(wox::Drawable::ColorSpace::RGB);
        rule->setColor(static_cast<long>(color));
    }
    context_.addLine(rule);
}

uint16_t afpImagePosition(double position) {
    return static_cast<uint16_t>(saturatingCast<int16_t>(position));
}

void woxAFPImageWriter::addOutputImage(woxImageObject& image) {
    const wox::Ref<wox::afp::IOCAImage> made = createIOCAImage(&image, image.getOPImageBuffer(), true);
    if (!made) return;
    // The position of an image's area counts the page's units, whatever units measure the area itself.
    moveToContainerInclude(*made, image, 1.0f);
    context_.addImage(made.get());
}

void woxAFPImageWriter::displayIOCAImage(woxImageObject* image) {
    if (!image || !context_.afpPage) return;
    image->createOPImageForAFP();
    addOutputImage(*image);
}

void woxAFPImageWriter::displayDIBImage(woxImageObject* image) {
    if (!image || !context_.afpPage) return;
    image->createOPImageForAFP();
    const _woxImgInfo* output = image->getOPImgInfo();
    if (!output) return;
    switch (output->bitsPerPixel) {
    case 8:
    case 24: image->setIOCA_FCNSET(FunctionSet::Fs11); break;
    case 32: image->setIOCA_FCNSET(FunctionSet::Fs45); break;
    default: image->setIOCA_FCNSET(FunctionSet::Fs10); break;
    }
    addOutputImage(*image);
}

void woxAFPImageWriter::displayRasterImage(woxImageObject* image) {
    if (!image || !context_.afpPage) return;
    const wox::Ref<wox::afp::ImImage> made = createIMRasterImage(image);
    if (!made) return;
    moveToContainerInclude(
        *made, *image,
        context_.page.resolution > 0 ? static_cast<float>(image->getXUnit()) / 10 / context_.page.resolution : 1.0f);
    context_.addImage(made.get());
}

wox::Ref<wox::afp::IOCAImage> woxAFPImageWriter::createIOCAImage(woxImageObject* image, woxByteSpan data,
                                                                 bool scaleToPage) {
    if (!image) return nullptr;
    const bool ioca = image->getImageType() == WOXIMG_IMGTYPE::Ioca;
    if (ioca) scaleToPage = false;
    const auto units = saturatingCast<uint16_t>((ioca ? image->getUnitsPerInch() : context_.page.resolution) * 10);
    const float scale = scaleToPage ? context_.scaleOf(*image) : 1.0f;
    float x = image->getAbsoluteXPos() * scale;
    float y = image->getAbsoluteYPos() * scale;
    auto xRotation = image->getIAxisRot(), yRotation = image->getBAxisRot();
    const bool autoRotate = ini_.isAutoRotateImage() && xRotation != 0 && xRotation != 360;
    if (autoRotate) xRotation = 0, yRotation = 90;

    // The units are counted per ten inches, whatever base the input measured the area in.
    const wox::Image::Geometry geometry{.xPosition = afpImagePosition(x),
                                        .yPosition = afpImagePosition(y),
                                        .xUnitBase = kTenInches,
                                        .yUnitBase = kTenInches,
                                        .xUnits = units,
                                        .yUnits = units,
                                        .xRotation = xRotation,
                                        .yRotation = yRotation};
    auto made = wox::make<wox::afp::IOCAImage>(nameOf(*image), data, geometry);
    describeObjectArea(*made, *image, scale);
    const auto [xSize, ySize] = areaSizeOf(*image, scaleToPage);
    made->setXoaSize(xSize);
    made->setYoaSize(ySize);
    if (autoRotate) {
        // The position is in the page's units and the area in the image's own, which an IOCA image keeps.
        const float areaToPage = ioca && units > 0 ? static_cast<float>(context_.page.resolution) * 10 / units : 1.0f;
        turnBackOverArea(image->getIAxisRot(), static_cast<float>(xSize) * areaToPage,
                         static_cast<float>(ySize) * areaToPage, x, y);
        made->setXPosition(afpImagePosition(x));
        made->setYPosition(afpImagePosition(y));
    }
    const int width = describeImageData(*made, *image);
    made->setColor(image->getIOCA_FCNSET() == FunctionSet::Fs10 ? bilevelColorOf(*image) : image->getForeColor());
    if (context_.wantsGeneral()) logIOCAImage(*image, *made, width, {x, y}, xRotation);
    return made;
}

void woxAFPImageWriter::describeObjectArea(wox::afp::IOCAImage& made, const woxImageObject& image, float scale) const {
    made.setDescriptorPositionId(image.getDescriptorPosition() ? image.getDescriptorPosition() : 1);
    // An image whose area only its include gave has no size type of its own, yet the size written is the area's.
    const bool hasArea = image.getSize().cx > 0 && image.getSize().cy > 0;
    made.setSizeType(image.getSizeType() == 0 && hasArea ? kAreaSizeInUnits : image.getSizeType());
    made.setXocPos(saturatingCast<int16_t>(static_cast<float>(image.getXocaOset()) * scale));
    made.setYocPos(saturatingCast<int16_t>(static_cast<float>(image.getYocaOset()) * scale));
    made.setOAPosID(image.getOAPosID() ? image.getOAPosID() : 1);
    const bool upright = image.getXocaOrent() == 0 && image.getYocaOrent() == 0;
    made.setXocRot(upright ? 0 : image.getXocaOrent());
    made.setYocRot(upright ? 90 : image.getYocaOrent());
    made.setRefCSys(image.getRefCoordinateSystem());
    made.setUnitBase(image.getUnitBase());
}

std::pair<uint16_t, uint16_t> woxAFPImageWriter::areaSizeOf(woxImageObject& image, bool scaleToPage) const {
    const _woxImgInfo* input = image.getIPImgInfo();
    float fx = 1, fy = 1;
    if (scaleToPage && input && input->xResolution > 0 && input->yResolution > 0) {
        fx = static_cast<float>(context_.page.resolution) / static_cast<float>(input->xResolution);
        fy = static_cast<float>(context_.page.resolution) / static_cast<float>(input->yResolution);
    }
    return {saturatingCast<uint16_t>(woxUtils::round(static_cast<float>(image.getSize().cx) * fx)),
            saturatingCast<uint16_t>(woxUtils::round(static_cast<float>(image.getSize().cy) * fy))};
}

int woxAFPImageWriter::describeImageData(wox::afp::IOCAImage& made, woxImageObject& image) const {
    const FunctionSet functionSet = image.getIOCA_FCNSET();
    const _woxImgInfo* input = image.getIPImgInfo();
    const _woxImgInfo* output = image.getOPImgInfo();
    int width = output ? output->width : image.getXSize();
    if (output) {
        // The pixels as written are counted per inch, whatever base the input measured them in.
        made.setUnitBase(kTenInches);
        made.setXResol(saturatingCast<uint16_t>(int64_t{output->xResolution} * 10));
        made.setYResol(saturatingCast<uint16_t>(int64_t{output->yResolution} * 10));
        made.setYSize(saturatingCast<uint16_t>(output->height));
    } else {
        made.setXResol(input ? saturatingCast<uint16_t>(input->xResolution) : image.getXResol());
        made.setYResol(input ? saturatingCast<uint16_t>(input->yResolution) : image.getYResol());
        made.setYSize(image.getYSize());
    }
    // Kept as readers of these files know it: a bilevel raster block is described a byte wider.
    if (image.isRasterizedBlock() && functionSet == FunctionSet::Fs10) width = width - width % 8 + 8;
    made.setXSize(saturatingCast<uint16_t>(width));
    made.setIDDFunctinSet(true);
    made.setIOCA_FCNSET(static_cast<uint8_t>(functionSet));
    made.setMappingOption(wox::outputProfile().isIS2() ? 0x20 : static_cast<uint8_t>(image.getMappingOption()));
    return width;
}

// A bilevel image is drawn in a standard colour: the nearest one of the table to a colour of RGB or CMYK.
long woxAFPImageWriter::bilevelColorOf(const woxImageObject& image) const {
    long color = image.getForeColor();
    switch (image.getFGColorSpace()) {
    case woxColorSpace::SOCA: break;
    case woxColorSpace::RGB:
    case woxColorSpace::CMYK: {
        woxColor* const* table = ini_.getAFPColorTable();
        woxColor* found = nullptr;
        if (table) {
            found = image.getFGColorSpace() == woxColorSpace::RGB
                        ? woxUtils::getNearestSOCAColorFromRGB(table, woxRGB::unpack(color), nullptr)
                        : woxUtils::getNearestSOCAColorFromCMYK(table, woxCMYK::unpack(color), nullptr);
        }
        color = found ? found->getSpotColorValue() : long{woxOCAColor::Gray};
        break;
    }
    default: color = woxOCAColor::Gray; break;
    }
    return colors_.monochrome(static_cast<int16_t>(color));
}

void woxAFPImageWriter::logIOCAImage(woxImageObject& image, const wox::afp::IOCAImage& made, int width,
                                     _woxFloatPoint at, int rotation) {
    const _woxImgInfo* output = image.getOPImgInfo();
    logImageDetails(image, image.getIPImgInfo(), "IOCA",
                    {.width = static_cast<float>(width),
                     .height = static_cast<float>(output ? output->height : image.getYSize()),
                     .areaWidth = static_cast<float>(made.getXoaSize()),
                     .areaHeight = static_cast<float>(made.getYoaSize()),
                     .x = at.x,
                     .y = at.y,
                     .mappingOption = made.getMappingOption(),
                     .info = output,
                     .compression = output ? woxImgProcessor::getCompressionName(output->compression) : "",
                     .bitsPerPixel = output ? output->bitsPerPixel : 1,
                     .rotation = rotation});
}

wox::Ref<wox::afp::ImImage> woxAFPImageWriter::createIMRasterImage(woxImageObject* image) {
    if (!image) return {};
    woxLinkedList<woxCell>* cells = image->getCellList();
    if (!cells || cells->getCount() == 0) return {};
    const wox::Image::Geometry geometry = imGeometryOf(*image);
    wox::Ref<wox::afp::ImImage> made;
    if (!image->isCelled()) {
        made = wox::make<wox::afp::ImImage>(nameOf(*image), cells->getFirst()->getInfo()->getCellData(), geometry);
    } else {
        made = wox::make<wox::afp::ImImage>(nameOf(*image), woxByteSpan{}, geometry);
        for (woxCell* cell : *cells) {
            made->addCell(cell->getCellData(),
                          wox::afp::CellGeometry(saturatingCast<uint16_t>(cell->getAbsPos().x),
                                                 saturatingCast<uint16_t>(cell->getAbsPos().y),
                                                 saturatingCast<uint16_t>(cell->getCellSize().cx),
                                                 saturatingCast<uint16_t>(cell->getCellSize().cy),
                                                 saturatingCast<uint16_t>(cell->getFillRectSize().cx),
                                                 saturatingCast<uint16_t>(cell->getFillRectSize().cy)));
        }
    }
    copyIMSizes(*image, *made);
    made->setColor(colors_.monochrome(static_cast<int16_t>(image->getForeColor())));
    if (context_.wantsGeneral()) logIMImage(*image, "IM Raster", *made);
    return made;
}

void woxAFPImageWriter::logIMImage(const woxImageObject& image, const char* inputType, const wox::afp::ImImage& made) {
    constexpr int kUnknownResolution = 72;
    _woxImgInfo info;
    info.width = static_cast<int>(image.getSize().cx);
    info.height = static_cast<int>(image.getSize().cy);
    info.xResolution = image.getXResol() ? image.getXResol() : kUnknownResolution;
    info.yResolution = image.getYResol() ? image.getYResol() : kUnknownResolution;
    logImageDetails(image, &info, inputType,
                    {.width = static_cast<float>(made.getXSize()),
                     .height = static_cast<float>(made.getYSize()),
                     .areaWidth = static_cast<float>(made.getXSize()),
                     .areaHeight = static_cast<float>(made.getYSize()),
                     .x = static_cast<float>(made.getXPosition()),
                     .y = static_cast<float>(made.getYPosition()),
                     .mappingOption = static_cast<uint8_t>(image.getMappingOption()),
                     .info = &info,
                     .compression = "Uncompressed",
                     .bitsPerPixel = 1,
                     .rotation = made.getXRotation()});
}

wox::Ref<wox::afp::ImImage> woxAFPImageWriter::createIMRasterImage2(woxImageObject* image) {
    if (!image) return {};
    const wox::Image::Geometry geometry = imGeometryOf(*image);
    const char* name = !isNullOrEmpty(image->getImgName()) ? image->getImgName() : image->getUniqueImgName();
    auto made = wox::make<wox::afp::ImImage>(name, image->getImageBuffer(), geometry);
    copyIMSizes(*image, *made);
    const long c = colors_.monochrome(static_cast<int16_t>(image->getForeColor()));
    // A standard colour keeps its value, as it does for raster images.
    if (image->getFGColorSpace() == woxColorSpace::SOCA) {
        made->setColor(c);
    } else {
        made->setColor(colors_.nearestTableColor(woxColorSpace::RGB, static_cast<unsigned long>(c), "object"));
    }
    if (context_.wantsGeneral()) logIMImage(*image, "GOCA", *made);
    return made;
}

// A container whose data was saved to disk is not written either.
int woxAFPImageWriter::writeExtContainerObject(woxContainerObject* container) {
    if (container && context_.afpPage)
        context_.reportUnwrittenContainer(container->getName(), woxAFPPageContext::kContainerDataNotWritable);
    return 0;
}

// This output writes the data of no object container, neither of one that the input holds nor of one that a script
// places from a file: an Include Object of it would name an object that no reader or printer can find.
int woxAFPImageWriter::writeIntContainerObject(woxContainerObject* container) {
    if (!container || !context_.afpPage) return 0;
    const bool interchangeSet = context_.complianceLevel != woxAFPVisitor::ComplianceLevel::ModcaP;
    context_.reportUnwrittenContainer(container->getName(), container->isSFObject() && interchangeSet
                                                                ? woxAFPPageContext::kNoContainersInInterchangeSets
                                                                : woxAFPPageContext::kContainerDataNotWritable);
    return 0;
}

bool woxAFPImageWriter::isProcessable(const _woxImgInfo* info) {
    if (!info) return false;
    switch (info->compression) {
    case WOXIMG_COMPRESSION::Uncompressed: return info->bitsPerPixel == 1;
    case WOXIMG_COMPRESSION::G3_1D:
    case WOXIMG_COMPRESSION::G3_2D:
    case WOXIMG_COMPRESSION::G4: return true;
    default:
        throwMessage(ErrorId::UnsupportedImageCompression, woxImgProcessor::getCompressionName(info->compression),
                     info->imageType == WOXIMG_IMGTYPE::Jpeg ? "" : "TIFF");
    }
}
