#include "core/DataStructures/Fonts/woxAFPFont.h"

#include <cmath>
#include <string_view>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxString.h"
#include "core/DataStructures/Fonts/Model/FontResource.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Resources/woxAliasFont.h"
#include "core/DataStructures/Resources/woxFontHandle.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxResNames.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"

namespace {

/// Any other angle counts as 0 degrees.
size_t rotationIndex(woxOrientation rotation) {
    return isRightAngle(rotation) ? toNumber(rotation) / toNumber(woxOrientation::Deg90) : 0;
}

woxNullableText unlessEmpty(const char* text) {
    return isNullOrEmpty(text) ? nullptr : text;
}

bool usesStandardFontNames(const woxIni& ini) {
    return ini.getOutputFormat() == OutputFormat::PDF ||
           (ini.getOutputFormat() == OutputFormat::PDFUA && ini.getPDFUAConformanceLevel() != 'R');
}

}  // namespace

woxAFPFont::woxAFPFont(WOX_REP_TYPE type) : woxRes(ResType::Font, nullptr) {
    if (type == WOX_RT_AFP) representation_ = std::make_unique<woxAFPFontRepresentation>();
    if (type == WOX_RT_PDF) representation_ = std::make_unique<woxPDFFontRepresentation>();
    ++fontGeneration_;
}

woxAFPFont::woxAFPFont() : woxAFPFont(WOX_RT_AFP) {}

woxAFPFont::woxAFPFont(const char* codedFontName) : woxAFPFont() {
    setCodedFontName(codedFontName);
    setName(codedFontName);
}

woxAFPFont::woxAFPFont(const char* characterSetName, const char* codePageName) : woxAFPFont() {
    setCharacterSetName(characterSetName);
    setCodePageName(codePageName);
    setName(characterSetName);
}

woxAFPFont::~woxAFPFont() {
    deleteTempFontFiles();
    ++fontGeneration_;
}

// ---- The representation

void woxAFPFont::setIPFontRepresentation(std::unique_ptr<woxFontRepresentation> representation) {
    // The records would be left pointing at the characters of the old one.
    for (const auto& record : usedChars_) record->charMetrics = {};
    representation_ = std::move(representation);
}

void woxAFPFont::checkAndCreateAFPFontRep() {
    if (!representation_) representation_ = std::make_unique<woxAFPFontRepresentation>();
}

bool woxAFPFont::hasRepresentation(WOX_REP_TYPE type) const {
    return representation_ && representation_->getType() == type;
}

woxAFPFontRepresentation* woxAFPFont::getAFPRepresentation() const {
    return isAFPFont() ? static_cast<woxAFPFontRepresentation*>(representation_.get()) : nullptr;
}

void woxAFPFont::fillAttrUsingName(woxAFPFont* font, const woxIni& settings) {
    if (!font || !font->isAFPFont()) return;
    const char* name = font->getCodedFontName() ? font->getCodedFontName() : font->getCharacterSetName();
    if (!name || isDefaultName(name)) return;

    woxIPSFontRepresentation::fillAttrUsingName(font->getAFPRepresentation(), name);
    font->setOriginalFontHeight(font->getHeight());
    if (usesStandardFontNames(settings) && equalsIgnoringCase(orEmpty(font->getAfpFontName()), "Times New Roman")) {
        font->setAfpFontName("Times-Roman");
    }
}

void woxAFPFont::setSFFontName(const char* name) {
    setAfpFontName(name);
    theResources().fillFromMappingDef(this, woxMappingSections::Font);
}

// ---- Character set and code page

woxAFPFont::Lookups& woxAFPFont::currentLookups() {
    const char* name = representation_ ? getCharacterSetName() : nullptr;
    if (lookups_.fontGeneration != fontGeneration_ || lookups_.characterSetName.view() != orEmpty(name)) {
        lookups_ = {fontGeneration_, name, nullptr, std::nullopt};
    }
    return lookups_;
}

woxAFPFont* woxAFPFont::findScriptFont(const char* name) {
    woxRes* found = theResources().getResourceFromSFGlobalList(name, ResType::Font);
    if (!found) found = theResources().getResourceFromSFDocumentList(name, ResType::Font);
    return dynamic_cast<woxAFPFont*>(found);
}

woxAFPFont* woxAFPFont::getCharacterSetFont() {
    if (!codedFontName_) return this;

    Lookups& lookups = currentLookups();
    if (!lookups.characterSetFont) {
        const char* name = getCharacterSetName();
        lookups.characterSetFont =
            isSFResource() ? findScriptFont(name) : dynamic_cast<woxAFPFont*>(theResources().get(name, ResType::Font));
    }
    return lookups.characterSetFont;
}

WOX_MD_CSR_FLAG woxAFPFont::getRenderingFlag() {
    Lookups& lookups = currentLookups();
    if (!lookups.renderingFlag) lookups.renderingFlag = theMappingDef().getProcessFlag(lookups.characterSetName.get());
    return *lookups.renderingFlag;
}

woxCodePage* woxAFPFont::getMappedCodePage() {
    if (!codePage_) setMappedCodePage(codePageName_.get());
    return codePage_;
}

void woxAFPFont::setMappedCodePage(const char* name) {
    if (name) codePage_ = dynamic_cast<woxCodePage*>(theResources().get(name, ResType::CodePage));
}

void woxAFPFont::setPhysicalFileName(float size, const char* codedFontName, const char* characterSetName,
                                     const char* codePageName, const char* codedFontPhysicalName,
                                     const char* characterSetPhysicalName, const char* codePagePhysicalName,
                                     woxCodePage* codePage, woxAFPFont* characterSetFont, PhysicalFile::Origin origin,
                                     bool flag) {
    PhysicalFile* entry = getPhysicalFileName(size);
    if (!entry) entry = physicalFiles_.emplace_back(std::make_unique<PhysicalFile>()).get();

    *entry = {
        .size = size,
        .codedFontName = unlessEmpty(codedFontName),
        .characterSetName = unlessEmpty(characterSetName),
        .codePageName = unlessEmpty(codePageName),
        .codedFontPhysicalName = unlessEmpty(codedFontPhysicalName),
        .characterSetPhysicalName = unlessEmpty(characterSetPhysicalName),
        .codePagePhysicalName = unlessEmpty(codePagePhysicalName),
        .codePage = codePage,
        .characterSetFont = characterSetFont,
        .outputFonts = std::move(entry->outputFonts),
        .origin = origin,
        .flag = flag,
    };
}

woxAFPFont::PhysicalFile* woxAFPFont::getPhysicalFileName(float size) const {
    for (const auto& entry : physicalFiles_) {
        if (isType3() || std::trunc(entry->size) == std::trunc(size)) return entry.get();
    }
    return nullptr;
}

// ---- Used characters

tagCODEPAGE_USEDCHAR* woxAFPFont::addCodePageUsedChar(std::unique_ptr<tagCODEPAGE_USEDCHAR> record) {
    return record ? usedChars_.emplace_back(std::move(record)).get() : nullptr;
}

tagCODEPAGE_USEDCHAR* woxAFPFont::getCodePageUsedChar(const char* codePageName, int fontSubsetId) const {
    if (!codePageName) return nullptr;
    const std::string_view name = codePageName;
    for (const auto& record : usedChars_) {
        if (record->fontSubsetId != fontSubsetId) continue;
        if (record->codePageName == name || equalsIgnoringCase(record->codePageName, name)) return record.get();
    }
    return nullptr;
}

const char* woxAFPFont::getUsedCharName(const woxCodePage* codePage) const {
    const bool complete = charSetFound_ && codePage && codePage->servesCharacterSets();
    return complete ? orEmpty(codePage->getName()) : tagCODEPAGE_USEDCHAR::kAnyCodePage;
}

// ---- Widths

_woxCharacterMap* woxAFPFont::getCharacterMap(woxOrientation rotation) const {
    return characterMaps_[rotationIndex(rotation)];
}

void woxAFPFont::setCharacterMap(_woxCharacterMap* map, woxOrientation rotation) {
    characterMaps_[rotationIndex(rotation)] = map;
}

const uint16_t* woxAFPFont::getCharacterWidth(woxOrientation rotation) const {
    const std::vector<uint16_t>& widths = characterWidths_[rotationIndex(rotation)];
    return widths.empty() ? nullptr : widths.data();
}

void woxAFPFont::setCharacterWidth(const uint16_t* widths, woxOrientation rotation) {
    characterWidths_[rotationIndex(rotation)] = std::vector(widths, widths ? widths + kWidthCount : widths);
}

// ---- Handles

void woxAFPFont::setFontHandleList(std::unique_ptr<woxLinkedList<woxFontHandle>> handles) {
    handles_ = std::move(handles);
}

void woxAFPFont::addFontHandle(std::unique_ptr<woxFontHandle> handle) {
    if (handle) addToOwningList(handles_, std::move(handle));
}

woxFontHandle* woxAFPFont::getFontHandle(uint16_t rotation, bool underline, const char* codePageName,
                                         const char* typeFaceName) const {
    if (!handles_) return nullptr;
    for (woxFontHandle* handle : *handles_) {
        if (handle->isMatching(underline, getHeight(), getWidth(), rotation, getCharRotation(), typeFaceName,
                               codePageName)) {
            return handle;
        }
    }
    return nullptr;
}
