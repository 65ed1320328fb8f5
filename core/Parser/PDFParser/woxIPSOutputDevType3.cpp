// Type 3 fonts of the IPS output device: each is converted once into a Type 3 representation of its model font,
// and fitted to the size at which it is first drawn.

#include <Catalog.h>
#include <Gfx.h>
#include <GfxFont.h>
#include <PDFDoc.h>
#include <Page.h>
#include <XRef.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/Parser/PDFParser/woxIPSOutputDev.h"
#include "core/Parser/PDFParser/woxType3OutputDev.h"
#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"
#include "deplibs/wox/libfont/DataStructures/woxType3FontRepresentation.h"

namespace {

constexpr uint32_t kAllLevel = 0x0800EFFF;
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

std::string woxIPSOutputDev::type3NameCut(const std::string& identifier) {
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

void woxIPSOutputDev::processType3Font(woxType3OutputDev* type3Device, Gfx* gfx, GfxFont* font, Dict* fontDict) {
    if (!type3Device || !gfx || !font || font->getType() != fontType3) return;
    auto* type3Font = static_cast<Gfx8BitFont*>(font);
    const std::string identifier = getFontResourceId(font);
    const std::string tagName = font->getTag().empty() ? identifier : font->getTag();
    std::string fontName = tagName;
    if (font->getName()) {
        fontName = *font->getName();
    } else if (font->getEmbeddedFontName()) {
        fontName = font->getEmbeddedFontName()->toStr();
    }

    bool bold = false, italic = false;
    const std::string baseName = parseFontname(font, tagName.c_str(), &bold, &italic);
    woxAFPFont* afpFont =
        theResources().getFontResource(identifier.c_str(), tagName.c_str(), baseName.c_str(), bold, italic, 0, true);
    if (!afpFont) return;
    afpFont->setFontType(de::tarn::ips::FONT_TYPE::Type3);
    if (afpFont->hasRepresentation(WOX_RT_TYPE3)) return;

    const std::string cut = type3NameCut(identifier);
    const std::string codePageName = "T1" + cut + "A";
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
        afpFont->setMappedCodePage(codePage);
        afpFont->setCodePageName(codePageName.c_str());
    }
    type3Device->setOutputFontAndCP(afpFont, codePage);

    const int first = integerEntry(fontDict, "FirstChar", 0);
    const int last = integerEntry(fontDict, "LastChar", 255);
    type3Device->beginType3Font(font, first, last);
    // Glyphs may draw the images and forms of the font's own resources.
    Dict* ownResources = type3Font->getResources();
    for (int code = first; code <= last && !type3Device->failure().failed(); ++code) {
        Object procedure = type3Font->getCharProc(code);
        if (!procedure.isStream()) {
            if (logStream_ && logFlags_ == kAllLevel)
                logStream_->log("    Character stream missing: CodePoint=%d \n", code);
            continue;
        }
        type3Device->beginType3Char(nullptr, 0, 0, 0, 0, static_cast<CharCode>(code), nullptr, 0);
        if (ownResources) gfx->pushResources(ownResources);
        // Each procedure starts from the same state, whatever the one before left behind.
        gfx->saveState();
        gfx->display(&procedure, false);
        gfx->restoreState();
        if (ownResources) gfx->popResources();
        type3Device->endType3Char(nullptr);
    }
    type3Device->endType3Font(font);
    type3Device->failure().rethrowPending();

    if (woxFontRepresentation* representation = afpFont->getIPFontRepresentation()) {
        representation->setUniqueId(("C0" + cut + "A").c_str());
    }
    afpFont->setAfpFontName(fontName.c_str());
    afpFont->setFontTypeFaceName(fontName.c_str());
    afpFont->setPhysicalFileName(static_cast<float>(afpFont->getHeight()), afpFont->getCodedFontName(),
                                 afpFont->getCharacterSetName(), afpFont->getCodePageName(), nullptr, nullptr, nullptr,
                                 nullptr, nullptr, woxAFPFont::PhysicalFile::Origin::Mapped, false);
}

void woxIPSOutputDev::convertType3FontOnUse(GfxFont* font) {
    if (!font || font->getType() != fontType3 || !pdfDoc_ || !pdfDoc_->getCatalog()) return;
    Page* page = pdfDoc_->getCatalog()->getPage(pageNum_);
    if (!page) return;
    Object fontDict;
    const Ref id = *font->getID();
    if (id.num > 0 && id.gen < 100000 && pdfDoc_->getXRef()) fontDict = pdfDoc_->getXRef()->fetch(id);
    woxType3OutputDev type3Device;
    type3Device.setLogStreamReference(logStream_);
    type3Device.setDocumentReference(pdfDoc_);
    // The procedures draw with the resources in force where the font is used.
    Dict* resources = page->getResourceDict();
    for (auto level = resourceStack_.rbegin(); level != resourceStack_.rend(); ++level) {
        if (level->isDict()) {
            resources = level->getDict();
            break;
        }
    }
    Gfx gfx(pdfDoc_, &type3Device, resources, page->getMediaBox(), page->isCropped() ? page->getCropBox() : nullptr);
    processType3Font(&type3Device, &gfx, font, fontDict.isDict() ? fontDict.getDict() : nullptr);
}

double woxIPSOutputDev::fitType3Resolution(woxAFPFont& font, woxFontRepresentation& representation,
                                           const woxFontMetrics& metrics, GfxFont& pdfFont, double pointSize) {
    const double* box = pdfFont.getFontBBox();
    const double* matrix = pdfFont.getFontMatrix();
    const float heightFactor = theIni().getPDFFontHeightFactor();
    const auto& characters = metrics.getCharMetricsArr();
    const auto& glyphs = metrics.getFontGlyphArr();
    const size_t count = std::min(characters.size(), glyphs.size());

    // Without a code whose glyph height tells the scale, the metrics stay as they are.
    double mf = 1;
    const bool unitSize = woxUtils::round(pointSize) == 1;
    const bool thousandBox = woxUtils::round(box[1]) == 1000 || woxUtils::round(box[3]) == 1000;
    for (size_t i = 0; i < count && representation.getFontResolution() <= 0; ++i) {
        const auto* character = static_cast<const woxType3CharMetrics*>(characters[i].get());
        const woxFontGlyph* glyph = glyphs[i].get();
        if (!character || !glyph) continue;
        const double gh = glyph->getHeight();
        const double ph = character->getPresentationHeight();
        // A glyph drawn at its own size tells nothing, and neither does a zero scale.
        if (ph == 0 || pointSize == 0 || matrix[3] == 0) continue;
        const double k = 72.0 / matrix[3];
        double h = 0, factor = 0;
        if (unitSize && !thousandBox) {
            h = (box[3] - box[1]) * matrix[3] * heightFactor;
            factor = k * gh / ph;
            mf = factor / k;
        } else {
            if (static_cast<int>(gh) == static_cast<int>(ph)) continue;
            h = pointSize;
            factor = k * gh / (ph * pointSize);
            mf = factor * h / k;
        }
        if (logsAll()) logStream_->log("Font: Height=%.02f, Type3 Font MetricsFactor=%.02f, ", h, mf);
        font.setHeight(woxAFPFont::kDecipointsPerPoint * static_cast<int>(h));
        font.setOriginalFontHeight(static_cast<int>(h));
        if (logsAll()) logStream_->log("Type3 Font Resolution=%.02f\r\n", factor);
        representation.setFontResolution(snappedResolution(factor));
    }
    return mf;
}

void woxIPSOutputDev::manipulateFontMetrics(woxAFPFont* font, GfxFont* pdfFont, double pointSize) {
    woxFontRepresentation* representation = font ? font->getIPFontRepresentation() : nullptr;
    woxFontMetrics* metrics = representation ? representation->getFontMetrics() : nullptr;
    if (!pdfFont || !metrics || representation->getFontResolution() >= 1) return;

    const double* box = pdfFont->getFontBBox();
    const woxIni& ini = theIni();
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
    const auto& characters = metrics->getCharMetricsArr();
    const auto& glyphs = metrics->getFontGlyphArr();
    const size_t count = std::min(characters.size(), glyphs.size());
    const double mf = fitType3Resolution(*font, *representation, *metrics, *pdfFont, pointSize);

    if (!spaceGlyphNames_) {
        const char* configured = ini.getSpaceGlyphNames();
        spaceGlyphNames_ = configured && *configured ? "," + std::string(configured) + "," : std::string();
    }
    const auto defaultChar = static_cast<unsigned char>(ini.getCodePageDefaultCharacter());
    int spaceCode = -1;
    float spaceIncrement = 0, defaultWidth = 0;
    std::string spaceName, defaultName;
    bool defaultSeen = false;
    const int first = representation->getFirstUsedChar();
    for (size_t i = 0; i < count; ++i) {
        auto* character = static_cast<woxType3CharMetrics*>(characters[i].get());
        if (!character || !glyphs[i]) continue;
        scaleBy(*character, static_cast<float>(mf));
        const int code = first + static_cast<int>(i);
        const char* id = character->getId();
        if (spaceCode < 0 && id && !spaceGlyphNames_->empty() &&
            spaceGlyphNames_->find("," + std::string(id) + ",") != std::string::npos) {
            spaceCode = code;
            spaceIncrement = character->getWidth();
            spaceName = id;
        }
        if ((code & 0xFF) == defaultChar) {
            defaultSeen = true;
            defaultWidth = character->getWidth();
            defaultName = id ? id : "";
        }
    }
    if (spaceCode < 0) {
        spaceCode = defaultChar;
        spaceIncrement = defaultSeen ? defaultWidth : 0;
        spaceName = defaultSeen ? defaultName : std::string();
    }
    if (woxCodePage* codePage = font->getMappedCodePage()) {
        codePage->setSpaceCharCodePoint(spaceCode);
        if (auto* type3Metrics = dynamic_cast<woxType3FontMetrics*>(metrics)) {
            type3Metrics->setSpaceCharCodePoint(spaceCode);
            if (spaceIncrement > 0) type3Metrics->setSpaceCharIncrement(spaceIncrement);
        }
        if (!spaceName.empty()) codePage->setDefaultCharName(spaceName.c_str());
    }
    metrics->setMaximumXBoundary(static_cast<int>(woxUtils::round((box[2] - box[0]) * mf)));
    metrics->setMaximumYBoundary(static_cast<int>(woxUtils::round((box[3] - box[1]) * mf)));
    metrics->setMinimumXBoundary(0);
    metrics->setMinimumYBoundary(0);
}
