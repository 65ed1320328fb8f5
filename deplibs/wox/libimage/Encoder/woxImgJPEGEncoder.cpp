#include "deplibs/wox/libimage/Encoder/woxImgJPEGEncoder.h"

#include <algorithm>
#include <utility>

#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/Decoder/woxImgDIBDecoder.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgIOStream.h"
#include "deplibs/wox/libimage/General/woxImgJPEGSupport.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/Kit/woxKitRows.h"

namespace kit = wox::kit;

namespace {

constexpr const char* kClass = "woxImgJPEGEncoder";
constexpr uint8_t kDotsPerInch = 1;

J_COLOR_SPACE storedColorSpace(WOXIMG_COLORSPACE wanted) {
    switch (wanted) {
    case WOXIMG_COLORSPACE::Rgb: return JCS_RGB;
    case WOXIMG_COLORSPACE::YCbCr: return JCS_YCbCr;
    case WOXIMG_COLORSPACE::Cmyk: return JCS_CMYK;
    default: return JCS_GRAYSCALE;
    }
}

[[noreturn]] void throwInvalidDepth(int bitsPerPixel, const char* colorSpace) {
    throwImgError(woxImgMsg::JpegCompressionFailed,
                  formatText("Invalid bits per pixel (%d) given for %s colorSpace", bitsPerPixel, colorSpace));
}

/// The colours of a decoder's rows, with an entry for every index.
woxImgPalette paletteOf(woxImgDecoder& decoder, int bits) {
    const int count = woxImgDIBUtils::getDIBNumColors(bits);
    const woxImgPaletteSpan table = decoder.getColorTable();
    if (table.empty()) {
        const bool ascending = bits != 1 || decoder.getInfo()->photometric == WOXIMG_PHOTOMETRIC::BlackIsZero;
        return woxImgDIBUtils::getGrayColorTable(count, ascending);
    }
    woxImgPalette palette(table.begin(), table.end());
    palette.resize(count);
    return palette;
}

}  // namespace

struct woxImgJPEGEncoder::Compressor {
    Compressor() { jpeg.err = woxImg_jpeg_error(&errors); }
    ~Compressor() { jpeg_destroy_compress(&jpeg); }

    size_t rowSize() const { return size_t{jpeg.image_width} * jpeg.input_components; }

    jpeg_compress_struct jpeg = {};
    jpeg_error_mgr errors = {};
    uint8_t white = 255;
    woxBytes paddedRow;
};

woxImgJPEGEncoder::woxImgJPEGEncoder(woxImgIOStream* stream) : woxImgEncoder(stream) {}

woxImgJPEGEncoder::~woxImgJPEGEncoder() = default;

const woxImgParams& woxImgJPEGEncoder::parameters() const {
    if (!parameters_) throwImgError(woxImgMsg::ParametersAreNull);
    return *parameters_;
}

void woxImgJPEGEncoder::initialize(const woxImgParams* parameters, const _woxImgInfo* info) {
    imgTrace(kClass, "initialize");
    if (initialized_ || !info) return;
    parameters_ = parameters;
    info_ = info;
    chkEncodable(info->bitsPerPixel);
    initialize(info->width, info->height, parameters->isOn(WOXIMG_PARAM::DecodePaletteAsRgb) ? 24 : info->bitsPerPixel);
}

void woxImgJPEGEncoder::chkEncodable(int bitsPerPixel) const {
    imgTrace(kClass, "chkEncodable");
    const int rowBits = parameters().isOn(WOXIMG_PARAM::DecodePaletteAsRgb) ? 24 : bitsPerPixel;
    if (rowBits == 1) {
        throwImgError(woxImgMsg::JpegCompressionFailed, "One bit per pixel image can not be compressed using jpeg ");
    }
    const WOXIMG_COLORSPACE colorSpace = parameters().colorSpace();
    if (colorSpace == WOXIMG_COLORSPACE::Cmyk && rowBits != 32) throwInvalidDepth(bitsPerPixel, "CMYK");
    if (colorSpace == WOXIMG_COLORSPACE::Rgb && rowBits != 24) throwInvalidDepth(bitsPerPixel, "RGB");
    if (colorSpace == WOXIMG_COLORSPACE::GrayScale && bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32) {
        throwInvalidDepth(bitsPerPixel, "Gray Scale");
    }
}

void woxImgJPEGEncoder::initialize(int width, int height, int bitsPerPixel) {
    imgLogDebug("\t\tWidth=>%d", width);
    imgLogDebug("\t\tHeight=>%d", height);
    imgLogDebug("\t\tBits/Pixel=>%d", bitsPerPixel);
    if (!stream_) return;
    stream_->open();

    compressor_ = std::make_unique<Compressor>();
    woxScopeExit abandon([this] { compressor_.reset(); });
    jpeg_compress_struct& jpeg = compressor_->jpeg;
    woxImg_jpeg_call(kClass, "initialize()->jpeg_create_compress()", [&] {
        jpeg_create_compress(&jpeg);
        woxImg_stream_destmgr_setup(&jpeg, stream_);
    });
    setProperties(width, height, bitsPerPixel);
    woxImg_jpeg_call(kClass, "initialize()->jpeg_start_compress()", [&] { jpeg_start_compress(&jpeg, TRUE); });
    abandon.dismiss();
    initialized_ = true;
}

void woxImgJPEGEncoder::setProperties(int width, int height, int bitsPerPixel) {
    imgTrace(kClass, "setProperties");
    const woxImgParams& settings = parameters();
    const auto wantedOr = [&](WOXIMG_PARAM id, int own) { return settings.getInt(id) > 0 ? settings.getInt(id) : own; };

    jpeg_compress_struct& jpeg = compressor_->jpeg;
    jpeg.image_width = wantedOr(WOXIMG_PARAM::OutputWidth, width);
    jpeg.image_height = wantedOr(WOXIMG_PARAM::OutputHeight, height);
    jpeg.input_components = bitsPerPixel == 24 || bitsPerPixel == 32 ? bitsPerPixel / 8 : 1;
    jpeg.in_color_space = bitsPerPixel == 24 ? JCS_RGB : bitsPerPixel == 32 ? JCS_CMYK : JCS_GRAYSCALE;
    const bool invertedInks = info_ && info_->photometric == WOXIMG_PHOTOMETRIC::BlackIsZero;
    if (jpeg.in_color_space == JCS_CMYK && !invertedInks) compressor_->white = 0;

    const J_COLOR_SPACE colorSpace = storedColorSpace(settings.colorSpace());
    const int quality = settings.getInt(WOXIMG_PARAM::JpegQuality);
    woxImg_jpeg_call(kClass, "setProperties()->jpeg_set_defaults()", [&] { jpeg_set_defaults(&jpeg); });
    woxImg_jpeg_call(kClass, "setProperties()->jpeg_set_colorspace()", [&] { jpeg_set_colorspace(&jpeg, colorSpace); });
    woxImg_jpeg_call(kClass, "setProperties()->jpeg_set_quality ()", [&] { jpeg_set_quality(&jpeg, quality, TRUE); });
    jpeg.density_unit = kDotsPerInch;
    jpeg.X_density = static_cast<uint16_t>(settings.getInt(WOXIMG_PARAM::XResolution));
    jpeg.Y_density = static_cast<uint16_t>(settings.getInt(WOXIMG_PARAM::YResolution));
}

int woxImgJPEGEncoder::writeLine(woxByteSpan row) {
    if (!compressor_) throwImgError(woxImgMsg::EncoderNotInitialized, "JPEG");
    Compressor& target = *compressor_;
    if (row.size() < target.rowSize()) {
        target.paddedRow.assign(row.begin(), row.end());
        target.paddedRow.resize(target.rowSize(), target.white);
        row = target.paddedRow;
    }

    JSAMPROW samples = const_cast<uint8_t*>(row.data());  // libjpeg only reads them.
    JDIMENSION count = 0;
    if (!woxImgErrorHandler::tryLibJPEG([&] { count = jpeg_write_scanlines(&target.jpeg, &samples, 1); })) {
        compressor_.reset();
    } else if (count != 1) {
        imgLogDebug("\t\twoxImgJPEGEncoder::writeLine() Error occured while writing JPEG data\n");
        woxImg_jpeg_report(target.errors, woxImgJPEGMessage::WriteFailed);
    }
    woxImgErrorHandler::assertLibJPEGCall(kClass, "writeLine()->jpeg_write_scanlines()", kNoJPEGResult);
    return 0;
}

void woxImgJPEGEncoder::encode(woxImgDecoder* decoder) {
    imgTrace(kClass, "encode");
    if (!decoder) throwImgError(woxImgMsg::DecoderIsNull, "");
    if (!initialized_) {
        ownInfo_ = *decoder->getInfo();
        initialize(parameters_, &ownInfo_);
    }
    if (!compressor_) throwImgError(woxImgMsg::EncoderNotInitialized, "JPEG");
    decoder->setParameters(parameters_);
    try {
        if (!info_) throwImgError(woxImgMsg::JpegLibraryError, "Image Info is NULL.Encode failed");
        writeRowsOf(*decoder);
    } catch (...) {
        cleanup();
        throw;
    }
}

void woxImgJPEGEncoder::encode(const _woxImgDIB* dib) {
    if (!dib) throwImgError(woxImgMsg::DibIsNull);
    woxImgDIBDecoder decoder(dib->block());
    encode(&decoder);
}

void woxImgJPEGEncoder::writeRowsOf(woxImgDecoder& decoder) {
    const int inputBits = compressor_->jpeg.input_components * 8;
    const auto rowCount = static_cast<int>(compressor_->jpeg.image_height);
    const int width = decoder.getInfo()->width;
    const int bits = decoder.getDecodeBPS();
    if (bits != inputBits && inputBits == 32) throwInvalidDepth(bits, "CMYK");
    if (!kit::isKnownDepth(bits)) throwImgError(woxImgMsg::CannotConvertDepth, bits, "JPEG");

    const woxImgPalette palette = paletteOf(decoder, bits);
    woxBytes decoded(std::max<size_t>(decoder.getScanLineSize(), bytesPerRow(width, bits)));
    woxBytes converted(bytesPerRow(width, inputBits));
    const kit::Raster row = {.width = width, .height = 1, .bits = bits, .pixels = decoded.data(), .palette = palette};
    for (int y = 0; y < rowCount; ++y) {
        const woxImgRowStatus status = decoder.readNextLine(decoded);
        if (status == woxImgRowStatus::End) return;
        if (status == woxImgRowStatus::Failed) {
            woxImgErrorHandler::resetCurrentException();
            throwImgError(woxImgMsg::DecodeFailedAtLine, decoder.getName(), y);
        }
        if (bits == inputBits) {
            writeLine({row.pixels, row.rowSize()});
        } else {
            (inputBits == 24 ? kit::readRgbRow : kit::readGrayRow)(row, 0, converted.data());
            writeLine(converted);
        }
        // What is written only grows: a search for the smallest encoding has no use for the rest. The bytes held in
        // the block that is not full yet count too, or the rows of up to a block would be coded in vain.
        const uint64_t coded = uint64_t{stream_->getDataLength()} + woxImg_stream_destmgr_held(compressor_->jpeg);
        if (stream_->reachedSizeLimit() || coded >= stream_->getSizeLimit()) return stream_->giveUp();
    }
}

void woxImgJPEGEncoder::finalize() {
    imgTrace(kClass, "finalize");
    if (!initialized_) throwImgError(woxImgMsg::EncoderNotInitialized, "JPEG");
    if (compressor_ && stream_->reachedSizeLimit()) {
        cleanup();
    } else if (compressor_) {
        jpeg_compress_struct& jpeg = compressor_->jpeg;
        if (jpeg.next_scanline < jpeg.image_height) {
            imgLogWarn("Image height=>%d. Only %d lines are process and written to output.",
                       static_cast<int>(jpeg.image_height), static_cast<int>(jpeg.next_scanline));
        }
        while (jpeg.next_scanline < jpeg.image_height) writeLine({});

        const std::unique_ptr<Compressor> ending = std::move(compressor_);
        woxImg_jpeg_call(kClass, "finalize()->jpeg_finish_compress()", [&] { jpeg_finish_compress(&jpeg); });
        woxImg_jpeg_call(kClass, "finalize()->jpeg_destroy_compress()", [&] { jpeg_destroy_compress(&jpeg); });
    }
    stream_->close();
}

void woxImgJPEGEncoder::cleanup() {
    imgTrace(kClass, "cleanup");
    const std::unique_ptr<Compressor> ending = std::move(compressor_);
    if (!ending) return;
    woxImg_jpeg_call(kClass, "cleanup->()jpeg_abort_compress()", [&] { jpeg_abort_compress(&ending->jpeg); });
    woxImg_jpeg_call(kClass, "cleanup->()jpeg_destroy_compress()", [&] { jpeg_destroy_compress(&ending->jpeg); });
}
