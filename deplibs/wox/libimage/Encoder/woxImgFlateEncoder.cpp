#include "deplibs/wox/libimage/Encoder/woxImgFlateEncoder.h"

#include <libdeflate.h>
#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>

#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgIOStream.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"

namespace {

constexpr const char* kClass = "woxImgFlateEncoder";

/// The fewest bytes that any zlib stream of `size` bytes can take: a header of 2 bytes and a check value of 4 around
/// deflate data of at least a block header and an end of block, and for the bytes codes of a bit or more each, a
/// literal standing for one byte and a match, whose length and distance take a code each, for 258 at the most.
uint64_t smallestZlibSize(uint64_t size) {
    constexpr uint64_t kWrapperBytes = 6;
    constexpr uint64_t kBlockBits = 3 + 1;
    constexpr uint64_t kLongestMatch = 258;
    const uint64_t byteBits = (2 * size + kLongestMatch - 1) / kLongestMatch;
    return kWrapperBytes + (kBlockBits + byteBits + 7) / 8;
}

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
    // libdeflate takes a third of zlib's time at zlib's default level, with a smaller result; a best-match search
    // compresses every decoded page so.
    constexpr int kLevel = 6;
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(kLevel), &libdeflate_free_compressor);
    if (!compressor) throwImgError(woxImgMsg::OutOfMemory);
    // Room short of the stream's size limit makes the compression fail where it would reach it. The compressor
    // wants a few bytes beyond its last one, so it gets them, and the length tells. Data that no compression could
    // fit into the room, such as a blank page beside its small fax coding, is not compressed at all.
    constexpr size_t kSlack = 16;
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), data.size());
    const bool limited = stream_->getSizeLimit() <= bound;
    const size_t room = limited ? static_cast<size_t>(stream_->getSizeLimit()) - 1 : bound;
    if (room == 0 || (limited && smallestZlibSize(data.size()) > room)) {
        stream_->giveUp();
        stream_->close();
        return;
    }
    const size_t capacity = std::min(room + kSlack, bound);
    // Left uninitialised: most of it is never touched, and so takes no memory.
    const std::unique_ptr<uint8_t[]> compressed(new (std::nothrow) uint8_t[capacity]);
    if (!compressed) throw std::bad_alloc();
    size_t length = libdeflate_zlib_compress(compressor.get(), data.data(), data.size(), compressed.get(), capacity);
    if (length > room) length = 0;
    if (length != 0) {
        stream_->writeAll({compressed.get(), length});
    } else if (limited) {
        stream_->giveUp();
    }
    stream_->close();
    if (length == 0 && !limited) throwImgError(woxImgMsg::EncodingFailed, "Flate", "the result outgrew its bound");
}
