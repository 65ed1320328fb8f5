#include <algorithm>
#include <utility>

#include "core/Base/Config/woxSwitches.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Image/woxImageEncoding.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"

namespace {

using ColorSpace = WOXIMG_COLORSPACE;
using Compression = WOXIMG_COMPRESSION;
using EncodeType = WOXIMG_ENCODETYPE;
using Param = WOXIMG_PARAM;

constexpr EncodeType kImageCandidates[] = {EncodeType::CcittG3, EncodeType::CcittG4, EncodeType::Flate,
                                           EncodeType::Jpeg};
constexpr EncodeType kPlaneCandidates[] = {EncodeType::CcittG4, EncodeType::Flate, EncodeType::Jpeg,
                                           EncodeType::TiffLzw};
constexpr EncodeType kMaskCandidates[] = {EncodeType::CcittG4, EncodeType::Flate};
constexpr EncodeType kFlateOnly[] = {EncodeType::Flate};
constexpr EncodeType kJPEGOnly[] = {EncodeType::Jpeg};

woxImgPalette grayLevels() {
    return woxImgDIBUtils::getGrayColorTable(256, true);
}

/// The kind of image that one colour plane is by itself; nothing when it cannot be opened alone.
std::optional<WOXIMG_IMGTYPE> planeTypeFor(Compression compression) {
    switch (compression) {
    case Compression::G4:
    case Compression::Lzw: return WOXIMG_IMGTYPE::Tiff;
    case Compression::Jpeg: return WOXIMG_IMGTYPE::Jpeg;
    case Compression::Uncompressed: return WOXIMG_IMGTYPE::Raw;
    default: return std::nullopt;
    }
}

_woxImgInfo describePlane(const _woxImgInfo& tile) {
    _woxImgInfo plane;
    plane.imageType = *planeTypeFor(tile.compression);
    plane.compression = tile.compression;
    plane.width = tile.width;
    plane.height = tile.height;
    plane.xResolution = tile.xResolution;
    plane.yResolution = tile.yResolution;
    plane.colorCount = 256;
    describeDepth(plane, tile.bitsPerPixel / tile.bandCount);
    return plane;
}

/// Prepares one image for PDF by the best-match algorithm (BMA), which keeps the smallest of several encodings.
class BestMatchPreparation {
public:
    explicit BestMatchPreparation(woxImageObject& image) : image_(image), processor_(image.getImgProcessor()) {}

    void run() {
        if (image_.getTileCount() <= 1) {
            if (image_.getMappingOption() == woxMappingOption::ReplicateAndTrim) {
                return createBMAPDFImageFromSingleTileRT();
            }
            if (createBMAPDFImageFromSingleTilePT() != woxImageObject::TrimResult::NothingToTrim) return;
        }
        createBMAPDFImageFromMultiTile();
    }

private:
    const _woxImgInfo& input() const { return *image_.getIPImgInfo(); }
    _woxImgInfo& output() const { return *image_.getOPImgInfo(); }
    bool isTile() const { return image_.isIocaImage() && input().isPositionedTile(); }

    woxImageObject::TrimResult createBMAPDFImageFromSingleTilePT() {
        preProcessForBMA();
        return image_.chkAndCreateTrimImage(processor_.get(), true);
    }

    void createBMAPDFImageFromSingleTileRT() {
        preProcessForBMA();
        image_.storeDecodedRows(*processor_);
        image_.checkAndCreateTrimCells();
    }

    void createBMAPDFImageFromMultiTile() {
        for (int number = 1; processor_->hasMoreSegments(); ++number) {
            processor_->readNextSegment();
            preProcessForBMA();
            if (image_.isFileImage()) processor_->setParameter(Param::Photometric, input().photometric);

            woxBytes data;
            if (keepsPlanesApart()) {
                findBestCompressionForTileImage();
            } else {
                processor_->setParameter(Param::ColorSpace, segmentColorSpace());
                processor_->setParameter(Param::ZlibLevel, ini_.getFlateLevel());
                data = findBestCompression(*processor_, getBMAList(), output());
            }
            postProcessForBMA(number, std::move(data));
        }
    }

    void preProcessForBMA() {
        image_.adoptDescription(*processor_);
        processor_->setParameter(Param::IgnoreDecompressionError, int{ignoresImageErrors(ini_)});
        processor_->setParameter(Param::ColorSpace, configuredColorSpace());
        setResolution(*processor_, output().xResolution, output().yResolution);
        const int quality = ini_.getJPEGQuality();
        if (quality >= 1 && quality <= 100) processor_->setParameter(Param::JpegQuality, quality);
    }

    void postProcessForBMA(int number, woxBytes data) {
        if (input().bitsPerPixel == 4 || input().bitsPerPixel == 8) {
            if (image_.isFileImage() || input().bandCount != 4) {
                storePalette();
            } else {
                image_.setOPColorTable(inkColorTable(ini_, output()));
            }
        } else if (input().bitsPerPixel == 1 && ini_.isColor() && hasColors(processor_->getColorTable())) {
            // The colours of a bilevel picture that is not black and white.
            image_.setOPColorTable(processor_->getColorTable());
        }
        if (isTile()) {
            createOPMaskForPDFWithBestCompression(*image_.addAndRetOPImageSegment(number, std::move(data)));
        } else {
            image_.setOPImageBuffer(std::move(data));
        }
    }

    /// The source's palette holds only where the data are still its indexes.
    void storePalette() {
        const woxImgPaletteSpan palette = processor_->getColorTable();
        if (palette.empty()) return;
        const bool turnedGray = processor_->getParameters().colorSpace() == ColorSpace::GrayScale &&
                                !(input().bitsPerPixel == 8 && woxImgDIBUtils::isColorTableGray(palette));
        if (output().compression != Compression::Jpeg && !turnedGray) return image_.setOPColorTable(palette);
        image_.setOPColorTable(output().bitsPerPixel == 8 ? grayLevels() : woxImgPalette());
    }

    ColorSpace configuredColorSpace() const {
        if (!ini_.isColor()) return ColorSpace::GrayScale;
        return ini_.getColorspace() == OutputColorSetting::YCbCr ? ColorSpace::YCbCr : ColorSpace::Rgb;
    }

    ColorSpace segmentColorSpace() const {
        const int bits = input().bitsPerPixel;
        if (flateOnly_ && ini_.isColor()) {
            return ini_.isCMYKTORGB() || input().bandCount == 3 ? ColorSpace::Rgb : ColorSpace::Cmyk;
        }
        if (flateOnly_) return ColorSpace::GrayScale;
        if (bits == 1) return ColorSpace::BlackWhite;
        if (bits == 4 && input().bandCount == 4) return ColorSpace::Cmyk;
        if (bits == 8 && !hasColors(processor_->getColorTable())) return ColorSpace::GrayScale;
        return configuredColorSpace();
    }

    std::span<const EncodeType> getBMAList() const {
        if (flateOnly_) return kFlateOnly;
        if (input().bitsPerPixel > 4 && ini_.isCustomer(switches::kEncodeJPEG)) return kJPEGOnly;
        const bool hasTransparentIndex =
            image_.isTransparent() && image_.getTransparencyType() == WOXIMG_TRANSPARENCY_TYPE::Binary;
        const bool lossless = hasTransparentIndex || input().bitsPerPixel == 1;
        return std::span(kImageCandidates).first(std::size(kImageCandidates) - (lossless ? 1 : 0));
    }

    bool keepsPlanesApart() const {
        const bool inks = input().bandCount == 4 && (input().bitsPerPixel == 32 || input().bitsPerPixel == 4);
        return isTile() && inks && !ini_.isCMYKTORGB() && planeTypeFor(input().compression);
    }

    void findBestCompressionForTileImage() {
        const _woxImgBandData source = keepSourceBands(*processor_, output());
        const _woxImgInfo plane = describePlane(input());
        const woxImgPalette palette = grayLevels();

        auto result = std::make_unique<_woxImgBandData>();
        for (const woxBytes& band : source.bands) {
            woxImgProcessor processor(&plane, band, palette);
            processor.setParameter(Param::ColorSpace,
                                   plane.bitsPerPixel == 1 ? ColorSpace::BlackWhite : ColorSpace::GrayScale);
            if (!ini_.isDefault(UserSetting::JPEGQuality)) {
                processor.setParameter(Param::JpegQuality, ini_.getJPEGQuality());
            }
            _woxImgInfo encoded = plane;
            result->bands.push_back(findBestCompression(processor, kPlaneCandidates, encoded));
            result->compressions.push_back(encoded.compression);
            output().compression = encoded.compression;
        }
        image_.setImgBandData(std::move(result));
    }

    void createOPMaskForPDFWithBestCompression(woxImageSegment& segment) {
        _woxImgInfo* source = processor_->getMaskInfo();
        if (!source) return;
        if (source->bitsPerPixel != 1) {
            throwMessage(ErrorId::UnsupportedBitsPerPixel, source->bitsPerPixel, "Transparency Mask");
        }
        if (source->compression == Compression::G3_2D || source->compression > Compression::IocaRl4) {
            throwMessage(ErrorId::UnsupportedMaskCompression, woxImgProcessor::getCompressionName(source->compression),
                         image_.getKindName());
        }
        logText(LogFlag::Info, "\nFinding best compression for Transparency Image Mask\n");
        if (source->xResolution == 0) source->xResolution = source->yResolution = image_.getUnitsPerInch();

        const woxImgDIBPtr bitmap = widenedToBytes(*processor_->getMaskDIBData());
        segment.setIPMaskInfo(source);
        segment.setOPMaskInfo(source);
        woxImgProcessor processor(WOXIMG_IMGTYPE::Dib, bitmap->block());
        processor.setParameter(Param::ColorSpace, ColorSpace::Unknown);
        segment.setOPMaskBuffer(findBestCompression(processor, kMaskCandidates, *segment.getOPMaskInfo()));
    }

    woxImageObject& image_;
    const std::unique_ptr<woxImgProcessor> processor_;
    const woxIni& ini_ = image_.settings();
    const bool flateOnly_ = ini_.isCustomer(switches::kEncodeFlate);
};

}  // namespace

void woxImageObject::createOPImageForPDFWithBestCompression() {
    prepareForPDF([](woxImageObject& image) { BestMatchPreparation(image).run(); }, true);
}
