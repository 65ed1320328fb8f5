#pragma once

#include "deplibs/wox/libafp/Neutral/Spool.h"

namespace wox::afp {

class DocumentIndex;
class NoOperation;
class PageGroup;
class ResourceGroup;

/// One AFP output. Attach a stream, initialize, add and flush as often as you like, and finalize.
///
/// Additions are refused, with a warning and -1, once it is finalized and while its last document or page group is
/// open. A spool without a stream still writes a resource group that has its own.
class Spool : public wox::Spool {
public:
    /// Switching it off again does not take the X'5A' bytes away.
    void set5A(bool on);
    bool is5A() const { return with5A_; }

    // Both ignore null.
    void setDocumentIndex(DocumentIndex* index);
    void setResourceGroup(ResourceGroup* group);
    ResourceGroup* getResourceGroup() const { return resources_; }

    int addDocument(wox::Document* document) override;
    int addPageGroup(PageGroup* group);
    int addPage(wox::Page* page) override;
    int addNoOperation(NoOperation* comment);

    void flushResourceGroup();
    /// The index is given no stream: an empty one would only stand in a reader's way.
    void flushDocumentIndex();
    /// Closes what is open, writes the rest, then the resource group, and closes the stream.
    int finalize() override;

private:
    bool accepts(const char* operation, const char* what) const;

    bool with5A_ = false;
    Ref<DocumentIndex> index_;
    Ref<ResourceGroup> resources_;
    Ref<PageGroup> pageGroup_;
};

}  // namespace wox::afp
