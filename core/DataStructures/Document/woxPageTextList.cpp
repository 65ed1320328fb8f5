#include "core/DataStructures/Document/woxPageTextList.h"

#include <cstring>
#include <utility>

#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Document/woxListWalk.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "deplibs/wox/common/woxChecked.h"

WOX_POOL_SERVICE(woxPageTextList, PageTextList, DS_PAGE_TEXT_LIST);

_woxUserText::_woxUserText(int selector) : selector_(selector) {}
_woxUserText::~_woxUserText() = default;

void _woxUserText::addObject(std::unique_ptr<woxGraphicObject> object) {
    addToOwningList(objects_, std::move(object));
}

std::unique_ptr<_woxUserText::ObjectList> _woxUserText::takeObjectList() {
    return std::move(objects_);
}

woxPageTextList::woxPageTextList() = default;
woxPageTextList::~woxPageTextList() = default;

void woxPageTextList::addText(int selector, const woxUserTextRecord& record, const woxIni& settings) {
    if (selector < _woxUserText::kEvenPages) return;

    auto text = std::make_unique<woxTextObject>(settings);
    text->setUnitsPerInch(record.unitsPerInch);
    text->setText(record.text);
    text->setTextLen(saturatingCast<uint16_t>(static_cast<double>(std::strlen(orEmpty(record.text)))));
    text->setAbsolutePos(static_cast<float>(record.x), static_cast<float>(record.y));
    text->setIAbsolute(true);
    text->setBAbsolute(true);
    text->setAfpFont(record.font ? fontFor(*record.font) : nullptr);
    text->setRotation(static_cast<float>(record.rotation), woxGraphicObject::rotation::Clockwise);
    text->setIAxisRot(static_cast<uint16_t>(record.rotation));
    text->setForeColor(record.color);
    text->setFGColorSpace(woxColorSpace::RGB);
    text->fillCodePageUsedChar();
    addText(selector, std::move(text));
}

void woxPageTextList::addText(int selector, std::unique_ptr<woxTextObject> text) {
    if (selector < _woxUserText::kEvenPages || !text) return;
    if (!getUserText(selector)) addUserText(std::make_unique<_woxUserText>(selector));
    getUserText(selector)->addObject(std::move(text));
}

void woxPageTextList::addUserText(std::unique_ptr<_woxUserText> record) {
    if (!record) return;
    const int selector = record->getSelector();
    texts_.try_emplace(selector, std::move(record));
}

_woxUserText* woxPageTextList::getUserText(int selector) const {
    const auto found = texts_.find(selector);
    return selector < _woxUserText::kEvenPages || found == texts_.end() ? nullptr : found->second.get();
}

woxPageTextList::ObjectList* woxPageTextList::getEveryPageAndEveryOddPageObjectsList() {
    return combinedList(oddPageObjects_, _woxUserText::kOddPages);
}

woxPageTextList::ObjectList* woxPageTextList::getEveryPageAndEveryEvenPageObjectsList() {
    return combinedList(evenPageObjects_, _woxUserText::kEvenPages);
}

woxPageTextList::ObjectList* woxPageTextList::combinedList(std::unique_ptr<ObjectList>& list, int selector) const {
    if (list) return list.get();

    for (const _woxUserText* record : {getUserText(_woxUserText::kEveryPage), getUserText(selector)}) {
        for (woxGraphicObject* object : elementsOf(record ? record->getObjectList() : nullptr)) {
            if (!list) list = std::make_unique<ObjectList>(false);
            list->add(object);
        }
    }
    return list.get();
}

woxAFPFont* woxPageTextList::fontFor(const woxUserTextFont& record) {
    if (woxAFPFont* known = getFont(record.name, record.height)) return known;

    auto font = std::make_unique<woxAFPFont>();
    font->setAfpFontName(record.name);
    font->setWidth(record.width);
    font->setHeight(record.height);
    font->setMappedCodePage(codePageFor(record.codePage));
    addFont(std::move(font));
    return fonts_.back().get();
}

woxCodePage* woxPageTextList::codePageFor(const char* name) {
    if (woxCodePage* known = getCodePage(name)) return known;

    auto codePage = std::make_unique<woxCodePage>();
    codePage->setEncoding(name);
    addCodePage(std::move(codePage));
    return codePages_.back().get();
}

void woxPageTextList::addFont(std::unique_ptr<woxAFPFont> font) {
    if (font) fonts_.push_back(std::move(font));
}

woxAFPFont* woxPageTextList::getFont(const char* name, int height) const {
    for (const auto& font : fonts_) {
        if (woxUtils::areStringsEqual(font->getAfpFontName(), name) && font->getHeight() == height) return font.get();
    }
    return nullptr;
}

void woxPageTextList::addCodePage(std::unique_ptr<woxCodePage> codePage) {
    if (codePage) codePages_.push_back(std::move(codePage));
}

woxCodePage* woxPageTextList::getCodePage(const char* name) const {
    for (const auto& codePage : codePages_) {
        if (woxUtils::areStringsEqual(codePage->getEncoding(), name)) return codePage.get();
    }
    return nullptr;
}
