#include "deplibs/wox/libafp/Document/Spool.h"

#include <string_view>

#include "deplibs/wox/libafp/Document/DocumentIndex.h"
#include "deplibs/wox/libafp/Document/PageGroup.h"
#include "deplibs/wox/libafp/Neutral/Document.h"
#include "deplibs/wox/libafp/Neutral/Page.h"
#include "deplibs/wox/libafp/Resources/ResourceGroup.h"

namespace wox::afp {

void Spool::set5A(bool on) {
    with5A_ = on;
    if (on) setWriteControlFlags(getWriteControlFlags() | WriteMode::With5A);
}

void Spool::setDocumentIndex(DocumentIndex* index) {
    if (index) index_ = index;
}

void Spool::setResourceGroup(ResourceGroup* group) {
    if (group) resources_ = group;
}

bool Spool::accepts(const char* operation, const char* what) const {
    const bool isDocument = std::string_view(operation) == "addDocument";
    if (isFinalized()) {
        _ao_logWarningVA("wox::afp::Spool::%s%s= AFP Spool is finalized, unable to add given %s", operation,
                         isDocument ? "" : " ", isDocument ? operation : what);
    } else if (isOpen(pageGroup_)) {
        _ao_logWarningVA("wox::Spool::%s = Previous page group is not yet finalized, unable to add given %s", operation,
                         what);
    } else if (isOpen(currentDocument_)) {
        _ao_logWarningVA("wox::%sSpool::%s = Previous document is not yet finalized, unable to add given %s",
                         isDocument ? "afp::" : "", operation, what);
    } else {
        return true;
    }
    return false;
}

int Spool::addDocument(wox::Document* document) {
    if (!document) return refuse("Document = (NULL)");
    if (!accepts("addDocument", "document")) return kRefused;
    _ao_logDebugInfoVA("Document = %s", orNullText(document->getName()));
    currentDocument_ = document;
    return addChild(document);
}

int Spool::addPageGroup(PageGroup* group) {
    if (!group) return refuse("\tPageGroup = (NULL)");
    if (!accepts("addPageGroup", "page group")) return kRefused;
    _ao_logDebugInfoVA("\tPageGroup = %s", orNullText(group->getName()));
    pageGroup_ = group;
    return addChild(group);
}

int Spool::addPage(wox::Page* page) {
    if (!page) return refuse("\tPage= (NULL)");
    if (!accepts("addPage", "page")) return kRefused;
    _ao_logDebugInfoVA("\tPage = %s", orNullText(page->getName()));
    return addChild(page);
}

int Spool::addNoOperation(NoOperation* comment) {
    if (!comment) return refuse("\tNoOperation = (NULL)");
    return accepts("addNoOperation", "no operation") ? addChild(comment) : kRefused;
}

void Spool::flushResourceGroup() {
    if (resources_) resources_->write(getOutputStream(), getWriteControlFlags(), nullptr);
}

void Spool::flushDocumentIndex() {
    if (index_) index_->write(nullptr, getWriteControlFlags(), nullptr);
}

int Spool::finalize() {
    if (isFinalized()) return kDone;
    if (!hasFailed()) {
        for (Container* open : std::initializer_list<Container*>{index_, resources_, currentDocument_, pageGroup_}) {
            if (isOpen(open)) open->finalize();
        }
        flush(getOutputStream(), getWriteControlFlags(), nullptr);
        flushResourceGroup();
        flushDocumentIndex();
    }
    if (getOutputStream()) getOutputStream()->close();
    _ao_logDebugInfo("wox::afp::Spool::finalize");
    return Container::finalize();
}

}  // namespace wox::afp
