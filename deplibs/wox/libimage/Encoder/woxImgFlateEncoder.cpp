#include "deplibs/wox/libimage/Encoder/woxImgFlateEncoder.h"

#define ZLIB_CONST
#include <zlib.h>

#include <array>
#include <cstdint>
#include <new>

#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgIOStream.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"

namespace {

constexpr const char* kClass = "woxImgFlateEncoder";

}  // namespace

/// A running deflate whose output goes to a stream in blocks.
class woxImgFlateEncoder::Compressor {
public:
    /// Parameters that zlib refuses make the first `write` fail.
    Compressor(const woxImgParams& parameters, woxImgIOStream* output) : output_(output) {
        using enum WOXIMG_PARAM;
        deflateInit2(&zlib_, parameters.getInt(ZlibLevel), parameters[ZlibMethod].asByte(),
                     parameters.getInt(ZlibWindowBits), parameters.getInt(ZlibMemLevel),
                     parameters.getInt(ZlibStrategy));
        emptyBuffer();
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;
    ~Compressor() { deflateEnd(&zlib_); }

    const char* message() const { return orEmpty(zlib_.msg); }

    bool write(woxByteSpan data) {
        zlib_.next_in = data.data();
        zlib_.avail_in = static_cast<uInt>(data.size());
        while (zlib_.avail_in > 0) {
            if (deflate(&zlib_, Z_NO_FLUSH) != Z_OK) return false;
            if (zlib_.avail_out == 0) flush();
        }
        return true;
    }

    bool finish() {
        for (int result = Z_OK; result != Z_STREAM_END;) {
            result = deflate(&zlib_, Z_FINISH);
            if (result != Z_OK && result != Z_STREAM_END) return false;
            flush();
        }
        return true;
    }

private:
    void flush() {
        if (output_) output_->writeAll({buffer_.data(), buffer_.size() - zlib_.avail_out});
        emptyBuffer();
    }

    void emptyBuffer() {
        zlib_.next_out = buffer_.data();
        zlib_.avail_out = static_cast<uInt>(buffer_.size());
    }

    woxImgIOStream* output_;
    z_stream zlib_ = {};
    std::array<uint8_t, 32 * 1024> buffer_;
};

woxImgFlateEncoder::woxImgFlateEncoder(woxImgIOStream* stream) : woxImgEncoder(stream) {}

woxImgFlateEncoder::~woxImgFlateEncoder() = default;

void woxImgFlateEncoder::initialize(const woxImgParams* parameters, const _woxImgInfo* info) {
    imgTrace(kClass, "initialize");
    if (!info) return;
    parameters_ = parameters;
    info_ = info;
    if (stream_) stream_->open();
    initialized_ = true;
}

int woxImgFlateEncoder::writeLine(woxByteSpan row) {
    imgTrace(kClass, "writeLine");
    if (!info_) return -1;
    if (!compressor_) {
        compressor_ = std::make_unique<Compressor>(parameters_ ? *parameters_ : woxImgParams::defaults(), stream_);
    }
    if (!compressor_->write(row)) {
        imgLogDebug("\twoxImgFlateEncoder::writeLine() Error occured while writing line %u Msg:%s\n", linesWritten_,
                    compressor_->message());
        throwImgError(woxImgMsg::ZlibError, compressor_->message());
    }
    ++linesWritten_;
    return 1;
}

int woxImgFlateEncoder::writeColorTable(woxImgPaletteSpan) {
    imgTrace(kClass, "writeColorTable");
    return 1;
}

void woxImgFlateEncoder::finalize() {
    imgTrace(kClass, "finalize");
    if (compressor_ && !compressor_->finish()) throwImgError(woxImgMsg::ZlibError, compressor_->message());
    compressor_.reset();
    if (stream_) stream_->close();
}

void woxImgFlateEncoder::encode(woxImgDecoder* decoder) {
    imgTrace(kClass, "encode");
    if (!stream_ || !decoder) return;
    decoder->setParameters(parameters_);
    encodeWhole(decoder->getEncodedData());
}

void woxImgFlateEncoder::encode(const _woxImgDIB* dib) {
    imgTrace(kClass, "encode");
    if (!dib) throwImgError(woxImgMsg::DibIsNull);
    if (stream_) encodeWhole(dib->pixels());
}

void woxImgFlateEncoder::encodeWhole(woxByteSpan data) {
    // Room short of the stream's size limit makes zlib stop at the first block that would reach it.
    const uLong bound = compressBound(data.size());
    const bool limited = stream_->getSizeLimit() <= bound;
    uLongf length = limited ? static_cast<uLongf>(stream_->getSizeLimit()) - 1 : bound;
    if (length == 0) {
        stream_->giveUp();
        stream_->close();
        return;
    }
    // Left uninitialised: most of it is never touched, and so takes no memory.
    const std::unique_ptr<uint8_t[]> compressed(new (std::nothrow) uint8_t[length]);
    if (!compressed) {
        imgLogDebug("%s: Memory allocation failure", "woxImgFlateEncoder::encode()");
        throwImgError(woxImgMsg::OutOfMemory);
    }
    const int result = compress(compressed.get(), &length, data.data(), data.size());
    const bool tooLarge = result == Z_BUF_ERROR && limited;
    if (result == Z_OK) stream_->writeAll({compressed.get(), length});
    if (tooLarge) stream_->giveUp();
    stream_->close();
    if (result != Z_OK && !tooLarge) {
        throwImgError(woxImgMsg::EncodingFailed, "Zlib Flate", formatText("Error Code: %d", result));
    }
}
