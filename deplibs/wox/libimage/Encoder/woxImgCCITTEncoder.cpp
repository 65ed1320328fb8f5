#include "deplibs/wox/libimage/Encoder/woxImgCCITTEncoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>

#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgRowWidening.h"
#include "deplibs/wox/libimage/General/woxImgErrorHandler.h"
#include "deplibs/wox/libimage/General/woxImgGroup3Bits.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgTIFFIOStreamProcessor.h"
#include "deplibs/wox/libioca/General/woxFaxCodes.h"

namespace {

constexpr const char* kClass = "woxImgCCITTEncoder";
constexpr const char* kName = "CCITT";
constexpr uint8_t kWhite = 0x00;

/// The code bits of a row's runs.
uint64_t rowCodeBits(woxByteSpan row, size_t width) {
    uint64_t bits = 0;
    bool black = false;
    size_t runStart = 0;
    forEachChangeWord(row, width, [&](size_t first, uint64_t changes) {
        while (changes != 0) {
            const size_t offset = static_cast<size_t>(std::countl_zero(changes));
            bits += woxImgGroup3Bits::ofRun(black, first + offset - runStart);
            runStart = first + offset;
            black = !black;
            changes &= ~(uint64_t{1} << (63 - offset));
        }
    });
    return bits + woxImgGroup3Bits::ofRun(black, width - runStart);
}

/// Whether the one-dimensional Group 3 coding of the rows takes `size` bytes or more, judged by their runs alone,
/// without the ends of line and fill that libtiff adds. The count stops at the first row that reaches it, and a row
/// of the same bytes as the one before takes the same bits.
bool group3ReachesSize(const _woxImgDIB& dib, unsigned height, uint64_t size) {
    if (size > UINT64_MAX / 8) return false;
    const uint64_t limit = size * 8;
    const size_t width = static_cast<size_t>(std::max(dib.width(), 0));
    const unsigned rows = std::min(static_cast<unsigned>(std::max(dib.height(), 0)), height);
    uint64_t bits = 0;
    uint64_t rowBits = 0;
    for (unsigned y = 0; y < rows && bits < limit; ++y) {
        if (y == 0 || !std::ranges::equal(dib.row(y), dib.row(y - 1))) rowBits = rowCodeBits(dib.row(y), width);
        bits += rowBits;
    }
    return bits >= limit;
}

template <typename Result>
Result checked(const char* call, Result result) {
    woxImgErrorHandler::checkLibTIFFCall(kClass, call, result);
    return result;
}

}  // namespace

woxImgCCITTEncoder::woxImgCCITTEncoder(woxImgIOStream* stream) : woxImgEncoder(stream) {
    setEncodeType(WOXIMG_ENCODETYPE::CcittG4);
}

woxImgCCITTEncoder::~woxImgCCITTEncoder() {
    if (!tiff_) return;
    const woxImgTIFFGuard guard;
    tiff_.reset();
}

void woxImgCCITTEncoder::chkEncodable(int bitsPerPixel) {
    if (bitsPerPixel != 1) throwImgError(woxImgMsg::CannotConvertDepth, bitsPerPixel, kName);
}

void woxImgCCITTEncoder::initialize(const woxImgParams* parameters, const _woxImgInfo* info) {
    if (!info) return;
    info_ = info;
    parameters_ = parameters;
    chkEncodable(info->bitsPerPixel);
    initialize(info->width, info->height, info->bitsPerPixel);
}

void woxImgCCITTEncoder::initialize(int width, int height, int) {
    imgTrace(kClass, "initialize");
    if (width < 0 || height < 0) throwImgError(woxImgMsg::OutOfMemory);
    const woxImgTIFFGuard guard;
    tiff_.reset();
    workingStream_.open();
    tiff_.reset(woxImg_iosrm_openTIFFIOStreamToWrite(&workingStream_));
    checked("woxImgCCITTEncoder::initialize()->TIFFClientOpen(openTIFFIOStreamToWrite)", 0);
    if (!tiff_) throwImgError(woxImgMsg::TiffHandleIsNull);

    const double resolution = parameters_ ? parameters_->getInt(WOXIMG_PARAM::XResolution) : _woxImgInfo().xResolution;
    const bool group3 = getEncodeType() == WOXIMG_ENCODETYPE::CcittG3;
    const auto set = [this](uint32_t tag, auto value) {
        checked("initialize()->TIFFSetField()", TIFFSetField(tiff_.get(), tag, value));
    };
    set(TIFFTAG_SOFTWARE, "Skarvel");
    set(TIFFTAG_ARTIST, "Tarn");
    set(TIFFTAG_IMAGEWIDTH, width);
    set(TIFFTAG_IMAGELENGTH, height);
    set(TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    set(TIFFTAG_SAMPLESPERPIXEL, 1);
    set(TIFFTAG_BITSPERSAMPLE, 1);
    set(TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    set(TIFFTAG_XRESOLUTION, resolution);
    set(TIFFTAG_YRESOLUTION, resolution);
    set(TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    set(TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    set(TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    set(TIFFTAG_COMPRESSION, group3 ? COMPRESSION_CCITTFAX3 : COMPRESSION_CCITTFAX4);
    set(TIFFTAG_ROWSPERSTRIP, height);

    row_.resize(bytesPerRow(width, 1));
    height_ = height;
    linesWritten_ = 0;
    initialized_ = true;
}

void woxImgCCITTEncoder::requireReady() const {
    if (!initialized_) throwImgError(woxImgMsg::EncoderNotInitialized, kName);
    if (!tiff_) throwImgError(woxImgMsg::TiffHandleIsNull);
}

int woxImgCCITTEncoder::writeLine(woxByteSpan row) {
    imgTrace(kClass, "writeLine");
    if (!tiff_) throwImgError(woxImgMsg::TiffHandleIsNull);
    const woxImgTIFFGuard guard;
    fitRow(row, UINT64_MAX, false, kWhite, row_);
    codeRow();
    return 0;
}

void woxImgCCITTEncoder::codeRow() {
    checked("writeLine()->TIFFWriteScanline()", TIFFWriteScanline(tiff_.get(), row_.data(), linesWritten_++, 0));
}

int woxImgCCITTEncoder::writeColorTable(woxImgPaletteSpan) {
    imgTrace(kClass, "writeColorTable");
    return 0;
}

void woxImgCCITTEncoder::encode(woxImgDecoder* decoder) {
    imgTrace(kClass, "encode");
    if (!decoder) throwImgError(woxImgMsg::DecoderIsNull, "");
    requireReady();

    const woxImgTIFFGuard guard;
    decoder->setParameters(parameters_);
    woxBytes source(decoder->getScanLineSize());
    const int sourceWidth = decoder->getInfo()->width;
    for (linesWritten_ = 0; linesWritten_ < height_;) {
        const woxImgRowStatus status = decoder->readNextLine(source);
        if (status == woxImgRowStatus::End) break;
        if (status == woxImgRowStatus::Failed)
            throwImgError(woxImgMsg::DecodeFailedAtLine, decoder->getName(), linesWritten_);
        fitRow(source, sourceWidth, invert_, kWhite, row_);
        codeRow();
    }
}

void woxImgCCITTEncoder::encode(const _woxImgDIB* dib) {
    imgTrace(kClass, "encode");
    if (!dib) throwImgError(woxImgMsg::DibIsNull);
    requireReady();

    if (stream_ && getEncodeType() == WOXIMG_ENCODETYPE::CcittG3 &&
        group3ReachesSize(*dib, height_, stream_->getSizeLimit())) {
        stream_->giveUp();
        return;
    }
    const woxImgTIFFGuard guard;
    linesWritten_ = 0;
    for (int y = 0; y < dib->height() && linesWritten_ < height_; ++y) {
        fitRow(dib->row(y), dib->width(), false, kWhite, row_);
        codeRow();
    }
}

void woxImgCCITTEncoder::finalize() {
    imgTrace(kClass, "finalize");
    if (!tiff_) return;
    requireReady();
    if (stream_ && stream_->reachedSizeLimit()) {
        const woxImgTIFFGuard guard;
        tiff_.reset();
        return;
    }

    const woxBytes data = closeAndTakeStrip();
    if (!stream_) return;
    stream_->open();
    stream_->writeAll(data);
    stream_->close();
}

woxBytes woxImgCCITTEncoder::closeAndTakeStrip() {
    const woxImgTIFFGuard guard;
    woxTIFFHandle tiff = std::move(tiff_);
    checked("finalize()->TIFFWriteDirectory()", TIFFWriteDirectory(tiff.get()));
    checked("finalize()->TIFFFlush()", TIFFFlush(tiff.get()));
    checked("finalize()->TIFFSetDirectory()", TIFFSetDirectory(tiff.get(), 0));

    const tmsize_t size = checked("finalize()->TIFFRawStripSize()", TIFFRawStripSize(tiff.get(), 0));
    woxBytes data(std::max<tmsize_t>(size, 0));
    const tmsize_t count = TIFFReadRawStrip(tiff.get(), 0, data.data(), std::ssize(data));
    if (checked("finalize()->TIFFReadRawStrip()", count) < std::ssize(data)) {
        throwImgError(woxImgMsg::StripExtractionFailed, 1);
    }
    tiff.reset();
    checked("finalize()->TIFFClose()", -1);
    return data;
}
