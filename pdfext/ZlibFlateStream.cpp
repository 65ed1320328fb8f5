#include "pdfext/ZlibFlateStream.h"

#include <Error.h>
#include <goo/GooString.h>
#include <libdeflate.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "pdfext/woxXPDFParams.h"

namespace {

/// The stream end, and the state after damaged data: nothing more comes.
constexpr int kEnded = Z_STREAM_END;

/// The compressed bytes are read in blocks of this size for the call that inflates them whole.
constexpr int kWholeReadBlock = 65536;
/// Bytes that the data may inflate to beyond what the reader takes and still be inflated in one call.
constexpr size_t kWholeSlack = 4096;

constexpr int kFirstPNGPredictor = 10;

/// Whether the two bytes open a zlib stream that zlib inflates: a checked header of the deflate method, a window of
/// at most 32 KiB and no preset dictionary.
bool isZlibHeader(uint8_t method, uint8_t flags) {
    constexpr unsigned kDeflate = 8;
    constexpr unsigned kLargestWindow = 7;
    constexpr unsigned kPresetDictionary = 0x20;
    return ((method << 8) | flags) % 31 == 0 && (method & 0x0F) == kDeflate && (method >> 4) <= kLargestWindow &&
           !(flags & kPresetDictionary);
}

struct StatusName {
    int status;
    const char* name;
};

constexpr StatusName kStatusNames[] = {
    {Z_OK, "Ok"},
    {Z_STREAM_END, "Stream End"},
    {Z_STREAM_ERROR, "Stream Error"},
    {Z_DATA_ERROR, "Data Error"},
    {Z_MEM_ERROR, "Memory Error"},
    {Z_BUF_ERROR, "Buffer Error"},
};

int devTest() {
    const woxXPDFParams* params = woxXPDFParams::current();
    return params ? params->getDevTest() : 0;
}

}  // namespace

ZlibFlateStream::ZlibFlateStream(Stream* below, int predictor, int columns, int colors, int bitsPerComponent,
                                 int inputChunkSize, int outputSize, int objectId)
    : woxFilterStream(below),
      input_(new uint8_t[kMaxInputChunk]),
      output_(new uint8_t[kMaxOutputSize]),
      delivered_(output_.get()),
      inputChunkSize_(std::clamp(inputChunkSize, 1, kMaxInputChunk)),
      outputSize_(std::clamp(outputSize, 1, kMaxOutputSize)),
      objectId_(objectId) {
    if (woxStreamPredictor::isValid(predictor, columns, colors, bitsPerComponent)) {
        predictor_.emplace([this](std::span<uint8_t> out) { return readRaw(out); }, predictor, columns, colors,
                           bitsPerComponent);
    }
    inflateInit(&zlib_);
}

ZlibFlateStream::~ZlibFlateStream() {
    inflateEnd(&zlib_);
}

void ZlibFlateStream::reset() {
    inflateEnd(&zlib_);
    zlib_ = z_stream{};
    inflateInit(&zlib_);
    below_->reset();
    if (predictor_) predictor_->reset();
    status_ = Z_OK;
    outputPosition_ = 0;
    outputLength_ = 0;
    whole_.reset();
    delivered_ = output_.get();
    held_.clear();
    heldGiven_ = false;
    wholeTried_ = false;
}

int ZlibFlateStream::getChar() {
    return predictor_ ? predictor_->getChar() : getRawChar();
}

int ZlibFlateStream::lookChar() {
    if (predictor_) return predictor_->lookChar();
    if (outputPosition_ >= outputLength_ && !fillBuffer()) return EOF;
    return delivered_[outputPosition_];
}

int ZlibFlateStream::getRawChar() {
    if (outputPosition_ >= outputLength_ && !fillBuffer()) return EOF;
    return delivered_[outputPosition_++];
}

void ZlibFlateStream::getRawChars(int count, int* values) {
    for (int i = 0; i < count; ++i) values[i] = getRawChar();
}

int ZlibFlateStream::getChars(int count, unsigned char* buffer) {
    if (count <= 0) return 0;
    const std::span<uint8_t> out(buffer, static_cast<size_t>(count));
    return static_cast<int>(predictor_ ? predictor_->read(out) : readRaw(out));
}

size_t ZlibFlateStream::readRaw(std::span<uint8_t> out) {
    size_t done = 0;
    while (done < out.size()) {
        if (outputPosition_ >= outputLength_ && !fillBuffer()) break;
        const size_t count = std::min(out.size() - done, static_cast<size_t>(outputLength_ - outputPosition_));
        std::memcpy(out.data() + done, delivered_ + outputPosition_, count);
        outputPosition_ += static_cast<int>(count);
        done += count;
    }
    return done;
}

bool ZlibFlateStream::fillBuffer() {
    if (status_ == kEnded) return false;
    ++chunkCount_;
    if (!wholeTried_) {
        wholeTried_ = true;
        if (inflateWhole()) return outputLength_ > 0;
    }
    zlib_.next_out = output_.get();
    zlib_.avail_out = static_cast<uInt>(outputSize_);
    outputPosition_ = 0;
    outputLength_ = 0;
    inflate();
    if (outputLength_ > 0 && devTest()) dumpRefill();
    return outputLength_ > 0;
}

std::optional<size_t> ZlibFlateStream::wholeRoom() const {
    if (!predictor_) return expected_ <= kMaxWholeSize ? std::optional(expected_ + kWholeSlack) : std::nullopt;
    const auto rowData = static_cast<size_t>(predictor_->getBytesPerLine() - predictor_->getBytesPerPixel());
    const size_t rows = expected_ / rowData + (expected_ % rowData != 0);
    const size_t tags = predictor_->getPredictor() >= kFirstPNGPredictor ? 1 : 0;
    if (rows > kMaxWholeSize / (rowData + tags)) return std::nullopt;
    return rows * (rowData + tags) + kWholeSlack;
}

bool ZlibFlateStream::inflateWhole() {
    // Developer tests follow each zlib call, and data of an embedded stream is taken only as far as zlib asks.
    if (expected_ == 0 || inputChunkSize_ < kMaxInputChunk || devTest()) return false;
    const std::optional<size_t> room = wholeRoom();
    if (!room) return false;
    // Deflate data never take more than a few bytes a block beyond what they inflate to. Longer data are left to
    // zlib, which takes them as it needs them, after the bytes read here.
    const size_t mostHeld = *room + *room / 1024 + kWholeSlack;
    bool ended = false;
    while (!ended && held_.size() <= mostHeld) {
        const size_t at = held_.size();
        held_.resize(at + kWholeReadBlock);
        const int got = below_->doGetChars(kWholeReadBlock, held_.data() + at);
        held_.resize(at + static_cast<size_t>(std::max(got, 0)));
        ended = got <= 0;
    }
    if (!ended || held_.size() < 2 || !isZlibHeader(held_[0], held_[1])) return false;

    const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> decompressor(
        libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    if (!decompressor) return false;
    // Left uninitialised: the data overwrite what they fill, and the rest is never read.
    std::unique_ptr<uint8_t[]> whole(new uint8_t[*room]);
    size_t length = 0;
    if (libdeflate_zlib_decompress(decompressor.get(), held_.data(), held_.size(), whole.get(), *room, &length) !=
        LIBDEFLATE_SUCCESS) {
        return false;
    }
    whole_ = std::move(whole);
    delivered_ = whole_.get();
    outputPosition_ = 0;
    outputLength_ = static_cast<int>(length);
    status_ = kEnded;
    held_ = woxBytes();
    return true;
}

void ZlibFlateStream::inflate() {
    for (;;) {
        if (zlib_.avail_in == 0 && !heldGiven_ && !held_.empty()) {
            heldGiven_ = true;
            zlib_.next_in = held_.data();
            zlib_.avail_in = static_cast<uInt>(held_.size());
        } else if (zlib_.avail_in == 0) {
            const int got = below_->doGetChars(inputChunkSize_, input_.get());
            zlib_.next_in = input_.get();
            zlib_.avail_in = static_cast<uInt>(std::max(got, 0));
        }
        if (zlib_.avail_in == 0) return;
        status_ = ::inflate(&zlib_, Z_NO_FLUSH);
        if (devTest()) reportStatus(status_);
        // Counted after every call, so that the bytes of the last one are delivered too.
        outputLength_ = outputSize_ - static_cast<int>(zlib_.avail_out);
        if (status_ == Z_DATA_ERROR) {
            status_ = kEnded;
            return;
        }
        if (status_ != Z_OK && status_ != Z_BUF_ERROR) return;
        if (zlib_.avail_out == 0) return;
    }
}

void ZlibFlateStream::reportStatus(int status) {
    const StatusName* known = std::find_if(std::begin(kStatusNames), std::end(kStatusNames),
                                           [&](const StatusName& name) { return name.status == status; });
    if (known == std::end(kStatusNames)) {
        error(errSyntaxWarning, getPos(), "");
        return;
    }
    std::string message = "Object " + std::to_string(objectId_) + ": Chunk " + std::to_string(chunkCount_) +
                          ": Available Input " + std::to_string(zlib_.avail_in) + ": Zlib decoding returned " +
                          std::to_string(status) + " (" + known->name + ").";
    if (status < Z_OK && zlib_.msg) message += std::string(" Reason: ") + zlib_.msg;
    error(errSyntaxWarning, getPos(), "{0:s}", message.c_str());
}

void ZlibFlateStream::dumpRefill() {
    const woxXPDFParams* params = woxXPDFParams::current();
    const char* tempPath = params ? params->getTempPath() : nullptr;
    const std::string name =
        std::string(tempPath ? tempPath : "") + std::to_string(objectId_) + "_" + std::to_string(chunkCount_) + ".dat";
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(name.c_str(), "wb"), std::fclose);
    if (!file) {
        const int reason = errno;
        error(errSyntaxWarning, -1, "Unable to open file {0:s}. Reason: {1:s} (rc={2:d})", name.c_str(),
              std::strerror(reason), reason);
        return;
    }
    std::fwrite(delivered_, 1, static_cast<size_t>(outputLength_), file.get());
}

GooString* ZlibFlateStream::getPSFilter(int psLevel, const char* indent) {
    if (psLevel < 3 || predictor_) return nullptr;
    GooString* text = below_->getPSFilter(psLevel, indent);
    if (!text) return nullptr;
    text->append(indent);
    text->append("<< >> /FlateDecode filter\n");
    return text;
}
