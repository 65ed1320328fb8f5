#pragma once

#include <cstdint>

#include "deplibs/wox/libafp/Fields/StructuredField.h"

namespace wox::afp {

/// The character set and code page in which the names of a container are written.
class CodedNames {
public:
    void setGCSGID(uint16_t value) { gcsgid_ = value; }
    uint16_t getGCSGID() const { return gcsgid_; }
    void setCPGID(uint16_t value) { cpgid_ = value; }
    uint16_t getCPGID() const { return cpgid_; }
    void setCCSID(uint16_t value) { ccsid_ = value; }
    uint16_t getCCSID() const { return ccsid_; }

protected:
    ~CodedNames() = default;
    bool hasCoding() const { return gcsgid_ != 0 || cpgid_ != 0 || ccsid_ != 0; }
    void addCodingTo(StructuredField& field) const;

private:
    uint16_t gcsgid_ = 0, cpgid_ = 0, ccsid_ = 0;
};

/// The only begin field that keeps a name of more than eight characters whole.
class BeginDocument : public MarkerField, public CodedNames {
public:
    explicit BeginDocument(const char* name = nullptr);

private:
    void encode(ByteWriter& out) override;
};

class EndDocument : public MarkerField {
public:
    explicit EndDocument(const char* name = nullptr);
};

class BeginPageGroup : public MarkerField {
public:
    explicit BeginPageGroup(const char* name = nullptr);
};

class EndPageGroup : public MarkerField {
public:
    explicit EndPageGroup(const char* name = nullptr);
};

/// Selects the medium map for the pages that follow.
class InvokeMediumMap : public MarkerField {
public:
    explicit InvokeMediumMap(const char* name = nullptr);

private:
    void encode(ByteWriter& out) override;
};

/// One index attribute. Name and value are written as they are, so they come in EBCDIC.
class TagLogicalElement : public MarkerField {
public:
    TagLogicalElement(const char* name, const char* value, int level, int sequence);
    int getLevelNumber() const { return level_; }
    int getSequenceNumber() const { return sequence_; }

private:
    int level_, sequence_;
};

/// A comment of any length, translated to EBCDIC unless that is switched off.
class NoOperation : public SplitDataField {
public:
    explicit NoOperation(woxByteSpan data = {});
    void setEBCDICTranslationEncoding(bool on) { translate_ = on; }
    bool isEBCDICTranslationEncoding() const { return translate_; }

private:
    void encodePiece(ByteWriter& out, woxByteSpan piece) override;

    bool translate_ = true;
};

/// Any writable that holds finished structured fields.
using SFIList = Writable;

}  // namespace wox::afp
