#pragma once

// The library inflates Flate data a byte at a time through a chain of virtual calls. A stream that the file stores
// with Flate alone, unencrypted and without decode parameters, inflates far sooner from its stored bytes in one call;
// any other stream, and one that does not inflate whole within the bound asked for, is left to the library, with its
// own handling of damage.

#include <cstddef>
#include <memory>
#include <vector>

class Stream;
struct libdeflate_decompressor;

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
    bool inflate(Stream& stream, std::vector<char>& out, size_t largest);
    /// Gives back the room of the stored bytes beyond what a usual stream takes.
    void trim();

private:
    struct Deleter {
        void operator()(libdeflate_decompressor* decompressor) const;
    };

    std::unique_ptr<libdeflate_decompressor, Deleter> decompressor_;
    std::vector<unsigned char> stored_;
};
