#pragma once

// The PDF library's own file stream reads through a buffer of a few hundred bytes, and each object it fetches makes a
// new stream over the file that fills its buffer again: a manual of a few megabytes costs tens of thousands of reads
// from the system. `woxPDFFileStream` reads the file in large blocks, which a stream and all the streams made from it
// share, so that most fetches find their bytes at hand; it keeps half a megabyte of the file, whatever its size, as
// the system keeps the file's pages at hand too: more would only grow with the file.
//
// A file that is cut short while it is read ends where its bytes end, as a damaged file does: its blocks are read with
// the system's reads, never mapped into memory, so no byte that has gone can stop the process.

#include <Object.h>
#include <Stream.h>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

/// An open file, read in blocks kept for the streams over it. It closes when the last of them goes.
class woxPDFFileBlocks {
public:
    static constexpr size_t kBlockSize = size_t{16} << 10;
    static constexpr size_t kBlocksKept = 32;

    struct Block {
        Goffset start = 0;
        /// Shorter than a block at the end of the file, or where the file ended sooner than it said.
        std::vector<char> bytes;
    };

    /// Null for a name that opens no regular file.
    static std::shared_ptr<woxPDFFileBlocks> open(const char* name);
    ~woxPDFFileBlocks();
    woxPDFFileBlocks(const woxPDFFileBlocks&) = delete;
    woxPDFFileBlocks& operator=(const woxPDFFileBlocks&) = delete;

    /// The size the file had when it was opened.
    Goffset size() const { return size_; }
    /// The block that begins at the multiple of the block size at or below `offset`, which must lie in the file.
    std::shared_ptr<const Block> blockAt(Goffset offset);

private:
    woxPDFFileBlocks(int descriptor, Goffset size) : descriptor_(descriptor), size_(size) {}

    int descriptor_;
    Goffset size_;
    std::array<std::shared_ptr<const Block>, kBlocksKept> kept_;
};

/// The bytes of a file from `start`, `length` of them, as the library's memory stream gives the bytes of a buffer.
class woxPDFFileStream final : public BaseStream {
public:
    woxPDFFileStream(std::shared_ptr<woxPDFFileBlocks> file, Goffset start, Goffset length, Object&& dict);
    ~woxPDFFileStream() override;

    BaseStream* copy() override;
    Stream* makeSubStream(Goffset start, bool limited, Goffset length, Object&& dict) override;
    StreamKind getKind() const override { return strWeird; }
    void reset() override;
    void close() override {}
    int getChar() override { return next_ < end_ ? static_cast<unsigned char>(*next_++) : refill(true); }
    int lookChar() override { return next_ < end_ ? static_cast<unsigned char>(*next_) : refill(false); }
    Goffset getPos() override { return endPos_ - (end_ - next_); }
    void setPos(Goffset pos, int dir = 0) override;
    Goffset getStart() override { return start_; }
    void moveStart(Goffset delta) override;
    int getUnfilteredChar() override { return getChar(); }
    void unfilteredReset() override { reset(); }

private:
    bool hasGetChars() override { return true; }
    int getChars(int nChars, unsigned char* buffer) override;
    /// Moves to the block of the position, which nothing of the current block holds; EOF at the end.
    int refill(bool take);
    void moveTo(Goffset pos);

    std::shared_ptr<woxPDFFileBlocks> file_;
    Goffset start_;
    std::shared_ptr<const woxPDFFileBlocks::Block> block_;
    /// The bytes of the block that are left to read, and the position in the file where they end.
    const char* next_ = nullptr;
    const char* end_ = nullptr;
    Goffset endPos_;
};
