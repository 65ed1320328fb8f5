#include "deplibs/wox/libafp/Neutral/Spool.h"

#include <utility>

#include "deplibs/wox/libafp/General/DataPool.h"
#include "deplibs/wox/libafp/Neutral/Document.h"
#include "deplibs/wox/libafp/Neutral/Page.h"

namespace wox {

int Spool::attachOutputStream(std::unique_ptr<DataStream> stream) {
    _ao_logDebugInfo("wox::Spool::attachOutputStream");
    if (!stream) return kRefused;
    stream_ = std::move(stream);
    _ao_logDebugInfo("\tOutputStream attached");
    return kDone;
}

void Spool::attachLogger(Logger* logger) {
    DataPool::getSingleton()->attachLogger(logger);
}

int Spool::initialize() {
    _ao_logDebugInfo("wox::Spool::initialize");
    if (!stream_) return refuse("\tpmStream=(null)");
    const int result = stream_->open();
    _ao_logDebugInfo("\tpmStream = open");
    initialized_ = true;
    return result;
}

int Spool::finalize() {
    _ao_logDebugInfo("wox::Spool::finalize");
    if (currentDocument_ && !currentDocument_->isFinalized()) currentDocument_->finalize();
    flush(stream_.get(), mode_, nullptr);
    if (stream_) stream_->close();
    currentDocument_.reset();
    return Container::finalize();
}

int Spool::addDocument(Document* document) {
    _ao_logDebugInfo("wox::Spool::addDocument");
    if (document) currentDocument_ = document;
    return addChild(document, "\tDocument=(null)");
}

int Spool::addPage(Page* page) {
    _ao_logDebugInfo("wox::Spool::addPage");
    return addChild(page, "\tPage=(null)");
}

int Spool::flush(DataStream* stream, WriteMode mode, ResumePoint*) {
    _ao_logDebugInfo("wox::Spool::flush");
    if (!canWriteTo(stream)) return refuse(kNothingToWriteTo);
    if (std::exchange(failed_, true)) return kRefused;

    int result = kRefused;
    for (ResumePoint node = children_.entries().getFirst(), next = nullptr; node; node = next) {
        next = node->getNextNode();
        WritableContext& entry = *node->getInfo();
        if (!entry.getWritable()) continue;
        // Also after a refusal: what stood before the refusing descendant has been written and must be dropped.
        entry.getWritable()->write(stream, mode, entry.getLastWritten());
        ResumePoint inChild = nullptr;
        result = entry.getWritable()->flush(stream, mode, &inChild);
        entry.setLastWritten(inChild);
        if (result == kDone) children_.entries().remove(node);
    }
    failed_ = false;
    return result;
}

}  // namespace wox
