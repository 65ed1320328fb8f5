#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Barcode/woxBarcodeObject.h"
#include "core/DataStructures/Barcode/woxBarcodeSymbol.h"
#include "core/DataStructures/Document/woxFontBinding.h"
#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Text/woxTextEncoding.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "deplibs/wox/common/woxChecked.h"

namespace {

/// As the local id of a bar code's readable text: no font is mapped for it.
constexpr uint8_t kNoHRIFont = 0xFF;

woxTextObject* asTextObject(woxGraphicObject* object) {
    return object && object->getType() == GraphObjectType::Text ? static_cast<woxTextObject*>(object) : nullptr;
}

int farther(int greatest, float absolute, int relative) {
    return std::max(greatest, saturatingCast<int>(absolute + static_cast<float>(relative)));
}

void translate(woxTextObject& text, const woxCodePage* codePage, const woxIni& settings) {
    const woxMappedRes* mappedFont = text.getMappedFont();
    const woxTextEncoding encoding(mappedFont ? mappedFont->getMapCodedFont() : nullptr, codePage);

    std::optional<std::string> presented = encoding.translateUnicode(text.getOrgBytes(), "when binding font", settings);
    if (!presented) presented = woxTextEncoding::mapBytes(text.getOrgBytes(), codePage, settings);
    if (encoding.isDoubleByte()) text.setCodePointLength(2);
    text.setText(presented->c_str());
}

void rebuildReadText(woxTextObject& text, const woxCodePage* codePage) {
    const woxByteSpan presented = asBytes(std::string_view(text.getText()).substr(0, text.getTextLen()));
    woxBytes codePoints(presented.begin(), presented.end());
    if (codePage) {
        codePage->mapDataToEbcdic(codePoints, codePoints.data());
    } else {
        woxUtils::reverseXlateData(codePoints.data(), static_cast<int>(codePoints.size()));
    }
    text.setOrgBytes(codePoints);
}

void prepareScriptFont(woxAFPFont& font) {
    if (!font.isMappingDefFilled()) {
        theResources().fillFromMappingDef(&font, woxMappingSections::Font);
        // The other sections are still to come if the page's own texts use this font too.
        font.setMappingDefFilled(false);
    }

    woxAFPFont* glyphs = font.isSFResource() ? font.getCharacterSetFont() : &font;
    if (woxFontBinding::lacksGlyphImages(glyphs)) woxFontBinding::createGlyphImages(glyphs, font.getMappedCodePage());
}

void takeMappedFont(woxTextObject& text, woxMappedRes& entry) {
    text.setMappedFont(&entry);
    if (const woxMapCodedFont* mapping = entry.getMapCodedFont()) {
        text.setCodePageName(mapping->getCodePageNameReference());
        text.setCurrentFontWidth(mapping->getFontWidth());
        text.setCurrentFontHeight(mapping->getFontHeight());
        text.setCharRotation(mapping->getCharRotation());
    }
}

}  // namespace

woxAFPFont* woxMedia::defaultFont(const char* failure) {
    if (!defaultFont_) defaultFont_ = woxFontBinding::defaultFont(failure);
    return defaultFont_;
}

void woxMedia::bindTextObjects(const woxIni& settings) {
    for (woxGraphicObject* object : elementsOf(objects_.get())) {
        if (!object) continue;
        maxX_ = farther(maxX_, object->getAbsoluteXPos(), object->getRelativeXPos());
        maxY_ = farther(maxY_, object->getAbsoluteYPos(), object->getRelativeYPos());

        if (woxTextObject* text = asTextObject(object)) {
            bindText(*text, settings);
        } else if (object->getType() == GraphObjectType::Barcode) {
            bindBarcodeHRIText(static_cast<woxBarcodeObject*>(object));
        }
    }
    setBind(BindStep::TextObjects);
}

void woxMedia::bindText(woxTextObject& text, const woxIni& settings) {
    woxAFPFont* font = woxFontBinding::fontOf(text);
    if (!font) font = defaultFont(woxFontBinding::kNoDefaultFontForText);
    text.setAfpFont(font);
    woxFontBinding::sizeByCodedFont(text, *font);
    if (!text.getOrgText()) return;

    const woxCodePage* codePage = text.getMappedFont() ? text.getMappedFont()->getMappedCodePage() : nullptr;
    if (!codePage) codePage = text.getLPDCodePage();
    if (isRasterOutput(settings.getOutputFormat())) woxFontBinding::createGlyphImages(font, codePage);

    translate(text, codePage, settings);
    text.fillCodePageUsedChar();
}

void woxMedia::bindSFObjects(ObjectList* objects, const woxIni& settings) {
    for (woxGraphicObject* object : elementsOf(objects)) {
        woxTextObject* text = asTextObject(object);
        if (text && text->getTextLen() > 0 && (text->getText() || text->getOrgText())) bindScriptText(*text, settings);
    }
}

void woxMedia::bindScriptText(woxTextObject& text, const woxIni& settings) {
    if (text.getAfpFont()) prepareScriptFont(*text.getAfpFont());
    const woxCodePage* codePage = codePageOfScriptText(text);

    // The form that the script gave is the one that counts; when it gave both, the read text.
    const bool onlyTextChanged = text.getAsciiTextChange() && !text.getOrgTextChange();
    if (text.getText() && (onlyTextChanged || !text.getOrgText())) {
        rebuildReadText(text, codePage);
    } else {
        text.setText(woxTextEncoding::mapBytes(text.getOrgBytes(), codePage, settings).c_str());
    }
    text.fillCodePageUsedChar();
}

woxCodePage* woxMedia::codePageOfScriptText(woxTextObject& text) {
    woxAFPFont* font = text.getAfpFont();
    woxCodePage* codePage = nullptr;
    if (font && font->isSFResource()) {
        if (font->getCodePageName()) codePage = font->getMappedCodePage();
    } else if (woxMappedRes* entry = fetchMappedRes(font)) {
        text.setMappedFont(entry);
        codePage = entry->getMappedCodePage();
    }
    return codePage ? codePage : text.getLPDCodePage();
}

void woxMedia::bindBarcodeHRIText(woxBarcodeObject* barcode) {
    if (!barcode) return;
    for (const woxBarcodeSymbol* symbol : elementsOf(barcode->getBarcodeSymbolsList())) {
        if (symbol && symbol->getHRIText()) bindHRIText(*symbol->getHRIText(), *barcode);
    }
}

void woxMedia::bindHRIText(woxTextObject& text, woxBarcodeObject& barcode) {
    if (const uint8_t localId = text.getCodedFontLocalId(); localId != kNoHRIFont) {
        woxMappedRes* entry = barcode.getMappedRes(localId);
        if (!entry) entry = getMappedRes(localId);
        if (entry) takeMappedFont(text, *entry);
    }

    woxAFPFont* font = woxFontBinding::fontOf(text);
    if (!font && barcode.getDefaultFontFGID() == woxBarcodeObject::kOCRFontFGID) {
        logLine(LogFlag::General, "Warning! barcodes using OCR FGID fonts are not yet supported.");
    } else if (!font && barcode.getDefaultFontFGID() == woxBarcodeObject::kDefaultFontFGID) {
        font = defaultFont(woxFontBinding::kNoDefaultFontForBarcode);
    }
    text.setAfpFont(font);
    text.fillCodePageUsedChar();
}
