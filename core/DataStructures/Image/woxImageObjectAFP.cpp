#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Base/Config/woxSwitches.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

using EncodeType = WOXIMG_ENCODETYPE;
using Param = WOXIMG_PARAM;

/// Pixels to the inch of a resolution that an Image Data Descriptor counts per ten inches (unit base 0) or per ten
/// centimetres (unit base 1).
int dotsPerInch(uint16_t perUnitBase, uint8_t unitBase) {
    constexpr double kCentimetresPerInch = 2.54;
    return unitBase == 0 ? perUnitBase / 10 : static_cast<int>(std::lround(perUnitBase / 10.0 * kCentimetresPerInch));
}

zioca::FunctionSet functionSetFor(int bitsPerPixel) {
    if (bitsPerPixel == 8 || bitsPerPixel == 24) return zioca::FunctionSet::Fs11;
    return bitsPerPixel == 32 ? zioca::FunctionSet::Fs45 : zioca::FunctionSet::Fs10;
}

/// Gives the foreground entry of a bilevel palette the colour.
void paintForeground(woxImgPalette& palette, WOXIMG_PHOTOMETRIC photometric, woxRGB color) {
    const auto entries = std::span(palette).first(std::min<size_t>(palette.size(), 2));
    const uint8_t foregroundRed = photometric == WOXIMG_PHOTOMETRIC::WhiteIsZero ? 1 : 0;
    auto entry = std::ranges::find(entries, foregroundRed, &_woxRGBQuad::red);
    if (entry == entries.end()) {
        entry = std::ranges::find_if(entries, [](_woxRGBQuad c) { return c.red + c.green + c.blue == 0; });
    }
    if (entry != entries.end()) *entry = {.blue = color.blue, .green = color.green, .red = color.red};
}

woxImgDIBPtr expandToRGB(const _woxImgDIB& bitmap, woxImgPaletteSpan palette, const _woxImgInfo& info) {
    woxImgDIBPtr rgb = woxImgDIBUtils::createDIB(bitmap.width(), bitmap.height(), 24, info.xResolution,
                                                 info.yResolution, {}, WOXIMG_PHOTOMETRIC::Rgb);
    for (int y = 0; y < bitmap.height(); ++y) {
        woxImgDIBUtils::changeDataAsRGB(bitmap.row(y).data(), bitmap.bitCount(), bitmap.width(), palette,
                                        rgb->row(y).data());
    }
    return rgb;
}

/// Turns one image into IOCA data: crops, resizes and rotates it as needed, and encodes what comes of that.
class IOCAPreparation {
public:
    IOCAPreparation(woxImageObject& image, const _woxImgInfo& input)
        : image_(image),
          info_(input),
          data_(image.getImageBuffer()),
          palette_(image.getColorTable()),
          atPageResolution_(input.imageType == WOXIMG_IMGTYPE::Dib &&
                            (input.xResolution <= 0 || input.yResolution <= 0)) {}

    void run() {
        if (image_.getLeftTrim() > 0 || image_.getTopTrim() > 0) goOnWith(image_.cropImage(&info_, data_, palette_));
        if (complianceIs("modcais2") && !hasSymmetricalScale() && !ini_.isCustomer(switches::kNoImageResize)) {
            if (goOnWith(image_.resizeImage(&info_, data_, palette_))) atPageResolution_ = true;
        }
        if (ini_.isAutoRotateImage() && image_.getIAxisRot() % 360 != 0) {
            if (goOnWith(image_.rotateImage(&info_, data_, palette_))) quarterTurned_ = image_.getIAxisRot() % 180 != 0;
        }

        openProcessor();
        image_.setOPImageBuffer(output().bitsPerPixel == 1 ? encodeBilevel() : encodeDeep());
        image_.setIOCA_FCNSET(functionSetFor(output().bitsPerPixel));
    }

private:
    _woxImgInfo& output() const { return *image_.getOPImgInfo(); }
    bool complianceIs(const char* level) const {
        return equalsIgnoringCase(orEmpty(ini_.getAFPComplianceLevel()), level);
    }
    bool wantsBlackAndWhite() const { return ini_.getFormatType() == woxIni::kFormatTypeBW; }
    bool forcesByteAlignment() const { return ini_.isCustomer(switches::kForceIOCAByteAlign); }

    bool goOnWith(woxImgDIBPtr bitmap) {
        if (!bitmap) return false;
        bitmap_ = std::move(bitmap);
        data_ = bitmap_->block();
        info_ = woxImgUtils::getImgInfo(bitmap_->header());
        return true;
    }

    /// Whether the image is stretched alike in both directions, to within one per cent.
    bool hasSymmetricalScale() const {
        const tagSIZE size = image_.getSize();
        if (info_.height == 0 || size.cy == 0) return true;
        const double pixelRatio = 100.0 * info_.width / info_.height;
        const double pageRatio = 100.0 * static_cast<double>(size.cx) / static_cast<double>(size.cy);
        const bool symmetrical = std::abs(pageRatio - pixelRatio) <= pixelRatio / 100;

        const bool ioca = image_.getIPImgInfo()->imageType == WOXIMG_IMGTYPE::Ioca;
        const double scale = ioca ? 1 : image_.scaleTo(static_cast<float>(ini_.getPageResolution()));
        const auto onPage = [scale](long extent) {
            return saturatingCast<int>(woxUtils::round(static_cast<double>(extent) * scale));
        };
        logDevTestText(
            "\nResize Image: Name=%s IW=%d IH=%d PW=%d PH=%d IRatio=%d(%.2f) PRatio=%d(%.2f) SymmetricalScale=%c\r\n",
            image_.getImgName() ? image_.getImgName() : "null", info_.width, info_.height, onPage(size.cx),
            onPage(size.cy), saturatingCast<int>(pixelRatio), pixelRatio, saturatingCast<int>(pageRatio), pageRatio,
            symmetrical ? 'Y' : 'N');
        return symmetrical;
    }

    void openProcessor() {
        processor_ = openImageData(info_, data_, palette_);
        _woxImgInfo& source = *processor_->getInfo();
        requireBitmapDepth(source);
        if (source.xResolution == 0) {
            image_.applyResolutionFallback(source);
            image_.getIPImgInfo()->xResolution = source.xResolution;
            image_.getIPImgInfo()->yResolution = source.yResolution;
        }

        image_.setOPImgInfo(&source);
        // A transform gives a bitmap whatever the input was, but only a resize changes what its pixels measure. They
        // measure what the picture's own description says, as on the other roads; the descriptor's resolution stands
        // in where it says nothing.
        const _woxImgInfo* own = image_.getIPImgInfo();
        const auto resolutionOf = [&](int described, uint16_t perUnitBase) {
            if (atPageResolution_) return ini_.getPageResolution();
            return own && described > 0 ? described : dotsPerInch(perUnitBase, image_.getUnitBase());
        };
        int xResolution = resolutionOf(own ? own->xResolution : 0, image_.getXResol());
        int yResolution = resolutionOf(own ? own->yResolution : 0, image_.getYResol());
        if (quarterTurned_) std::swap(xResolution, yResolution);
        output().xResolution = xResolution;
        output().yResolution = yResolution;

        setResolution(*processor_, output().xResolution, output().yResolution);
        processor_->setParameter(Param::IocaWithWrapperSfis, 0);
        processor_->setParameter(Param::IgnoreDecompressionError, int{ignoresImageErrors(ini_)});
        processor_->setParameter(Param::FlipImage, image_.getFlip());
        processor_->setParameter(Param::ByteAlignData, int{forcesByteAlignment()});
    }

    woxBytes encodeBilevel() {
        if (isG3OrG4(output().compression)) return passFaxDataOn();
        if (!needsColorInPixels()) {
            processor_->setParameter(Param::Photometric, info_.photometric);
            describeAs(WOXIMG_COMPRESSION::G4, 1);
            return processor_->encode(EncodeType::IocaG4);
        }

        const _woxImgDIB& bitmap = *processor_->getDIBData();
        const woxImgPaletteSpan colors =
            processor_->getColorTable().empty() ? bitmap.palette() : processor_->getColorTable();
        woxImgPalette palette(colors.begin(), colors.end());
        paintForeground(palette, image_.getPhotometric(), woxRGB::unpack(image_.getColor(ini_)));
        setUpJPEG();
        return processor_->encode(expandToRGB(bitmap, palette, output()).get(), EncodeType::IocaJpeg);
    }

    /// A bilevel IOCA image can be given only the standard colours.
    bool needsColorInPixels() const {
        if (wantsBlackAndWhite() || ini_.isCustomer(switches::kForceAFPBilevelColor)) return false;
        switch (const woxColorSpace space = image_.getFGColorSpace()) {
        case woxColorSpace::SOCA: return false;
        case woxColorSpace::RGB:
        case woxColorSpace::CMYK:
            return complianceIs("modcap") &&
                   !woxUtils::isSOCAColor(ini_, space, image_.getForeColor(), space == woxColorSpace::RGB);
        default: return true;
        }
    }

    woxBytes passFaxDataOn() {
        std::optional<_woxImgInfo> result;
        woxBytes data = processor_->encode(result, EncodeType::Ioca);
        if (result) output().height = result->height;

        const bool whiteIsZero = output().photometric == WOXIMG_PHOTOMETRIC::WhiteIsZero;
        // Coded anew, the rows keep the image's own width: the encoder pads none.
        if (output().width % 8 != 0 || !(whiteIsZero || forcesByteAlignment())) {
            output().compression = WOXIMG_COMPRESSION::G4;
        }
        return data;
    }

    woxBytes encodeDeep() {
        const int bits = output().bitsPerPixel;
        if (bits <= 8) processor_->setParameter(Param::DecodePaletteAsRgb, 1);
        if (bits == 32) processor_->setParameter(Param::ConvertCmykToRgb, 1);
        if (ini_.isColor() || !wantsBlackAndWhite()) {
            setUpJPEG();
            return processor_->encode(EncodeType::IocaJpeg);
        }

        processor_->setParameter(Param::Photometric, output().photometric);
        const woxImgDIBPtr dithered = processor_->bitDemote(1, ini_.getDitherMethodId());
        processor_->setParameter(Param::DecodePaletteAsRgb, 0);
        describeAs(WOXIMG_COMPRESSION::G4, 1);
        return processor_->encode(dithered.get(), EncodeType::IocaG4);
    }

    void setUpJPEG() {
        if (!ini_.isDefault(UserSetting::JPEGQuality)) {
            processor_->setParameter(Param::JpegQuality, ini_.getJPEGQuality());
        }
        const bool yCbCr = ini_.isColor() && ini_.getIOCAColorSpace() != IOCAColorSetting::RGB;
        processor_->setParameter(Param::ColorSpace, yCbCr ? WOXIMG_COLORSPACE::YCbCr : rgbOrGray(ini_));
        describeAs(WOXIMG_COMPRESSION::Jpeg, ini_.isColor() ? 24 : 8);
    }

    void describeAs(WOXIMG_COMPRESSION compression, int bitsPerPixel) const {
        output().compression = compression;
        describeDepth(output(), bitsPerPixel);
    }

    woxImageObject& image_;
    const woxIni& ini_ = image_.settings();

    // The picture as it stands: the input at first, then the result of the last transform.
    _woxImgInfo info_;
    woxByteSpan data_;
    woxImgPaletteSpan palette_;
    woxImgDIBPtr bitmap_;
    // The pixels measure the page's units: those of a DIB that says nothing of its resolution, and of a picture
    // resized to its place on the page. The rows of an image file's page may stand further apart than its columns,
    // and a reader that scales the image to fit its area would squeeze them if its resolution did not say so.
    bool atPageResolution_;
    bool quarterTurned_ = false;

    std::unique_ptr<woxImgProcessor> processor_;
};

}  // namespace

void woxImageObject::createOPImageForAFP() {
    if (!output_.bytes.empty() || bands_) return;
    if (const _woxImgInfo* input = getIPImgInfo()) callImageLibrary([&] { IOCAPreparation(*this, *input).run(); });
}
