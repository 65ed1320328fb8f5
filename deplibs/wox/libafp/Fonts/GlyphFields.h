#pragma once

#include <cstdint>

#include "deplibs/wox/libafp/Fonts/CharacterSetFields.h"

// The fields of a font character set that have an entry for each glyph.

namespace wox::afp {

/// The metrics of one glyph in one rotation.
struct _CharacterDetails {
    woxNullableText gcgid;
    int16_t aSpace = 0;
    uint16_t bSpace = 0;
    int16_t cSpace = 0;
    uint16_t increment = 0;
    int16_t ascender = 0, descender = 0, baselineOffset = 0;
};

/// With fixed metrics, a value outside the architecture's -256 to 256 is written with a warning.
class FNIRepeatingGroup : public RepeatingGroup {
public:
    static constexpr uint8_t kLength = 28;

    explicit FNIRepeatingGroup(const _CharacterDetails& glyph = {}, uint16_t patternIndex = 0,
                               FontControl::MetricsUnitBase unitBase = FontControl::MetricsUnitBase::Fixed);
    void setGraphicCharacterGID(const char* gcgid);
    const char* getGraphicCharacterGID() const { return glyph_.gcgid.get(); }
    void setCharIncrement(uint16_t value) { glyph_.increment = value; }
    uint16_t getCharIncrement() const { return glyph_.increment; }
    void setAscenderHeight(int16_t value) { glyph_.ascender = value; }
    int16_t getAscenderHeight() const { return glyph_.ascender; }
    void setDescenderDepth(int16_t value) { glyph_.descender = value; }
    int16_t getDescenderDepth() const { return glyph_.descender; }
    void setFNMIndex(uint16_t value) { patternIndex_ = value; }
    uint16_t getFNMIndex() const { return patternIndex_; }
    void setASpace(int16_t value) { glyph_.aSpace = value; }
    int16_t getASpace() const { return glyph_.aSpace; }
    void setBSpace(uint16_t value) { glyph_.bSpace = value; }
    uint16_t getBSpace() const { return glyph_.bSpace; }
    void setCSpace(int16_t value) { glyph_.cSpace = value; }
    int16_t getCSpace() const { return glyph_.cSpace; }
    void setBaselineOffset(int16_t value) { glyph_.baselineOffset = value; }
    int16_t getBaselineOffset() const { return glyph_.baselineOffset; }

private:
    void encode(ByteWriter& out) override;
    void warnOfLargeMetrics() const;

    _CharacterDetails glyph_;
    uint16_t patternIndex_;
    FontControl::MetricsUnitBase unitBase_;
};

class FontIndex : public StructuredField {
public:
    FontIndex();
    void addRepeatingGroup(FNIRepeatingGroup* group) { addGroup(group); }
    int getTotalRepeatingGroupLength() const { return getTotalLength() - kIntroducerLength; }
};

/// The box of one glyph, and where its pattern lies in the joined data of all pattern fields.
class FNMRepeatingGroup : public RepeatingGroup {
public:
    explicit FNMRepeatingGroup(uint16_t width = 0, uint16_t height = 0, int patternOffset = 0);
    void setCharBoxWidth(uint16_t value) { width_ = value; }
    uint16_t getCharBoxWidth() const { return width_; }
    void setCharBoxHeight(uint16_t value) { height_ = value; }
    uint16_t getCharBoxHeight() const { return height_; }
    void setPatternDataOffset(int value) { offset_ = value; }
    int getPatternDataOffset() const { return offset_; }

private:
    void encode(ByteWriter& out) override { out.u16(width_ - 1).u16(height_ - 1).u32(offset_); }

    uint16_t width_, height_;
    int offset_;
};

class FontPatternsMap : public StructuredField {
public:
    FontPatternsMap();
    void addRepeatingGroup(FNMRepeatingGroup* group) { addGroup(group); }
};

class FontPatterns : public StructuredField {
public:
    /// The three values belong to outline fonts. They are kept, but not written.
    explicit FontPatterns(int outlineLength = 0, int objectDataValue = 0, uint16_t objectIdLength = 0);
    void setLengthOfOutlineFont(int value) { outlineLength_ = value; }
    int getLengthOfOutlineFont() const { return outlineLength_; }
    void setTechSpecificObjDataValue(int value) { objectDataValue_ = value; }
    int getTechSpecificObjDataValue() const { return objectDataValue_; }
    void setObjectIDLength(uint16_t value) { objectIdLength_ = value; }
    uint16_t getObjectIDLength() const { return objectIdLength_; }

    void addData(woxByteSpan pattern) { appendBytes(patterns_, pattern); }
    size_t getCurrentOffset() const { return patterns_.size(); }

private:
    void encode(ByteWriter& out) override { out.bytes(patterns_); }

    woxBytes patterns_;
    int outlineLength_, objectDataValue_;
    uint16_t objectIdLength_;
};

}  // namespace wox::afp
