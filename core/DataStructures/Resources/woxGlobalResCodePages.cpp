#include <cstring>
#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxResNames.h"

namespace {

constexpr char kAdobeStandardFile[] = "pdfstandard";

}  // namespace

std::unique_ptr<woxCodePage> woxGlobalRes::newCodePage(const char* name) const {
    return std::make_unique<woxCodePage>(name, settings_.getCodePagePath());
}

woxCodePage* woxGlobalRes::standardCodePage(std::unique_ptr<woxCodePage>& slot, const char* fileName) const {
    if (!slot) {
        slot = newCodePage(fileName);
        slot->mapCodePage(false, settings_);
    }
    return slot.get();
}

void woxGlobalRes::fillAttrUsingName(woxRes* resource) {
    // A name of six characters or fewer carries no id.
    constexpr size_t kShortestNameWithId = 7;

    if (!resource || resource->getType() != ResType::CodePage) return;
    const char* name = orEmpty(resource->getName());
    const bool holdsId = std::strlen(name) >= kShortestNameWithId && !isDefaultName(name);
    const std::string id = holdsId ? woxCodePage::cpgidFromName(name) : "";
    static_cast<woxCodePage*>(resource)->setCPGID(id.c_str());
}

std::unique_ptr<woxCodePage> woxGlobalRes::createMappedCodePage(const char* name, bool fromMetric) const {
    std::unique_ptr<woxCodePage> codePage = newCodePage(name);
    if (fromMetric) {
        codePage->setFound(true);
        codePage->setFontMetricExist(true);
    }
    if (!isDefaultName(name)) fillAttrUsingName(codePage.get());
    completeCodePage(*codePage);
    return codePage;
}

void woxGlobalRes::completeCodePage(woxCodePage& codePage) const {
    if (codePage.isMappingDefFilled()) return;
    codePage.mapCodePage(true, settings_);
    codePage.setMappingDefFilled(true);
}

woxCodePage* woxGlobalRes::getCodePage(const char* name) {
    if (!name) return nullptr;
    if (lastCodePage_ && lastCodePageName_ == name) return lastCodePage_;

    std::unique_ptr<woxCodePage>& known = namedCodePages_[lowerCase(name)];
    if (!known) {
        // PDF input has a name of its own for this one encoding.
        auto codePage = newCodePage(equalsIgnoringCase(name, "AdobeStandard") ? kAdobeStandardFile : name);
        codePage->setEncoding(name);
        codePage->mapCodePage(false, settings_);
        known = std::move(codePage);
    }
    lastCodePageName_ = name;
    lastCodePage_ = known.get();
    return lastCodePage_;
}

woxCodePage* woxGlobalRes::getMacRomanCP() {
    return standardCodePage(macRoman_, "macroman");
}

void woxGlobalRes::setMacRomanCP(std::unique_ptr<woxCodePage> codePage) {
    macRoman_ = std::move(codePage);
}

woxCodePage* woxGlobalRes::getMacExpertCP() {
    return standardCodePage(macExpert_, "macexpert");
}

void woxGlobalRes::setMacExpertCP(std::unique_ptr<woxCodePage> codePage) {
    macExpert_ = std::move(codePage);
}

woxCodePage* woxGlobalRes::getWinAnsiCP() {
    return standardCodePage(winAnsi_, "winansi");
}

void woxGlobalRes::setWinAnsiCP(std::unique_ptr<woxCodePage> codePage) {
    winAnsi_ = std::move(codePage);
}

woxCodePage* woxGlobalRes::getAdobeStdCP() {
    return standardCodePage(adobeStd_, kAdobeStandardFile);
}

void woxGlobalRes::setAdobeStdCP(std::unique_ptr<woxCodePage> codePage) {
    adobeStd_ = std::move(codePage);
}

woxCodePage* woxGlobalRes::getSymbolCP() {
    return standardCodePage(symbol_, "symbol");
}

void woxGlobalRes::setSymbolCP(std::unique_ptr<woxCodePage> codePage) {
    symbol_ = std::move(codePage);
}

woxCodePage* woxGlobalRes::getZapfDingbatsCP() {
    return standardCodePage(zapfDingbats_, "zapfdingbats");
}

void woxGlobalRes::setZapfDingbatsCP(std::unique_ptr<woxCodePage> codePage) {
    zapfDingbats_ = std::move(codePage);
}
