#include "deplibs/wox/libafp/Fonts/ResCodePage.h"

namespace wox::afp {

void ResCodePage::init() {
    descriptor_.reset();
    control_.reset();
    index_.reset();
}

void ResCodePage::addCodePoint(const char* glyphName, uint8_t useFlags, uint8_t codePoint) {
    if (!index_) index_ = make<CodePageIndex>();
    index_->addCodePoint(glyphName, useFlags, codePoint);
}

CodePageControl* ResCodePage::addControlDetails(const char* defaultGlyphName, const CodePageControl::Details& details) {
    return control_ = make<CodePageControl>(defaultGlyphName, details);
}

CodePageDescriptor* ResCodePage::addDescriptorDetails(const char* description, uint16_t gcsgid, uint16_t cpgid,
                                                      CodePageDescriptor::EncodingScheme scheme) {
    return descriptor_ = make<CodePageDescriptor>(description, gcsgid, cpgid, scheme);
}

int ResCodePage::initialize() {
    _ao_logDebugInfo("wox::afp::ResCodePage::initialize");
    if (!isInitialized()) addBeginCodePage();
    return Container::initialize();
}

int ResCodePage::finalize() {
    _ao_logDebugInfo("wox::afp::ResCodePage::finalize");
    if (!isInitialized()) initialize();
    if (descriptor_) descriptor_->setNumOfGraphCharAssigned(index_ ? index_->getNumberOfCodePoints() : 0);
    addChild(descriptor_);
    addChild(control_);
    addChild(index_);
    setInitialize(false);
    return addChild(make<EndCodePage>(getName()));
}

}  // namespace wox::afp
