#pragma once

// A FlateDecode decoder over zlib, for the images that the settings route to the system's own decoders. It takes the
// compressed bytes from the stream below in chunks, inflates them into a large output buffer and hands them out,
// through the PNG or TIFF predictor when the decode parameters ask for one.
//
// The stream below is the library's decoder chain. Damaged data ends the stream after the bytes inflated before the
// damage, without a message; in developer test mode every zlib call is reported as a warning and each refill is
// written to "<temporary path><object id>_<refill>.dat".
//
// Where the reader tells how many bytes it is going to take, data that inflate to at most 16 MiB are inflated by
// libdeflate in one call instead, in a fraction of zlib's time. Only a whole zlib stream that inflates within the
// room those bytes need is delivered so; data that are damaged, cut short, longer than the reader said or checked
// against a wrong sum go to zlib after all, from their start, so that every stream delivers what zlib makes of it.

#include <zlib.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "deplibs/wox/common/woxBytes.h"
#include "pdfext/woxFilterStream.h"
#include "pdfext/woxStreamPredictor.h"

class ZlibFlateStream : public woxFilterStream {
public:
    static constexpr int kMaxInputChunk = 4096;
    static constexpr int kMaxOutputSize = 0x80000;
    /// The most inflated bytes that are inflated in one call.
    static constexpr size_t kMaxWholeSize = size_t{16} << 20;

    /// The chunk size is kept within 1..4096 and the output size within 1..0x80000.
    ZlibFlateStream(Stream* below, int predictor, int columns, int colors, int bitsPerComponent,
                    int inputChunkSize = kMaxInputChunk, int outputSize = kMaxOutputSize, int objectId = 0);
    ~ZlibFlateStream() override;

    StreamKind getKind() const override { return strFlate; }
    void reset() override;
    int getChar() override;
    int lookChar() override;
    int getRawChar() override;
    void getRawChars(int count, int* values) override;
    GooString* getPSFilter(int psLevel, const char* indent) override;

    /// The bytes, after the predictor, that the reader is going to take from the start, where it knows them.
    void expectDecodedSize(size_t bytes) { expected_ = bytes; }

    int getObjectId() const { return objectId_; }
    /// Refills so far; `reset` does not start them again.
    int getChunkCount() const { return chunkCount_; }
    const woxStreamPredictor* getPredictor() const { return predictor_ ? &*predictor_ : nullptr; }

private:
    bool hasGetChars() override { return true; }
    int getChars(int count, unsigned char* buffer) override;

    /// Inflated bytes, without the predictor.
    size_t readRaw(std::span<uint8_t> out);
    bool fillBuffer();
    /// Inflates the whole data in one call into a buffer of its own; false, with the compressed bytes read so far
    /// held for zlib, where that does not give the bytes that zlib would.
    bool inflateWhole();
    /// The room for the inflated bytes of `expected_` decoded ones, before the predictor; nothing above the bound.
    std::optional<size_t> wholeRoom() const;
    void inflate();
    void reportStatus(int status);
    void dumpRefill();

    z_stream zlib_{};
    std::optional<woxStreamPredictor> predictor_;
    int status_ = Z_OK;
    int chunkCount_ = 0;
    std::unique_ptr<uint8_t[]> input_;
    std::unique_ptr<uint8_t[]> output_;
    /// The whole inflated data, where libdeflate made it.
    std::unique_ptr<uint8_t[]> whole_;
    /// The buffer that bytes are delivered from: `output_` or `whole_`.
    const uint8_t* delivered_ = nullptr;
    /// Compressed bytes read for the call that inflates them whole, which zlib takes before the rest.
    woxBytes held_;
    bool heldGiven_ = false;
    bool wholeTried_ = false;
    size_t expected_ = 0;
    int outputPosition_ = 0;
    int outputLength_ = 0;
    int inputChunkSize_;
    int outputSize_;
    int objectId_;
};
