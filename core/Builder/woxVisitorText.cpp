#include <numeric>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxTarnFontMetric.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Resources/woxResNames.h"
#include "core/DataStructures/Text/woxTextEncoding.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"

// The decisions that every output makes about a run of text.

namespace {

const woxCodePage* codePageOfRecord(const woxTextObject& text, woxAFPFont& font) {
    if (font.isType3()) return font.getMappedCodePage();
    if (text.getMappedFont()) return text.getMappedFont()->getMappedCodePage();
    if (font.isSFResource()) return font.getMappedCodePage();

    const auto* entry = font.getPhysicalFileName(static_cast<float>(font.getHeight()));
    return entry ? entry->codePage : nullptr;
}

bool drawsAFPGlyphs(const tagCODEPAGE_USEDCHAR& record) {
    using enum WOX_OP_FONT_TYPE;
    const WOX_OP_FONT_TYPE type = record.outputFontType;
    return type == Type3 || type == Raster || type == CIDOutline ||
           (type == Type1 && record.renderingFlag == WOX_MD_CSR_FLAG::AFPFont);
}

/// Why a character set has no shapes to draw; null when it has.
const char* findMissingShapes(const woxAFPFontRepresentation& characterSet) {
    switch (characterSet.getPatTechId()) {
    case woxPatternTechnology::Raster: return nullptr;
    case woxPatternTechnology::CIDKeyed:
        if (!characterSet.getCIDFontData()) return "Outline CID Font Data not found.";
        return characterSet.isValidCIDFontData() ? nullptr : "Invalid outline CID Font Data";
    case woxPatternTechnology::Type1: return characterSet.getDataLen() > 0 ? nullptr : "Outline Font Data not found.";
    default: return "Font is not a Raster font.";
    }
}

/// Examines the AFP resources of a font for which the output has not yet chosen.
class ResourceCheck {
public:
    ResourceCheck(const woxIni& settings, const woxTextObject& text, woxAFPFont& font, const woxAFPFont& characterSet)
        : text_(text), font_(font), characterSet_(characterSet) {
        if (const woxMappedRes* mapped = text.getMappedFont()) {
            codePage_ = mapped->getMappedCodePage();
            codePageName_ = mapped->getCodePageName();
        } else if (font.isSFResource()) {
            codePage_ = font.getMappedCodePage();
            codePageName_ = font.getCodePageName();
        } else {
            codePageName_ = settings.getDefaultAFPCodePage();
        }
    }

    bool passes(const tagCODEPAGE_USEDCHAR& record) const {
        const bool namesResources = font_.getCodedFontName() || font_.getCharacterSetName() || font_.getCodePageName();
        if (font_.isSFResource() && !namesResources) return false;
        if (!isComplete() || !characterSet_.isAFPFont()) return false;

        if (const char* reason = findMissingShapes(*characterSet_.getAFPRepresentation())) {
            return refuse(LogFlag::Font, true, std::string(". ") + reason);
        }
        if (isNullOrEmpty(text_.getText()) || record.usedCount > 0) return true;
        return substitute(LogFlag::Any, true, "GCCID information for characters not available.");
    }

private:
    bool isComplete() const {
        if (font_.getCodedFontName() && !font_.isCodedFontFound()) {
            return substitute(LogFlag::Font, true, formatText("Coded Font %s not found.", font_.getCodedFontName()));
        }
        if (!characterSet_.isCharSetFound()) {
            return substitute(LogFlag::Font, false,
                              formatText("Character Set %s not found.", font_.getCharacterSetName()));
        }
        if (!codePage_ || !codePage_->servesCharacterSets()) {
            return substitute(LogFlag::Font, false, formatText("Code page %s not found.", codePageName_));
        }
        return true;
    }

    bool substitute(LogFlag flags, bool showCodedFont, const std::string& detail) const {
        return refuse(flags, showCodedFont, ", font is subsituted. " + detail);
    }

    bool refuse(LogFlag flags, bool showCodedFont, const std::string& ending) const {
        const char* codedFont = showCodedFont ? font_.getCodedFontName() : nullptr;
        logText(flags, "\n==>%sCS=%s, CP=%s, Text=>%s< Warning! Rasterization not done%s",
                codedFont ? formatText("CF=%s, ", codedFont).c_str() : "", font_.getCharacterSetName(), codePageName_,
                text_.getText(), ending.c_str());
        return false;
    }

    const woxTextObject& text_;
    const woxAFPFont& font_;
    const woxAFPFont& characterSet_;
    const woxCodePage* codePage_ = nullptr;
    const char* codePageName_ = nullptr;
};

float givenIncrement(float increment) {
    return increment == woxTextObject::kIncrementNotSet || increment < 0 ? 0 : increment;
}

/// From the units of a font-metric file to those of the output.
float metricScale(const _woxFontMetricHeader& header, int fontHeight, float resolution) {
    constexpr float kDefaultUnitsPerInch = 240;
    constexpr float kRelativeUnitsPerInchAtOnePoint = 72000;

    if (header.relativeMetrics) {
        const float points = static_cast<float>(fontHeight != 0 ? fontHeight : header.verticalSize) / 10;
        return points * resolution / kRelativeUnitsPerInchAtOnePoint;
    }
    return resolution / (header.resolution != 0 ? header.resolution : kDefaultUnitsPerInch);
}

}  // namespace

woxVisitor::Presentability woxVisitor::isPresentable(const woxGraphicObject* object) {
    using enum Presentability;
    if (!object) return NoObject;
    if (object->isRemoved()) return object->isSuppressed() ? RemovedAndSuppressed : Removed;
    return object->isSuppressed() ? Suppressed : Presented;
}

bool woxVisitor::isTextNULL(woxTextObject* text, const char* data, int length) {
    if (!text) return true;
    if (data && length > 0) return false;
    logText(LogFlag::Font, "\n\n  @(%.2f,%.2f)>< (%s)\n", text->getAbsoluteXPos(), text->getAbsoluteYPos(),
            data ? "Text is empty" : "Text is null");
    return true;
}

bool woxVisitor::isInvisibleInputText(const woxTextObject& text) {
    const woxAFPFont* font = text.getAfpFont();
    return text.isSuppressed() && !text.isRemoved() && font && font->isPDFFont();
}

bool woxVisitor::isTextSuppresed(woxTextObject* text) {
    if (!text) return true;
    if (!text->isSuppressed() && !text->isRemoved()) return false;
    if (!logWants(LogFlag::Font)) return true;

    woxMappedRes* mappedFont = text->getMappedFont();
    const int localId =
        text->getCodedFontLocalId() == 0 && mappedFont ? mappedFont->getLocalID() : text->getCodedFontLocalId();
    if (localId != loggedFontLocalMapId_ || text->isSFObject())
        logFontDetails(text, mappedFont, text->getAfpFont(), false);
    loggedFontLocalMapId_ = localId;

    theLog().log("\n  @(%.2f,%.2f)>%s< (%s)", text->getAbsoluteXPos(), text->getAbsoluteYPos(),
                 orEmpty(text->getText()), text->isRemoved() ? "Removed" : "Suppressed");
    return true;
}

void woxVisitor::assertTextForOutline(woxTextObject* text, woxAFPFont* font) {
    if (!text || !font) return;

    if (font->isOutlineFont() || font->isDataObject()) {
        if (const int height = text->getCurrentFontHeight()) {
            font->setHeight(height);
            font->setOriginalFontHeight(height);
        }
        if (const int width = text->getCurrentFontWidth()) font->setWidth(width);
    }
    font->setCharRotation(text->getCharRotation());
}

void woxVisitor::warnOfMissingCharacter(const char* codePageName, char32_t character) {
    // The page lacks the letter however often it has been told.
    theResources().countUndrawnObject();
    const char* name = orEmpty(codePageName);
    if (!woxGlobalDSPool::getSingleton()->isFirstMissingCharacter(name, character)) return;
    warnLineAndLog(LogFlag::Font, "\n==>CP=%s Warning! The code page has no character U+%04X; it is not printed", name,
                   static_cast<unsigned>(character));
}

void woxVisitor::warnOfMissingGlyph(const char* characterSetName, uint8_t code) {
    theResources().countUndrawnObject();
    const std::string name = orEmpty(characterSetName);
    // Keyed apart from the code pages, which share the list.
    if (!woxGlobalDSPool::getSingleton()->isFirstMissingCharacter("CS=" + name, code)) return;
    warnLineAndLog(LogFlag::Font,
                   "\n==>CS=%s Warning! The character set has no glyph for the code X'%02X'; it is not printed",
                   name.c_str(), static_cast<unsigned>(code));
}

void woxVisitor::tellPlainForm(const char* codePageName, char32_t character, char32_t plain) {
    const char* name = orEmpty(codePageName);
    if (!woxGlobalDSPool::getSingleton()->isFirstMissingCharacter(name, character)) return;
    warnLineAndLog(LogFlag::Font, "\n==>CP=%s Warning! The code page has no character U+%04X; it is printed as U+%04X",
                   name, static_cast<unsigned>(character), static_cast<unsigned>(plain));
}

char32_t woxVisitor::plainFormOf(char32_t character) {
    switch (character) {
    case U'\u2010':  // hyphen
    case U'\u2011':  // non-breaking hyphen
    case U'\u2012':  // figure dash
    case U'\u2013':  // en dash
    case U'\u2014':  // em dash
    case U'\u2015':  // horizontal bar
    case U'\u2212':  // minus sign, which an amount must not lose
        return U'-';
    case U'\u2018':
    case U'\u2019':
    case U'\u201A':
    case U'\u201B':
    case U'\u2032':  // prime
        return U'\'';
    case U'\u201C':
    case U'\u201D':
    case U'\u201E':
    case U'\u201F':
    case U'\u2033':  // double prime
        return U'"';
    default: return character;
    }
}

std::u32string woxVisitor::charactersOfInput(const woxTextObject& text) {
    constexpr int kSingleByteCodes = 256;
    std::u32string characters = woxTextEncoding::decodeUnicode(text);
    if (!characters.empty()) return characters;
    const woxMappedRes* mapped = text.getMappedFont();
    const woxCodePage* codePage = mapped ? mapped->getMappedCodePage() : nullptr;
    const woxByteSpan bytes = text.getOrgBytes();
    const char* presented = text.getText();
    if (!codePage || codePage->getMaxSize() > kSingleByteCodes || !presented ||
        static_cast<size_t>(text.getTextLen()) != bytes.size()) {
        return {};
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        const tagCPMapping* entry = codePage->getEntry(bytes[i]);
        // Only where the code page made the text, a script may have changed it since. A character without a code
        // there has the stand-in.
        if (!entry || entry->unicode <= 0 ||
            (entry->mappedValue != 0 && static_cast<uint8_t>(presented[i]) != entry->mappedValue)) {
            return {};
        }
        characters += static_cast<char32_t>(entry->unicode);
    }
    return characters;
}

tagCODEPAGE_USEDCHAR* woxVisitor::getCodePageUsedCharObj(woxTextObject* text, woxAFPFont* font, bool mustExist) {
    if (!text || !font) return nullptr;

    const char* name = font->getUsedCharName(codePageOfRecord(*text, *font));
    tagCODEPAGE_USEDCHAR* record = font->getCodePageUsedChar(name, text->getFontSubsetId());
    if (!record && mustExist) throwMessage(ErrorId::UsedCodePointsMissing, font->getCharacterSetName(), name);
    return record;
}

int woxVisitor::checkAFPResources(woxTextObject* text, woxAFPFont* font) {
    woxAFPFont* characterSet = font ? font->getCharacterSetFont() : nullptr;
    if (!text || !characterSet || isDefaultName(characterSet->getCharacterSetName())) return 0;

    const tagCODEPAGE_USEDCHAR& record = *getCodePageUsedCharObj(text, characterSet, true);
    if (record.outputFontType != WOX_OP_FONT_TYPE::NotSet) return drawsAFPGlyphs(record);
    return ResourceCheck(*ini_, *text, *font, *characterSet).passes(record);
}

void woxVisitor::loadQFMWidth(woxAFPFont* font, woxMappedRes* mappedFont) {
    if (!ini_->isQFM() || !font || !mappedFont || !mappedFont->getMappedCodePage()) return;
    const char* characterSetName = font->getCharacterSetName();
    const char* codePageName = mappedFont->getCodePageName();
    if (!characterSetName || !codePageName || isDefaultName(characterSetName) || isDefaultName(codePageName)) return;

    const woxAFPFont* characterSet = font->getCharacterSetFont();
    const woxTarnFontMetric* record = characterSet ? characterSet->getFontMetricRef() : nullptr;
    if (!record) return;
    fontMetricHeader_ = record->getHeader();
    fontMetricCodePage_ = codePageName;
}

float woxVisitor::calculateAFPStringWidth(woxTextObject* text, const uint16_t* widths,
                                          const _woxFontMetricHeader* header, std::vector<float>* characterWidths,
                                          float factor) {
    if (!text || !widths || !header || !ini_->isQFM() || !text->getOrgText()) return -1;

    const auto resolution = static_cast<float>(pageResolution_);
    const float spaceWidth = text->scaleTo(resolution) * givenIncrement(text->getVariableSpaceIncrement());
    const float increment = text->scaleTo(resolution) * givenIncrement(text->getInterCharacterIncrement());
    const float scale = metricScale(*header, text->getCurrentFontHeight(), resolution) * (factor > 0 ? factor : 1);

    std::vector<float> advances;
    for (const uint8_t code : text->getOrgBytes()) {
        const uint16_t width = widths[code] != 0 ? widths[code] : widths[woxCodePage::kEbcdicSpace];
        advances.push_back(code == woxCodePage::kEbcdicSpace && spaceWidth != 0 ? spaceWidth
                                                                                : width * scale + increment);
    }
    if (!advances.empty()) advances.back() -= increment;

    const float total = std::accumulate(advances.begin(), advances.end(), 0.0f);
    if (characterWidths) *characterWidths = std::move(advances);
    return total;
}
