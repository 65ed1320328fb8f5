#include "core/DataStructures/Document/woxIPSPage.h"

#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "core/DataStructures/Document/woxFontBinding.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Metadata/Tag.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Text/woxTextObject.h"

namespace {

void bindUntranslatedText(woxTextObject& text, const woxIni& settings) {
    woxAFPFont* font = woxFontBinding::fontOf(text);
    if (!font) font = woxFontBinding::defaultFont(woxFontBinding::kNoDefaultFontForText);
    text.setAfpFont(font);

    if (!font->isMappingDefFilled()) {
        theResources().fillFromMappingDef(font, woxMappingSections::All);
        font->setMappingDefFilled(true);
    }
    woxFontBinding::sizeByCodedFont(text, *font);

    if (isRasterOutput(settings.getOutputFormat())) {
        woxAFPFont* glyphs = font->getCharacterSetFont();
        if (woxFontBinding::lacksGlyphImages(glyphs))
            woxFontBinding::createGlyphImages(glyphs, font->getMappedCodePage());
    }
    text.fillCodePageUsedChar();
}

}  // namespace

woxIPSPage::woxIPSPage(const woxIni& settings) : woxPage(settings), woxMedia(mediaType::None) {
    setResolution(static_cast<uint16_t>(settings.getIPSPageResolution()));
}

void woxIPSPage::deleteObjects(_obj_category category) {
    woxMedia::deleteObjects(category);
    woxPage::deleteObjects(category);
}

void woxIPSPage::bind(const woxIni& settings) {
    if (!isIncludedResListBounded()) bindIncludedRes(settings);
    if (!isScriptIncludedResListBounded()) bindScriptIncludedRes(settings);
    if (!isTextObjectBounded()) bindTextObjects(settings);
}

void woxIPSPage::bindTextObjects(const woxIni& settings) {
    for (woxGraphicObject* object : elementsOf(getObjectList())) {
        if (object && object->getType() == GraphObjectType::Text)
            bindUntranslatedText(static_cast<woxTextObject&>(*object), settings);
    }
    setBind(BindStep::TextObjects);
}

void woxIPSPage::write(woxVisitor* visitor) {
    woxTraceScope trace("IPSPage", "write");
    trace.endAs(writePage(visitor));
}

const char* woxIPSPage::writePage(woxVisitor* visitor) {
    if (!visitor) return "End1";
    if (isFlushed()) return "End2";
    if (!visitor->isInitialized()) return "End3";

    writePageStart(*visitor);
    fixAbsolutePosition(visitor->coordinateSystem());
    visitor->setCoordinateSystemAxisOrigin();
    visitor->writeWatermark();
    visitor->coordinateSystem().setResolution(getResolution());

    writeScriptIncludedResources(visitor);
    writeObjects(getBelowSFObjectsList(), *visitor);
    writeContent(*visitor);
    writeObjects(getAboveSFObjectsList(), *visitor);
    writeContentBlocks(*visitor);
    visitor->finalizePage();

    keepMemoryOutput(*visitor);
    setFlushed(true);
    return "End";
}

void woxIPSPage::writeContent(woxVisitor& visitor) {
    writeIncludedResources(&visitor);
    writeObjects(getObjectList(), visitor);
}

void woxIPSPage::writeIncludedResources(woxVisitor* visitor) {
    if (visitor) writeResources(getInclResList(), *visitor, false);
}

void woxIPSPage::writeScriptIncludedResources(woxVisitor* visitor) {
    if (visitor) writeResources(getScriptIncludedResList(), *visitor, false);
}

void woxIPSPage::fixAbsolutePosition(woxCoordinateSystem& coordinates) {
    fixResourcePositions(getScriptIncludedResList(), coordinates);
    fixIncludedResPositions(coordinates);
    setUpCoordinateSystem(coordinates);
    fixObjectPositions(coordinates);
}

void woxIPSPage::setMetainfoTagList(std::shared_ptr<woxTagList> list) {
    tagWalk_.reset();
    tags_ = std::move(list);
}

void woxIPSPage::addTag(std::unique_ptr<woxTag> tag) {
    appendTag(tags_, std::move(tag));
}

woxTag* woxIPSPage::getFirstTag() {
    tagWalk_.reset();
    return getNextTag();
}

woxTag* woxIPSPage::getNextTag() {
    const std::string target = std::to_string(getId());
    auto search = tagWalk_;
    while (woxTag* tag = search.next(tags_.get())) {
        if (!tag->isTargetExist(target.c_str())) continue;
        tagWalk_ = search;
        return tag;
    }
    return nullptr;
}

void woxIPSPage::removeTag() {
    tagWalk_.remove(tags_.get(), tagWalk_.current());
}

void woxIPSPage::removeTag(const woxTag* tag) {
    tagWalk_.remove(tags_.get(), findTag(tags_.get(), tag));
}
