#include "deplibs/wox/libafp/Document/PageGroup.h"

#include "deplibs/wox/libafp/Neutral/FileObject.h"
#include "deplibs/wox/libafp/Page/Page.h"

namespace wox::afp {
namespace {

constexpr const char* kNothingToWriteHere = "\tStream or pLstWritableContext = (NULL)";

}  // namespace

bool PageGroup::accepts(const Writable* child, const char* operation, const char* what, const char* self) const {
    _ao_logDebugInfoVA("wox::afp::PageGroup::%s", operation);
    if (!child) {
        _ao_logDebugInfoVA("\t%s = (NULL)", what);
    } else if (isFinalized()) {
        _ao_logWarningVA("wox::afp::PageGroup::%s = AFP %s is finalized, unable to add given %s", operation, self,
                         what);
    } else if (isOpen(nested_)) {
        _ao_logWarningVA("wox::afp::PageGroup::%s = Previous page group is not yet finalized, unable to add given %s",
                         operation, what);
    } else {
        return true;
    }
    return false;
}

int PageGroup::addPage(Page* page) {
    return accepts(page, "addPage", "page") ? addChild(page) : kRefused;
}

int PageGroup::addPageGroup(PageGroup* group) {
    if (!accepts(group, "addPageGroup", "page group")) return kRefused;
    nested_ = group;
    return addChild(group);
}

int PageGroup::addTagLogicalElement(TagLogicalElement* element) {
    return accepts(element, "addTagLogicalElement", "tag logical element") ? addChild(element) : kRefused;
}

int PageGroup::addNoOperation(NoOperation* comment) {
    return accepts(comment, "addNoOperation", "no operation", "PageGroup") ? addChild(comment) : kRefused;
}

int PageGroup::addStructuredField(StructuredField* field, Position position) {
    return field && accepts(field, "addStructuredField", "structured field") ? placeChild(field, position) : kRefused;
}

int PageGroup::addInvokeMediumMap(InvokeMediumMap* invocation) {
    if (!accepts(invocation, "addInvokeMediumMap", "invoke medium map")) return kRefused;
    if (mediumMaps_->isInForce(invocation->getName())) return kDone;
    mediumMaps_->remember(invocation->getName());
    return addChild(invocation);
}

int PageGroup::addInvokeMediumMap(const char* name) {
    return addInvokeMediumMap(name ? make<InvokeMediumMap>(name) : Ref<InvokeMediumMap>());
}

void PageGroup::addFileObject(FileObject* file) {
    addChild(file, "\tWritable =(null)");
}

int PageGroup::initialize() {
    if (isInitialized()) return kDone;
    _ao_logDebugInfoVA("wox::afp::PageGroup::initialize : %s", orNullText(getName()));
    if (isBNGSkipped()) {
        _ao_logInfo("Begin Named Page Group skipped");
    } else {
        children_.insert(make<BeginPageGroup>(getName()), 0);
    }
    return Container::initialize();
}

int PageGroup::finalize() {
    if (isFinalized()) return kDone;
    _ao_logDebugInfoVA("wox::afp::PageGroup::finalize : %s", orNullText(getName()));
    initialize();
    if (nested_) nested_->finalize();
    if (isENGSkipped()) {
        _ao_logInfo("End Named Page Group skipped");
    } else {
        children_.add(make<EndPageGroup>(getName()));
    }
    return Container::finalize();
}

int PageGroup::write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) {
    _ao_logDebugInfo("wox::afp::PageGroup::write");
    if (!canWriteTo(stream)) return refuse(kNothingToWriteHere);
    initialize();
    return children_.write(stream, mode, resumeAt, kRefused);
}

int PageGroup::flush(DataStream* stream, WriteMode mode, ResumePoint* lastWritten) {
    _ao_logDebugInfo("wox::afp::PageGroup::flush");
    if (!stream || (!children_.exists() && !isFinalized())) return refuse(kNothingToWriteHere);
    children_.flush(stream, mode, lastWritten);
    return isFinalized() ? kDone : kStillOpen;
}

}  // namespace wox::afp
