#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libafp/Fields/StructuredField.h"
#include "deplibs/wox/libafp/Neutral/Drawable.h"
#include "deplibs/wox/libafp/Triplets/Triplet.h"

namespace wox::afp {

/// What to do with one line of line data: where it goes, which part of the record or of the fixed text it prints, in
/// which font and colour, and which descriptor comes next after a skip, a space, a reuse of the record or for
/// conditional processing. Its triplets (colour, included objects) are found however they were added.
class LineDescriptor : public StructuredField {
public:
    /// The bits that the line formatter tests. The library gives them no meaning of its own.
    enum eFlags : uint16_t {
        SkipFlag = 0x8000,
        SpaceFlag = 0x4000,
        FixedData = 0x0100,
        Colored = 0x0020,
        ConditionalProcessing = 0x0010,
    };

    /// One Resource Object Include of the line; no name and zeros when there is none.
    struct ResourceInfo {
        const char* name = nullptr;  ///< The triplet's.
        int16_t inlineOffset = 0, baselineOffset = 0;
        uint16_t orientation = 0;
        uint8_t objectType = 0;
    };

    LineDescriptor();

    void setFlags(uint16_t value) { flags_ = value; }
    uint16_t getFlags() const { return flags_; }
    void addFlags(uint16_t bits) { flags_ |= bits; }
    /// Whether any of the bits is set.
    bool isFlagTurnedOn(uint16_t bits) const { return (flags_ & bits) != 0; }

    void setInlinePosition(uint16_t value) { inlinePosition_ = value; }
    uint16_t getInlinePosition() const { return inlinePosition_; }
    void setBaselinePosition(int16_t value) { baselinePosition_ = value; }
    int16_t getBaselinePosition() const { return baselinePosition_; }
    /// The inline orientation in the high half, the baseline orientation in the low half.
    void setTextOrientation(uint32_t value) { textOrientation_ = value; }
    uint32_t getTextOrientation() const { return textOrientation_; }
    void setFontLocalId(uint8_t value) { fontLocalId_ = value; }
    uint8_t getFontLocalId() const { return fontLocalId_; }
    void setChannelCode(uint8_t value) { channelCode_ = value; }
    uint8_t getChannelCode() const { return channelCode_; }
    void setNextSkipLND(uint16_t value) { nextSkip_ = value; }
    uint16_t getNextSkipLND() const { return nextSkip_; }
    void setSuppressionTokenName(const char* name) { suppressionToken_ = name; }
    const char* getSuppressionTokenName() const { return suppressionToken_.get(); }
    void setNextSpaceLND(uint16_t value) { nextSpace_ = value; }
    uint16_t getNextSpaceLND() const { return nextSpace_; }
    void setNextReuseDataLND(uint16_t value) { nextReuse_ = value; }
    uint16_t getNextReuseDataLND() const { return nextReuse_; }
    void setShiftOutFontLocalId(uint8_t value) { shiftOutFontLocalId_ = value; }
    uint8_t getShiftOutFontLocalId() const { return shiftOutFontLocalId_; }
    void setDataStart(uint32_t value) { dataStart_ = value; }
    uint32_t getDataStart() const { return dataStart_; }
    void setDataLength(uint16_t value) { dataLength_ = value; }
    uint16_t getDataLength() const { return dataLength_; }
    /// A standard OCA colour.
    void setTextColor(uint16_t value) { textColor_ = value; }
    uint16_t getTextColor() const { return textColor_; }
    void setNextCCPLND(uint16_t value) { nextConditional_ = value; }
    uint16_t getNextCCPLND() const { return nextConditional_; }
    void setSuppageId(uint8_t value) { subpageId_ = value; }
    uint8_t getSuppageId() const { return subpageId_; }
    void setCCPId(uint16_t value) { conditionalId_ = value; }
    uint16_t getCCPId() const { return conditionalId_; }
    /// Given by the data map.
    void setLineNumber(uint16_t value) { lineNumber_ = value; }
    uint16_t getLineNumber() const { return lineNumber_; }

    void addTriplet(Triplet* triplet) override;
    /// Colour specifications and resource object includes have a cursor, from which `findNextTriplet` goes on.
    Triplet* findFirstTriplet(Triplet::Type type);
    /// Null for any other type, and when no cursor is set or nothing follows it.
    Triplet* findNextTriplet(Triplet::Type type);

    /// From the first colour specification, else the text colour as standard OCA.
    void getColorInfo(Drawable::ColorSpace* space, unsigned long* value) const;
    ResourceInfo getFirstResourceInfo();
    ResourceInfo getNextResourceInfo();

private:
    static constexpr size_t kNoCursor = SIZE_MAX;

    void encode(ByteWriter& out) override;
    size_t* cursorOf(Triplet::Type type);
    Triplet* findFrom(size_t start, Triplet::Type type, size_t* cursor);
    static ResourceInfo resourceInfoOf(Triplet* include);

    std::vector<Triplet*> triplets_;  ///< Held by the field.
    size_t colorCursor_ = kNoCursor, includeCursor_ = kNoCursor;

    uint16_t flags_ = 0;
    uint16_t inlinePosition_ = 0;
    int16_t baselinePosition_ = 0;
    uint32_t textOrientation_ = 0;
    uint8_t fontLocalId_ = 0, channelCode_ = 0;
    uint16_t nextSkip_ = 0;
    woxNullableText suppressionToken_;
    uint16_t nextSpace_ = 0, nextReuse_ = 0;
    uint8_t shiftOutFontLocalId_ = 0;
    uint32_t dataStart_ = 0;
    uint16_t dataLength_ = 0, textColor_ = 0, nextConditional_ = 0;
    uint8_t subpageId_ = 0;
    uint16_t conditionalId_ = 0;
    uint16_t lineNumber_ = 0;
};

/// How many line descriptors a data map announces.
class LineDescriptorCount : public StructuredField {
public:
    LineDescriptorCount();
    void setLNDCount(uint16_t value) { count_ = value; }
    uint16_t getLNDCount() const { return count_; }

private:
    void encode(ByteWriter& out) override;

    uint16_t count_ = 0;
};

}  // namespace wox::afp
