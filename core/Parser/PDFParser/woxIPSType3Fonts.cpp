#include "core/Parser/PDFParser/woxIPSType3Fonts.h"

#include <Catalog.h>
#include <Gfx.h>
#include <GfxFont.h>
#include <PDFDoc.h>
#include <Page.h>
#include <XRef.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/Parser/PDFParser/woxIPSOutputDev.h"
#include "core/Parser/PDFParser/woxSplashOutputDev.h"
#include "core/Parser/PDFParser/woxType3OutputDev.h"
#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"
#include "deplibs/wox/libfont/DataStructures/woxType3FontRepresentation.h"

namespace {

constexpr size_t kCutLength = 5;

/// The identifier right-aligned in five characters and cut to the first five: "   12", "12345".
std::string statedCut(const std::string& identifier) {
    std::string cut =
        identifier.size() < kCutLength ? std::string(kCutLength - identifier.size(), ' ') + identifier : identifier;
    return cut.substr(0, kCutLength);
}

std::string base36(unsigned value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[value % 36]);
        value /= 36;
    } while (value > 0);
    return digits;
}

int integerEntry(Dict* dict, const char* key, int fallback) {
    if (!dict) return fallback;
    const Object value = dict->lookup(key);
    if (!value.isInt()) return fallback;
    const int number = value.getInt();
    return number >= 0 && number <= 255 ? number : fallback;
}

/// Snaps a resolution near one of the common ones to it.
int snappedResolution(double factor) {
    const int resolution = static_cast<int>(woxUtils::round(factor));
    if (resolution >= 230 && resolution <= 250) return 240;
    if (resolution >= 290 && resolution <= 310) return 300;
    if (resolution >= 590 && resolution <= 610) return 600;
    return resolution;
}

void scaleBy(woxType3CharMetrics& character, float scale) {
    character.setWidth(character.getWidth() * scale);
    character.setAscender(character.getAscender() * scale);
    character.setDescender(character.getDescender() * scale);
    character.setASpace(character.getASpace() * scale);
    character.setBSpace(character.getBSpace() * scale);
    character.setCSpace(character.getCSpace() * scale);
    character.setBaselineOffset(character.getBaselineOffset() * scale);
}

}  // namespace

std::string woxIPSType3Fonts::type3NameCut(const std::string& identifier) {
    if (const auto known = type3Cuts_.find(identifier); known != type3Cuts_.end()) return known->second;
    std::string cut = statedCut(identifier);
    for (unsigned n = 1; type3CutsTaken_.contains(cut); ++n) {
        const std::string suffix = base36(n);
        cut = statedCut(identifier).substr(0, kCutLength - suffix.size()) + suffix;
    }
    type3CutsTaken_.insert(cut);
    type3Cuts_.emplace(identifier, cut);
    return cut;
}

// ---- Conversion

void woxIPSType3Fonts::processType3Font(woxType3OutputDev& type3Device, Gfx& gfx, GfxFont* font, Dict* fontDict,
                                        const std::string& identifier) {
    if (!font || font->getType() != fontType3) return;
    const std::string tagName = font->getTag().empty() ? identifier : font->getTag();
    std::string fontName = tagName;
    if (font->getName()) {
        fontName = *font->getName();
    } else if (font->getEmbeddedFontName()) {
        fontName = font->getEmbeddedFontName()->toStr();
    }
    woxAFPFont* afpFont = unconvertedModelFont(font, identifier, tagName);
    if (!afpFont) return;

    const std::string cut = type3NameCut(identifier);
    type3Device.setOutputFontAndCP(afpFont, codePageFor(*afpFont, "T1" + cut + "A"));
    runGlyphProcedures(type3Device, gfx, *static_cast<Gfx8BitFont*>(font), fontDict);
    if (std::unordered_set<int> blank = type3Device.takeBlankCodes(); !blank.empty()) {
        blankGlyphs_[identifier] = std::move(blank);
    }
    nameConvertedFont(*afpFont, cut, fontName);
}

const std::unordered_set<int>* woxIPSType3Fonts::blankGlyphsOf(const std::string& identifier) const {
    const auto found = blankGlyphs_.find(identifier);
    return found == blankGlyphs_.end() ? nullptr : &found->second;
}

woxAFPFont* woxIPSType3Fonts::unconvertedModelFont(GfxFont* font, const std::string& identifier,
                                                   const std::string& tagName) {
    bool bold = false, italic = false;
    const std::string baseName = woxSplashOutputDev::parseFontname(font, tagName.c_str(), &bold, &italic);
    woxAFPFont* afpFont =
        theResources().getFontResource(identifier.c_str(), tagName.c_str(), baseName.c_str(), bold, italic, 0, true);
    if (!afpFont) return nullptr;
    afpFont->setFontType(de::tarn::ips::FONT_TYPE::Type3);
    return afpFont->hasRepresentation(WOX_RT_TYPE3) ? nullptr : afpFont;
}

woxCodePage* woxIPSType3Fonts::codePageFor(woxAFPFont& afpFont, const std::string& codePageName) {
    auto* codePage =
        static_cast<woxCodePage*>(theResources().getResource(codePageName.c_str(), woxRes::ResType::CodePage));
    if (!codePage) {
        if (std::unique_ptr<woxRes> created =
                theResources().createResource(codePageName.c_str(), woxRes::ResType::CodePage, "")) {
            codePage = static_cast<woxCodePage*>(theResources().add(std::move(created)));
        }
    }
    if (codePage) {
        codePage->setFound(true);
        afpFont.setMappedCodePage(codePage);
        afpFont.setCodePageName(codePageName.c_str());
    }
    return codePage;
}

void woxIPSType3Fonts::runGlyphProcedures(woxType3OutputDev& type3Device, Gfx& gfx, Gfx8BitFont& font, Dict* fontDict) {
    const int first = integerEntry(fontDict, "FirstChar", 0);
    const int last = integerEntry(fontDict, "LastChar", 255);
    type3Device.beginType3Font(&font, first, last);
    // Glyphs may draw the images and forms of the font's own resources.
    Dict* ownResources = font.getResources();
    woxLogStream* log = device_.getLogStreamReference();
    for (int code = first; code <= last && !type3Device.failure().failed(); ++code) {
        Object procedure = font.getCharProc(code);
        if (!procedure.isStream()) {
            if (device_.logsAll()) log->log("    Character stream missing: CodePoint=%d \n", code);
            continue;
        }
        type3Device.beginType3Char(nullptr, 0, 0, 0, 0, static_cast<CharCode>(code), nullptr, 0);
        if (ownResources) gfx.pushResources(ownResources);
        // Each procedure starts from the same state, whatever the one before left behind.
        gfx.saveState();
        gfx.display(&procedure, false);
        gfx.restoreState();
        if (ownResources) gfx.popResources();
        type3Device.endType3Char(nullptr);
    }
    type3Device.endType3Font(&font);
    type3Device.failure().rethrowPending();
}

void woxIPSType3Fonts::nameConvertedFont(woxAFPFont& afpFont, const std::string& cut, const std::string& fontName) {
    if (woxFontRepresentation* representation = afpFont.getIPFontRepresentation()) {
        representation->setUniqueId(("C0" + cut + "A").c_str());
    }
    afpFont.setAfpFontName(fontName.c_str());
    afpFont.setFontTypeFaceName(fontName.c_str());
    afpFont.setPhysicalFileName(static_cast<float>(afpFont.getHeight()), afpFont.getCodedFontName(),
                                afpFont.getCharacterSetName(), afpFont.getCodePageName(), nullptr, nullptr, nullptr,
                                nullptr, nullptr, woxAFPFont::PhysicalFile::Origin::Mapped, false);
}

void woxIPSType3Fonts::convertType3FontOnUse(GfxFont* font, const std::string& identifier, int pageNum) {
    PDFDoc* pdfDoc = device_.getDocumentReference();
    if (!font || font->getType() != fontType3 || !pdfDoc || !pdfDoc->getCatalog()) return;
    Page* page = pdfDoc->getCatalog()->getPage(pageNum);
    if (!page) return;
    Object fontDict;
    const Ref id = *font->getID();
    if (id.num > 0 && id.gen < 100000 && pdfDoc->getXRef()) fontDict = pdfDoc->getXRef()->fetch(id);
    woxType3OutputDev type3Device;
    type3Device.setLogStreamReference(device_.getLogStreamReference());
    type3Device.setDocumentReference(pdfDoc);
    // The procedures draw with the resources in force where the font is used.
    Dict* resources = page->getResourceDict();
    for (auto level = device_.resourceStack_.rbegin(); level != device_.resourceStack_.rend(); ++level) {
        if (level->isDict()) {
            resources = level->getDict();
            break;
        }
    }
    Gfx gfx(pdfDoc, &type3Device, resources, page->getMediaBox(), page->isCropped() ? page->getCropBox() : nullptr);
    processType3Font(type3Device, gfx, font, fontDict.isDict() ? fontDict.getDict() : nullptr, identifier);
}

// ---- Fitting to the size drawn

double woxIPSType3Fonts::fitType3Resolution(woxAFPFont& font, woxFontRepresentation& representation,
                                            const woxFontMetrics& metrics, GfxFont& pdfFont, double pointSize) {
    const double* box = pdfFont.getFontBBox();
    const double* matrix = pdfFont.getFontMatrix();
    const float heightFactor = ini_.getPDFFontHeightFactor();
    const auto& characters = metrics.getCharMetricsArr();
    const auto& glyphs = metrics.getFontGlyphArr();
    const size_t count = std::min(characters.size(), glyphs.size());
    woxLogStream* log = device_.getLogStreamReference();

    // Without a code whose glyph height tells the scale, the metrics stay as they are. The glyph of the most rows
    // tells it best: a blank that paints one sample at a unit of glyph space, as some bitmap fonts draw their space,
    // tells nothing of the pels of the letters.
    double mf = 1;
    if (representation.getFontResolution() > 0 || pointSize == 0 || matrix[3] == 0) return mf;
    const woxType3CharMetrics* tallest = nullptr;
    double gh = 0, ph = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto* character = static_cast<const woxType3CharMetrics*>(characters[i].get());
        const woxFontGlyph* glyph = glyphs[i].get();
        // A glyph drawn at its own size tells nothing.
        if (!character || !glyph || character->getPresentationHeight() == 0 || glyph->getHeight() == 0) continue;
        if (tallest && glyph->getHeight() <= gh) continue;
        tallest = character;
        gh = glyph->getHeight();
        ph = std::fabs(character->getPresentationHeight());
    }
    if (!tallest) return mf;
    const bool unitSize = woxUtils::round(pointSize) == 1;
    const bool thousandBox = woxUtils::round(box[1]) == 1000 || woxUtils::round(box[3]) == 1000;
    // A matrix or a box that turns the glyphs over tells their size all the same.
    const double k = 72.0 / std::fabs(matrix[3]);
    double h = 0, factor = 0;
    if (unitSize && !thousandBox) {
        h = std::fabs((box[3] - box[1]) * matrix[3]) * heightFactor;
        factor = k * gh / ph;
        mf = factor / k;
    } else {
        // A glyph of a pixel to a unit of glyph space still tells the scale: the size of the text.
        h = pointSize;
        factor = k * gh / (ph * pointSize);
        mf = factor * h / k;
    }
    if (device_.logsAll()) log->log("Font: Height=%.02f, Type3 Font MetricsFactor=%.02f, ", h, mf);
    font.setHeight(woxAFPFont::kDecipointsPerPoint * static_cast<int>(h));
    font.setOriginalFontHeight(static_cast<int>(h));
    if (device_.logsAll()) log->log("Type3 Font Resolution=%.02f\r\n", factor);
    representation.setFontResolution(snappedResolution(factor));
    return mf;
}

void woxIPSType3Fonts::manipulateFontMetrics(woxAFPFont* font, GfxFont* pdfFont, double pointSize) {
    woxFontRepresentation* representation = font ? font->getIPFontRepresentation() : nullptr;
    woxFontMetrics* metrics = representation ? representation->getFontMetrics() : nullptr;
    if (!pdfFont || !metrics || representation->getFontResolution() >= 1) return;

    const char* name = representation->getName() ? representation->getName() : "(null)";
    const char* typeName = woxFontUtils::getFontRepTypeAsString(WOX_RT_TYPE3);
    if (metrics->getCharMetricsArr().empty()) {
        throwMessage(ErrorId::FontConversionFailed, typeName, "AFP Characterset", name,
                     "Character Metrics information not available");
    }
    if (metrics->getFontGlyphArr().empty()) {
        throwMessage(ErrorId::FontConversionFailed, typeName, "AFP Characterset", name,
                     "Character Glyphs information not available");
    }
    const double mf = fitType3Resolution(*font, *representation, *metrics, *pdfFont, pointSize);
    scaleMetrics(*metrics, mf);
    setSpaceGlyph(*font, *metrics, spaceGlyphOf(*metrics, representation->getFirstUsedChar()));
    const double* box = pdfFont->getFontBBox();
    // The cells hold the glyphs' bitmaps whole, also where the font gives a smaller box, or one of zeros.
    int widest = 0, highest = 0;
    for (const auto& glyph : metrics->getFontGlyphArr()) {
        if (!glyph) continue;
        widest = std::max(widest, static_cast<int>(glyph->getWidth()));
        highest = std::max(highest, static_cast<int>(glyph->getHeight()));
    }
    metrics->setMaximumXBoundary(std::max(widest, static_cast<int>(woxUtils::round(std::fabs(box[2] - box[0]) * mf))));
    metrics->setMaximumYBoundary(std::max(highest, static_cast<int>(woxUtils::round(std::fabs(box[3] - box[1]) * mf))));
    metrics->setMinimumXBoundary(0);
    metrics->setMinimumYBoundary(0);
}

void woxIPSType3Fonts::scaleMetrics(woxFontMetrics& metrics, double factor) {
    const auto& characters = metrics.getCharMetricsArr();
    const auto& glyphs = metrics.getFontGlyphArr();
    for (size_t i = 0; i < std::min(characters.size(), glyphs.size()); ++i) {
        auto* character = static_cast<woxType3CharMetrics*>(characters[i].get());
        if (character && glyphs[i]) scaleBy(*character, static_cast<float>(factor));
    }
}

const std::string& woxIPSType3Fonts::spaceGlyphNames() {
    if (!spaceGlyphNames_) {
        const char* configured = ini_.getSpaceGlyphNames();
        spaceGlyphNames_ = configured && *configured ? "," + std::string(configured) + "," : std::string();
    }
    return *spaceGlyphNames_;
}

woxIPSType3Fonts::SpaceGlyph woxIPSType3Fonts::spaceGlyphOf(const woxFontMetrics& metrics, int firstCode) {
    const std::string& spaceNames = spaceGlyphNames();
    const auto defaultChar = static_cast<unsigned char>(ini_.getCodePageDefaultCharacter());
    const auto& characters = metrics.getCharMetricsArr();
    const auto& glyphs = metrics.getFontGlyphArr();
    SpaceGlyph space, fallback{defaultChar, 0, {}};
    for (size_t i = 0; i < std::min(characters.size(), glyphs.size()); ++i) {
        const auto* character = static_cast<const woxType3CharMetrics*>(characters[i].get());
        if (!character || !glyphs[i]) continue;
        const int code = firstCode + static_cast<int>(i);
        const char* id = character->getId();
        if (space.code < 0 && id && !spaceNames.empty() &&
            spaceNames.find("," + std::string(id) + ",") != std::string::npos) {
            space = {code, character->getWidth(), id};
        }
        if ((code & 0xFF) == defaultChar) fallback = {defaultChar, character->getWidth(), id ? id : ""};
    }
    return space.code < 0 ? fallback : space;
}

void woxIPSType3Fonts::setSpaceGlyph(woxAFPFont& font, woxFontMetrics& metrics, const SpaceGlyph& space) {
    woxCodePage* codePage = font.getMappedCodePage();
    if (!codePage) return;
    codePage->setSpaceCharCodePoint(space.code);
    if (auto* type3Metrics = dynamic_cast<woxType3FontMetrics*>(&metrics)) {
        type3Metrics->setSpaceCharCodePoint(space.code);
        if (space.increment > 0) type3Metrics->setSpaceCharIncrement(space.increment);
    }
    if (!space.name.empty()) codePage->setDefaultCharName(space.name.c_str());
}
