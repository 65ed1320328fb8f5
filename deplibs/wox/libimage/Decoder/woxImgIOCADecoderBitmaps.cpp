#include <algorithm>
#include <memory>
#include <span>
#include <utility>

#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/libimage/Converter/woxImgConverters.h"
#include "deplibs/wox/libimage/Decoder/woxImgIOCADecoder.h"
#include "deplibs/wox/libimage/Decoder/woxImgJPEGDecoder.h"
#include "deplibs/wox/libimage/Decoder/woxImgTIFFDecoder.h"
#include "deplibs/wox/libimage/General/woxImgBufferIOStream.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgIOCACMYKHandler.h"
#include "deplibs/wox/libimage/General/woxImgIOCARGBHandler.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"
#include "deplibs/wox/libioca/General/zioca.h"

namespace {

constexpr _woxRGBQuad kBilevelPalette[] = {{255, 255, 255, 255}, {0, 0, 0, 0}};

bool ignoresErrors(const woxImgParams* parameters) {
    return parameters && parameters->isOn(WOXIMG_PARAM::IgnoreDecompressionError);
}

woxImgDIBPtr toBitmap(const _woxDIB& decoded, int64_t width) {
    tagBITMAPINFOHEADER header = *decoded.pmHeader;
    header.biWidth = static_cast<int32_t>(width);
    auto bitmap = std::make_unique<_woxImgDIB>(header);
    bitmap->setPalette(kBilevelPalette);
    std::copy_n(decoded.pixels(), header.biSizeImage, bitmap->pixels().begin());
    return bitmap;
}

/// Spreads rows of two pixels to a byte, each row filling whole bytes, over the rows of a bitmap of a byte a pixel.
void spreadSixteenGreys(woxByteSpan data, int64_t width, std::span<uint8_t> pixels) {
    if (width <= 0) return;
    const auto columns = static_cast<size_t>(width);
    const size_t packedRow = (columns + 1) / 2;
    for (size_t row = 0; (row + 1) * columns <= pixels.size(); ++row) {
        for (size_t x = 0; x < columns; ++x) {
            const size_t at = row * packedRow + x / 2;
            if (at >= data.size()) return;
            const uint8_t level = x % 2 == 0 ? data[at] >> 4 : data[at] & 0x0F;
            pixels[row * columns + x] = static_cast<uint8_t>(level * 17);
        }
    }
}

template <typename Handler>
woxImgDIBPtr combinePlanes(const woxImgParams* parameters, const _woxImgInfo& info, auto... planes) {
    woxImgBufferIOStream stream("encode", WOXIMG_SRM_OPRN_TYPE::Write);
    const woxImgParams settings = parameters ? *parameters : woxImgParams::defaults();
    Handler handler(&stream);
    handler.setSource(&info, planes...);
    handler.convert(WOXIMG_ENCODETYPE::Dib, &settings);
    return woxImgDIBUtils::copyDIB(stream.takeData());
}

}  // namespace

void woxImgIOCADecoder::decode(const woxImgParams* parameters) {
    if (dib_) {
        imgLogDebug("Image is already decoded");
        return;
    }
    imgTrace(kClass, "decode");
    chkDecodable();
    dib_ = decodeTile(parameters);
    if (!dib_) {
        throwImgError(woxImgMsg::UnsupportedDepthOfKind, info_->bitsPerPixel,
                      zioca_getCompressionName(toNumber(properties_->byCompression)), "IOCA");
    }
    if (info_->codedWidth != 0) dib_->keepColumns(info_->width);
    imgLogDebug("\t\tDecoded successfully");
}

bool woxImgIOCADecoder::hasLayout(int bitsPerPixel, int bandCount) const {
    return info_->bitsPerPixel == bitsPerPixel && info_->bandCount == bandCount;
}

// This and the functions it chooses between give null for a depth and band count that they have no way for.
woxImgDIBPtr woxImgIOCADecoder::decodeTile(const woxImgParams* parameters) {
    const bool bilevel = info_->bitsPerPixel == 1;
    using enum zioca::Compression;
    switch (const zioca::Compression id = properties_->byCompression) {
    case IbmMmr:
    case None:
        if (!bilevel) return buildDIB(parameters);
        zioca_setIgnoreDecompError(handle_.get(), ignoresErrors(parameters));
        return decodeWithLibrary();
    case Rl4: return decodeWithLibrary();
    case G3Huffman:
    case G3Read:
    case G4: {
        if (!bilevel) return buildDIB(parameters);
        const woxByteSpan data = readBand();
        _woxDecodeResults results;
        const woxScopeExit keepResults([&] { setDecodeResults(std::move(results)); });
        return decodeG3G4(info_->atCodedWidth(), data, ignoresErrors(parameters), results);
    }
    case TiffLzw: return decodeLZW(parameters);
    case Jpeg: return decodeJPEG(parameters);
    default: throwImgError(woxImgMsg::UnsupportedDecompression, "IOCA", zioca_getCompressionName(toNumber(id)));
    }
}

woxImgDIBPtr woxImgIOCADecoder::decodeWithLibrary() {
    readBand();
    _woxDIB* result = nullptr;
    const int code = zioca_decompress(handle_.get(), tile_, &result);
    const std::unique_ptr<_woxDIB> decoded(result);
    checkResult(code);
    return toBitmap(*decoded, decoded->pmHeader->biWidth);
}

woxImgDIBPtr woxImgIOCADecoder::decodeLZW(const woxImgParams* parameters) {
    imgTrace(kClass, "decodeLZW");
    if (info_->bitsPerPixel == 8 || hasLayout(24, 1)) return decodeLZWSinglePlane(parameters);
    if (hasLayout(24, 3)) return decodeRGBImage(parameters);
    if (hasLayout(4, 4) || hasLayout(32, 4)) return decodeCMYKImage(parameters);
    return nullptr;
}

woxImgDIBPtr woxImgIOCADecoder::decodeLZWSinglePlane(const woxImgParams* parameters) {
    const woxByteSpan data = readBand();
    info_->bitsPerSample = 8;
    info_->samplesPerPixel = info_->bitsPerPixel / 8;
    info_->photometric = info_->samplesPerPixel == 1 ? WOXIMG_PHOTOMETRIC::BlackIsZero : WOXIMG_PHOTOMETRIC::Rgb;
    woxImgTIFFDecoder decoder(*info_, data);
    decoder.decode(parameters);
    return decoder.takeDIB();
}

woxImgDIBPtr woxImgIOCADecoder::decodeJPEG(const woxImgParams* parameters) {
    imgTrace(kClass, "decodeJPEGs");
    if (info_->bitsPerPixel == 8 || hasLayout(24, 1)) {
        woxImgJPEGDecoder decoder(readBand());
        decoder.decode(parameters);
        return decoder.takeDIB();
    }
    if (hasLayout(24, 3)) return decodeRGBImage(parameters);
    if (hasLayout(32, 4)) return decodeCMYKImage(parameters);
    return nullptr;
}

woxImgDIBPtr woxImgIOCADecoder::buildDIB(const woxImgParams* parameters) {
    imgTrace(kClass, "buildDIB");
    if (hasLayout(4, 4) || hasLayout(32, 4)) return decodeCMYKImage(parameters);
    if (hasLayout(24, 3)) return decodeRGBImage(parameters);
    if (info_->bitsPerPixel == 8 || hasLayout(24, 1) || hasLayout(4, 1)) return copyUncompressed();
    if (!hasLayout(32, 1)) return nullptr;

    woxImg24BPPConverter converter;
    converter.initialize(parameters);
    woxImgDIBPtr rgb = converter.convert(copyUncompressed().get(), parameters);
    converter.finalize();
    return rgb;
}

woxImgDIBPtr woxImgIOCADecoder::copyUncompressed() {
    const woxByteSpan data = readBand();
    // Sixteen levels of grey are handed on as the 256 that every output takes.
    const bool sixteenGreys = info_->bitsPerPixel == 4;
    if (sixteenGreys) info_->bitsPerPixel = info_->bitsPerSample = 8;
    const auto header =
        createDIBHeader(info_->width, info_->height, info_->bitsPerPixel, info_->xResolution, info_->yResolution);
    const woxImgPalette grays =
        info_->bitsPerPixel == 8 ? woxImgDIBUtils::getGrayColorTable(256, true) : woxImgPalette();
    woxImgDIBPtr bitmap = woxImgDIBUtils::createDIB(header, grays, info_->photometric);
    if (sixteenGreys) {
        spreadSixteenGreys(data, info_->width, bitmap->pixels());
    } else {
        std::ranges::copy(clampedSpan(data, 0, bitmap->pixels().size()), bitmap->pixels().begin());
    }
    return bitmap;
}

woxImgDIBPtr woxImgIOCADecoder::decodeCMYKImage(const woxImgParams* parameters) {
    imgTrace(kClass, "decodeCMYKImage");
    return combinePlanes<woxImgIOCACMYKHandler>(parameters, *info_, readBand(0), readBand(1), readBand(2), readBand(3));
}

woxImgDIBPtr woxImgIOCADecoder::decodeRGBImage(const woxImgParams* parameters) {
    imgTrace(kClass, "decodeRGBImage");
    return combinePlanes<woxImgIOCARGBHandler>(parameters, *info_, readBand(0), readBand(1), readBand(2));
}

// The transparency mask

void woxImgIOCADecoder::decodeMask(const woxImgParams* parameters) {
    imgTrace(kClass, "decodeMask");
    if (!maskInfo_) return;
    if (maskDib_) {
        imgLogDebug("Image is already decoded");
        return;
    }
    chkMaskDecodable();
    const woxByteSpan data = readMaskData();
    if (isG3OrG4(maskInfo_->compression)) {
        _woxDecodeResults unreported;  // The decoder's results speak of the tile's own bitmap.
        maskDib_ = decodeG3G4(maskInfo_->atCodedWidth(), data, ignoresErrors(parameters), unreported);
        if (maskInfo_->codedWidth != 0) maskDib_->keepColumns(maskInfo_->width);
    } else {
        zioca_setIgnoreDecompError(handle_.get(), ignoresErrors(parameters));
        maskDib_ = decodeMaskWithLibrary();
    }
    imgLogDebug("\t\tDecoded successfully");
}

void woxImgIOCADecoder::chkMaskDecodable() const {
    if (maskInfo_->bitsPerPixel != 1) throwImgError(woxImgMsg::UnsupportedMaskDepth, maskInfo_->bitsPerPixel);
    if (maskInfo_->compression > WOXIMG_COMPRESSION::IocaRl4) {
        throwImgError(woxImgMsg::UnsupportedMaskCompression, "IOCA",
                      woxImgUtils::getCompressionName(maskInfo_->compression));
    }
}

woxImgDIBPtr woxImgIOCADecoder::decodeMaskWithLibrary() {
    _woxDIB* result = nullptr;
    const int code = zioca_decompressMask(handle_.get(), tile_, &result);
    const std::unique_ptr<_woxDIB> decoded(result);
    checkResult(code);
    return toBitmap(*decoded, woxImgDIBUtils::getByteAlignedWidth(decoded->pmHeader->biWidth, 1));
}
