#pragma once

#include <cstdint>

#include "deplibs/wox/libafp/Fields/StructuredField.h"

namespace wox::afp {

class BeginCodePage : public OptionalNameField {
public:
    explicit BeginCodePage(const char* name);
};

class EndCodePage : public MarkerField {
public:
    explicit EndCodePage(const char* name = nullptr);
};

class CodePageDescriptor : public StructuredField {
public:
    enum class EncodingScheme : uint16_t { None = 0, SingleByteEBCDIC = 0x6100 };

    CodePageDescriptor(const char* description, uint16_t gcsgid, uint16_t cpgid, EncodingScheme scheme);
    void setCodePageDescription(const char* description);
    const char* getCodePageDescription() const { return description_.get(); }
    uint16_t getGraphCharSetGID() const { return gcsgid_; }
    uint16_t getCodePageGlobID() const { return cpgid_; }
    void setEncodingScheme(EncodingScheme value) { scheme_ = value; }
    EncodingScheme getEncodingScheme() const { return scheme_; }
    void setNumOfGraphCharAssigned(int value) { characterCount_ = value; }
    int getNumOfGraphCharAssigned() const { return characterCount_; }

private:
    void encode(ByteWriter& out) override;

    woxNullableText description_;
    uint16_t gcsgid_, cpgid_;
    EncodingScheme scheme_;
    int characterCount_ = 0;
};

class CodePageControl : public StructuredField {
public:
    /// The length of an index entry.
    enum class CodePageType : uint8_t { SingleByte = 10 };
    struct Details {
        uint8_t defaultCharacterUseFlags = 0;
        uint8_t spaceSection = 0, spaceCodePoint = 0;
        uint8_t useFlags = 0;
        CodePageType type = CodePageType::SingleByte;
    };

    CodePageControl(const char* defaultGlyphName, const Details& details);
    CodePageControl() : CodePageControl(nullptr, Details()) {}
    void setDefCharGlobalId(const char* glyphName);
    const char* getDefCharGlobalId() const { return defaultGlyph_.get(); }
    void setCodePageType(CodePageType value) { details_.type = value; }
    CodePageType getCodePageType() const { return details_.type; }
    void setDefCharacterUseFlags(uint8_t value) { details_.defaultCharacterUseFlags = value; }
    uint8_t getDefCharacterUseFlags() const { return details_.defaultCharacterUseFlags; }
    void setSpaceCharSecNum(uint8_t value) { details_.spaceSection = value; }
    uint8_t getSpaceCharSecNum() const { return details_.spaceSection; }
    void setCodePoint(uint8_t value) { details_.spaceCodePoint = value; }
    uint8_t getCodePoint() const { return details_.spaceCodePoint; }
    void setCodePageUseFlags(uint8_t value) { details_.useFlags = value; }
    uint8_t getCodePageUseFlags() const { return details_.useFlags; }

private:
    void encode(ByteWriter& out) override;

    woxNullableText defaultGlyph_;
    Details details_;
};

class CPIRepeatingGroup : public RepeatingGroup {
public:
    explicit CPIRepeatingGroup(const char* glyphName = nullptr, uint8_t useFlags = 0, uint8_t codePoint = 0);
    void setGraphCharID(const char* glyphName);
    const char* getGraphCharID() const { return glyph_.get(); }
    void setCharUseFlags(uint8_t value) { useFlags_ = value; }
    uint8_t getCharUseFlags() const { return useFlags_; }
    void setCodePoint(uint8_t value) { codePoint_ = value; }
    uint8_t getCodePoint() const { return codePoint_; }

private:
    void encode(ByteWriter& out) override;

    woxNullableText glyph_;
    uint8_t useFlags_, codePoint_;
};

class CodePageIndex : public StructuredField {
public:
    explicit CodePageIndex(int codePointCount = 0);
    void addCodePoint(const char* glyphName, uint8_t useFlags, uint8_t codePoint);
    void addRepeatingGroup(CPIRepeatingGroup* group) { addGroup(group); }
    void setNumOfCodePoints(int count) { count_ = count; }
    int getNumberOfCodePoints() const { return count_; }

private:
    int count_;
};

}  // namespace wox::afp
