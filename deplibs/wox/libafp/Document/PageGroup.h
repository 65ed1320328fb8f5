#pragma once

#include <cstdint>
#include <memory>

#include "deplibs/wox/libafp/Document/DocumentFields.h"
#include "deplibs/wox/libafp/Document/MediumMapMemory.h"
#include "deplibs/wox/libafp/Neutral/Container.h"

namespace wox {
class FileObject;
}

namespace wox::afp {

class Page;

/// A named page group, streamed out while it is filled. It refuses additions, with a warning and -1, once it is
/// finalized and while a group inside it is open.
class PageGroup : public Container {
public:
    explicit PageGroup(const char* name) : name_(name) {}
    const char* getName() const { return name_.get(); }

    void setWriteControlFlags(Omit value) { omitted_ = value; }
    Omit getWriteControlFlags() const { return omitted_; }
    void skipBNG() { omitted_ |= Omit::BeginField; }
    void skipENG() { omitted_ |= Omit::EndField; }
    bool isBNGSkipped() const { return hasAny(omitted_, Omit::BeginField); }
    bool isENGSkipped() const { return hasAny(omitted_, Omit::EndField); }

    int addPage(Page* page);
    int addPageGroup(PageGroup* group);
    int addTagLogicalElement(TagLogicalElement* element);
    int addNoOperation(NoOperation* comment);
    int addStructuredField(StructuredField* field, Position position);
    /// Adds nothing, and answers 0, when this group invoked the same medium map last.
    int addInvokeMediumMap(InvokeMediumMap* invocation);
    int addInvokeMediumMap(const char* name);
    /// Never refused.
    void addFileObject(FileObject* file);

    MediumMapMemory& mediumMaps() { return *mediumMaps_; }

    int initialize() override;
    int finalize() override;
    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;
    int flush(DataStream* stream, WriteMode mode, ResumePoint* lastWritten) override;

private:
    bool accepts(const Writable* child, const char* operation, const char* what, const char* self = "page group") const;

    woxNullableText name_;
    Omit omitted_ = Omit::Nothing;
    Ref<PageGroup> nested_;
    std::shared_ptr<MediumMapMemory> mediumMaps_ = std::make_shared<MediumMapMemory>();
};

}  // namespace wox::afp
