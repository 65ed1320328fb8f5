#pragma once

#include <cstdint>

#include "deplibs/wox/libafp/Fields/StructuredField.h"

// The structured fields of a page definition that hold no more than a name or a few numbers. Page definitions are
// read to be queried; the fields can still write themselves.

namespace wox::afp {

class BeginPageMap : public OptionalNameField {
public:
    explicit BeginPageMap(const char* name = nullptr);
};

class EndPageMap : public OptionalNameField {
public:
    explicit EndPageMap(const char* name = nullptr);
};

/// Names the data map. Its name field is always written, with blanks when it has no name.
class BeginDataMap : public StructuredField {
public:
    enum eLineFormat : uint8_t { TraditionalLineData = 0, RecordLineData = 1, NotGiven = 0xFF };

    explicit BeginDataMap(const char* name = nullptr);
    /// `NotGiven` leaves the byte out.
    void setLineFormat(eLineFormat value) { lineFormat_ = value; }
    eLineFormat getLineFormat() const { return lineFormat_; }

private:
    void encode(ByteWriter& out) override;

    eLineFormat lineFormat_ = NotGiven;
};

class EndDataMap : public OptionalNameField {
public:
    explicit EndDataMap(const char* name = nullptr);
};

class BeginDataMapTransmissionSubcase : public OptionalNameField {
public:
    explicit BeginDataMapTransmissionSubcase(const char* name = nullptr);
};

class EndDataMapTransmissionSubcase : public OptionalNameField {
public:
    explicit EndDataMapTransmissionSubcase(const char* name = nullptr);
};

/// Its data are constant.
class DataMapTransmissionSubcaseDescriptor : public StructuredField {
public:
    explicit DataMapTransmissionSubcaseDescriptor(const char* name = nullptr);

private:
    void encode(ByteWriter& out) override;
};

/// How many bytes of fixed text follow.
class FixedDataSize : public StructuredField {
public:
    FixedDataSize();
    void setFDXLength(uint16_t value) { length_ = value; }
    uint16_t getFDXLength() const { return length_; }

private:
    void encode(ByteWriter& out) override;

    uint16_t length_ = 0;
};

/// Text that line descriptors print in place of record data. It keeps the bytes as the page definition has them
/// (EBCDIC), which is also what it writes, and their ASCII translation as its name.
class FixedDataText : public StructuredField {
public:
    FixedDataText();

    /// Empty bytes keep the earlier ones.
    void setOriginalText(woxByteSpan bytes) { setData(bytes); }
    woxByteSpan getOriginalText() const { return getData(); }
    uint16_t getOriginalTextLength() const { return static_cast<uint16_t>(getDataLength()); }
    void setTranslatedText(const char* text) { setName(text); }
    const char* getTranslatedText() const { return getName(); }

    /// Without text it writes nothing, and answers -2.
    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;

private:
    void encode(ByteWriter& out) override;
};

}  // namespace wox::afp
