#include "pdfext/woxPDFFileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

std::shared_ptr<woxPDFFileBlocks> woxPDFFileBlocks::open(const char* name) {
    if (!name) return nullptr;
    const int descriptor = ::open(name, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat status = {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    return std::shared_ptr<woxPDFFileBlocks>(new woxPDFFileBlocks(descriptor, status.st_size));
}

woxPDFFileBlocks::~woxPDFFileBlocks() {
    ::close(descriptor_);
}

std::shared_ptr<const woxPDFFileBlocks::Block> woxPDFFileBlocks::blockAt(Goffset offset) {
    const auto number = static_cast<size_t>(offset) / kBlockSize;
    std::shared_ptr<const Block>& slot = kept_[number % kBlocksKept];
    const auto start = static_cast<Goffset>(number * kBlockSize);
    if (slot && slot->start == start) return slot;

    auto block = std::make_shared<Block>();
    block->start = start;
    block->bytes.resize(static_cast<size_t>(std::min<Goffset>(size_ - start, kBlockSize)));
    size_t read = 0;
    while (read < block->bytes.size()) {
        const ssize_t got = pread(descriptor_, block->bytes.data() + read, block->bytes.size() - read,
                                  static_cast<off_t>(start + static_cast<Goffset>(read)));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        read += static_cast<size_t>(got);
    }
    block->bytes.resize(read);
    slot = std::move(block);
    return slot;
}

woxPDFFileStream::woxPDFFileStream(std::shared_ptr<woxPDFFileBlocks> file, Goffset start, Goffset length, Object&& dict)
    : BaseStream(std::move(dict), length), file_(std::move(file)), start_(start), endPos_(start) {}

woxPDFFileStream::~woxPDFFileStream() = default;

BaseStream* woxPDFFileStream::copy() {
    return new woxPDFFileStream(file_, start_, length, dict.copy());
}

// As the library's memory stream: a stream that is not limited, or whose length reaches beyond this one, ends where
// this one ends.
Stream* woxPDFFileStream::makeSubStream(Goffset start, bool limited, Goffset length, Object&& dict) {
    const Goffset end = start_ + this->length;
    const Goffset newLength = !limited || start + length > end ? end - start : length;
    return new woxPDFFileStream(file_, start, newLength, std::move(dict));
}

void woxPDFFileStream::reset() {
    moveTo(start_);
}

void woxPDFFileStream::setPos(Goffset pos, int dir) {
    Goffset at = dir >= 0 ? pos : start_ + length - pos;
    if (at < start_) {
        at = start_;
    } else if (at > start_ + length) {
        at = start_ + length;
    }
    moveTo(at);
}

void woxPDFFileStream::moveStart(Goffset delta) {
    start_ += delta;
    length -= delta;
    moveTo(start_);
}

void woxPDFFileStream::moveTo(Goffset pos) {
    next_ = end_ = nullptr;
    endPos_ = pos;
}

int woxPDFFileStream::refill(bool take) {
    const Goffset pos = endPos_;
    const Goffset end = std::min(start_ + length, file_->size());
    if (pos < 0 || pos >= end) return EOF;
    block_ = file_->blockAt(pos);
    const Goffset inBlock = pos - block_->start;
    const Goffset left = std::min(static_cast<Goffset>(block_->bytes.size()) - inBlock, end - pos);
    // The file ended sooner than it said.
    if (left <= 0) return EOF;
    next_ = block_->bytes.data() + inBlock;
    end_ = next_ + left;
    endPos_ = pos + left;
    return static_cast<unsigned char>(take ? *next_++ : *next_);
}

int woxPDFFileStream::getChars(int nChars, unsigned char* buffer) {
    int done = 0;
    while (done < nChars) {
        if (next_ == end_ && lookChar() == EOF) break;
        const int piece = static_cast<int>(std::min<Goffset>(end_ - next_, nChars - done));
        std::memcpy(buffer + done, next_, static_cast<size_t>(piece));
        next_ += piece;
        done += piece;
    }
    return done;
}
