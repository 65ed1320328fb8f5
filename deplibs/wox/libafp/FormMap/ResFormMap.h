#pragma once

#include <cstdint>

#include "deplibs/wox/libafp/FormMap/FormMapFields.h"
#include "deplibs/wox/libafp/Resources/Resource.h"

namespace wox::afp {

/// What a form map says for all documents, or a medium map for its pages: one page position, of either format, and
/// one medium. The fields stand in the order of the calls, and a repeated call changes nothing. Written once.
class MediumSettings : public EnvironmentGroup {
public:
    // Each is refused when there is a position of the other format.
    int createAndSetPagePosition1(uint16_t xOffset, uint16_t yOffset);
    int createAndSetPagePosition2();
    int addPGP2RepeatingGroup(const PagePosition2::Side& side);
    int createAndSetMediumDescriptor(const Descriptor::Measures& measures, uint8_t flags,
                                     MediumDescriptor::eOrientation rotation);

protected:
    template <typename Field, typename... Values>
    int createOnce(Ref<Field>& field, const Values&... values) {
        if (field) return kDone;
        field = make<Field>(values...);
        return addChild(field);
    }
    int writeAs(const char* className, const char* announcement, DataStream* stream, WriteMode mode);

private:
    Ref<PagePosition1> position1_;
    Ref<PagePosition2> position2_;
    Ref<MediumDescriptor> medium_;
};

class DocumentEnvironmentGroup : public MediumSettings {
public:
    int initialize() override;
    int finalize() override;
    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;
};

class MediumMap : public MediumSettings {
public:
    explicit MediumMap(const char* name = nullptr) { setName(name); }
    void setName(const char* name);
    const char* getName() const { return name_.get(); }

    int createAndSetMediumCopyCount() { return createOnce(copyCount_); }
    int addMCCRepeatingGroup(uint16_t firstCopy, uint16_t lastCopy, uint8_t modificationId);
    /// The map keeps it.
    MediumModificationControl* createAndAddMediumModificationControl(uint8_t id);

    int initialize() override;
    int finalize() override;
    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;

private:
    woxNullableText name_;
    Ref<MediumCopyCount> copyCount_;
};

/// A form definition: how pages go onto sheets. Initialize it, fill its environment group and add the medium maps.
class ResFormMap : public Resource {
public:
    explicit ResFormMap(const char* name = nullptr) { setName(name); }

    void createAndSetDocumentEnvironmentGroup();
    /// Null before `initialize`.
    DocumentEnvironmentGroup* getDocumentEnvironmentGroup() const { return environment_; }
    int addMediumMap(MediumMap* map) { return addChild(map); }

    int initialize() override;
    int finalize() override;

private:
    Ref<DocumentEnvironmentGroup> environment_;
};

}  // namespace wox::afp
