#include "core/Parser/PDFParser/woxFlateInflater.h"

#include <Object.h>
#include <Stream.h>
#include <libdeflate.h>

#include <algorithm>
#include <climits>

namespace {

/// Flate data inflate to several times their size; the first guess leaves room for most in one pass.
constexpr size_t kGrowth = 8;
constexpr size_t kSmallestRoom = size_t{64} << 10;
/// The room for stored bytes kept for the next stream.
constexpr size_t kKeptRoom = size_t{4} << 20;

}  // namespace

woxFlateInflater::woxFlateInflater() = default;
woxFlateInflater::~woxFlateInflater() = default;

void woxFlateInflater::Deleter::operator()(libdeflate_decompressor* decompressor) const {
    libdeflate_free_decompressor(decompressor);
}

bool woxFlateInflater::takes(Stream& stream) {
    if (stream.getKind() != strFlate || stream.getNextStream() != stream.getBaseStream()) return false;
    Dict* dict = stream.getDict();
    return dict && dict->lookupNF("DecodeParms").isNull() && dict->lookupNF("DP").isNull();
}

bool woxFlateInflater::inflate(Stream& stream, woxInflatedBytes& out, size_t largest) {
    wholeStored_ = 0;
    if (!takes(stream)) return false;
    if (!decompressor_) decompressor_.reset(libdeflate_alloc_decompressor());
    if (!decompressor_) return false;
    BaseStream* file = stream.getBaseStream();
    const Goffset storedLength = file->getLength();
    if (storedLength <= 0 || storedLength > INT_MAX) return false;
    stored_.resize(static_cast<size_t>(storedLength));
    file->reset();
    const int read = file->doGetChars(static_cast<int>(storedLength), stored_.data());
    file->close();
    if (read <= 0) return false;

    const size_t start = out.size();
    size_t room = std::max(kSmallestRoom, static_cast<size_t>(read) * kGrowth);
    for (;;) {
        room = std::min(room, largest - std::min(start, largest));
        out.resize(start + room);
        size_t used = 0;
        size_t made = 0;
        const libdeflate_result result = libdeflate_zlib_decompress_ex(
            decompressor_.get(), stored_.data(), static_cast<size_t>(read), out.data() + start, room, &used, &made);
        if (result == LIBDEFLATE_SUCCESS) {
            out.resize(start + made);
            if (used == static_cast<size_t>(read) && read == storedLength) wholeStored_ = used;
            return true;
        }
        if (result != LIBDEFLATE_INSUFFICIENT_SPACE || start + room >= largest) {
            out.resize(start);
            return false;
        }
        room *= 2;
    }
}

void woxFlateInflater::trim() {
    wholeStored_ = 0;
    if (stored_.capacity() > kKeptRoom) {
        stored_.clear();
        stored_.shrink_to_fit();
    }
}
