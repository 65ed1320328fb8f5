#include <utility>

#include "core/Base/Config/woxSwitches.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Image/woxImageEncoding.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "deplibs/wox/common/woxHandles.h"

namespace {

using ColorSpace = WOXIMG_COLORSPACE;
using Compression = WOXIMG_COMPRESSION;
using Param = WOXIMG_PARAM;

/// Prepares one image for PDF by fixed rules, which go by the compression and the depth of each segment.
class FixedRulePreparation {
public:
    explicit FixedRulePreparation(woxImageObject& image) : image_(image), processor_(image.getImgProcessor()) {}

    void run() {
        for (int number = 1; processor_->hasMoreSegments(); ++number) {
            beginSegment();
            if (image_.getTileCount() <= 1 && fitIntoArea()) return;

            woxBytes data = encodeSegment();
            if (image_.isIocaImage() && input().isPositionedTile()) {
                createOPMaskForPDF(*image_.addAndRetOPImageSegment(number, std::move(data)));
            } else {
                image_.setOPImageBuffer(std::move(data));
            }
        }
    }

private:
    const _woxImgInfo& input() const { return *image_.getIPImgInfo(); }
    _woxImgInfo& output() const { return *image_.getOPImgInfo(); }

    bool isDeepTIFF() const {
        return image_.isTIFFImage() && input().compression == Compression::Uncompressed && input().bitsPerPixel == 48;
    }
    bool hasBilevelInkPlanes() const {
        return image_.isIocaImage() && input().bitsPerPixel == 4 && input().bandCount == 4;
    }
    /// Such rows would show their padding as pixels: they are coded anew at the image's width.
    bool hasPaddedRows() const { return input().codedWidth != 0; }
    bool wantsInksAsFlate() const {
        return prefersFlate_ && image_.isIocaImage() && input().samplesPerPixel == 4 && input().bitsPerSample == 8;
    }

    void beginSegment() {
        processor_->readNextSegment();
        image_.adoptDescription(*processor_);
        if (!isDeepTIFF()) image_.chkHandled(input());
        processor_->setParameter(Param::IgnoreDecompressionError, int{ignoresImageErrors(ini_)});
        processor_->setParameter(Param::JpegQuality, ini_.getJPEGQuality());
    }

    /// True when the mapping option has settled the output.
    bool fitIntoArea() {
        if (image_.getMappingOption() == woxMappingOption::ReplicateAndTrim) {
            setResolution(*processor_, output().xResolution, output().yResolution);
            processor_->setParameter(Param::ColorSpace, rgbOrGray(ini_));
            image_.storeDecodedRows(*processor_);
            image_.checkAndCreateTrimCells();
            return true;
        }
        return image_.chkAndCreateTrimImage(processor_.get(), false) != woxImageObject::TrimResult::NothingToTrim;
    }

    // One rule for each compression that `chkHandled` lets through. Band data goes straight to the image.

    woxBytes encodeSegment() {
        switch (input().compression) {
        case Compression::Uncompressed: return fromUncompressed();
        case Compression::G3_1D:
        case Compression::G3_2D: return hasPaddedRows() ? asG4() : unchanged();
        case Compression::G4:
            if (!hasBilevelInkPlanes()) return hasPaddedRows() ? asG4() : unchanged();
            return cmykToRgb_ ? bilevelInksAsFlate() : bandsUnchanged();
        case Compression::IbmMmr: return hasBilevelInkPlanes() ? bilevelInksAsFlate() : asG4();
        case Compression::IocaRl4: return asG4();
        case Compression::CcittRle:
        case Compression::CcittRleW: return asWidenedG4();
        case Compression::Jpeg: return fromJPEG();
        case Compression::Lzw: return fromBands();
        default: return fromOtherTIFFCodec();
        }
    }

    woxBytes fromUncompressed() {
        if (isDeepTIFF()) return deepTIFFAsJPEG();
        if (hasBilevelInkPlanes()) return bilevelInksAsFlate();
        switch (input().bitsPerPixel) {
        case 1: return fromBilevelRows();
        case 8: useXResolution(); return asJPEG(isColoredPalette() ? ColorSpace::Rgb : ColorSpace::GrayScale);
        case 24: useXResolution(); return asJPEG(jpegColorSpace());
        default:
            if (wantsInksAsFlate()) return inksAsFlate();
            cmykToRgb_ = true;
            useUnitResolution();
            return asJPEG(jpegColorSpace());
        }
    }

    woxBytes fromBilevelRows() {
        if (image_.isPtocaImage() || image_.isGocaImage()) {
            constexpr WOXIMG_ENCODETYPE kCandidates[] = {WOXIMG_ENCODETYPE::CcittG4, WOXIMG_ENCODETYPE::Flate};
            return findBestCompression(*processor_, kCandidates, output());
        }
        // The colours of a bilevel picture that is not black and white.
        if (isColoredPalette()) image_.setOPColorTable(processor_->getColorTable());
        // Coded at the image's own width: columns added to fill the last byte would squeeze it into its area.
        return prefersFlate_ ? asRows() : asG4();
    }

    woxBytes fromJPEG() {
        const int bits = input().bitsPerPixel;
        const int bands = input().bandCount;
        if (bits != 8 && (bits != 24 || (bands != 1 && bands != 3))) return fromBands();

        useXResolution();
        if (bits == 8) return qualityIsSet_ ? asJPEG(ColorSpace::GrayScale) : unchanged();
        return bands == 1 && ini_.isColor() && !qualityIsSet_ ? unchanged() : asJPEG(jpegColorSpace());
    }

    woxBytes fromBands() {
        if (wantsInksAsFlate()) return inksAsFlate();
        if (cmykToRgb_) {
            useUnitResolution();
            return asJPEG(bandJPEGColorSpace());
        }
        if (input().imageType == WOXIMG_IMGTYPE::Jpeg) return unchanged();  // A JPEG file has no bands.

        bandsUnchanged();
        if (input().compression == Compression::Jpeg && qualityIsSet_) compressUsingJPEGQ(*image_.getImgBandData());
        return {};
    }

    woxBytes fromOtherTIFFCodec() {
        const int bits = input().bitsPerPixel;
        if (bits == 1) {
            output().imageType = WOXIMG_IMGTYPE::CcittG4;
            return asG4();
        }
        const bool gray = input().photometric == WOXIMG_PHOTOMETRIC::WhiteIsZero ||
                          input().photometric == WOXIMG_PHOTOMETRIC::BlackIsZero;
        if (ini_.isColor() ? bits <= 8 : gray) {
            if (!ini_.isColor()) output().imageType = WOXIMG_IMGTYPE::Dib;
            image_.setOPColorTable(processor_->getColorTable());
            return asRows();
        }
        output().imageType = WOXIMG_IMGTYPE::Jpeg;
        return asJPEG(rgbOrGray(ini_));
    }

    // The actions

    woxBytes unchanged() { return keepSourceData(*processor_, output()); }
    woxBytes asG4() { return encodeAsG4(*processor_, *processor_->getDIBData(), output()); }
    woxBytes asWidenedG4() { return encodeAsG4(*processor_, *widenedToBytes(*processor_->getDIBData()), output()); }

    woxBytes asRows() {
        const _woxImgDIB& bitmap = *processor_->getDIBData();
        describeRows(output(), bitmap);
        return copyRows(bitmap);
    }

    woxBytes asJPEG(ColorSpace colorSpace) {
        image_.setOPColorTable({});
        return encodeAsJPEG(*processor_, colorSpace, output());
    }

    woxBytes deepTIFFAsJPEG() {
        processor_->setParameter(Param::ColorSpace, ColorSpace::Rgb);
        const woxImgDIBPtr reduced = processor_->bitDemote(24, WOXIMG_DITHER::Default);
        output().imageType = WOXIMG_IMGTYPE::Jpeg;
        output().compression = Compression::Jpeg;
        describeDepth(output(), 24);
        return processor_->encode(reduced.get(), WOXIMG_ENCODETYPE::Jpeg);
    }

    woxBytes bandsUnchanged() {
        image_.setImgBandData(std::make_unique<_woxImgBandData>(keepSourceBands(*processor_, output())));
        return {};
    }

    woxBytes asFlate(ColorSpace colorSpace) {
        processor_->setParameter(Param::ColorSpace, colorSpace);
        std::optional<_woxImgInfo> result;
        woxBytes data = processor_->encode(result, WOXIMG_ENCODETYPE::Flate);
        output().compression = Compression::Deflate;
        output().fillOrder = WOXIMG_FILLORDER::MsbFirst;
        // Inks that are not in planes are decoded to RGB, whatever was asked for.
        if (result) describeDepth(output(), result->bitsPerPixel);
        return data;
    }

    woxBytes bilevelInksAsFlate() {
        setResolution(*processor_, output().xResolution, output().yResolution);
        describeDepth(output(), 4);
        image_.setOPColorTable(inkColorTable(ini_, output()));
        return asFlate(ColorSpace::Cmyk);
    }

    woxBytes inksAsFlate() {
        processor_->setParameter(Param::ZlibLevel, ini_.getFlateLevel());
        describeDepth(output(), cmykToRgb_ ? 24 : 32);
        return asFlate(cmykToRgb_ ? ColorSpace::Rgb : ColorSpace::Cmyk);
    }

    void compressUsingJPEGQ(_woxImgBandData& data) const {
        for (woxBytes& band : data.bands) {
            const woxBytes source = std::move(band);
            woxImgProcessor processor(source);
            processor.setParameter(Param::JpegQuality, ini_.getJPEGQuality());
            processor.setParameter(Param::ColorSpace, ColorSpace::GrayScale);
            setResolution(processor, output().xResolution, output().xResolution);
            band = processor.encode(WOXIMG_ENCODETYPE::Jpeg);
        }
    }

    void createOPMaskForPDF(woxImageSegment& segment) {
        const _woxImgInfo* source = bilevelMaskOf(*processor_, image_.getUnitsPerInch());
        if (!source) return;
        if (source->compression > Compression::IocaRl4) {
            throwMessage(ErrorId::UnsupportedMaskCompression, woxImgProcessor::getCompressionName(source->compression),
                         image_.getKindName());
        }
        segment.setIPMaskInfo(source);
        segment.setOPMaskInfo(source);
        _woxImgInfo& mask = *segment.getOPMaskInfo();
        const bool keeps =
            isG3OrG4(mask.compression) || (mask.compression == Compression::Uncompressed && prefersFlate_);
        segment.setOPMaskBuffer(keeps ? keepSourceMask(*processor_, mask)
                                      : encodeAsG4(*processor_, *processor_->getMaskDIBData(), mask));
    }

    // Parameters

    void useXResolution() { setResolution(*processor_, output().xResolution, output().xResolution); }

    void useUnitResolution() {
        const int resolution = image_.getUnitsPerInch() / (input().relativeResolution == 1 ? 1 : 2);
        output().xResolution = output().yResolution = resolution;
        setResolution(*processor_, resolution, resolution);
    }

    bool isColoredPalette() const { return ini_.isColor() && hasColors(processor_->getColorTable()); }

    bool wantsYCbCr() const {
        return input().imageType == WOXIMG_IMGTYPE::Ioca && ini_.getColorspace() == OutputColorSetting::YCbCr &&
               ini_.getOutputFormat() != OutputFormat::PDFA;
    }

    ColorSpace jpegColorSpace() const {
        if (!ini_.isColor()) return ColorSpace::GrayScale;
        const bool allowed = ini_.getOutputFormat() != OutputFormat::PDFUA && ini_.getPDFUAConformanceLevel() == 'R';
        return allowed && wantsYCbCr() ? ColorSpace::YCbCr : ColorSpace::Rgb;
    }

    ColorSpace bandJPEGColorSpace() const {
        if (!ini_.isColor() || (input().bitsPerPixel == 8 && !isColoredPalette())) return ColorSpace::GrayScale;
        return wantsYCbCr() ? ColorSpace::YCbCr : ColorSpace::Rgb;
    }

    woxImageObject& image_;
    const std::unique_ptr<woxImgProcessor> processor_;
    const woxIni& ini_ = image_.settings();
    const bool prefersFlate_ = ini_.isCustomer(switches::kEncodeFlate);
    const bool qualityIsSet_ = !ini_.isDefault(UserSetting::JPEGQuality);
    /// Once a tile has been turned into RGB, the following ones must match it.
    bool cmykToRgb_ = ini_.isCMYKTORGB();
};

}  // namespace

void woxImageObject::createOPImageForPDF() {
    prepareForPDF([](woxImageObject& image) { FixedRulePreparation(image).run(); }, false);
}

void woxImageObject::prepareForPDF(void (*prepare)(woxImageObject&), bool compressesTrim) {
    callImageLibrary([&] {
        getIPImgInfo();  // counts the tiles
        if (segments_) return;
        if (!output_.bytes.empty() || bands_) {
            if (tileCount_ <= 1) chkAndCreateTrimImage(nullptr, compressesTrim);
            return;
        }
        // The tiles before a failed one must not pass for the whole image at the next attempt.
        woxScopeExit discard([this] {
            segments_.reset();
            bands_.reset();
            output_.bytes.clear();
        });
        prepare(*this);
        discard.dismiss();
    });
}
