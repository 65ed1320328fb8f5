#pragma once

#include <array>
#include <cstdint>

#include "deplibs/wox/libafp/Fields/StructuredField.h"

// The fields of a page's active environment group.

namespace wox::afp {

class PageDescriptor : public Descriptor {
public:
    explicit PageDescriptor(const Measures& measures);

private:
    void encode(ByteWriter& out) override;
};

/// A field of one repeating group per resource. Without any it writes nothing.
class MapField : public StructuredField {
public:
    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;

protected:
    MapField(const FieldTemplate& kind, const char* groupLine) : StructuredField(kind), groupLine_(groupLine) {}

private:
    void encode(ByteWriter& out) override;

    const char* groupLine_;
};

/// Format 2.
class MapCodedFont : public MapField {
public:
    MapCodedFont();
    void addRepeatingGroup(TripletRepeatingGroup* group);
};

class MapPageOverlay : public MapField {
public:
    MapPageOverlay();
    void addRepeatingGroup(TripletRepeatingGroup* group);
};

/// Data object resources that the page uses, such as the TrueType fonts of object containers.
class MapDataResource : public MapField {
public:
    MapDataResource();
    void addRepeatingGroup(TripletRepeatingGroup* group) { addGroup(group); }
};

class MCF1RepeatingGroup : public RepeatingGroup {
public:
    static constexpr uint8_t kShortLength = 28, kLengthWithRotation = 30;

    MCF1RepeatingGroup();
    void setLength(uint8_t length) { length_ = length; }
    uint8_t getLength() const { return static_cast<uint8_t>(length_); }
    void setFontLocalId(uint8_t value) { localId_ = value; }
    uint8_t getFontLocalId() const { return localId_; }
    void setSectionId(uint8_t value) { sectionId_ = value; }
    uint8_t getSectionId() const { return sectionId_; }
    void setCharacterRotation(uint16_t value) { rotation_ = value; }
    uint16_t getCharacterRotation() const { return rotation_; }
    void setCodedFontName(const char* name) { store(__func__, codedFont_, name); }
    const char* getCodedFontName() const { return codedFont_.get(); }
    void setCharacterSetName(const char* name) { store(__func__, characterSet_, name); }
    const char* getCharacterSetName() const { return characterSet_.get(); }
    void setCodePageName(const char* name) { store(__func__, codePage_, name); }
    const char* getCodePageName() const { return codePage_.get(); }

private:
    static void store(const char* operation, woxNullableText& member, const char* name);
    void encode(ByteWriter& out) override;

    uint8_t localId_ = 0, sectionId_ = 0;
    woxNullableText codedFont_, characterSet_, codePage_;
    uint16_t rotation_ = 0;
};

/// Format 1, as page definitions have it.
class MapCodedFont1 : public MapField {
public:
    static constexpr uint16_t kNoRotation = 0xFFFF;

    MapCodedFont1();
    void setRepeatingGroupLength(uint8_t value) { groupLength_ = value; }
    uint8_t getRepeatingGroupLength() const { return groupLength_; }

    /// Ignores a local id other than 1 to 127 and 254.
    void addRepeatingGroup(uint8_t localId, uint8_t sectionId, const char* codedFontName, const char* characterSetName,
                           const char* codePageName, uint16_t rotation);
    /// The group added last for the id, or null.
    MCF1RepeatingGroup* getRepeatingGroup(uint8_t localId) const;
    MCF1RepeatingGroup* getFirstValidRepeatingGroup() const;

private:
    void encode(ByteWriter& out) override;

    uint8_t groupLength_ = 0;
    std::array<MCF1RepeatingGroup*, 256> byLocalId_{};
};

}  // namespace wox::afp
