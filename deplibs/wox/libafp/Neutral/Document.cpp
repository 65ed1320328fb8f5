#include "deplibs/wox/libafp/Neutral/Document.h"

#include "deplibs/wox/libafp/General/Utils.h"
#include "deplibs/wox/libafp/Neutral/FileObject.h"
#include "deplibs/wox/libafp/Neutral/Page.h"

namespace wox {

void Document::setName(const char* name) {
    _ao_logDebugInfo("wox::Document::setName");
    name_ = Utils::copyName(name);
}

int Document::addPage(Page* page) {
    _ao_logDebugInfo("wox::Document::addPage");
    if (page) _ao_logDebugInfoVA("Page=%s", orNullText(page->getName()));
    return addChild(page, "\tPage=(null)");
}

void Document::addFileObject(FileObject* file) {
    _ao_logDebugInfo("wox::Document::addFileObject");
    addChild(file, "\tWritable =(null)");
}

int Document::write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) {
    _ao_logDebugInfo("wox::Document::write");
    if (!canWriteTo(stream)) return refuse(kNothingToWriteTo);
    if (!isInitialized()) initialize();
    return children_.write(stream, mode, resumeAt);
}

int Document::flush(DataStream* stream, WriteMode mode, ResumePoint* lastWritten) {
    _ao_logDebugInfo("wox::Document::flush");
    if (!canWriteTo(stream)) return refuse(kNothingToWriteTo);
    children_.flush(stream, mode, lastWritten);
    return isFinalized() ? kDone : kStillOpen;
}

}  // namespace wox
