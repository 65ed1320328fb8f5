// Coding pages and keeping them.

#include "deplibs/wox/libimage/Encoder/woxImgTIFFEncoder.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "deplibs/wox/libimage/Converter/woxImgConverters.h"
#include "deplibs/wox/libimage/Decoder/woxImgDIBDecoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgRowWidening.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgTIFFProcessor.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"
#include "deplibs/wox/libimage/Kit/woxKitRows.h"

namespace {

using enum WOXIMG_PHOTOMETRIC;

constexpr int kGrayBits = 8;
constexpr int kRgbSamples = 3;
constexpr int kCmykBits = 32;
constexpr const char* kRowCall = "encode()->TIFFWriteScanline()";

int brightness(const _woxRGBQuad& color) {
    return color.red + color.green + color.blue;
}

bool isBlackOrWhite(const _woxRGBQuad& color) {
    return brightness(color) == 0 || brightness(color) == 3 * 255;
}

/// A decoder's description is of its source; this one is of the rows that it delivers.
_woxImgInfo describeRows(woxImgDecoder& decoder, bool bilevel) {
    _woxImgInfo rows = *decoder.getInfo();
    if (decoder.getDecodeBPS() == kRgbSamples * kGrayBits) {
        rows.bitsPerPixel = kRgbSamples * kGrayBits;
        rows.bitsPerSample = kGrayBits;
        rows.samplesPerPixel = kRgbSamples;
        rows.photometric = Rgb;
    }
    // Two colours that are black and white, or a coding that holds nothing else, make a bilevel page; other
    // colours keep their colour map.
    if (const woxImgPaletteSpan colors = decoder.getColorTable();
        rows.bitsPerPixel == 1 && rows.photometric == Palette && colors.size() >= 2 &&
        (bilevel || (isBlackOrWhite(colors[0]) && isBlackOrWhite(colors[1])))) {
        rows.photometric = brightness(colors[0]) < brightness(colors[1]) ? BlackIsZero : WhiteIsZero;
    }
    return rows;
}

/// Fax codings hold only 1 bit; 8-bit grey levels are reduced as they come, anything else is made grey first.
bool needsGrayLevels(const _woxImgInfo& rows) {
    return rows.bitsPerPixel != 1 && (rows.bitsPerPixel != kGrayBits || rows.photometric == Palette);
}

/// Whether the decoder's rows are already the bitmap of grey levels that `readGrayLevels` would make of them, with
/// the same description: an 8-bit DIB whose palette is the grey ramp from black, as rendered pages are, and whose
/// resolution survives the trip through pixels per metre.
bool holdsGrayLevels(woxImgDecoder& decoder, const _woxImgInfo& rows) {
    if (!dynamic_cast<woxImgDIBDecoder*>(&decoder) || decoder.getDecodeBPS() != kGrayBits) return false;
    const woxImgPaletteSpan colors = decoder.getColorTable();
    const woxImgPalette ramp = woxImgDIBUtils::getGrayColorTable(256, true);
    for (size_t level = 0; level < ramp.size(); ++level) {
        if (level >= colors.size() || colors[level] != ramp[level] ||
            woxImgUtils::rgb2gs(colors[level].red, colors[level].green, colors[level].blue) != level) {
            return false;
        }
    }
    const auto survives = [](int dpi) { return woxImgUtils::toDotsPerInch(woxImgUtils::toPixelsPerMeter(dpi)) == dpi; };
    return survives(rows.xResolution) && survives(rows.yResolution);
}

void setColorMap(woxImgTIFF& page, woxImgPaletteSpan colors, int entryCount) {
    const auto mapOf = [&](uint8_t _woxRGBQuad::*component) {
        woxImgTIFF::ColorMap map(entryCount);
        for (size_t i = 0; i < std::min(map.size(), colors.size()); ++i)
            map[i] = colors[i].*component * 257;  // 255 must stay full white: 65535, not 65280
        return map;
    };
    page.setColorTableSize(entryCount);
    page.setRed(mapOf(&_woxRGBQuad::red));
    page.setGreen(mapOf(&_woxRGBQuad::green));
    page.setBlue(mapOf(&_woxRGBQuad::blue));
}

/// A byte whose pixels are white, or as near to it as the page's palette comes.
uint8_t whiteByte(const woxImgTIFF& page) {
    const _woxImgInfo& info = *page.getInfo();
    if (info.photometric != Palette) return info.photometric == Rgb ? 0xFF : 0x00;

    const auto level = [&page](size_t i) { return page.getRed()[i] + page.getGreen()[i] + page.getBlue()[i]; };
    size_t brightest = 0;
    for (size_t i = 1; i < page.getRed().size(); ++i) {
        if (level(i) > level(brightest)) brightest = i;
    }
    switch (info.bitsPerPixel) {
    case 1: return brightest ? 0xFF : 0x00;
    case 4: return static_cast<uint8_t>(brightest << 4 | brightest);
    default: return static_cast<uint8_t>(brightest);
    }
}

void thresholdRow(woxByteSpan gray, int threshold, woxBytes& bits) {
    bits.assign(bytesPerRow(gray.size(), 1), 0);
    for (size_t x = 0; x < gray.size(); ++x) {
        if (gray[x] >= threshold) bits[x / 8] |= 0x80 >> x % 8;
    }
}

}  // namespace

void woxImgTIFFEncoder::initialize(const woxImgParams* parameters, const _woxImgInfo* info) {
    imgTrace(kClass, "initialize");
    if (!info) return;
    parameters_ = parameters;
    info_ = info;
    initialized_ = true;
    cleanup();
}

void woxImgTIFFEncoder::cleanup() {
    current_ = {};
    pages_ = std::make_unique<woxImgTIFFSpool>();
}

int woxImgTIFFEncoder::writeColorTable(woxImgPaletteSpan) {
    imgTrace(kClass, "writeColorTable");
    return 0;
}

int woxImgTIFFEncoder::parameter(WOXIMG_PARAM id) const {
    static const woxImgParams kDefaults = woxImgParams::defaults();
    return (parameters_ ? *parameters_ : kDefaults).getInt(id);
}

bool woxImgTIFFEncoder::codesBilevel() const {
    using enum WOXIMG_ENCODETYPE;
    const WOXIMG_ENCODETYPE type = getEncodeType();
    return type == TiffCcittRle || type == TiffG3_1D || type == TiffG3_2D || type == TiffG4;
}

bool woxImgTIFFEncoder::reducesToOneBit(const _woxImgInfo& source) const {
    return source.bitsPerPixel == kGrayBits && codesBilevel();
}

std::unique_ptr<woxImgTIFF> woxImgTIFFEncoder::createNewTIFF(const _woxImgInfo& source,
                                                             woxImgPaletteSpan colors) const {
    const auto asked = [this](WOXIMG_PARAM id, int otherwise) { return parameter(id) > 0 ? parameter(id) : otherwise; };
    const bool reduced = reducesToOneBit(source);

    _woxImgInfo info;
    info.width = asked(WOXIMG_PARAM::OutputWidth, source.width);
    info.height = asked(WOXIMG_PARAM::OutputHeight, source.height);
    info.xResolution = source.xResolution;
    info.yResolution = source.yResolution > 0 ? source.yResolution : source.xResolution;
    info.compression = source.compression;
    info.fillOrder = source.fillOrder;
    info.bitsPerPixel = reduced ? 1 : source.bitsPerPixel;
    info.bitsPerSample = reduced ? 1 : source.bitsPerSample;
    info.samplesPerPixel = reduced ? 1 : source.samplesPerPixel;
    info.photometric = reduced ? WOXIMG_PHOTOMETRIC{parameter(WOXIMG_PARAM::Photometric)} : source.photometric;
    info.colorCount = woxImgDIBUtils::getDIBNumColors(info.bitsPerPixel);
    if (info.bitsPerSample < 1) throwImgError(woxImgMsg::CannotConvertDepth, info.bitsPerPixel, "TIFF");

    auto page = std::make_unique<woxImgTIFF>();
    page->setInfo(info);
    const bool mapped = info.bitsPerPixel == 4 ||
                        ((info.bitsPerPixel == 1 || info.bitsPerPixel == kGrayBits) && info.photometric == Palette);
    if (mapped && !colors.empty()) setColorMap(*page, colors, info.colorCount);
    return page;
}

void woxImgTIFFEncoder::addEncodedPageData(const _woxImgInfo* info, woxByteSpan data) {
    imgTrace(kClass, "addEncodedPageData");
    if (!info || data.empty()) return;
    woxScopeExit discardOnFailure([this] { cleanup(); });

    _woxImgInfo source = *info;
    if (parameters_) {
        if (const int x = parameter(WOXIMG_PARAM::XResolution); x > 0) source.xResolution = x;
        if (const int y = parameter(WOXIMG_PARAM::YResolution); y > 0) source.yResolution = y;
    }
    try {
        std::unique_ptr<woxImgTIFF> page = createNewTIFF(source, {});
        page->setPredictor(info->predictor);
        pages_->keep(std::move(page), woxBytes(data.begin(), data.end()));
    } catch (const std::bad_alloc&) {
        throw "Unable to allocate new TIFF page with encoded data";
    }
    discardOnFailure.dismiss();
}

void woxImgTIFFEncoder::encode(const _woxImgDIB* dib) {
    if (!dib) return;
    woxImgDIBDecoder decoder(dib->block());
    encode(&decoder);
}

void woxImgTIFFEncoder::encode(woxImgDecoder* decoder) {
    imgTrace(kClass, "encode");
    if (!decoder) return;
    const woxImgTIFFGuard guard;
    woxScopeExit discardOnFailure([this] { cleanup(); });
    decoder->setParameters(parameters_);

    const _woxImgInfo source = describeRows(*decoder, codesBilevel());
    if (codesBilevel() && needsGrayLevels(source)) {
        // Parameter 16 tells how the levels of a grey source read; these levels are made here, black first.
        woxImgParams grayParameters = parameters_ ? *parameters_ : woxImgParams::defaults();
        grayParameters.set(WOXIMG_PARAM::Photometric, WOXIMG_PHOTOMETRIC::BlackIsZero);
        if (dithersIndexes(*decoder, source, grayParameters)) {
            const woxScopeExit restore(
                [this, own = std::exchange(parameters_, &grayParameters)] { parameters_ = own; });
            encodePage(*decoder, source, decoder->getColorTable());
            discardOnFailure.dismiss();
            return;
        }
        const woxImgDIBPtr gray = holdsGrayLevels(*decoder, source) ? nullptr : readGrayLevels(*decoder, source);
        const woxScopeExit restore([this, own = std::exchange(parameters_, &grayParameters)] { parameters_ = own; });
        std::optional<woxImgDIBDecoder> grayDecoder;
        if (gray) grayDecoder.emplace(gray->block());
        woxImgDecoder& rows = grayDecoder ? *grayDecoder : *decoder;
        rows.setParameters(parameters_);
        encodePage(rows, describeRows(rows, true));
    } else {
        encodePage(*decoder, source);
    }
    discardOnFailure.dismiss();
}

bool woxImgTIFFEncoder::dithersIndexes(woxImgDecoder& decoder, const _woxImgInfo& rows,
                                       const woxImgParams& grayParameters) const {
    if (rows.bitsPerPixel != kGrayBits || rows.photometric != Palette || decoder.getColorTable().empty()) return false;
    if (grayParameters.getInt(WOXIMG_PARAM::DitherMethod) == 0) return false;
    decoder.setParameters(&grayParameters);
    if (decoder.getDecodeBPS() == kGrayBits) return true;
    decoder.setParameters(parameters_);
    return false;
}

void woxImgTIFFEncoder::encodePage(woxImgDecoder& decoder, const _woxImgInfo& source, woxImgPaletteSpan indexedColors) {
    std::unique_ptr<woxImgTIFF> page = createNewTIFF(source, decoder.getColorTable());
    beginPage(*page, source.width);
    const bool reduced = reducesToOneBit(source);
    if (reduced && parameter(WOXIMG_PARAM::DitherMethod) != 0) {
        ditherAndEncode(decoder, indexedColors);
    } else {
        encodeRows(decoder, reduced);
    }
    endPage(std::move(page));
}

woxImgDIBPtr woxImgTIFFEncoder::readGrayLevels(woxImgDecoder& decoder, const _woxImgInfo& rows) {
    const int bits = decoder.getDecodeBPS();
    if (bits != 4 && bits != kGrayBits && bits != kRgbSamples * kGrayBits && bits != kCmykBits) {
        throwImgError(woxImgMsg::CannotConvertDepth, bits, "TIFF");
    }
    woxImgPalette palette(bits <= kGrayBits ? size_t{1} << bits : 0);
    std::ranges::copy(decoder.getColorTable().first(std::min(palette.size(), decoder.getColorTable().size())),
                      palette.begin());

    woxImgDIBPtr gray =
        woxImgDIBUtils::createDIB(rows.width, rows.height, kGrayBits, rows.xResolution, rows.yResolution,
                                  woxImgDIBUtils::getGrayColorTable(256, true), BlackIsZero);
    woxBytes row(std::max(decoder.getScanLineSize(), bytesPerRow(rows.width, bits)));
    const wox::kit::Raster raster = {
        .width = rows.width, .height = 1, .bits = bits, .pixels = row.data(), .palette = palette};
    const wox::kit::GrayRowReader reader(raster);
    for (int y = 0; y < gray->height(); ++y) {
        const woxImgRowStatus status = decoder.readNextLine(row);
        if (status == woxImgRowStatus::End) break;  // the rows left stay white
        if (status == woxImgRowStatus::Failed) throwImgError(woxImgMsg::DecodeFailedAtLine, decoder.getName(), y);
        reader.read(0, gray->row(y).data());
    }
    return gray;
}

void woxImgTIFFEncoder::beginPage(woxImgTIFF& page, int sourceWidth) {
    _woxImgInfo& info = *page.getInfo();
    const auto rowSize = checkedSum<uint32_t>(bytesPerRow(info.width, info.bitsPerPixel));
    if (info.width < 0 || info.height < 0 || !rowSize) throwImgError(woxImgMsg::OutOfMemory);

    current_ = {};
    // libtiff's coding of Group 4 takes much of the time of a page; ours gives the same bits.
    if (getEncodeType() == WOXIMG_ENCODETYPE::TiffG4 && info.bitsPerPixel == 1) {
        current_.g4.emplace(static_cast<uint32_t>(info.width));
    } else {
        current_.tiff.reset(woxImg_openTIFFMemoryToWrite());
        checked("woxImgTIFFEncoder::encode()->TIFFClientOpen(openTIFFMemoryToWrite)", 0);
        if (!current_.tiff) throwImgError(woxImgMsg::TiffHandleIsNull);
    }

    current_.invert = info.photometric == BlackIsZero;
    if (current_.invert) info.photometric = WhiteIsZero;
    // In the library 32-bit pixels are CMYK, and the JPEG decoder calls inverted ones black-is-zero.
    if (info.bitsPerPixel == kCmykBits && info.photometric == WhiteIsZero) info.photometric = Cmyk;
    current_.white = whiteByte(page);
    current_.height = info.height;
    current_.sourceRowBits = static_cast<uint64_t>(sourceWidth) * info.bitsPerPixel;
    current_.row.resize(*rowSize);
    if (current_.tiff) setProperties(current_.tiff.get(), page);
}

void woxImgTIFFEncoder::encodeRows(woxImgDecoder& decoder, bool threshold) {
    woxBytes source(decoder.getScanLineSize());
    woxBytes bits;
    while (current_.nextRow < current_.height) {
        const woxImgRowStatus status = decoder.readNextLine(source);
        if (status == woxImgRowStatus::End) return;
        if (status == woxImgRowStatus::Failed)
            throwImgError(woxImgMsg::DecodeFailedAtLine, decoder.getName(), current_.nextRow);
        if (threshold) thresholdRow(source, parameter(WOXIMG_PARAM::Threshold), bits);
        writeRow(threshold ? bits : source, kRowCall);
    }
}

void woxImgTIFFEncoder::ditherAndEncode(woxImgDecoder& decoder, woxImgPaletteSpan indexedColors) {
    imgTrace(kClass, "ditherAndEncode");
    woxImg1BPPConverter converter;
    converter.initialize(parameters_);
    converter.readIndexesInto(indexedColors);
    if (converter.convert(&decoder, this, parameters_) < 0) {
        throwImgError(woxImgMsg::DecodeFailedAtLine, decoder.getName(), current_.nextRow);
    }
    converter.finalize();
}

int woxImgTIFFEncoder::writeLine(woxByteSpan row) {
    imgTrace(kClass, "writeLine");
    return isCoding() ? writeRow(row, "writeLine()->TIFFWriteScanline()") : -1;
}

int woxImgTIFFEncoder::writeRow(woxByteSpan row, const char* call) {
    if (current_.nextRow >= current_.height) return 1;
    fitRow(row, current_.sourceRowBits, current_.invert, current_.white, current_.row);
    if (current_.g4) {
        current_.g4->codeRow(current_.row);
        ++current_.nextRow;
        return 1;
    }
    return checked(call, TIFFWriteScanline(current_.tiff.get(), current_.row.data(), current_.nextRow++, 0));
}

void woxImgTIFFEncoder::endPage(std::unique_ptr<woxImgTIFF> page) {
    // A page that is higher than its source ends in white rows.
    while (current_.nextRow < current_.height) writeRow({}, kRowCall);
    woxBytes data = takeCodedStrip(*page);
    if (data.empty()) throwImgError(woxImgMsg::StripExtractionFailed, 1);
    pages_->keep(std::move(page), std::move(data));
    current_ = {};
}

woxBytes woxImgTIFFEncoder::takeCodedStrip(woxImgTIFF& page) {
    if (current_.g4) {
        woxBytes data = current_.g4->finish();
        // As libtiff stores a strip whose fill order is not its own.
        if (page.getInfo()->fillOrder == WOXIMG_FILLORDER::LsbFirst) {
            std::ranges::transform(data, data.begin(), woxImgUtils::reverseByte);
        }
        return data;
    }
    TIFF* tiff = current_.tiff.get();
    checked("encode()->TIFFWriteDirectory()", TIFFWriteDirectory(tiff));
    checked("encode()->TIFFFlush()", TIFFFlush(tiff));
    checked("encode()->TIFFSetDirectory()", TIFFSetDirectory(tiff, 0));
    if (getEncodeType() == WOXIMG_ENCODETYPE::TiffJpeg) keepJPEGTables(page);

    const tmsize_t size = checked("encode()->TIFFRawStripSize()", TIFFRawStripSize(tiff, 0));
    woxBytes data(std::max<tmsize_t>(size, 0));
    const tmsize_t count = TIFFReadRawStrip(tiff, 0, data.data(), std::ssize(data));
    if (checked("encode()->TIFFReadRawStrip()", count) != size) throwImgError(woxImgMsg::StripExtractionFailed, 1);
    return data;
}

void woxImgTIFFEncoder::keepJPEGTables(woxImgTIFF& page) {
    uint32_t length = 0;
    const uint8_t* tables = nullptr;
    const int result = TIFFGetField(current_.tiff.get(), TIFFTAG_JPEGTABLES, &length, &tables);
    woxImgErrorHandler::checkLibTIFFCall("woxImgTIFFEncode", "Encode()->TIFFGetField(TIFFTAG_JPEGTABLES) ", result);
    if (length == 0 && !tables) return;
    if (!tables || result != 1) {
        throwImgError(woxImgMsg::TiffLibraryError,
                      "Error while getting TIFFTAG_JPEGTABLES from the tiff output handle");
    }
    page.setJPEGTableData({tables, length});
}
