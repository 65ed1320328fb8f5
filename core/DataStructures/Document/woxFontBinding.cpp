#include "core/DataStructures/Document/woxFontBinding.h"

#include <cstdint>
#include <optional>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Resources/woxResNames.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"

namespace woxFontBinding {
namespace {

constexpr auto kOrigin = woxAFPFont::PhysicalFile::Origin::MappingDefault;

/// An entry that a parser made without a Map Coded Font field reads as one that gives nothing.
const woxMapCodedFont& mappingOf(const woxMappedRes& entry) {
    static const woxMapCodedFont none;
    return entry.getMapCodedFont() ? *entry.getMapCodedFont() : none;
}

const char* physicalNameOf(const woxRes* resource) {
    return resource ? resource->getPhysicalName() : nullptr;
}

/// A missing font that is mapped with a size can only be replaced by a scalable one.
void scaleIfMissing(woxAFPFont& font, const woxMapCodedFont& mapping) {
    if (!font.isFound() && !font.isOutlineFont() && mapping.getFontHeight() != 0) font.setOutlineFont(true);
}

void prepareForRasterising(woxAFPFont* charSet, const woxCodePage* codePage, const woxIni& settings) {
    const bool rasterises = isRasterOutput(settings.getOutputFormat()) || !settings.isCodedOutput();
    if (rasterises && lacksGlyphImages(charSet) && charSet->getRenderingFlag() == WOX_MD_CSR_FLAG::AFPFont) {
        createGlyphImages(charSet, codePage, settings);
    }
}

void giveCodePage(woxMappedRes& entry, const char* name, woxCodePage* codePage) {
    entry.setCodePageName(name);
    if (!codePage) return;
    entry.setMappedCodePage(codePage);
    entry.setCodePageFound(codePage->isFound());
}

void takeOverAttributes(woxAFPFont& codedFont, const woxAFPFont& charSet) {
    codedFont.setCharSetFound(charSet.isFound());
    codedFont.setFontTypeFaceName(charSet.getFontTypeFaceName());
    codedFont.setAfpFontName(charSet.getAfpFontName());
    codedFont.setAliasNamesList(charSet.getAliasNamesList());
    if (!charSet.isOutlineFont()) {
        codedFont.setHeight(charSet.getHeight());
        codedFont.setWidth(charSet.getWidth());
        codedFont.setCharRotation(charSet.getCharRotation());
    }
    codedFont.setOriginalFontHeight(charSet.getHeight());
    codedFont.setBold(charSet.isBold());
    codedFont.setLight(charSet.isLight());
    codedFont.setHollow(charSet.isHollow());
    codedFont.setItalic(charSet.isItalic());
    codedFont.setUnderLine(charSet.isUnderLine());
    codedFont.setStrikeOver(charSet.isStrikeOver());
    if (!codedFont.isOutlineFont()) codedFont.setOutlineFont(charSet.isOutlineFont());
    codedFont.setFGIDName(charSet.getFGIDName());
    codedFont.setFontMetricExist(charSet.doesFontMetricExist());
}

woxAFPFont* bindCodedFont(woxMappedRes& entry, const woxIni& settings) {
    auto* font = static_cast<woxAFPFont*>(theResources().getFont(entry.getMappedResName()));
    if (!font) return nullptr;
    entry.setMappedRes(font);
    scaleIfMissing(*font, mappingOf(entry));

    _woxCSAndCPReference parts;
    theResources().getCharSetAndCodePage(font->getCharacterSetName(), font->getCodePageName(), &parts);
    if (parts.charSet && !isDefaultName(font->getCharacterSetName())) {
        scaleIfMissing(*parts.charSet, mappingOf(entry));
        takeOverAttributes(*font, *parts.charSet);
        font->setPhysicalFileName(static_cast<float>(parts.charSet->getHeight()), entry.getMappedResName(),
                                  font->getCharacterSetName(), font->getCodePageName(), font->getPhysicalName(),
                                  parts.charSet->getPhysicalName(), physicalNameOf(parts.codePage), parts.codePage,
                                  nullptr, kOrigin);
        prepareForRasterising(parts.charSet, parts.codePage, settings);
    }

    giveCodePage(entry, font->getCodePageName(), parts.codePage);
    if (parts.codePage) {
        font->setMappedCodePage(parts.codePage);
        font->setCodePageFound(parts.codePage->isFound());
    }
    return font;
}

woxAFPFont* findCharacterSet(woxMappedRes& entry, const woxIni& settings) {
    woxGlobalRes& resources = theResources();
    const woxMapCodedFont& mapping = mappingOf(entry);
    const bool fileMissing = entry.isFGIDFont() && !resources.hasCharSetFile(entry.getMappedResName());

    _woxCSAndCPReference parts;
    resources.getCharSetAndCodePage(entry.getMappedResName(), mapping.getCodePageNameReference(), &parts);
    if (parts.charSet && entry.isFGIDFont()) {
        const std::optional<int> height = fileMissing ? resources.getDefaultCharSetHeight() : std::nullopt;
        if (height) parts.charSet->setHeight(*height);
        if (isDefaultName(parts.charSet->getFGIDName())) parts.charSet->setFGIDName(mapping.getFGID());
    }

    giveCodePage(entry, mapping.getCodePageNameReference(), parts.codePage);
    prepareForRasterising(parts.charSet, parts.codePage, settings);
    return parts.charSet;
}

woxAFPFont* findDataObjectFont(const woxMapCodedFont& mapping) {
    return theResources().getDataObjectFont(mapping.getFontTypeFaceName(), woxGlobalRes::kTrueTypeFont,
                                            static_cast<uint16_t>(mapping.getFontHeight() / 10),
                                            static_cast<uint16_t>(mapping.getFontWidth() / 10));
}

/// For a font that has its glyphs itself.
woxAFPFont* bindDirectly(woxMappedRes& entry, woxAFPFont* font) {
    if (!font) return nullptr;
    entry.setMappedRes(font);
    scaleIfMissing(*font, mappingOf(entry));

    woxCodePage* codePage = entry.getMappedCodePage();
    font->setPhysicalFileName(static_cast<float>(font->getHeight()), nullptr, entry.getMappedResName(),
                              codePage ? codePage->getName() : nullptr, nullptr, font->getPhysicalName(),
                              physicalNameOf(codePage), codePage, nullptr, kOrigin);
    return font;
}

enum class NamedKind { None, CodedFont, CharacterSet };

/// What the Map Coded Font field names the font as. Producers name their resources as they like (a character set
/// X00017, a coded font CF000001), so only a name that the field does not say the kind of goes by its first letter.
NamedKind namedKindOf(const woxMappedRes& entry) {
    const woxMapCodedFont& mapping = mappingOf(entry);
    const char* name = entry.getMappedResName();
    if (isNullOrEmpty(name)) return NamedKind::None;
    // A font by its global id takes the name that the mapping gives its id, which goes by its first letter.
    if (entry.isFGIDFont()) {
        if (isCodedFontName(name)) return NamedKind::CodedFont;
        return isCharSetName(name) ? NamedKind::CharacterSet : NamedKind::None;
    }
    for (const char* codedFont : {mapping.getCodedFontReference(), mapping.getCodedFontNameReference()}) {
        if (!isNullOrEmpty(codedFont) && equalsIgnoringCase(codedFont, name)) return NamedKind::CodedFont;
    }
    const char* characterSet = mapping.getFontCharacterSetNameReference();
    if (!isNullOrEmpty(characterSet) && equalsIgnoringCase(characterSet, name) &&
        !isNullOrEmpty(mapping.getCodePageNameReference())) {
        return NamedKind::CharacterSet;
    }
    if (isCodedFontName(name)) return NamedKind::CodedFont;
    if (isCharSetName(name)) return NamedKind::CharacterSet;
    return NamedKind::None;
}

}  // namespace

woxAFPFont* bindMappedFont(woxMappedRes& entry, const woxIni& settings) {
    const woxMapCodedFont& mapping = mappingOf(entry);
    if (mapping.isDataObject() && !mapping.getFontCharacterSetNameReference()) {
        return bindDirectly(entry, findDataObjectFont(mapping));
    }
    switch (namedKindOf(entry)) {
    case NamedKind::CodedFont: return bindCodedFont(entry, settings);
    case NamedKind::CharacterSet: return bindDirectly(entry, findCharacterSet(entry, settings));
    case NamedKind::None: return nullptr;
    }
    return nullptr;
}

woxAFPFont* defaultFont(const char* failure) {
    woxRes* font = theResources().get(kDefaultResName, woxRes::ResType::Font);
    if (!font) throw failure;
    return static_cast<woxAFPFont*>(font);
}

woxAFPFont* fontOf(const woxTextObject& text) {
    if (text.getAfpFont()) return text.getAfpFont();

    // Fonts, overlays and page segments share the local ids, so the input can select something that is no font.
    woxRes* mapped = text.getMappedFont() ? text.getMappedFont()->getMappedRes() : nullptr;
    return mapped && mapped->getType() == woxRes::ResType::Font ? static_cast<woxAFPFont*>(mapped) : nullptr;
}

void sizeByCodedFont(woxTextObject& text, const woxAFPFont& font) {
    if (text.getCurrentFontHeight() > 0 || !font.getCodedFontName() || !font.isOutlineFont()) return;
    text.setCurrentFontWidth(font.getWidth());
    text.setCurrentFontHeight(font.getHeight());
    text.setCharRotation(font.getCharRotation());
}

bool lacksGlyphImages(const woxAFPFont* font) {
    const woxAFPFontRepresentation* glyphs = font && font->isFound() ? font->getAFPRepresentation() : nullptr;
    return glyphs && glyphs->getPatTechId() == woxPatternTechnology::Raster && !glyphs->hasGlyphStrip();
}

void createGlyphImages(woxAFPFont* font, const woxCodePage* codePage, const woxIni& settings) {
    if (codePage && codePage->servesCharacterSets() && lacksGlyphImages(font))
        woxMedia::createFontBMP(font->getAFPRepresentation(), settings);
}

}  // namespace woxFontBinding
