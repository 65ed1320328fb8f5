#include "core/DataStructures/Container/woxContainerImageEncoding.h"

#include <algorithm>
#include <utility>

#include "core/Base/Config/woxSwitches.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

using Compression = WOXIMG_COMPRESSION;
using Photometric = WOXIMG_PHOTOMETRIC;

/// The image type by which an output knows bare fax data.
constexpr WOXIMG_IMGTYPE kBareFax{8};

bool isJPEG(Compression compression) {
    return compression == Compression::Jpeg || compression == Compression::OldJpeg;
}

bool isSupported(Compression compression) {
    using enum WOXIMG_COMPRESSION;
    return compression == Uncompressed || isG3OrG4(compression) || isJPEG(compression) || compression == Lzw ||
           compression == PackBits || (compression >= CcittRle && compression <= Jp2000);
}

bool isGray(Photometric photometric) {
    return photometric == Photometric::WhiteIsZero || photometric == Photometric::BlackIsZero;
}

/// Whether the stored data is one run of nothing but the samples that the description names.
bool isOnePlainStrip(const _woxImgInfo& input) {
    return input.stripCount == 1 && input.extraSamples == 0 && input.bitsPerSample <= 8 &&
           input.photometric != Photometric::YCbCr;
}

/// The description of data that was coded anew, and so has lost the peculiarities of its source.
_woxImgInfo describeRecoded(_woxImgInfo info, Compression compression, int bitsPerPixel) {
    info.compression = compression;
    describeDepth(info, bitsPerPixel);
    info.fillOrder = WOXIMG_FILLORDER::MsbFirst;
    info.predictor = _woxImgInfo().predictor;
    info.dataPadded = false;
    if (bitsPerPixel == 24) info.photometric = Photometric::Rgb;
    if (bitsPerPixel == 32) info.photometric = Photometric::Cmyk;
    return info;
}

std::vector<_woxRGBQuad> copyOf(woxImgPaletteSpan palette) {
    return {palette.begin(), palette.end()};
}

woxContainerImage passThrough(woxImgProcessor& processor, const _woxImgInfo& input) {
    woxContainerImage image;
    image.data = processor.getEncodedData();
    image.info = input;
    image.info.fillOrder = WOXIMG_FILLORDER::MsbFirst;  // The decoder has turned the bits round.
    return image;
}

woxContainerImage asFax(woxContainerImage image, woxImgProcessor& processor) {
    image.info.imageType = kBareFax;
    const woxImgPaletteSpan palette = processor.getColorTable();
    const auto isBlackOrWhite = [](_woxRGBQuad color) {
        return color.red == color.green && color.red == color.blue && (color.red == 0 || color.red == 0xFF);
    };
    if (image.info.photometric == Photometric::Palette || !std::ranges::all_of(palette, isBlackOrWhite)) {
        image.colorTable = copyOf(palette);
    }
    return image;
}

woxContainerImage encodeAsG4(woxImgProcessor& processor, const _woxImgInfo& input) {
    woxContainerImage image;
    image.data = processor.encode(WOXIMG_ENCODETYPE::CcittG4);
    image.info = describeRecoded(input, Compression::G4, 1);
    return asFax(std::move(image), processor);
}

/// JPEG or Flate, of 24 bits in colour and 8 in grey.
woxContainerImage encodeTones(const woxIni& settings, woxImgProcessor& processor, const _woxImgInfo& input,
                              WOXIMG_ENCODETYPE type, bool color) {
    processor.setParameter(WOXIMG_PARAM::JpegQuality, settings.getJPEGQuality());
    processor.setParameter(WOXIMG_PARAM::ColorSpace, color ? WOXIMG_COLORSPACE::Rgb : WOXIMG_COLORSPACE::GrayScale);
    if (input.bitsPerPixel == 32) processor.setParameter(WOXIMG_PARAM::DecodePaletteAsRgb, 1);

    const _woxImgDIB& bitmap = decodeBitmap(processor);
    woxImgDIBPtr converted;
    if (input.bitsPerPixel == 48) {
        converted = processor.bitDemote(24, WOXIMG_DITHER::Default);
    } else if (input.photometric == Photometric::Palette) {
        converted = processor.convertToGrayscale();
    }

    woxContainerImage image;
    image.data = processor.encode(converted ? converted.get() : &bitmap, type);
    const bool jpeg = type == WOXIMG_ENCODETYPE::Jpeg;
    image.info = describeRecoded(input, jpeg ? Compression::Jpeg : Compression::Deflate, color ? 24 : 8);
    if (jpeg) image.info.imageType = WOXIMG_IMGTYPE::Jpeg;
    if (!color) image.info.photometric = Photometric::BlackIsZero;
    return image;
}

woxContainerImage fromJPEG(const woxIni& settings, woxImgProcessor& processor, const _woxImgInfo& input) {
    const int bits = input.bitsPerPixel;
    if (bits != 8 && bits != 24 && bits != 32) {
        throwMessage(ErrorId::UnsupportedBitsPerPixel, bits,
                     input.imageType == WOXIMG_IMGTYPE::Jpeg ? "JPEG" : "TIFF JPEG");
    }
    if (settings.isColor() && settings.isDefault(UserSetting::JPEGQuality) && input.stripCount <= 1) {
        return passThrough(processor, input);
    }
    return encodeTones(settings, processor, input, WOXIMG_ENCODETYPE::Jpeg, settings.isColor() && bits != 8);
}

woxContainerImage encodeByDepth(const woxIni& settings, woxImgProcessor& processor, const _woxImgInfo& input,
                                bool lossless) {
    const bool color = settings.isColor();
    const int bits = input.bitsPerPixel;
    const bool indexed = bits == 4 || bits == 8;

    if (bits == 1) return encodeAsG4(processor, input);
    if (bits == 48) return encodeTones(settings, processor, input, WOXIMG_ENCODETYPE::Jpeg, true);
    if (color && indexed) return decodeToRows(processor, input);
    if (!color && isGray(input.photometric)) {
        woxContainerImage image = decodeToRows(processor, input);
        image.info.imageType = WOXIMG_IMGTYPE::Dib;
        return image;
    }
    if (indexed || bits == 24 || bits == 32) {
        return encodeTones(settings, processor, input, lossless ? WOXIMG_ENCODETYPE::Flate : WOXIMG_ENCODETYPE::Jpeg,
                           color);
    }
    woxContainerImage nothing;
    nothing.info = input;
    return nothing;
}

}  // namespace

const _woxImgDIB& decodeBitmap(woxImgProcessor& processor) {
    _woxImgDIB* bitmap = processor.getDIBData();
    if (!bitmap) throwImgError(woxImgMsg::DibIsNull);

    // A CMYK JPEG with Adobe's marker stores its samples inverted, and is decoded as it is stored.
    _woxImgInfo& info = *processor.getInfo();
    if (info.imageType == WOXIMG_IMGTYPE::Jpeg && bitmap->bitCount() == 32) {
        if (info.photometric == Photometric::BlackIsZero) woxImgUtils::inverseBytes(bitmap->pixels());
        info.photometric = Photometric::Cmyk;
    }
    return *bitmap;
}

woxContainerImage decodeToRows(woxImgProcessor& processor, const _woxImgInfo& input) {
    const _woxImgDIB& bitmap = decodeBitmap(processor);
    woxContainerImage image;
    image.info = describeRecoded(input, Compression::Uncompressed, bitmap.bitCount());
    describeRows(image.info, bitmap);
    image.data = copyRows(bitmap);
    image.colorTable = copyOf(bitmap.palette());
    return image;
}

woxContainerImage encodeForRaster(woxImgProcessor& processor, const _woxImgInfo& input, const char* containerName,
                                  bool color) {
    if (!isSupported(input.compression)) {
        throwMessage(ErrorId::UnknownImageCompression, containerName,
                     input.imageType == WOXIMG_IMGTYPE::Jpeg ? "JPEG" : "TIFF");
    }
    if (color || decodeBitmap(processor).bitCount() <= 8) return decodeToRows(processor, input);

    // A grey page holds a palette, which matched colour by colour would turn the many colours of a photograph into
    // a few wrong greys.
    const woxImgDIBPtr grey = processor.convertToGrayscale();
    if (!grey) throwImgError(woxImgMsg::DibIsNull);
    woxContainerImage image;
    image.info = describeRecoded(input, Compression::Uncompressed, grey->bitCount());
    image.info.photometric = Photometric::BlackIsZero;
    describeRows(image.info, *grey);
    image.data = copyRows(*grey);
    image.colorTable = copyOf(grey->palette());
    return image;
}

woxContainerImage encodeForPDF(const woxIni& settings, woxImgProcessor& processor, const _woxImgInfo& input,
                               bool lossless) {
    const Compression compression = input.compression;
    if (!isSupported(compression)) {
        throwMessage(ErrorId::UnsupportedImageCompression, woxImgProcessor::getCompressionName(compression),
                     woxImgProcessor::getImageTypeName(input.imageType));
    }
    if (isJPEG(compression)) return fromJPEG(settings, processor, input);

    if (isOnePlainStrip(input)) {
        if (isG3OrG4(compression)) return asFax(passThrough(processor, input), processor);
        if (compression == Compression::Uncompressed && input.bitsPerPixel == 1 &&
            settings.isCustomer(switches::kEncodeFlate)) {
            return passThrough(processor, input);
        }
        if (compression == Compression::Lzw && settings.isColor()) {
            woxContainerImage image = passThrough(processor, input);
            if (input.bitsPerPixel <= 8) image.colorTable = copyOf(processor.getColorTable());
            return image;
        }
    }
    return encodeByDepth(settings, processor, input, lossless);
}
