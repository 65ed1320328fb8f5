#pragma once

// The library inflates Flate data a byte at a time through a chain of virtual calls. A stream that the file stores
// with Flate alone, unencrypted and without decode parameters, inflates far sooner from its stored bytes in one call;
// any other stream, and one that does not inflate whole within the bound asked for, is left to the library, with its
// own handling of damage.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "deplibs/wox/common/woxBytes.h"

class Stream;
struct libdeflate_decompressor;

/// Leaves the elements that a resize adds uninitialised, as the inflater overwrites them at once: the room it makes
/// ahead of inflating is several times what most streams fill, and clearing it took almost as long as inflating.
template <typename T>
struct woxUninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = woxUninitialisedAllocator<U>;
    };
    template <typename U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Arguments>
    void construct(U* at, Arguments&&... arguments) {
        std::construct_at(at, std::forward<Arguments>(arguments)...);
    }
};

/// Inflated bytes, as the inflater appends them.
using woxInflatedBytes = std::vector<char, woxUninitialisedAllocator<char>>;

/// Inflates such streams one after the other, keeping its room for the stored bytes from one to the next.
class woxFlateInflater {
public:
    woxFlateInflater();
    ~woxFlateInflater();
    woxFlateInflater(const woxFlateInflater&) = delete;
    woxFlateInflater& operator=(const woxFlateInflater&) = delete;

    /// Whether the stream is stored with Flate alone: no decryption and no predictor in between.
    static bool takes(Stream& stream);
    /// Appends the inflated bytes of the stream to `out`, which then holds at most `largest` bytes. False, with `out`
    /// as it was, for a stream that it does not take or that does not inflate whole within that.
    bool inflate(Stream& stream, woxInflatedBytes& out, size_t largest);
    /// The stored bytes of the stream that `inflate` inflated last, where they are one whole zlib stream that inflated
    /// without error to their very end; empty where they held more after it, or where the last call failed. They last
    /// until the next call.
    woxByteSpan wholeStoredBytes() const { return woxByteSpan(stored_).first(wholeStored_); }
    /// Gives back the room of the stored bytes beyond what a usual stream takes.
    void trim();

private:
    struct Deleter {
        void operator()(libdeflate_decompressor* decompressor) const;
    };

    std::unique_ptr<libdeflate_decompressor, Deleter> decompressor_;
    std::vector<unsigned char> stored_;
    size_t wholeStored_ = 0;
};
