#pragma once

#include <cstdint>

#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libafp/Triplets/Triplet.h"

namespace wox::afp {

/// A triplet that carries a text, cut to 250 characters and written in EBCDIC unless that is switched off.
class TextTriplet : public Triplet {
public:
    void setEBCDICTranslationEncoding(bool on) { translate_ = on; }
    bool isEBCDICTranslationEncoding() const { return translate_; }

protected:
    using Triplet::Triplet;
    void appendText(ByteWriter& out) const;

    woxNullableText text_;

private:
    uint8_t currentLength() const override;

    bool translate_ = true;
};

/// Fully Qualified Name.
class FQNTriplet : public TextTriplet {
public:
    enum FQNType : uint8_t {
        ReplaceFirstGID = 0x01,
        FontFamilyName = 0x07,
        FontTypefaceName = 0x08,
        ResourceHierarchyReference = 0x09,
        BeginResourceGroupReference = 0x0A,
        AttributeGID = 0x0B,
        ProcessElementGID = 0x0C,
        BeginPageGroupReference = 0x0D,
        MediaTypeReference = 0x11,
        DataObjectFontBaseFont = 0x6E,
        DataObjectFontLinkedFont = 0x7E,
        BeginDocumentReference = 0x83,
        ResourceObjectReference = 0x84,
        CodePageName = 0x85,
        CharacterSetName = 0x86,
        BeginPageReference = 0x87,
        BeginMediumMapReference = 0x8D,
        CodedFontName = 0x8E,
        BeginDocumentIndexReference = 0x98,
        BeginOverlayReference = 0xB0,
        DataObjectInternalResource = 0xBE,
        IndexElementGID = 0xCA,
        OtherObjectDataReference = 0xCE,
        DataObjectExternalResource = 0xDE,
    };

    FQNTriplet(uint8_t type, const char* name);
    uint8_t getFQNType() const { return type_; }
    void setName(const char* name);
    const char* getName() const { return text_.get(); }

private:
    void encode(ByteWriter& out) override;

    uint8_t type_;
};

/// Attribute Value.
class AVTriplet : public TextTriplet {
public:
    explicit AVTriplet(const char* value);
    void setValue(const char* value);
    const char* getValue() const { return text_.get(); }

private:
    void encode(ByteWriter& out) override;
};

/// Coded Graphic Character Set Global Identifier: a character set with a code page, or else a CCSID.
class CGCSGIDTriplet : public Triplet {
public:
    explicit CGCSGIDTriplet(uint16_t gcsgid = 0, uint16_t cpgid = 0, uint16_t ccsid = 0);
    void setGCSGID(uint16_t value) { gcsgid_ = value; }
    uint16_t getGCSGID() const { return gcsgid_; }
    void setCPGID(uint16_t value) { cpgid_ = value; }
    uint16_t getCPGID() const { return cpgid_; }
    void setCCSID(uint16_t value) { ccsid_ = value; }
    uint16_t getCCSID() const { return ccsid_; }

private:
    void encode(ByteWriter& out) override;

    uint16_t gcsgid_, cpgid_, ccsid_;
};

}  // namespace wox::afp
