#pragma once

#include <memory>

#include "deplibs/wox/libafp/Document/DocumentFields.h"
#include "deplibs/wox/libafp/Document/MediumMapMemory.h"
#include "deplibs/wox/libafp/Neutral/Document.h"

namespace wox::afp {

class DocumentIndex;
class PageGroup;

/// A MO:DCA document. Its own additions are refused, with a warning and -1, once it is finalized and while its last
/// page group or index is open.
class Document : public wox::Document, public CodedNames {
public:
    explicit Document(const char* name) { setName(name); }

    void setWriteControlFlags(Omit value) { omitted_ = value; }
    Omit getWriteControlFlags() const { return omitted_; }
    void skipBDT() { omitted_ |= Omit::BeginField; }
    void skipEDT() { omitted_ |= Omit::EndField; }
    bool isBDTSkipped() const { return hasAny(omitted_, Omit::BeginField); }
    bool isEDTSkipped() const { return hasAny(omitted_, Omit::EndField); }

    int addPageGroup(PageGroup* group);
    int addNoOperation(NoOperation* comment);
    int addStructuredField(StructuredField* field, Position position);
    /// Adds nothing, and answers 0, when the document or one of its page groups invoked the same medium map last.
    int addInvokeMediumMap(InvokeMediumMap* invocation);
    int addInvokeMediumMap(const char* name);
    void addSFIList(SFIList* fields);
    /// Goes in front of everything.
    int addDocumentIndex(DocumentIndex* index);

    int initialize() override;
    /// Finalizes the open page group too.
    int finalize() override;

private:
    bool accepts(const char* operation, const char* what, const char* whatWhileOpen = nullptr) const;

    Omit omitted_ = Omit::Nothing;
    Ref<PageGroup> pageGroup_;
    Ref<DocumentIndex> index_;
    std::shared_ptr<MediumMapMemory> mediumMaps_ = std::make_shared<MediumMapMemory>();
};

}  // namespace wox::afp
