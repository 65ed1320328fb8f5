#include "deplibs/wox/libimage/General/woxImgIOCAPlanes.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/libimage/Decoder/woxImgDIBDecoder.h"
#include "deplibs/wox/libimage/Decoder/woxImgJPEGDecoder.h"
#include "deplibs/wox/libimage/Decoder/woxImgRawDataDecoder.h"
#include "deplibs/wox/libimage/Decoder/woxImgTIFFDecoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgAFPIOCAEncoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgDIBEncoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgFlateEncoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgJPEGEncoder.h"
#include "deplibs/wox/libimage/General/woxImgBufferIOStream.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgTIFFHeader.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"
#include "deplibs/wox/libioca/General/woxIBMMMRDecoder.h"

namespace {

uint8_t whiteOf(const woxImgIOCAPlane::Kind& kind) {
    return kind.isInk ? 0 : 255;
}

bool hasPlaneDecoder(const woxImgIOCAPlane::Kind& kind, WOXIMG_COMPRESSION compression) {
    using enum WOXIMG_COMPRESSION;
    if (compression == G4 || compression == IbmMmr) return kind.isInk;
    return compression == Lzw || compression == Jpeg || compression == Uncompressed;
}

/// The rows of planes hold no palette indexes, so no encoder may expect them expanded.
woxImgParams forPlaneRows(woxImgParams parameters) {
    parameters.set(WOXIMG_PARAM::DecodePaletteAsRgb, false);
    return parameters;
}

template <typename Encoder>
std::unique_ptr<Encoder> startEncoder(woxImgIOStream* stream, auto... arguments) {
    auto encoder = std::make_unique<Encoder>(stream);
    encoder->initialize(arguments...);
    return encoder;
}

std::unique_ptr<woxImgEncoder> createEncoder(WOXIMG_ENCODETYPE type, woxImgIOStream* stream,
                                             const woxImgParams* parameters, const _woxImgInfo* output,
                                             woxImgPaletteSpan palette) {
    using enum WOXIMG_ENCODETYPE;
    switch (type) {
    case Jpeg: return startEncoder<woxImgJPEGEncoder>(stream, parameters, output);
    case Flate: return startEncoder<woxImgFlateEncoder>(stream, parameters, output);
    case Ioca:
    case IocaG3Mh:
    case IocaG3Mr:
    case IocaG4:
    case IocaJpeg: {
        // The type is set last, so that the depth chooses the compression: planes never make a bilevel image.
        auto encoder = startEncoder<woxImgAFPIOCAEncoder>(stream, parameters, output, true);
        encoder->setEncodeType(type);
        return encoder;
    }
    default: {
        auto encoder = startEncoder<woxImgDIBEncoder>(stream, parameters, output);
        encoder->writeDIBHeader();
        if (!palette.empty()) encoder->writeColorTable(palette);
        return encoder;
    }
    }
}

}  // namespace

woxImgIOCAPlane::woxImgIOCAPlane(const Kind& kind, const _woxImgInfo& image, woxByteSpan data,
                                 const woxImgParams& parameters)
    : kind_(kind), bitsPerPixel_(kind.isInk && image.bitsPerPixel == 4 ? 1 : 8) {
    if (!hasPlaneDecoder(kind, image.compression)) {
        throwImgError(woxImgMsg::UnsupportedDecompression, "IOCA", woxImgUtils::getCompressionName(image.compression));
    }
    // Rows padded to whole bytes are decoded at the width they are coded at; the planes are combined at the image's.
    const _woxImgInfo coded = image.atCodedWidth();
    const auto header = woxImgDIBUtils::makeHeader(coded.width, coded.height, bitsPerPixel_, 0, 0);
    createDecoder(coded, data, parameters);
    if (decoder_->getDecodeBPS() != bitsPerPixel_) throwImgError(woxImgMsg::IocaDecompressionFailed, kind.model);
    row_.assign(std::max(decoder_->getScanLineSize(), bytesPerRow(header.biWidth, bitsPerPixel_)), whiteOf(kind));
}

void woxImgIOCAPlane::createDecoder(const _woxImgInfo& image, woxByteSpan data, const woxImgParams& parameters) {
    switch (image.compression) {
    case WOXIMG_COMPRESSION::IbmMmr: return createDecoderForMMR(image, data, parameters);
    case WOXIMG_COMPRESSION::Jpeg:
        if (kind_.isInk) writeDebugFile(".jpeg", data);
        decoder_ = std::make_unique<woxImgJPEGDecoder>(data);
        return;
    case WOXIMG_COMPRESSION::Uncompressed: {
        _woxImgInfo plane = image;
        plane.bitsPerPixel = plane.bitsPerSample = bitsPerPixel_;
        plane.samplesPerPixel = 1;
        decoder_ = std::make_unique<woxImgRawDataDecoder>(plane, data);
        return;
    }
    default:
        prefixTIFFHeader(image, data, parameters);
        writeDebugFile(".tif", ownData_);
        decoder_ = std::make_unique<woxImgTIFFDecoder>(ownData_);
    }
}

void woxImgIOCAPlane::prefixTIFFHeader(const _woxImgInfo& image, woxByteSpan data, const woxImgParams& parameters) {
    if (!kind_.isInk) imgTrace("woxImgIOCARGBHandler", "prefixTIFFHeader");
    ownData_ = makeTIFFHeader({.width = image.width,
                               .height = image.height,
                               .bitsPerSample = image.bitsPerSample,
                               .photometric = toNumber(image.photometric),
                               .fillOrder = toNumber(image.fillOrder),
                               .xResolution = parameters.getInt(WOXIMG_PARAM::XResolution),
                               .yResolution = parameters.getInt(WOXIMG_PARAM::YResolution),
                               .dataLength = data.size()},
                              woxImgTIFFDecoder::getLibtiffCompression(image.compression));
    appendBytes(ownData_, data);
}

void woxImgIOCAPlane::createDecoderForMMR(const _woxImgInfo& image, woxByteSpan data, const woxImgParams& parameters) {
    woxImgDIBUtils::requireBoundedSize(image.width, image.height, 1);
    ownBitmap_ = woxImgDIBUtils::createDIB(image.width, image.height, 1, image.xResolution, image.yResolution, {},
                                           WOXIMG_PHOTOMETRIC::WhiteIsZero);
    const bool ignoreErrors = parameters.isOn(WOXIMG_PARAM::IgnoreDecompressionError);
    unsigned long length = 0;
    long rows = 0;
    if (zioca::decodeIBMMMR(data, "IBMMMR", image.width, image.height, toNumber(image.fillOrder),
                            ownBitmap_->pixels().data(), &length, ignoreErrors, &rows) != ZIOCA_DECODED) {
        if (!ignoreErrors) throwImgError(woxImgMsg::IocaDecompressionFailed, kind_.model);
        if (rows > 0) ownBitmap_->keepRows(rows);
    }
    if (imgIsDebugging()) imgWriteDebugFile(std::string(kind_.name) + ".dib", ownBitmap_->block());
    decoder_ = std::make_unique<woxImgDIBDecoder>(ownBitmap_->block());
}

void woxImgIOCAPlane::reduceQuality(const woxImgParams& parameters) {
    woxBytes jpeg = convertToJPEG(parameters);
    decoder_->finalize();
    decoder_.reset();
    ownData_ = std::move(jpeg);
    writeDebugFile("r.jpeg", ownData_);
    decoder_ = std::make_unique<woxImgJPEGDecoder>(ownData_);
}

woxBytes woxImgIOCAPlane::convertToJPEG(const woxImgParams& parameters) {
    woxImgParams gray = forPlaneRows(parameters);
    gray.set(WOXIMG_PARAM::ColorSpace, WOXIMG_COLORSPACE::GrayScale);
    // The plane keeps its size, since what the encoder would add is full ink.
    gray.set(WOXIMG_PARAM::OutputWidth, 0);
    gray.set(WOXIMG_PARAM::OutputHeight, 0);

    woxImgBufferIOStream stream("convertToJPEG", WOXIMG_SRM_OPRN_TYPE::Write);
    woxImgJPEGEncoder encoder(&stream);
    encoder.initialize(&gray, decoder_->getInfo());
    const std::span row(row_.data(), decoder_->getScanLineSize());
    for (int rowsLeft = height(); rowsLeft > 0; --rowsLeft) {
        if (decoder_->readNextLine(row) != woxImgRowStatus::Delivered) {
            throwImgError(woxImgMsg::IocaDecompressionFailed, "CMYK-1");
        }
        encoder.writeLine(row);
    }
    encoder.finalize();
    return stream.takeData();
}

const uint8_t* woxImgIOCAPlane::readRow() {
    if (decoder_->readNextLine(row_) != woxImgRowStatus::Delivered) {
        throwImgError(woxImgMsg::IocaDecompressionFailed, kind_.model);
    }
    if (kind_.isInk && imgIsDebugging()) appendBytes(debugRows_, clampedSpan(row_, 0, decoder_->getScanLineSize()));
    return row_.data();
}

void woxImgIOCAPlane::finalize() {
    if (kind_.isInk) writeDebugFile(".raw", debugRows_);
    decoder_->finalize();
}

void woxImgIOCAPlane::writeDebugFile(const char* suffix, woxByteSpan content) const {
    if (imgIsDebugging()) imgWriteDebugFile(std::string(kind_.letter) + suffix, content);
}

void encodeIOCAPlanes(std::span<woxImgIOCAPlane> planes, const woxImgIOCAPlane& leading,
                      const woxImgPlaneCombiner& combine, const _woxImgInfo& output, woxImgPaletteSpan palette,
                      WOXIMG_ENCODETYPE type, const woxImgParams& parameters, woxImgIOStream* stream) {
    const auto header = woxImgDIBUtils::makeHeader(output.width, output.height, output.bitsPerPixel, 0, 0);
    const woxImgParams settings = forPlaneRows(parameters);
    const auto encoder = createEncoder(type, stream, &settings, &output, palette);

    const woxBytes whiteRow(header.biWidth, whiteOf(leading.kind()));
    woxBytes outputRow(bytesPerRow(header.biWidth, header.biBitCount));
    std::vector<const uint8_t*> planeRows(planes.size());
    const int codedRows = leading.height();
    for (int y = 0; y < output.height; ++y) {
        for (size_t i = 0; i < planes.size(); ++i) planeRows[i] = y < codedRows ? planes[i].readRow() : whiteRow.data();
        combine(planeRows.data(), outputRow.data());
        encoder->writeLine(outputRow);
    }
    for (woxImgIOCAPlane& plane : planes) plane.finalize();
    encoder->finalize();
}
