#include "deplibs/wox/libafp/Neutral/Resource.h"

#include "deplibs/wox/libafp/General/Utils.h"
#include "deplibs/wox/libafp/Neutral/FileObject.h"

namespace wox {

void Resource::setName(const char* name) {
    _ao_logDebugInfo("wox::Resource::setName");
    name_ = Utils::copyName(name);
}

void Resource::add(Writable* child) {
    _ao_logDebugInfo("wox::Resource::add");
    // A form definition that came through the SDK has no file to copy.
    if (auto* file = dynamic_cast<FileObject*>(child)) file->setMayBeMissing(true);
    addChild(child, nullptr);
}

int Resource::write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) {
    _ao_logDebugInfo("wox::Resource::write");
    if (!canWriteTo(stream)) return refuse("\tpmDataStreamPar or pLstWritableContext is (null)");
    finalize();
    children_.write(stream, mode, resumeAt);
    return kDone;
}

}  // namespace wox
