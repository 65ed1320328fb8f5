#include "deplibs/wox/libimage/Decoder/woxImgJPEGDecoder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/Decoder/woxImgInputResolution.h"
#include "deplibs/wox/libimage/Decoder/woxImgMetaUtils.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgJPEGSupport.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "deplibs/wox/libimage/General/woxImgSignatures.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

constexpr const char* kClass = "woxImgJPEGDecoder";
constexpr const char* kReadCall = "woxImgJPEGDecoder->()jpeg_read_scanlines";

enum class DensityUnit : uint8_t { Inch = 1, Centimetre = 2 };

int densityToDpi(uint16_t density, DensityUnit unit) {
    constexpr float kInchesPerCentimetre = 0.39370078F;
    switch (unit) {
    case DensityUnit::Inch: return density;
    case DensityUnit::Centimetre: return static_cast<int>(density / kInchesPerCentimetre);
    }
    return 0;
}

}  // namespace

struct woxImgJPEGDecoder::Decompressor {
    enum class State { Reading, EndedEarly, Failed };

    Decompressor() {
        jpeg.err = woxImg_jpeg_error(&errors);
        jpeg.client_data = &warnings;
    }
    ~Decompressor() { jpeg_destroy_decompress(&jpeg); }

    bool hasRowsLeft() const { return jpeg.output_scanline < jpeg.output_height; }
    bool isAtFirstRow() const { return state == State::Reading && jpeg.output_scanline == 0; }

    /// Runs calls that read pixel data. False, after a warning, when the data ended during them.
    template <typename Calls>
    bool read(const char* call, const int& result, const Calls& calls) {
        warnings.prematureEnd = false;
        if (!woxImgErrorHandler::tryLibJPEG(calls)) {
            state = State::Failed;
        } else if (warnings.prematureEnd) {
            imgLogWarn("%s", woxImgErrorHandler::resetCurrentException()->getExceptionMessage());
            return false;
        }
        woxImgErrorHandler::assertLibJPEGCall(kClass, call, result);
        return true;
    }

    void reportReadFailure() {
        imgLogDebug("\t\tError occured while reading jpeg input buffer.");
        woxImg_jpeg_report(errors, woxImgJPEGMessage::ReadFailed);
    }

    jpeg_decompress_struct jpeg = {};
    jpeg_error_mgr errors = {};
    woxImgJPEGWarnings warnings;
    woxFileHandle file;
    State state = State::Reading;
};

woxImgJPEGDecoder::woxImgJPEGDecoder(const char* path) : woxImgDecoder(path) {
    imgTrace(kClass, kClass);
    if (isNullOrEmpty(path)) throwImgError(woxImgMsg::FileNameEmpty);
    initialize();
    setSrcType(WOXIMG_SRCDEST_TYPE::File);
    createDecompressor("woxImgJPEGDecoder->()jpeg_create_decompress(1)");
    decompressor_->file.reset(std::fopen(path, "rb"));
    if (const int error = errno; !decompressor_->file) {
        throwImgError(woxImgMsg::OpenFailed, path, error, std::strerror(error));
    }
    readHeader();
}

woxImgJPEGDecoder::woxImgJPEGDecoder(woxByteSpan data)
    : woxImgJPEGDecoder(data, "woxImgJPEGDecoder->()jpeg_create_decompress(2)") {}

woxImgJPEGDecoder::woxImgJPEGDecoder(const _woxImgInfo&, woxByteSpan data)
    : woxImgJPEGDecoder(data, "woxImgJPEGDecoder->()jpeg_create_decompress(3)") {}

woxImgJPEGDecoder::woxImgJPEGDecoder(woxByteSpan data, const char* createCall) : data_(data) {
    imgTrace(kClass, kClass);
    if (data.empty()) throwImgError(woxImgMsg::SourceBufferEmpty);
    setSrcType(WOXIMG_SRCDEST_TYPE::Memory);
    createDecompressor(createCall);
    readHeader();
}

woxImgJPEGDecoder::woxImgJPEGDecoder(int fileDescriptor) : woxImgDecoder(fileDescriptor) {}

woxImgJPEGDecoder::~woxImgJPEGDecoder() = default;

bool woxImgJPEGDecoder::isJPEG(woxByteSpan data) {
    return woxImgSignatures::isJPEG(data);
}

void woxImgJPEGDecoder::createDecompressor(const char* createCall) {
    decompressor_ = std::make_unique<Decompressor>();
    decompressor_->warnings.ignore =
        woxImgProcessor::getGlobalParameterAsByte(WOXIMG_PARAM::IgnoreDecompressionError) == 1;
    woxImg_jpeg_call(kClass, createCall, [&] { jpeg_create_decompress(&decompressor_->jpeg); });
}

woxImgJPEGDecoder::Decompressor& woxImgJPEGDecoder::decompressor() const {
    if (!decompressor_) throwImgError(woxImgMsg::JpegHandleIsNull);
    return *decompressor_;
}

void woxImgJPEGDecoder::initialize() {
    imgTrace(kClass, "initialize");
    decompressor_.reset();
}

void woxImgJPEGDecoder::finalize() {
    imgTrace(kClass, "finalize");
    const std::unique_ptr<Decompressor> ending = std::move(decompressor_);
    if (!ending) return;
    if (ending->hasRowsLeft() || ending->state != Decompressor::State::Reading) {
        imgLogWarn("JPEGDecoder. JPEG input buffer is not completely read.");
        woxImg_jpeg_call(kClass, "woxImgJPEGDecoder->()jpeg_abort_decompress()",
                         [&] { jpeg_abort_decompress(&ending->jpeg); });
    } else {
        ending->read("woxImgJPEGDecoder->()jpeg_finish_decompress()", kNoJPEGResult,
                     [&] { jpeg_finish_decompress(&ending->jpeg); });
    }
    woxImg_jpeg_call(kClass, "woxImgJPEGDecoder->()jpeg_destroy_decompress()",
                     [&] { jpeg_destroy_decompress(&ending->jpeg); });
}

void woxImgJPEGDecoder::reset() {
    if (decompressor_ && !decompressor_->isAtFirstRow()) startDecompressor();
}

void woxImgJPEGDecoder::startDecompressor() {
    Decompressor& source = decompressor();
    jpeg_decompress_struct& jpeg = source.jpeg;
    source.state = Decompressor::State::Failed;
    source.warnings.ended = false;
    jpeg_abort_decompress(&jpeg);
    if (std::FILE* file = source.file.get()) {
        std::rewind(file);
        woxImg_jpeg_call(kClass, "woxImgJPEGDecoder->()jpeg_stdio_src()", [&] { jpeg_stdio_src(&jpeg, file); });
    }
    woxImg_jpeg_call(kClass, "readHeader()->jpeg_read_header()", [&] {
        if (!source.file) woxImg_jpeg_buff_srcmgr(&jpeg, data_);
        jpeg_read_header(&jpeg, TRUE);
    });
    // Before libjpeg sizes its own buffers by the frame header: those of a progressive image take twice the bitmap.
    woxImgDIBUtils::requireBoundedSize(jpeg.image_width, jpeg.image_height, jpeg.num_components * 8);
    // This reads all the scans of a progressive image. One that is cut short still has every row, only coarser.
    source.read("readHeader()->jpeg_start_decompress()", kNoJPEGResult, [&] { jpeg_start_decompress(&jpeg); });
    source.state = Decompressor::State::Reading;
}

void woxImgJPEGDecoder::readHeader() {
    imgTrace(kClass, "readHeader");
    startDecompressor();
    const jpeg_decompress_struct& jpeg = decompressor_->jpeg;
    const int bits = getDecodeBPS();

    _woxImgInfo& info = info_.emplace();
    info.imageType = WOXIMG_IMGTYPE::Jpeg;
    info.compression = WOXIMG_COMPRESSION::Jpeg;
    info.width = static_cast<int>(jpeg.image_width);
    info.height = static_cast<int>(jpeg.image_height);
    info.bitsPerPixel = bits;
    info.bitsPerSample = 8;
    info.samplesPerPixel = jpeg.num_components;
    info.photometric =
        bits == 32 && !jpeg.saw_Adobe_marker ? WOXIMG_PHOTOMETRIC::WhiteIsZero : WOXIMG_PHOTOMETRIC::BlackIsZero;
    findResolution();
    if (bits == 8) {
        info.colorCount = woxImgDIBUtils::getDIBNumColors(bits);
        colorTable_ = woxImgDIBUtils::getGrayColorTable(info.colorCount, true);
    }
    logImageInfo();
    if (jpeg.saw_Adobe_marker) imgLogInfo("\t\tCreated By         : Adobe Photoshop");
}

void woxImgJPEGDecoder::findResolution() {
    const jpeg_decompress_struct& jpeg = decompressor_->jpeg;
    _woxImgInfo& info = *info_;
    info.xResolution = densityToDpi(jpeg.X_density, DensityUnit{jpeg.density_unit});
    info.yResolution = densityToDpi(jpeg.Y_density, DensityUnit{jpeg.density_unit});
    if (info.xResolution < 1) info.xResolution = info.yResolution;
    if (info.xResolution < 1) takeResolutionFromExif();
    if (info.xResolution < 1) info.xResolution = info.yResolution = guessInputResolution(info.width, info.height);
}

void woxImgJPEGDecoder::takeResolutionFromExif() {
    imgLogInfo("Missing resolution on JPEG header, checking for resolution in EXIF header");
    const auto exif = decompressor_->file ? woxImgMetaUtils::readEXIF(getName()) : woxImgMetaUtils::readEXIF(data_);
    if (!exif || exif->width == 0 || exif->height == 0) return;
    if (exif->xResolution == 0 || exif->yResolution == 0 || exif->resolutionUnit == 0) return;

    // The record's size is that of the frame header, which the description has already.
    info_->xResolution = saturatingCast<int>(exif->xResolution / exif->resolutionUnit);
    info_->yResolution = saturatingCast<int>(exif->yResolution / exif->resolutionUnit);
    imgLogInfo("Retrieved image width, height, resolution from EXIF header");
    imgLogInfo("Width=>%d< Height=>%d< XRes=>%d< YRes=>%d<", info_->width, info_->height, info_->xResolution,
               info_->yResolution);
}

void woxImgJPEGDecoder::chkDecodable() {
    getDecodeBPS();
}

int woxImgJPEGDecoder::getDecodeBPS() {
    imgTrace(kClass, "getDecodeBPP");
    const int components = decompressor().jpeg.num_components;
    if (components != 1 && components != 3 && components != 4) {
        throwImgError(woxImgMsg::UnsupportedSamplesPerPixel, components, "JPEG");
    }
    imgLogDebug("\t\tDecode BPP=>%d", components * 8);
    return components * 8;
}

size_t woxImgJPEGDecoder::getScanLineSize() {
    const jpeg_decompress_struct& jpeg = decompressor().jpeg;
    return size_t{jpeg.output_width} * jpeg.output_components;
}

void woxImgJPEGDecoder::decode(const woxImgParams*) {
    imgTrace(kClass, "decode");
    const jpeg_decompress_struct& jpeg = decompressor().jpeg;
    if (dib_) return imgLogDebug("Image is already decoded");

    try {
        chkDecodable();
        reset();
        _woxImgDIB& dib = createDIB(createDIBHeader(jpeg.output_width, jpeg.output_height, getDecodeBPS(),
                                                    info_->xResolution, info_->yResolution));
        // Data that end before a row in reading leave it and the rows after blank, which libjpeg calls a success;
        // an end met before the rows only costs the refinements of a progressive picture.
        const bool endedBeforeRows = decompressor_->warnings.ended;
        int endedAt = -1;
        for (int y = 0; y < dib.height(); ++y) {
            const woxImgRowStatus status = readNextLine(dib.row(y));
            if (endedAt < 0 && decompressor_->warnings.ended) endedAt = y;
            if (status == woxImgRowStatus::Delivered) continue;
            woxImgErrorHandler::assertLibJPEGCall(kClass, kReadCall, 0);
            std::ranges::fill(dib.row(y), 255);
            break;
        }
        // libjpeg reads ahead into the last band of rows, where a missing end marker is all that is missing.
        const int lastBand = jpeg.max_v_samp_factor * DCTSIZE;
        const auto handler = woxImgProcessor::getPartialImageHandler();
        if (handler && !endedBeforeRows && endedAt >= 0 && endedAt + lastBand < dib.height()) {
            handler(
                formatText("The JPEG data end at row %d of %d; the rows after it are left blank", endedAt, dib.height())
                    .c_str());
        }
        imgWriteDebugFile("jpegdecode.dib", dib.block());
    } catch (woxImgException*) {
        dib_.reset();
        decompressor_->state = Decompressor::State::Failed;
        finalize();
        throw;
    }
}

woxImgRowStatus woxImgJPEGDecoder::readNextLine(std::span<uint8_t> row) {
    Decompressor& source = decompressor();
    imgLogDebug("\t\twoxImgJPEGDecoder::readNextLine.LineNr=>%d", static_cast<int>(source.jpeg.output_scanline));
    if (row.size() < getScanLineSize() || source.state == Decompressor::State::Failed) return woxImgRowStatus::Failed;
    if (!source.hasRowsLeft() || source.state == Decompressor::State::EndedEarly) return woxImgRowStatus::End;

    JSAMPROW samples = row.data();
    int count = 0;
    if (!source.read(kReadCall, count,
                     [&] { count = static_cast<int>(jpeg_read_scanlines(&source.jpeg, &samples, 1)); })) {
        source.state = Decompressor::State::EndedEarly;
        return woxImgRowStatus::End;
    }
    if (count == 1) return woxImgRowStatus::Delivered;
    source.reportReadFailure();
    return woxImgRowStatus::Failed;
}

int woxImgJPEGDecoder::getWidthFromData() {
    imgTrace(kClass, "getWidthFromData");
    woxBytes row(getScanLineSize());
    reset();
    const woxImgRowStatus status = readNextLine(row);
    woxImgErrorHandler::assertLibJPEGCall(kClass, kReadCall, static_cast<int>(status));
    return status == woxImgRowStatus::Delivered ? static_cast<int>(decompressor_->jpeg.image_width) : 0;
}

woxBytes woxImgJPEGDecoder::getEncodedData() {
    imgTrace(kClass, "getEncodedData");
    if (getSrcType() == WOXIMG_SRCDEST_TYPE::File) return woxImgUtils::readFile(getName()).value_or(woxBytes());
    if (!decompressor_) throwImgError(woxImgMsg::JpegHandleIsNull);
    return {data_.begin(), data_.end()};
}

_woxImgBandData woxImgJPEGDecoder::getEncodedBandData() {
    throwImgError(woxImgMsg::NotImplemented, "getEncodedBandData()", getTypeString());
}

woxBytes woxImgJPEGDecoder::getEncodedTileData(int) {
    throwImgError(woxImgMsg::NotImplemented, "getEncodedTileData", kClass);
}

void woxImgJPEGDecoder::decodeTileImage(const woxImgParams*, int) {
    throwImgError(woxImgMsg::NotImplemented, "decodeTileImage", kClass);
}
