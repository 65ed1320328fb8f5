#pragma once

#include <cstdint>
#include <map>

#include "deplibs/wox/libafp/Document/DocumentFields.h"
#include "deplibs/wox/libafp/Triplets/ObjectTriplets.h"

namespace wox::afp {

/// A begin field of a form map or of a part of one. It names its coding when it has one.
class FormBeginField : public ListField, public CodedNames {
protected:
    FormBeginField(const FieldTemplate& kind, const char* announcement, const char* name);

private:
    void encode(ByteWriter& out) override;

    const char* announcement_;
};

class BeginFormMap : public FormBeginField {
public:
    explicit BeginFormMap(const char* name = nullptr);
};

class EndFormMap : public OptionalNameField {
public:
    explicit EndFormMap(const char* name = nullptr);
};

class BeginDocumentEnvironmentGroup : public FormBeginField {
public:
    explicit BeginDocumentEnvironmentGroup(const char* name = nullptr);
};

class EndDocumentEnvironmentGroup : public OptionalNameField {
public:
    explicit EndDocumentEnvironmentGroup(const char* name = nullptr);
};

class BeginMediumMap : public FormBeginField {
public:
    explicit BeginMediumMap(const char* name = nullptr);
};

class EndMediumMap : public OptionalNameField {
public:
    explicit EndMediumMap(const char* name = nullptr);
};

class PagePosition1 : public StructuredField {
public:
    explicit PagePosition1(uint16_t xOffset = 0, uint16_t yOffset = 0);
    void setXOffset(uint16_t value) { xOffset_ = value; }
    uint16_t getXOffset() const { return xOffset_; }
    void setYOffset(uint16_t value) { yOffset_ = value; }
    uint16_t getYOffset() const { return yOffset_; }

private:
    void encode(ByteWriter& out) override;

    uint16_t xOffset_, yOffset_;
};

/// Where the page goes on one side of the sheet. It is only as long as its values need.
class PGP2RepeatingGroup : public RepeatingGroup {
public:
    PGP2RepeatingGroup();
    void setXOffset(int16_t value) { xOffset_ = value; }
    int16_t getXOffset() const { return xOffset_; }
    void setYOffset(int16_t value) { yOffset_ = value; }
    int16_t getYOffset() const { return yOffset_; }
    void setOrientation(uint16_t value) { orientation_ = value; }
    uint16_t getOrientation() const { return orientation_; }
    void setSheetSide(uint8_t value) { side_ = value; }
    uint8_t getSheetSide() const { return side_; }
    void setFlags(uint8_t value) { flags_ = value; }
    uint8_t getFlags() const { return flags_; }
    void setPMCId(uint8_t value) { modificationId_ = value; }
    uint8_t getPMCId() const { return modificationId_; }
    uint16_t evaluateLength() override { return length_ = modificationId_ ? 12 : flags_ ? 11 : 10; }

private:
    void encode(ByteWriter& out) override;

    int16_t xOffset_ = 0, yOffset_ = 0;
    uint16_t orientation_ = 0;
    uint8_t side_ = 0, flags_ = 0, modificationId_ = 0;
};

class PagePosition2 : public ListField {
public:
    enum ePageOrientation : uint16_t { Upright = 0, Turned90 = 0x2D00, Turned180 = 0x5A00, Turned270 = 0x8700 };
    enum eSheetSide : uint8_t { Front = 0, Back = 1 };
    struct Side {
        int16_t xOffset = 0, yOffset = 0;
        ePageOrientation orientation = Upright;
        eSheetSide side = Front;
        uint8_t flags = 0;
        uint8_t modificationId = 0;
    };

    PagePosition2();
    void addRepeatingGroup(const Side& side);

private:
    void encode(ByteWriter& out) override;
};

class MediumDescriptor : public ListField {
public:
    using eOrientation = MediumOrientationTriplet::eOrientation;

    explicit MediumDescriptor(const Descriptor::Measures& measures = {}, uint8_t flags = 0, eOrientation rotation = {});
    void setXUnitBase(uint8_t value) { measures_.xUnitBase = value; }
    uint8_t getXUnitBase() const { return measures_.xUnitBase; }
    void setYUnitBase(uint8_t value) { measures_.yUnitBase = value; }
    uint8_t getYUnitBase() const { return measures_.yUnitBase; }
    void setXResolution(uint16_t value) { measures_.xUnits = value; }
    uint16_t getXResolution() const { return measures_.xUnits; }
    void setYResolution(uint16_t value) { measures_.yUnits = value; }
    uint16_t getYResolution() const { return measures_.yUnits; }
    void setXExtent(uint16_t value) { measures_.xExtent = value; }
    uint16_t getXExtent() const { return measures_.xExtent; }
    void setYExtent(uint16_t value) { measures_.yExtent = value; }
    uint16_t getYExtent() const { return measures_.yExtent; }
    void setFlags(uint8_t value) { flags_ = value; }
    uint8_t getFlags() const { return flags_; }
    void setRotation(eOrientation value) { rotation_ = value; }
    eOrientation getRotation() const { return rotation_; }

private:
    void encode(ByteWriter& out) override;

    Descriptor::Measures measures_;
    uint8_t flags_;
    eOrientation rotation_;
};

class MCCRepeatingGroup : public RepeatingGroup {
public:
    explicit MCCRepeatingGroup(uint16_t firstCopy = 0, uint16_t lastCopy = 0, uint8_t modificationId = 0);
    void setStartCopyNumber(uint16_t value) { firstCopy_ = value; }
    uint16_t getStartCopyNumber() const { return firstCopy_; }
    void setEndCopyNumber(uint16_t value) { lastCopy_ = value; }
    uint16_t getEndCopyNumber() const { return lastCopy_; }
    void setMMCId(uint8_t value) { modificationId_ = value; }
    uint8_t getMMCId() const { return modificationId_; }

private:
    void encode(ByteWriter& out) override;

    uint16_t firstCopy_, lastCopy_;
    uint8_t modificationId_;
};

class MediumCopyCount : public ListField {
public:
    MediumCopyCount();
    /// Refuses the 129th.
    int addRepeatingGroup(uint16_t firstCopy, uint16_t lastCopy, uint8_t modificationId);

private:
    void encode(ByteWriter& out) override;
};

class MediumModificationControl : public StructuredField {
public:
    enum eKeyword : uint8_t { FirstKeyword = 0x0E, LastKeyword = 0xFC };

    explicit MediumModificationControl(uint8_t id);
    void setId(uint8_t value) { id_ = value; }
    uint8_t getId() const { return id_; }
    /// Ignores a code outside the keywords' range.
    void setKeyword(eKeyword keyword, uint8_t value);

private:
    void encode(ByteWriter& out) override;

    uint8_t id_;
    std::map<eKeyword, uint8_t> keywords_;
};

}  // namespace wox::afp
