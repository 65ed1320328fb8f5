#pragma once

#include <array>
#include <cstdint>

#include "deplibs/wox/libafp/Fields/StructuredField.h"

// The fields that describe a font character set as a whole.

namespace wox::afp {

class BeginFont : public OptionalNameField {
public:
    explicit BeginFont(const char* name);
};

class EndFont : public OptionalNameField {
public:
    explicit EndFont(const char* name);
};

class FontDescriptor : public StructuredField {
public:
    enum class WeightClass : uint8_t { Light = 3, Medium = 5, Bold = 7 };
    enum class WidthClass : uint8_t { Medium = 5 };
    struct Sizes {
        uint16_t largest = 0, nominal = 0, smallest = 0;
    };
    struct Design {
        WeightClass weight = WeightClass::Medium;
        WidthClass width = WidthClass::Medium;
        Sizes vertical, horizontal;
        uint8_t generalClass = 0, subclass = 0, specificGroup = 0;
        uint16_t flags = 0;
        uint16_t gcsgid = 0, fgid = 0;
    };

    FontDescriptor(const char* description, const Design& design);
    FontDescriptor() : FontDescriptor(nullptr, Design()) {}
    void setTypeFaceDescription(const char* description);
    const char* getTypeFaceDescription() const { return description_.get(); }
    void setWeightClass(WeightClass value) { design_.weight = value; }
    WeightClass getWeightClass() const { return design_.weight; }
    void setWidthClass(WidthClass value) { design_.width = value; }
    WidthClass getWidthClass() const { return design_.width; }
    void setMaxVertSize(uint16_t value) { design_.vertical.largest = value; }
    uint16_t getMaxVertSize() const { return design_.vertical.largest; }
    void setNomVertSize(uint16_t value) { design_.vertical.nominal = value; }
    uint16_t getNomVertSize() const { return design_.vertical.nominal; }
    void setMinVertSize(uint16_t value) { design_.vertical.smallest = value; }
    uint16_t getMinVertSize() const { return design_.vertical.smallest; }
    void setMaxHorSize(uint16_t value) { design_.horizontal.largest = value; }
    uint16_t getMaxHorSize() const { return design_.horizontal.largest; }
    void setNomHorSize(uint16_t value) { design_.horizontal.nominal = value; }
    uint16_t getNomHorSize() const { return design_.horizontal.nominal; }
    void setMinHorSize(uint16_t value) { design_.horizontal.smallest = value; }
    uint16_t getMinHorSize() const { return design_.horizontal.smallest; }
    void setDsgGenClass(uint8_t value) { design_.generalClass = value; }
    uint8_t getDsgGenClass() const { return design_.generalClass; }
    void setDsgSubClass(uint8_t value) { design_.subclass = value; }
    uint8_t getDsgSubClass() const { return design_.subclass; }
    void setDsgSpecificGroup(uint8_t value) { design_.specificGroup = value; }
    uint8_t getDsgSpecificGroup() const { return design_.specificGroup; }
    void setFntDsgFlags(uint16_t value) { design_.flags = value; }
    uint16_t getFntDsgFlags() const { return design_.flags; }
    void setGraphCharSetGID(uint16_t value) { design_.gcsgid = value; }
    uint16_t getGraphCharSetGID() const { return design_.gcsgid; }
    void setFontTypeFaceGID(uint16_t value) { design_.fgid = value; }
    uint16_t getFontTypeFaceGID() const { return design_.fgid; }

private:
    void encode(ByteWriter& out) override;

    woxNullableText description_;
    Design design_;
};

class FontControl : public StructuredField {
public:
    enum class PatTechID : uint8_t { Raster = 5 };
    enum class MetricsUnitBase : uint8_t { Fixed = 0, Relative = 2 };
    enum class PatternDataAlign : uint8_t { OneByte = 0, FourBytes = 2, EightBytes = 3 };
    enum class FNMRGLen : uint8_t { None = 0, Raster = 8 };
    /// Units and resolutions are per inch.
    struct Details {
        uint8_t useFlags = 0;
        MetricsUnitBase xUnitBase{}, yUnitBase{};
        int xUnits = 0, yUnits = 0;
        uint16_t boxWidth = 0, boxHeight = 0;
        PatternDataAlign alignment{};
        uint16_t extensionGcsgid = 0;  ///< 0 unless this is an extension font.
        int xResolution = 0, yResolution = 0;
    };

    explicit FontControl(const Details& details);
    FontControl() : FontControl(Details()) {}

    void setPatTechID(PatTechID technology) { technology_ = technology; }
    PatTechID getPatTechId() const { return technology_; }
    void setUnitBaseX(MetricsUnitBase base) { details_.xUnitBase = base; }
    MetricsUnitBase getMetricsUnitBaseX() const { return details_.xUnitBase; }
    void setUnitBaseY(MetricsUnitBase base) { details_.yUnitBase = base; }
    MetricsUnitBase getMetricsUnitBaseY() const { return details_.yUnitBase; }
    void setXGlyphResolution(int resolution) { details_.xResolution = resolution; }
    void setYGlyphResolution(int resolution) { details_.yResolution = resolution; }
    void setRasPatternDataCount(int bytes) { patternBytes_ = bytes; }
    void setFNIRGLen(uint8_t length) { indexEntryLength_ = length; }
    void setFNMRGLen(FNMRGLen value) { mapEntryLength_ = value; }
    FNMRGLen getFNMRGLen() const { return mapEntryLength_; }
    void setPatternDataAlign(PatternDataAlign value) { details_.alignment = value; }
    PatternDataAlign getPatternDataAlign() const { return details_.alignment; }
    void setFontUseFlags(uint8_t value) { details_.useFlags = value; }
    uint8_t getFontUseFlags() const { return details_.useFlags; }
    void setMaxCharBoxWidth(uint16_t value) { details_.boxWidth = value; }
    uint16_t getMaxCharBoxWidth() const { return details_.boxWidth; }
    void setMaxCharBoxHeight(uint16_t value) { details_.boxHeight = value; }
    uint16_t getMaxCharBoxHeight() const { return details_.boxHeight; }

private:
    void encode(ByteWriter& out) override;

    Details details_;
    PatTechID technology_ = PatTechID::Raster;
    int patternBytes_ = 0;
    uint8_t indexEntryLength_ = 0;
    FNMRGLen mapEntryLength_ = FNMRGLen::None;
};

/// The extents and increments of the font in one character rotation.
class FNORepeatingGroup : public RepeatingGroup {
public:
    static constexpr uint8_t kLength = 26;
    enum class CharacterRotation : uint16_t { None = 0, By90 = 0x2D00, By180 = 0x5A00, By270 = 0x8700 };
    struct Metrics {
        int16_t maxBaselineOffset = 0;
        uint16_t maxIncrement = 0, spaceIncrement = 0, maxBaselineExtent = 0;
        uint8_t controlFlags = 0;
        uint16_t emSpaceIncrement = 0, figureSpaceIncrement = 0, nominalIncrement = 0, baselineIncrement = 0;
        int16_t minASpace = 0;
        CharacterRotation rotation = CharacterRotation::None;
    };

    explicit FNORepeatingGroup(const Metrics& metrics);
    FNORepeatingGroup() : FNORepeatingGroup(Metrics()) {}
    void setMaxBaseLineOffset(int16_t value) { metrics_.maxBaselineOffset = value; }
    int16_t getMaxBaseLineOffset() const { return metrics_.maxBaselineOffset; }
    void setMaxCharIncrement(uint16_t value) { metrics_.maxIncrement = value; }
    uint16_t getMaxCharIncrement() const { return metrics_.maxIncrement; }
    void setSpaceCharIncrement(uint16_t value) { metrics_.spaceIncrement = value; }
    uint16_t getSpaceCharIncrement() const { return metrics_.spaceIncrement; }
    void setMaxBaseLineExtent(uint16_t value) { metrics_.maxBaselineExtent = value; }
    uint16_t getMaxBaseLineExtent() const { return metrics_.maxBaselineExtent; }
    void setOrientationControlFlags(uint8_t value) { metrics_.controlFlags = value; }
    uint8_t getOrientationControlFlags() const { return metrics_.controlFlags; }
    void setEMSpaceIncrement(uint16_t value) { metrics_.emSpaceIncrement = value; }
    uint16_t getEMSpaceIncrement() const { return metrics_.emSpaceIncrement; }
    void setFigureSpaceIncrement(uint16_t value) { metrics_.figureSpaceIncrement = value; }
    uint16_t getFigureSpaceIncrement() const { return metrics_.figureSpaceIncrement; }
    void setNomCharIncrement(uint16_t value) { metrics_.nominalIncrement = value; }
    uint16_t getNomCharIncrement() const { return metrics_.nominalIncrement; }
    void setDefBaseLineIncrement(uint16_t value) { metrics_.baselineIncrement = value; }
    uint16_t getDefBaseLineIncrement() const { return metrics_.baselineIncrement; }
    void setMinASpace(int16_t value) { metrics_.minASpace = value; }
    int16_t getMinASpace() const { return metrics_.minASpace; }
    void setCharRotation(CharacterRotation value) { metrics_.rotation = value; }
    CharacterRotation getCharRotation() const { return metrics_.rotation; }
    /// Which Font Index serves this rotation. The three high control flags hold it.
    void setFNINumber(int number) { metrics_.controlFlags |= number << 5; }

private:
    void encode(ByteWriter& out) override;

    Metrics metrics_;
};

/// The heights of the font in one character rotation.
class FNPRepeatingGroup : public RepeatingGroup {
public:
    static constexpr uint8_t kLength = 22;
    enum class CharacterRotation : uint16_t { None = 0, By90 = 90, By180 = 180, By270 = 270 };
    struct Metrics {
        int16_t lowerCaseHeight = 0, capMHeight = 0, maxAscender = 0, maxDescender = 0;
        uint16_t underscoreWidth = 0;
        int16_t underscorePosition = 0;
        CharacterRotation rotation = CharacterRotation::None;
    };

    explicit FNPRepeatingGroup(const Metrics& metrics);
    FNPRepeatingGroup() : FNPRepeatingGroup(Metrics()) {}
    void setLowerCaseHeigth(int16_t value) { metrics_.lowerCaseHeight = value; }
    int16_t getLowerCaseHeigth() const { return metrics_.lowerCaseHeight; }
    void setCapMHeight(int16_t value) { metrics_.capMHeight = value; }
    int16_t getCapMHeight() const { return metrics_.capMHeight; }
    void setMaxAscenderHeight(int16_t value) { metrics_.maxAscender = value; }
    int16_t getMaxAscenderHeight() const { return metrics_.maxAscender; }
    void setMaxDescenderHeight(int16_t value) { metrics_.maxDescender = value; }
    int16_t getMaxDescenderHeight() const { return metrics_.maxDescender; }
    void setUnderScoreWidthUnits(uint16_t value) { metrics_.underscoreWidth = value; }
    uint16_t getUnderScoreWidthUnits() const { return metrics_.underscoreWidth; }
    void setUnderScorePosition(int16_t value) { metrics_.underscorePosition = value; }
    int16_t getUnderScorePosition() const { return metrics_.underscorePosition; }
    CharacterRotation getCharRotation() const { return metrics_.rotation; }

private:
    void encode(ByteWriter& out) override;

    Metrics metrics_;
};

/// A field of one group per character rotation, written in the order of the rotations. A later group replaces one
/// of the same rotation; one of no quarter turn is ignored.
template <typename Group>
class RotationsField : public StructuredField {
public:
    using Rotation = typename Group::CharacterRotation;

    void addRepeatingGroup(Group* group) {
        if (!group) return addGroup(nullptr);
        if (Ref<Group>* slot = slotOf(group->getCharRotation())) *slot = group;
    }

protected:
    using StructuredField::StructuredField;

    Ref<Group>* slotOf(Rotation rotation) {
        const size_t quarter = toNumber(Rotation::By90), turns = toNumber(rotation) / quarter;
        return toNumber(rotation) % quarter == 0 && turns < groups_.size() ? &groups_[turns] : nullptr;
    }

private:
    void encode(ByteWriter& out) override {
        for (Group* group : groups_) {
            if (group) group->appendTo(out);
        }
    }

    std::array<Ref<Group>, 4> groups_;
};

class FontOrientation : public RotationsField<FNORepeatingGroup> {
public:
    FontOrientation();
    void setFNINumber(Rotation rotation, int number);
};

class FontPosition : public RotationsField<FNPRepeatingGroup> {
public:
    FontPosition();
};

}  // namespace wox::afp
