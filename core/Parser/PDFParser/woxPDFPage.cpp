#include "core/Parser/PDFParser/woxPDFPage.h"

#include <string_view>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "deplibs/wox/common/woxText.h"

woxPDFPage::woxPDFPage(const woxIni& settings, int /*resolution*/, int /*width*/, int /*height*/)
    : woxIPSPage(settings), settings_(settings), logStream_(woxGlobalDSPool::getSingleton()->getLogStream()) {
    setMediaType(mediaType::PDFPage);
    setSize(595, 842);
    setResolution(72);
    setGOCAObjectCount(0);
}

woxPDFPage::~woxPDFPage() = default;

void woxPDFPage::dropAnalysis() {
    analysisBoxes_.clear();
    logText_.reset();
    skipObjects_.reset();
    mappedAnswers_.clear();
}

bool woxPDFPage::logsDevTest() const {
    return logStream_ && settings_.isDevTest();
}

bool woxPDFPage::logsAnything() const {
    return (logStream_ && logStream_->getLogFlags() != LogFlag::None) || theLog().getLogFlags() != LogFlag::None ||
           settings_.isDevTest() || settings_.hasDevTestLevel(DevTestLevel::LogSortedObjects);
}

bool woxPDFPage::logsAll() const {
    return logStream_ && logStream_->isLevelAll();
}

// ---- PDF fonts

tagWOX_PDFFONT* woxPDFPage::createPDFFont(const char* name, float height, woxAFPFont* font) {
    auto record = std::make_unique<tagWOX_PDFFONT>();
    record->id = static_cast<int>(pdfFonts_.size()) + 1;
    record->name = name ? name : "";
    record->afpFont = font;
    record->height = height;
    return pdfFonts_.emplace_back(std::move(record)).get();
}

tagWOX_PDFFONT* woxPDFPage::getPDFFont(const char* name, float height) const {
    if (!name) return nullptr;
    for (const auto& record : pdfFonts_) {
        if (record->height == height && equalsIgnoringCase(record->name, name)) return record.get();
    }
    return nullptr;
}

// ---- Binding

void woxPDFPage::bind(const woxIni& settings) {
    if (!isIncludedResListBounded()) bindIncludedRes(settings);
    if (!isScriptIncludedResListBounded()) bindScriptIncludedRes(settings);
    if (!isFontResListBounded()) bindFontRes();
    bindSFText();
    if (!isPageObjectBounded() && settings_.isCodedOutput()) bindObjects();
}

void woxPDFPage::bindSFText() {
    if (!getBelowSFObjectsList() && !getAboveSFObjectsList()) return;
    bindSFText(getBelowSFObjectsList());
    bindSFText(getAboveSFObjectsList());
}

void woxPDFPage::bindSFText(ObjectList* objects) {
    if (!objects) return;
    const woxCodePage* winAnsi = theResources().getCodePage("WinAnsi");
    if (!winAnsi) return;
    for (woxGraphicObject* object : *objects) {
        if (!object || object->getType() != GraphObjectType::Text || !object->isSFObject()) continue;
        auto* text = static_cast<woxTextObject*>(object);
        const std::string_view single = text->getText() ? std::string_view(text->getText()) : std::string_view();
        text->setUnicodeText(winAnsi->mapAsciiToUnicode(asBytes(single)));
    }
}

void woxPDFPage::bindTextWithFont(woxTextObject* text) {
    if (!text) return;
    verifyASCIITextWithCodePage(text);
    text->fillCodePageUsedChar();
}

// The mapping only feeds the warning, so it is made only when the warning can be written.
void woxPDFPage::verifyASCIITextWithCodePage(woxTextObject* text) {
    if (!text || text->hasTobeRasterized() || !logsAll()) return;
    woxAFPFont* font = text->getAfpFont();
    const woxAFPFont::PhysicalFile* entry =
        font ? font->getPhysicalFileName(static_cast<float>(text->getCurrentFontHeight())) : nullptr;
    if (!entry || !entry->codePage) return;

    const std::string mapped = entry->codePage->mapUnicodeToASCII(text->getUnicodeText());
    if (mapped.empty()) return;
    const char* own = text->getText();
    if (equalsIgnoringCase(own, mapped.c_str())) return;
    const char* codePageName = entry->codePage->getName();
    logStream_->log("\nWarning! Unicode to ASCII conversion using code page %s does not match with original ASCII Text",
                    codePageName ? codePageName : "null");
    logStream_->log("\n\tOrgASCIIText: >%s< UnicodeToASCII: >%s<. Using ASCII from UnicodeToASCII conversion",
                    own ? own : "(null)", mapped.c_str());
}

// ---- Content

void woxPDFPage::deleteObjects(_obj_category category) {
    woxIPSPage::deleteObjects(category);
    if (category != _obj_category::All && category != _obj_category::Content) return;
    pdfFonts_.clear();
    dropAnalysis();
}

void woxPDFPage::fixAbsolutePosition(woxCoordinateSystem& coordinates) {
    fixResourcePositions(getScriptIncludedResList(), coordinates);
    fixIncludedResPositions(coordinates);
    setUpCoordinateSystem(coordinates);
    for (woxGraphicObject* object : elementsOf(getObjectList())) {
        if (!object) continue;
        object->setPresentationMedia(woxGraphicObject::MediaType::Page);
        if (object->getType() == GraphObjectType::Image) object->fixAbsPosition(coordinates);
    }
}
