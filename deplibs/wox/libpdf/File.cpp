#include "deplibs/wox/libpdf/File.h"

#include <libdeflate.h>
#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <utility>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libpdf/Error.h"

namespace zpdf {
namespace {

constexpr size_t kBlockSize = 64 * 1024;
constexpr size_t kOffsetDigits = 10;

/// The long streams that the files of one run write again and again, such as the fonts and the logo of every
/// statement of a folder, each compressed once. A stream is kept from the second time that it comes, so that a run
/// that writes each stream once keeps only the digests of the last few.
class RepeatedStreams {
public:
    static constexpr size_t kSmallest = 16 * 1024;

    /// Copies the compressed form of data kept before into `out`; false when they were not kept.
    bool find(std::string_view data, size_t digest, woxBytes& out) {
        const std::lock_guard lock(mutex_);
        const auto kept = std::ranges::find_if(
            kept_, [&](const Kept& entry) { return entry.digest == digest && entry.data == data; });
        if (kept == kept_.end()) return false;
        out.assign(kept->compressed.begin(), kept->compressed.end());
        kept_.splice(kept_.begin(), kept_, kept);
        return true;
    }

    void note(std::string_view data, size_t digest, std::string_view compressed) {
        const std::lock_guard lock(mutex_);
        if (std::ranges::find(seen_, digest) == seen_.end()) {
            seen_.push_front(digest);
            if (seen_.size() > kMostSeen) seen_.pop_back();
            return;
        }
        const size_t bytes = data.size() + compressed.size();
        if (bytes > kMostKeptBytes) return;
        kept_.push_front({digest, std::string(data), std::string(compressed)});
        keptBytes_ += bytes;
        while (keptBytes_ > kMostKeptBytes) {
            keptBytes_ -= kept_.back().data.size() + kept_.back().compressed.size();
            kept_.pop_back();
        }
    }

private:
    static constexpr size_t kMostSeen = 256;
    static constexpr size_t kMostKeptBytes = size_t{4} << 20;

    struct Kept {
        size_t digest;
        std::string data;
        std::string compressed;
    };

    std::mutex mutex_;
    std::deque<size_t> seen_;  ///< The latest first.
    std::list<Kept> kept_;     ///< The latest used first.
    size_t keptBytes_ = 0;
};

RepeatedStreams& repeatedStreams() {
    static RepeatedStreams streams;
    return streams;
}

}  // namespace

/// Compresses each stream whole, in one call, with compressors that serve all the streams of the file: setting one up
/// costs more than compressing a short page.
class File::Compressor {
public:
    Compressor() {
        if (deflateInit(&shortStreams_, kShortLevel) != Z_OK) throw Error("Cannot set up compression");
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;
    ~Compressor() { deflateEnd(&shortStreams_); }

    /// The result lasts until the next call.
    std::string_view compress(std::string_view data) {
        return data.size() < kShortStream ? compressShort(data) : compressLong(data);
    }

    /// Whether zlib data of the data were compressed at least as hard as `compress` would, as their header tells:
    /// data compressed faster would most often come out smaller compressed again.
    static bool compressedAsHard(std::string_view data, std::string_view flate) {
        // The level that a zlib header gives is 0 to 3, from the fastest to the slowest: zlib's levels 2 to 5 say 1,
        // its level 6 and libdeflate's say 2.
        constexpr int kLevelShift = 6, kShortLevelClass = 1, kLongLevelClass = 2;
        if (flate.size() < 2) return false;
        const int level = static_cast<uint8_t>(flate[1]) >> kLevelShift;
        return level >= (data.size() < kShortStream ? kShortLevelClass : kLongLevelClass);
    }

private:
    // Level 6 of libdeflate makes the long streams of a page, its description and its images, a fifth smaller than
    // level 3 for a quarter of a millisecond a page; level 7 takes twice that again, and higher ones many times. zlib
    // makes the shortest a few bytes smaller.
    static constexpr int kLongLevel = 6;
    static constexpr int kShortLevel = 2;
    static constexpr size_t kShortStream = 4096;

    std::string_view compressShort(std::string_view data) {
        deflateReset(&shortStreams_);
        const uLong bound = deflateBound(&shortStreams_, data.size());
        if (buffer_.size() < bound) buffer_.resize(bound);
        shortStreams_.next_in = asBytes(data).data();
        shortStreams_.avail_in = static_cast<uInt>(data.size());
        shortStreams_.next_out = buffer_.data();
        shortStreams_.avail_out = static_cast<uInt>(bound);
        if (::deflate(&shortStreams_, Z_FINISH) != Z_STREAM_END) throw Error("Cannot compress a stream");
        return asText({buffer_.data(), shortStreams_.total_out});
    }

    std::string_view compressLong(std::string_view data) {
        if (data.size() < RepeatedStreams::kSmallest) return compressAnew(data);
        const size_t digest = std::hash<std::string_view>{}(data);
        if (repeatedStreams().find(data, digest, buffer_)) return asText(buffer_);
        const std::string_view compressed = compressAnew(data);
        repeatedStreams().note(data, digest, compressed);
        return compressed;
    }

    std::string_view compressAnew(std::string_view data) {
        if (!longStreams_) longStreams_.reset(libdeflate_alloc_compressor(kLongLevel));
        if (!longStreams_) throw Error("Cannot set up compression");
        const size_t bound = libdeflate_zlib_compress_bound(longStreams_.get(), data.size());
        if (buffer_.size() < bound) buffer_.resize(bound);
        const size_t size =
            libdeflate_zlib_compress(longStreams_.get(), data.data(), data.size(), buffer_.data(), buffer_.size());
        if (size == 0) throw Error("Cannot compress a stream");
        return asText({buffer_.data(), size});
    }

    struct Free {
        void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
    };

    z_stream shortStreams_{};
    std::unique_ptr<libdeflate_compressor, Free> longStreams_;
    woxBytes buffer_;
};

File::File(std::unique_ptr<Output> output, const FileOptions& options, Version headerVersion)
    : output_(std::move(output)), id_(md5(options.identity)), requiredVersion_(headerVersion) {
    if (options.compress) compressor_ = std::make_unique<Compressor>();
    if (options.security) encryption_.emplace(*options.security, id_);
    if (options.signature) signer_.emplace(*options.signature);
    // The second line tells transfer programs that the file is binary.
    pending_ = formatText("%%PDF-1.%d\n%%\xE2\xE3\xCF\xD3\n", toNumber(headerVersion));
}

File::~File() = default;

Ref File::reserve() {
    offsets_.push_back(0);
    return {static_cast<uint32_t>(offsets_.size())};
}

void File::write(Ref object, const Value& value) {
    beginObject(object);
    appendValue(object, value);
    endObject();
}

Ref File::add(const Value& value) {
    const Ref object = reserve();
    write(object, value);
    return object;
}

Ref File::addStream(Dict entries, std::string_view data) {
    if (!compressor_) return addEncodedStream(std::move(entries), data);
    entries.setName("Filter", "FlateDecode");
    return addEncodedStream(std::move(entries), compressor_->compress(data));
}

Ref File::addStream(Dict entries, std::string_view data, std::string_view flate) {
    if (!compressor_ || !Compressor::compressedAsHard(data, flate)) return addStream(std::move(entries), data);
    entries.setName("Filter", "FlateDecode");
    return addEncodedStream(std::move(entries), flate);
}

Ref File::addEncodedStream(Dict entries, std::string_view data) {
    const Ref object = reserve();
    beginObject(object);
    // AES adds a vector and padding: the length is that of the bytes as they stand in the file.
    const std::string encrypted = encryption_ ? encryption_->encrypt(object, data) : std::string();
    const std::string_view stored = encryption_ ? std::string_view(encrypted) : data;
    appendValue(object, entries.set("Length", stored.size()));
    pending_ += "\nstream\n";
    pending_ += stored;
    pending_ += "\nendstream";
    endObject();
    return object;
}

void File::addComment(std::string_view text) {
    pending_ += "% ";
    for (char c : text) {
        // A line break must not let the rest of the text be read as part of the file's structure.
        if (c == '\n' || c == '\r') {
            pending_ += "\n% ";
        } else {
            pending_ += c;
        }
    }
    pending_ += '\n';
}

void File::require(Version version) {
    requiredVersion_ = std::max(requiredVersion_, version);
}

Ref File::addSignature(Dict entries) {
    signatureEntries_ = std::move(entries);
    return signature_ = reserve();
}

void File::finish(Ref catalog, Ref information) {
    Dict trailer;
    trailer.set("Root", catalog).setRef("Info", information);
    trailer.set("ID", Array{Value::clearBytes(id_), Value::clearBytes(id_)});
    if (encryption_) trailer.set("Encrypt", add(encryption_->dictionary()));
    trailer.set("Size", offsets_.size() + 1);

    if (signer_) {
        signAndAppendTrailer(trailer);
    } else {
        appendTrailer(trailer);
    }
    flush();
    output_->close();
}

void File::beginObject(Ref object) {
    uint64_t& offset = offsets_.at(object.number - 1);
    if (offset != 0) throw Error(formatText("Object %u was written twice", object.number));
    offset = position();
    appendInteger(pending_, object.number);
    pending_ += " 0 obj\n";
}

void File::appendValue(Ref object, const Value& value) {
    if (encryption_) {
        pending_ += encryption_->encryptStrings(object, value.notation());
    } else {
        pending_ += value.notation();
    }
}

void File::endObject() {
    pending_ += "\nendobj\n";
    if (pending_.size() >= kBlockSize) flush();
}

void File::flush() {
    if (signer_) signer_->update(pending_);
    output_->write(pending_);
    flushed_ += pending_.size();
    pending_.clear();
}

void File::appendTrailer(const Dict& trailer) {
    const uint64_t tablePosition = position();
    pending_ += formatText("xref\n0 %zu\n0000000000 65535 f \n", offsets_.size() + 1);
    for (uint64_t offset : offsets_) {
        const std::string digits = std::to_string(offset);
        if (offset == 0) throw Error("An object that the document refers to was never written");
        if (digits.size() > kOffsetDigits) throw Error("The file is too large for its cross-reference table");
        pending_.append(kOffsetDigits - digits.size(), '0').append(digits).append(" 00000 n \n");
        if (pending_.size() >= kBlockSize && !signer_) flush();
    }
    pending_.append("trailer\n").append(trailer.notation());
    pending_ += formatText("\nstartxref\n%lu\n%%%%EOF\n", tablePosition);
}

// The signature covers what follows it too, so the end of the file is held back until it has been filled in.
void File::signAndAppendTrailer(const Dict& trailer) {
    constexpr size_t kByteRangeWidth = 40;
    flush();
    beginObject(signature_);
    appendValue(signature_, signatureEntries_);
    pending_.replace(pending_.size() - 2, 2, "/ByteRange ");
    const size_t byteRange = pending_.size();
    pending_.append(kByteRangeWidth, ' ').append("/Contents ");
    const size_t gapBegin = pending_.size();
    pending_.append("<").append(2 * signer_->largestSize(), '0').append(">");
    const size_t gapEnd = pending_.size();
    pending_ += ">>\nendobj\n";
    appendTrailer(trailer);

    const Array covered{0, flushed_ + gapBegin, flushed_ + gapEnd, pending_.size() - gapEnd};
    pending_.replace(byteRange, covered.notation().size(), covered.notation());
    signer_->update(std::string_view(pending_).substr(0, gapBegin));
    signer_->update(std::string_view(pending_).substr(gapEnd));
    std::string signature;
    appendHex(signature, signer_->finish());
    pending_.replace(gapBegin + 1, signature.size(), signature);
    signer_.reset();
}

}  // namespace zpdf
