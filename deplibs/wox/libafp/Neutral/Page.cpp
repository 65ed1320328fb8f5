#include "deplibs/wox/libafp/Neutral/Page.h"

#include "deplibs/wox/libafp/General/Utils.h"
#include "deplibs/wox/libafp/Neutral/Drawable.h"
#include "deplibs/wox/libafp/Neutral/Image.h"

namespace wox {

void Page::setName(const char* name) {
    _ao_logDebugInfo("wox::Page::setName");
    name_ = Utils::copyName(name, "\tpcNamePar=(null)");
}

void Page::addLine(Line* line) {
    _ao_logDebugInfo("wox::Page::addLine");
    addChild(line, "\tLine=(null)");
}

void Page::addText(Text* text) {
    _ao_logDebugInfo("wox::Page::addText");
    if (text) _ao_logDebugInfoVA("\tText=%s", orNullText(text->getText()));
    addChild(text, "\tText=(null)");
}

void Page::addImage2(Image* image) {
    _ao_logDebugInfo("wox::Page::addImage2");
    addChild(image, "\tImage=(null)");
}

int Page::write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) {
    _ao_logDebugInfo("wox::Page::write");
    if (!canWriteTo(stream)) return refuse(kNothingToWriteTo);
    if (isFinalized()) return kDone;
    finalized_ = true;
    _ao_logInfoVA("Begin Page %s", orNullText(getName()));
    const int result = children_.write(stream, mode, resumeAt, kRefused);
    _ao_logInfoVA("End Page %s", orNullText(getName()));
    return result;
}

}  // namespace wox
