#include "deplibs/wox/libafp/Document/Document.h"

#include "deplibs/wox/libafp/Document/DocumentIndex.h"
#include "deplibs/wox/libafp/Document/PageGroup.h"

namespace wox::afp {

bool Document::accepts(const char* operation, const char* what, const char* whatWhileOpen) const {
    if (isFinalized()) {
        _ao_logWarningVA("wox::afp::Document::%s = AFP Document is finalized, unable to add given %s", operation, what);
    } else if (isOpen(pageGroup_) || isOpen(index_)) {
        _ao_logWarningVA(
            "wox::afp::Document::%s = Previous page group or document index is not yet finalized, unable to add given "
            "%s",
            operation, whatWhileOpen ? whatWhileOpen : what);
    } else {
        return true;
    }
    return false;
}

int Document::addPageGroup(PageGroup* group) {
    if (!group) return refuse("\tPageGroup = (NULL)");
    if (!accepts("addPageGroup", "page group")) return kRefused;
    _ao_logDebugInfoVA("PageGroup = %s", orNullText(group->getName()));
    pageGroup_ = group;
    group->mediumMaps().nestIn(mediumMaps_);
    return addChild(group);
}

int Document::addNoOperation(NoOperation* comment) {
    if (!comment) return refuse("\tNoOperation = (NULL)");
    return accepts("addNoOperation", "no operation") ? addChild(comment) : kRefused;
}

int Document::addStructuredField(StructuredField* field, Position position) {
    return field && accepts("addStructuredField", "structured field") ? placeChild(field, position) : kRefused;
}

int Document::addInvokeMediumMap(InvokeMediumMap* invocation) {
    if (!invocation) return refuse("\tInvokeMediumMap = (null)");
    if (!accepts("addInvokeMediumMap", "invoke medium map")) return kRefused;
    if (mediumMaps_->isInForce(invocation->getName())) return kDone;
    mediumMaps_->remember(invocation->getName());
    _ao_logDebugInfoVA("\tInvokeMediumMap = %s", orNullText(invocation->getName()));
    return addChild(invocation);
}

int Document::addInvokeMediumMap(const char* name) {
    return addInvokeMediumMap(name ? make<InvokeMediumMap>(name) : Ref<InvokeMediumMap>());
}

void Document::addSFIList(SFIList* fields) {
    if (fields && accepts("addSFIList", "SFI list", "SFI List")) addChild(fields);
}

int Document::addDocumentIndex(DocumentIndex* index) {
    if (!index) return refuse("\tDocumentIndex = (NULL)");
    if (isFinalized() || isOpen(index_)) {
        _ao_logWarningVA("wox::afp::Document::addDocumentIndex = %s finalized, unable to add given document index",
                         isFinalized() ? "AFP Document is" : "Previous document index is not yet");
        return kRefused;
    }
    _ao_logDebugInfoVA("\tDocumentIndex = %s", orNullText(index->getName()));
    index_ = index;
    return placeChild(index, Position::Front);
}

int Document::initialize() {
    if (isInitialized()) return kDone;
    _ao_logDebugInfoVA("wox::afp::Document::initialize  : %s", orNullText(getName()));
    if (isBDTSkipped()) {
        _ao_logInfo("Begin Document skipped");
    } else {
        const auto begin = make<BeginDocument>(getName());
        begin->setCPGID(getCPGID());
        children_.insert(begin, 0);
    }
    return Container::initialize();
}

int Document::finalize() {
    if (isFinalized()) return kDone;
    _ao_logDebugInfoVA("wox::afp::Document::finalize: %s", orNullText(getName()));
    initialize();
    if (pageGroup_) pageGroup_->finalize();
    if (isEDTSkipped()) {
        _ao_logInfo("End Document skipped");
    } else {
        children_.add(make<EndDocument>(getName()));
    }
    return Container::finalize();
}

}  // namespace wox::afp
