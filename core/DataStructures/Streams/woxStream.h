#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxNullableText.h"

/// An index attribute of an archived document. Either text may be null.
struct woxStreamIndex {
    const char* key = nullptr;
    const char* value = nullptr;
};

/// The index attributes of the archived document that a check-out stream is delivering. The texts are borrowed.
class woxStreamState {
public:
    void setIndexList(std::vector<woxStreamIndex> list) { indexList_ = std::move(list); }
    const std::vector<woxStreamIndex>& getIndexList() const { return indexList_; }

private:
    std::vector<woxStreamIndex> indexList_;
};

/// The base of every byte stream: big-endian, block and line reads over the bytes that a concrete stream supplies.
///
/// A read that needs a byte beyond the end first stores and consumes those that exist, and then raises the stream's
/// information exception: I001 for a file, I199 for memory.
///
/// A concrete stream lends its bytes a window at a time (`nextWindow`), so reads cost no virtual call.
class woxStream {
public:
    enum Type { TYPE_BUFFER = 1, TYPE_FILE = 2, TYPE_FTP = 4, TYPE_STREAM = 6, TYPE_CHECKOUT = 7 };

    /// Each stream acts on its own properties and ignores the others.
    enum woxPropertyName {
        PROP_FILE_PATH = 12,
        PROP_FILE_NAME = 13,
        PROP_FILE_EXTENSION = 14,
        PROP_FILE_PATH_SUFFIX = 15,
        PROP_COMMAND = 16,
        PROP_HOST_NAME = 17,
        PROP_CONSOLE_LOG = 18,
        PROP_FILE_LOG = 19,
    };

    woxStream(const woxStream&) = delete;
    woxStream& operator=(const woxStream&) = delete;
    virtual ~woxStream() = default;

    virtual Type getType() const = 0;
    virtual void initialize() = 0;
    virtual void open() = 0;
    virtual void close() = 0;
    bool isOpen() const { return open_; }
    void setOpen(bool open) { open_ = open; }

    /// May be null.
    virtual const char* getName() const { return name_.get(); }
    virtual void setName(const char* name) { name_ = name; }

    virtual void setProperty(woxPropertyName, const char* /*value*/) {}
    virtual void setProperty(woxPropertyName, unsigned long /*value*/) {}
    /// Null for a property that the stream does not tell.
    virtual const char* getProperty(woxPropertyName) const { return nullptr; }
    virtual int getProperty(woxPropertyName, unsigned long* /*value*/) const { return 0; }

    /// Finds out from the first byte whether the records begin with the carriage-control byte 0x5A.
    virtual void setIf5A() = 0;
    void set5A(bool flag) { is5A_ = flag; }
    bool is5A() const { return is5A_; }
    void setIfResourceFile(bool flag) { resource_ = flag; }
    bool isResource() const { return resource_; }

    void setState(std::unique_ptr<woxStreamState> state) { state_ = std::move(state); }
    woxStreamState* getState() const { return state_.get(); }

    long getOffset() const { return offset_; }
    virtual void setOffset(long offset);
    virtual long getDataLen() const { return length_; }
    virtual void setDataLen(long length) { length_ = length > 0 ? length : 0; }
    long getAvailableBytes() const { return length_ > offset_ ? length_ - offset_ : 0; }
    /// Recomputes the empty flag, stores it and answers it.
    bool isEmpty() const { return empty_ = length_ == 0 || offset_ >= length_; }
    void setEmpty(bool empty) { empty_ = empty; }

    /// The bytes that the stream holds as a whole, if it does.
    virtual woxByteSpan getData() const { return {}; }
    virtual void setData(woxByteSpan) {}
    /// Reads all data, for `getData()`.
    virtual void read() {}
    /// Writes the stream's own data.
    virtual void write() {}
    virtual void write(woxByteSpan) {}

    /// Some of the next bytes, at least one, without consuming them. Valid until the next call on the stream.
    woxByteSpan peek() {
        if (window_.empty()) [[unlikely]]
            window_ = nextWindow();
        return window_;
    }

    uint8_t getByte() {
        const uint8_t byte = peek().front();
        consume(1);
        return byte;
    }
    uint16_t getShort() { return getBigEndian<uint16_t>(); }
    int16_t getSignedShort() { return getBigEndian<int16_t>(); }
    uint32_t getInt() { return getBigEndian<uint32_t>(); }
    long getLong() { return getBigEndian<long>(); }

    /// Fills `buffer`.
    void getBytes(std::span<uint8_t> buffer);
    // A count below 1 reads nothing.
    woxBytes getBytes(int count);
    void getChars(char* buffer, int count);
    void skipBytes(int count);

    // The line reads consume the terminator and put a zero byte in its place. They give the number of bytes stored,
    // that zero included, or -1 for no buffer. When `size` bytes hold no terminator, the text is not terminated.

    /// Ends at LF; every CR is stored as a zero byte too.
    int getASCIIChars(char* buffer, int size);
    int getASCIICharsUptoCR(char* buffer, int size);
    int getASCIICharsUptoLF(char* buffer, int size);
    /// The zero byte stands for the pair.
    int getASCIICharsUptoCRLF(char* buffer, int size);

protected:
    woxStream() = default;

    /// The bytes from `getOffset()` on, at least one; raises the end of the data when there is none.
    virtual woxByteSpan nextWindow() = 0;
    /// To be called whenever the bytes that `nextWindow` gave move or cease to be the next ones.
    void dropWindow() { window_ = {}; }
    /// Changes the number that `getOffset()` reports, but not which byte is read next.
    void renumberOffset(long offset) { offset_ = offset; }

private:
    void consume(size_t count) {
        window_ = window_.subspan(count);
        offset_ += static_cast<long>(count);
    }

    template <std::integral T>
    T getBigEndian() {
        if (window_.size() < sizeof(T)) [[unlikely]] {
            uint8_t bytes[sizeof(T)];
            getBytes(bytes);
            return loadBigEndian<T>(bytes);
        }
        const T value = loadBigEndian<T>(window_.data());
        consume(sizeof(T));
        return value;
    }

    /// Copies the buffered bytes up to and with `terminator`, at most `limit`, and gives their number.
    int copyThrough(char terminator, char* buffer, int limit);
    int getLine(char terminator, char* buffer, int size, bool blankCarriageReturns);

    woxByteSpan window_;
    long offset_ = 0;
    long length_ = 0;
    woxNullableText name_;
    std::unique_ptr<woxStreamState> state_;
    bool is5A_ = false;
    bool resource_ = false;
    bool open_ = false;
    mutable bool empty_ = false;
};
