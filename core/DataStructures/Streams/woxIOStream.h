#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "core/DataStructures/Streams/woxStream.h"
#include "core/DataStructures/woxSFIBlock/woxStructuredField.h"

class woxIni;
class woxLogicalLocation;

/// The reader through which every AFP parser takes its input: it owns one byte stream and cuts it into structured
/// fields. It also forwards the stream's own operations, so that raw bytes can be read and written through it.
///
/// The constructors do not open the stream. Every `open` does, and finds out whether records begin with 0x5A.
class woxIOStream {
public:
    woxIOStream() = default;
    explicit woxIOStream(std::unique_ptr<woxStream> stream) : stream_(std::move(stream)) {}
    /// The settings tell by the file's extension whether it holds a resource.
    woxIOStream(const char* fileName, const woxIni& settings);
    /// Over a copy of `data`. To save the copy, hand in a `woxBufferStream` that borrows it.
    explicit woxIOStream(woxByteSpan data);
    woxIOStream(const char* host, const char* user, const char* password, uint16_t port, const char* fileName);
    /// A directory location gives the file of the location's name, for reading.
    explicit woxIOStream(const woxLogicalLocation* location);

    /// Forgets the position, the flags and the segment dumper. The stream is left alone.
    void initialize();
    void open();
    // These three replace the stream and start afresh.
    void open(woxByteSpan data);
    void open(std::unique_ptr<woxStream> stream);
    /// The stream stays the caller's, and must last while it is read.
    void open(woxStream* stream);
    // These two replace the stream only. They do nothing without a name.
    /// The settings tell by the file's extension whether it holds a resource.
    void open(const char* fileName, bool forWriting, const woxIni& settings);
    void open(const woxLogicalLocation* location, const char* remoteFileName);
    /// Call it after writing: the destructor reports no failure.
    void close();

    void setStream(std::unique_ptr<woxStream> stream) { stream_ = std::move(stream); }
    woxStream* getStream() const { return stream_.get(); }

    /// Reads the next field into the reader's one record, which is never null and valid until the next read.
    ///
    /// Raises the stream's I001 or I199 at the end of the input, wherever that falls; W060 for an unknown type or
    /// category, with the whole field consumed; W062 for a wrong class byte, with that byte consumed; and E074 where
    /// the 0x5A is missing.
    woxStructuredField* getSFIBlock();
    woxStructuredField* getCurrentSFIBlock() { return &field_; }
    /// Has the next `getSFIBlock()` give the current field again, with its read position where it is.
    void setRevertLastReadSFIBlock(bool revert) { revert_ = revert; }
    bool isRevertLastReadSFIBlock() const { return revert_; }
    /// Reads an identifier and gives it without its class byte.
    uint16_t getSFTypeID();

    /// The place in the current field that messages name. `getOffset()` is the place of the next byte.
    long getCurrentFileOffset() const;
    /// Whoever moves the stream says here where the next field begins, less the length of the current one.
    void setCurSFOffset(long offset) { fieldOffset_ = offset; }
    /// Describes the stream for messages.
    std::string getStreamInfoMsg() const;

    void setIf5A() { namedStream().setIf5A(); }
    void set5A(bool flag);
    bool is5A() const { return namedStream().is5A(); }

    /// Marks the reader and its stream by whether the file's extension is a resource extension of the settings.
    void setIfResoutceFile(const woxIni& settings);
    bool isResource() const { return resource_; }
    void setSpoolStream(bool flag) { spoolStream_ = flag; }
    bool isSpoolStream() const { return spoolStream_; }
    /// Where the parsers copy the fields that they read. Not owned; may be null.
    void setSegmentDumper(woxIOStream* dumper) { segmentDumper_ = dumper; }
    woxIOStream* getSegmentDumper() const { return segmentDumper_; }

    // The operations of `woxStream`. Without a stream they raise E059, and those on the name E099.
    const char* getName() const { return namedStream().getName(); }
    void setName(const char* name) { namedStream().setName(name); }
    bool isOpen() const { return stream().isOpen(); }
    bool isEmpty() const { return stream().isEmpty(); }
    long getOffset() const { return stream().getOffset(); }
    void setOffset(long offset) { stream().setOffset(offset); }
    long getAvailableBytes() const { return stream().getAvailableBytes(); }
    uint8_t getByte() { return stream().getByte(); }
    uint16_t getShort() { return stream().getShort(); }
    int16_t getSignedShort() { return stream().getSignedShort(); }
    uint32_t getInt() { return stream().getInt(); }
    long getLong() { return stream().getLong(); }
    woxBytes getBytes(int count) { return stream().getBytes(count); }
    void getBytes(std::span<uint8_t> buffer) { stream().getBytes(buffer); }
    void getChars(char* buffer, int count) { stream().getChars(buffer, count); }
    void skipBytes(int count) { stream().skipBytes(count); }
    int getASCIIChars(char* buffer, int size) { return stream().getASCIIChars(buffer, size); }
    int getASCIICharsUptoCR(char* buffer, int size) { return stream().getASCIICharsUptoCR(buffer, size); }
    int getASCIICharsUptoLF(char* buffer, int size) { return stream().getASCIICharsUptoLF(buffer, size); }
    int getASCIICharsUptoCRLF(char* buffer, int size) { return stream().getASCIICharsUptoCRLF(buffer, size); }
    woxByteSpan getData() const { return stream().getData(); }
    void setData(woxByteSpan data) { stream().setData(data); }
    long getDataLen() const { return stream().getDataLen(); }
    void setDataLen(long length) { stream().setDataLen(length); }
    void read() { stream().read(); }
    void write() { stream().write(); }
    void write(woxByteSpan bytes) { stream().write(bytes); }
    void setProperty(woxStream::woxPropertyName name, const char* value) { stream().setProperty(name, value); }
    void setProperty(woxStream::woxPropertyName name, unsigned long value) { stream().setProperty(name, value); }
    const char* getProperty(woxStream::woxPropertyName name) const { return stream().getProperty(name); }
    int getProperty(woxStream::woxPropertyName name, unsigned long* value) const {
        return stream().getProperty(name, value);
    }
    void setState(std::unique_ptr<woxStreamState> state) { stream().setState(std::move(state)); }
    woxStreamState* getState() const { return stream().getState(); }

private:
    woxStream& stream() const {
        if (!stream_) [[unlikely]]
            raiseNoStream();
        return *stream_;
    }
    [[noreturn]] static void raiseNoStream();
    woxStream& namedStream() const;

    void useLocation(const woxLogicalLocation& location, const char* remoteFileName);
    void openStream();
    void readCarriageControl(woxStream& input);
    void warnOfGap(bool blanks, bool lineEnd);

    /// Never shared: the type is used because it can also point to a stream without owning it.
    std::shared_ptr<woxStream> stream_;
    woxStructuredField field_;
    long fieldOffset_ = 0;  ///< Where the length of the current field stands in the input.
    woxIOStream* segmentDumper_ = nullptr;
    bool revert_ = false;
    bool gapWarned_ = false;
    bool resource_ = false;
    bool spoolStream_ = false;
};
