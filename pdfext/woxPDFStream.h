#pragma once

// What the image code asks of a stream of the PDF library: the PDF object it came from, which class it really is,
// how long its stored data is, and, for a decoder, its decode parameters by name and whether the file gave each.
//
// A `woxPDFStream` is a small view over a stream that the library or the system's own decoders own; it must not
// outlive that stream. The parameters are read from the decode parameters of the stream's dictionary that belong to
// its place in the filter chain (/DecodeParms or /DP, an array parallel to /Filter), with the library's defaults.

#include <Object.h>
#include <Stream.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

/// Stream kinds as the system numbers them. `getKind` keeps the library's old numbering, in which the system's
/// CCITT decoder comes last; the last four exist only as actual kinds.
enum class woxStreamKind : int {
    File = 0,
    ASCIIHex = 1,
    ASCII85 = 2,
    LZW = 3,
    RunLength = 4,
    CCITTFax = 5,
    DCT = 6,
    Flate = 7,
    JBIG2 = 8,
    JPX = 9,
    Weird = 10,
    OwnCCITTFax = 11,
    BaseDefault = 12,
    FilterDefault = 13,
    Embedded = 14,
    Memory = 15,
};

/// The decode parameters whose presence a decoder records.
enum class DecodeParms : int {
    Predictor = 0,
    Columns = 1,
    Rows = 2,
    Colors = 3,
    BitsPerComponent = 4,
    EarlyChange = 5,
    K = 6,
    EndOfBlock = 7,
    EndOfLine = 8,
    EncodedByteAlign = 9,
    BlackIs1 = 10,
    ColorTransform = 11,
    JBIG2Globals = 12,
};

/// The decode parameters of one decoder, with the library's defaults for those the file did not give.
struct woxDecodeParameters {
    int predictor = 1;
    int columns = 1;
    int colors = 1;
    int bitsPerComponent = 8;
    int earlyChange = 1;
    int k = 0;
    bool endOfLine = false;
    bool encodedByteAlign = false;
    int ccittColumns = 1728;
    int rows = 0;
    bool endOfBlock = true;
    bool blackIs1 = false;
    int colorTransform = -1;
    std::array<bool, 13> found{};

    /// From the decode parameters object of one decoder of the kind given (null when there is none).
    static woxDecodeParameters read(StreamKind kind, const Object& decodeParms);
};

class woxPDFStream {
public:
    /// `objectId` is the number of the PDF object that holds the stream, or 0.
    explicit woxPDFStream(Stream* stream, int objectId = 0);

    Stream* stream() const { return stream_; }
    int getObjectId() const { return objectId_; }
    void setObjectId(int id) { objectId_ = id; }

    int getKind() const;
    int getActualKind() const;
    /// The stored length of a file, memory or embedded stream, and the length a decryption stream decrypts; -1 for
    /// decoders and when nothing is known.
    int64_t getLength() const;
    /// The stream below this one, keeping the object id; a null stream when there is none.
    woxPDFStream next() const;

    /// Names ignore case; a null name or one the decoder does not know gives -1.
    int getIntProperty(const char* name) const;
    /// No decoder answers; always 0.
    unsigned getUnsignedIntProperty(const char* name) const;
    /// 0 or 1; a null or unknown name gives 0.
    int getBoolProperty(const char* name) const;

    /// Stores present for `found` 1, absent for anything else; a parameter outside the list is ignored.
    void setDecodeParmFound(DecodeParms parameter, int found);
    int isDecodeParmFound(DecodeParms parameter) const;

    /// The decode parameters this decoder was given.
    const woxDecodeParameters& parameters() const { return parameters_; }

private:
    struct JPEGHeader {
        bool read = false;
        int width = 0;
        int height = 0;
        int components = 0;
        bool progressive = false;
        bool interleaved = false;
    };

    /// Whether a predictor undoes the inflated or LZW data: Predictor is not 1 and its parameters are valid.
    bool hasPredictor() const;
    const JPEGHeader& jpegHeader() const;

    Stream* stream_;
    int objectId_;
    woxDecodeParameters parameters_;
    mutable JPEGHeader jpeg_;
};

/// The place of `stream` in its filter chain, counted from the decoder nearest to the stored data; -1 for a stream
/// that decodes nothing.
int filterIndex(Stream* stream);

/// The decoded data of a stream when they come to no more than `bound` bytes; nothing when they come to more, of
/// which no more than that is read: a few kilobytes of compressed data can inflate to gigabytes.
std::optional<std::string> decodedWithin(Stream& stream, size_t bound);
/// Whether they come to no more than `bound` bytes, read as above and kept nowhere.
bool decodesWithin(Stream& stream, size_t bound);
