#include <unordered_set>
#include <utility>

#include "core/DataStructures/Document/woxPage.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"

namespace {

using ResType = woxRes::ResType;

constexpr int kGlobalIdBase = 1000;
constexpr int kDocumentIdBase = 500;

/// Fonts and code pages share the list, so a name alone could lead to the wrong kind.
woxRes* findIn(const woxResList& list, const char* name, ResType type) {
    if (type != ResType::Font && type != ResType::CodePage) return nullptr;
    woxRes* resource = woxGlobalRes::getResourceFromList(name, type, &list);
    return resource && resource->getType() == type ? resource : nullptr;
}

woxAFPFont* findFont(const woxResList& list, const char* name) {
    return static_cast<woxAFPFont*>(findIn(list, name, ResType::Font));
}

woxCodePage* findCodePage(const woxResList& list, const char* name) {
    return static_cast<woxCodePage*>(findIn(list, name, ResType::CodePage));
}

/// Keeps a resource and, for a font, whatever of the list it refers to.
void keep(woxRes* resource, const woxResList& list, std::unordered_set<const woxRes*>& kept) {
    if (!resource || !kept.insert(resource).second || resource->getType() != ResType::Font) return;

    auto& font = static_cast<woxAFPFont&>(*resource);
    keep(findFont(list, font.getCharacterSetName()), list, kept);
    keep(findCodePage(list, font.getCodePageName()), list, kept);
}

}  // namespace

woxRes* woxGlobalRes::addResourceToSFGlobalList(std::unique_ptr<woxRes> resource) {
    return addToScriptList(std::move(resource), true);
}

woxRes* woxGlobalRes::addResourceToSFDocumentList(std::unique_ptr<woxRes> resource) {
    return addToScriptList(std::move(resource), false);
}

woxRes* woxGlobalRes::addToScriptList(std::unique_ptr<woxRes> resource, bool global) {
    if (!resource) return nullptr;
    woxResList& list = scriptList(global);
    resource->setInline(false);
    resource->setId((global ? kGlobalIdBase : kDocumentIdBase) + list.getCount() + 1);
    return list.add(std::move(resource));
}

woxRes* woxGlobalRes::getResourceFromSFGlobalList(const char* name, ResType type) const {
    return findIn(input_->scriptResources, name, type);
}

woxRes* woxGlobalRes::getResourceFromSFDocumentList(const char* name, ResType type) const {
    return findIn(scriptDocumentResources_, name, type);
}

woxPage* woxGlobalRes::addPageToSFGlobalList(std::unique_ptr<woxPage> page) {
    return page ? scriptPages_.emplace_back(std::move(page)).get() : nullptr;
}

void woxGlobalRes::resetSFDocumentList() {
    std::unordered_set<const woxRes*> kept;
    for (woxRes* resource : scriptDocumentResources_) {
        if (resource->getReferenceCount() > 0) keep(resource, scriptDocumentResources_, kept);
    }
    scriptDocumentResources_.removeIf([&kept](const woxRes* resource) { return !kept.contains(resource); });
}

void woxGlobalRes::fillSFGlobalResourcesWithMappingInfo() {
    if (input_->scriptResources.isEmpty() || !source_->isMappingOpen()) return;
    for (woxRes* resource : input_->scriptResources) {
        if (resource->getType() == ResType::Font && resource->getName()) {
            completeFont(static_cast<woxAFPFont&>(*resource), nullptr);
        } else if (resource->getType() == ResType::CodePage) {
            completeCodePage(static_cast<woxCodePage&>(*resource));
        }
    }
}

woxAFPFont* woxGlobalRes::getCodedFont(const char* codedFontName, _woxCSAndCPReference* ref, bool global) {
    if (!codedFontName) return nullptr;

    const woxResList& list = scriptList(global);
    _woxCSAndCPReference parts;
    woxAFPFont* font = findFont(list, codedFontName);
    if (font) {
        parts = {findFont(list, font->getCharacterSetName()), findCodePage(list, font->getCodePageName())};
    } else if (auto created = readFontForScript(codedFontName, nullptr)) {
        font = static_cast<woxAFPFont*>(addToScriptList(std::move(created), global));
        getCharSetAndCodePage2(font->getCharacterSetName(), font->getCodePageName(), &parts, global);
        font->setMappedCodePage(parts.codePage);
    }
    if (ref) *ref = parts;
    return font;
}

void woxGlobalRes::getCharSetAndCodePage2(const char* charSetName, const char* codePageName, _woxCSAndCPReference* ref,
                                          bool global) {
    if (!ref || !charSetName || !codePageName) return;
    *ref = {};

    const FontRequest request(*this, charSetName, codePageName);
    woxRes* font = findFont(scriptList(global), charSetName);
    bool fromMetric = false;
    if (!font) {
        font = addToScriptList(createFontFromMetric(request), global);
        fromMetric = font != nullptr;
        if (!font) font = addToScriptList(readFontForScript(charSetName, request.charSetAlias), global);
        if (!font) return;
    }

    woxRes* codePage = findCodePage(scriptList(global), codePageName);
    if (!codePage) {
        codePage =
            addToScriptList(fromMetric ? createCodePageForMetric(request) : readCodePageForScript(request), global);
    }

    *ref = {static_cast<woxAFPFont*>(font), static_cast<woxCodePage*>(codePage)};
    pairUp(*ref->charSet, ref->codePage);
}

std::unique_ptr<woxRes> woxGlobalRes::readFontForScript(const char* name, const char* alias) {
    std::unique_ptr<woxRes> font = parseExternalResource(name, ResType::Font);
    return font ? std::move(font) : createResource(name, ResType::Font, alias);
}

std::unique_ptr<woxRes> woxGlobalRes::readCodePageForScript(const FontRequest& request) {
    std::unique_ptr<woxRes> codePage = parseExternalResource(request.codePage, ResType::CodePage);
    if (!codePage) return createResource(request.codePage, ResType::CodePage, request.codePageAlias);

    fillAttrUsingName(codePage.get());
    if (source_->isMappingOpen()) completeCodePage(static_cast<woxCodePage&>(*codePage));
    return codePage;
}
