#include "deplibs/wox/libafp/General/Writable.h"

#include <memory>

namespace wox {

void WritableContext::setWritable(Writable* writable) {
    _ao_logDebugInfo("wox::WritableContext::setWritable");
    writable_ = writable;
}

void WritableContext::setLastWritten(ResumePoint point) {
    _ao_logDebugInfo("wox::WritableContext::setLastWritten");
    lastWritten_ = point;
}

void WritableContext::setSuppress(bool suppressed) {
    _ao_logDebugInfo("wox::WritableContext::setSuppress");
    suppressed_ = suppressed;
}

void WritableContext::setResource(bool resource) {
    _ao_logDebugInfo("wox::WritableContext::setResource");
    resource_ = resource;
}

WritableContext& Children::insert(Writable* child, int position) {
    auto entry = std::make_unique<WritableContext>();
    entry->setWritable(child);
    entries_.insert(entry.get(), position);
    exists_ = true;
    return *entry.release();
}

int Children::write(DataStream* stream, WriteMode mode, ResumePoint resumeAt, int ifNone) const {
    int result = ifNone;
    for (ResumePoint node = resumeAt ? resumeAt : entries_.getFirst(); node; node = node->getNextNode()) {
        const WritableContext& entry = *node->getInfo();
        if (!entry.getWritable() || entry.isSuppressed()) continue;
        result = entry.getWritable()->write(stream, mode, entry.getLastWritten());
    }
    return result;
}

void Children::flush(DataStream* stream, WriteMode mode, ResumePoint* lastWritten) {
    for (ResumePoint node = entries_.getFirst(), next = nullptr; node; node = next) {
        next = node->getNextNode();
        WritableContext& entry = *node->getInfo();
        bool finished = false;
        if (entry.getWritable()) {
            ResumePoint inChild = nullptr;
            finished = entry.getWritable()->flush(stream, mode, &inChild) == kDone;
            entry.setLastWritten(inChild);
        }
        if (finished) entries_.remove(node);
        if (lastWritten) *lastWritten = finished ? next : node;
    }
}

}  // namespace wox
