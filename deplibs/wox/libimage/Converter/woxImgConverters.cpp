#include "deplibs/wox/libimage/Converter/woxImgConverters.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/Converter/woxImgColorQuantizer.h"
#include "deplibs/wox/libimage/Converter/woxImgTransformer.h"
#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgEncoder.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"
#include "deplibs/wox/libimage/Kit/woxKitColors.h"
#include "deplibs/wox/libimage/Kit/woxKitFormats.h"
#include "deplibs/wox/libimage/Kit/woxKitRows.h"

namespace kit = wox::kit;

namespace {

constexpr const char* k24BPPClass = "woxImg24BPPConverter";

void saveForDebugging(const kit::Raster& image, int bits, const char* suffix) {
    if (imgIsDebugging()) imgWriteDebugFile(formatText("%dbpp.%s", bits, suffix), kit::encode(image, kit::Format::Png));
}

kit::CxImage reduceTo4Bits(const _woxImgDIB& source) {
    constexpr unsigned kColors = 16;
    constexpr unsigned kColorBits = 4;
    const kit::Raster raster = kit::rasterOf(source);
    if (raster.bits > 24) return reduceTo4Bits(*kit::toRgb(raster).releaseBitmap());

    woxImgColorQuantizer quantizer(kColors, kColorBits);
    quantizer.processImage(&source);
    woxImgPalette palette(kColors);
    quantizer.setColorTable(palette);
    return kit::reduceToPalette(raster, 4, palette);
}

bool isDirectColor(int bits) {
    return bits == 24 || bits == 32 || bits == 48;
}

}  // namespace

woxImgDIBPtr woxImgConverter::createResult(const _woxImgDIB& source, int bits, const woxImgParams* parameters) {
    const auto resolution = [&](WOXIMG_PARAM id, int own) {
        return parameters ? parameters->getInt(id) : woxImgUtils::toDotsPerInch(own);
    };
    return std::make_unique<_woxImgDIB>(woxImgDIBUtils::makeHeader(
        source.width(), source.height(), bits, resolution(WOXIMG_PARAM::XResolution, source.header().biXPelsPerMeter),
        resolution(WOXIMG_PARAM::YResolution, source.header().biYPelsPerMeter)));
}

woxImgDIBPtr woxImgPaletteConverter::convert(const _woxImgDIB* dib, const woxImgParams* parameters) {
    imgTrace(className_, "convert(woxImgDIB*, woxImgParamValue)");
    if (!dib) return nullptr;
    if (parameters) parameters_ = parameters;
    woxImgDIBPtr result = dib->bitCount() == 48 ? nullptr : reduce(*dib);
    if (!result) throw "";
    imgWriteDebugFile(formatText("%dbpp.dib", bits_), result->block());
    return result;
}

int woxImgPaletteConverter::convert(woxImgDecoder* decoder, woxImgEncoder* encoder, const woxImgParams* parameters) {
    imgTrace(className_, "convert(woxImgDecoder*, woxImgEncoder*, woxImgParamValue)");
    if (!decoder) throwImgError(woxImgMsg::DecoderIsNull, "");
    if (!encoder) return kFailed;
    if (parameters) parameters_ = parameters;
    if (decoder->getInfo()->bitsPerPixel == 48) return kSourceTooDeep;

    const _woxImgDIB* source = decoder->getDIBBuffer();
    if (!source) source = decoder->getDIBRef();
    if (!source) return kNoBitmap;
    const woxImgDIBPtr result = reduce(*source);
    if (!result) return kReductionFailed;
    encoder->encode(result.get());
    return kConverted;
}

woxImgDIBPtr woxImgPaletteConverter::reduce(const _woxImgDIB& source) const try {
    if (bits_ == 8) saveForDebugging(kit::rasterOf(source), bits_, "cximg.in.png");
    kit::CxImage reduced = bits_ == 8 ? kit::reduceTo8Bits(kit::rasterOf(source)) : reduceTo4Bits(source);
    saveForDebugging(reduced.raster(), bits_, "cximg.png");
    return woxImgTransformer::createDIBImage(std::move(reduced));
} catch (const kit::Error& error) {
    imgLogError("Unable to decrease image to %d bpp. Reason: %s", bits_, error.what());
    return nullptr;
}

woxImgDIBPtr woxImg24BPPConverter::convert(const _woxImgDIB* dib, const woxImgParams* parameters) {
    imgTrace(k24BPPClass, "convert(woxImgDIB*, woxImgParamValue[] )");
    if (!dib) return nullptr;
    if (!isDirectColor(dib->bitCount())) {
        imgLogDebug("\t\t %d Bits/Pixel to 24 Bits/Pixel conversion not yet supported!\n", dib->bitCount());
        return nullptr;
    }
    woxImgDIBPtr result = createResult(*dib, 24, parameters);
    const kit::Raster source = {
        .width = dib->width(), .height = dib->height(), .bits = dib->bitCount(), .pixels = dib->pixels().data()};
    for (int y = 0; y < source.height; ++y) kit::readRgbRow(source, y, result->row(y).data());
    imgWriteDebugFile("24bpp.dib", result->block());
    return result;
}

int woxImg24BPPConverter::convert(woxImgDecoder* decoder, woxImgEncoder* encoder, const woxImgParams*) {
    imgTrace(k24BPPClass, "convert( woxImgDecoder*, woxImgEncoder*, woxImgParamValue[])");
    if (!decoder || !encoder || decoder->getScanLineSize() == 0) return kFailed;
    const _woxImgInfo info = *decoder->getInfo();
    const int bits = decoder->getDecodeBPS();
    if (!isDirectColor(bits)) {
        imgLogDebug("\t\t %d Bits/Pixel to 24 Bits/Pixel Conversion Not Yet Supported!\n", bits);
        return kRowsWritten;
    }

    woxBytes decoded(std::max<size_t>(decoder->getScanLineSize(), bytesPerRow(info.width, bits)));
    woxBytes rgb(bytesPerRow(info.width, 24));
    const kit::Raster row = {.width = info.width, .height = 1, .bits = bits, .pixels = decoded.data()};
    for (int y = 0; y < info.height; ++y) {
        const woxImgRowStatus status = decoder->readNextLine(decoded);
        if (status == woxImgRowStatus::Failed) return kFailed;
        if (status == woxImgRowStatus::End) break;
        kit::readRgbRow(row, 0, rgb.data());
        encoder->writeLine(rgb);
    }
    return kRowsWritten;
}
