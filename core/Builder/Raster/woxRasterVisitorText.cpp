#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/Raster/woxRasterVisitor.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "core/DataStructures/Fonts/Model/FontType.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxCodePageUsedChar.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Resources/woxResObjectContainer.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/Builder/woxFontConverter.h"
#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"
#include "deplibs/wox/libfont/DataStructures/woxIPSFontRepresentation.h"
#include "gdext/woxGDFreeType.h"

namespace {

using de::tarn::ips::FONT_TYPE;

constexpr int kDefaultSpaceCode = 0x40;
/// A code that no byte of a text has.
constexpr int kNoSpaceCode = 0xFFFF;

woxAFPFont* characterSetOf(woxTextObject& text) {
    woxAFPFont* font = text.getAfpFont();
    if (!font) return nullptr;
    if (font->getCodedFontName()) {
        if (woxAFPFont* characterSet = font->getCharacterSetFont()) return characterSet;
    }
    return font;
}

woxCodePage* codePageOf(woxTextObject& text, woxAFPFont* characterSet) {
    if (woxMappedRes* mapped = text.getMappedFont(); mapped && mapped->getMappedCodePage()) {
        return mapped->getMappedCodePage();
    }
    if (text.getLPDCodePage()) return text.getLPDCodePage();
    return characterSet && characterSet->isSFResource() ? characterSet->getMappedCodePage() : nullptr;
}

float fontHeightInUnits(const woxAFPFont* font, float unitsPerInch) {
    const int height = font && font->getHeight() > 0 ? font->getHeight() : 100;
    return static_cast<float>(height) * unitsPerInch / 720;
}

}  // namespace

int woxRasterVisitor::writeTextObject(woxTextObject* text) {
    if (!initialized_ || !text || skipPageContent_) return 0;
    moveAbsolutePosition(text);
    // Text of PDF input may run at any angle, which its rotation keeps; its inline axis is then only the nearest
    // right angle.
    if (std::fmod(text->getRotation(), 90.0F) == 0) {
        text->setRotation(text->getIAxisRot(), woxGraphicObject::rotation::CounterClockwise);
    }
    if (isTextSuppresed(text)) return 0;

    implementor_->beginText(*text);
    const woxScopeExit drawn([this] { implementor_->endText(); });
    const woxAFPFont* font = text->getAfpFont();
    const FONT_TYPE type = font ? font->getFontType() : FONT_TYPE::NotSet;
    // A TrueType font of an object container is drawn from its own file, as the fonts of PDF input are.
    if (font && font->isDataObject()) {
        if (!text->isSFObject()) writeTextObjectUsingType1TTFont(text);
        return 1;
    }
    switch (type) {
    case FONT_TYPE::Type1:
    case FONT_TYPE::TrueType:
    case FONT_TYPE::OpenType:
    case FONT_TYPE::CIDTrueType:
    case FONT_TYPE::CIDType1:
    case FONT_TYPE::CIDType1C:
    case FONT_TYPE::CIDTrueTypeInOpenType:
    case FONT_TYPE::CIDType1CInOpenType:
        if (!text->isSFObject()) writeTextObjectUsingType1TTFont(text);
        break;
    case FONT_TYPE::Type3:
        // The script's fonts are AFP character sets, whatever type they carry.
        if (text->isSFObject()) {
            writeTextObjectUsingAFPFont(text);
        } else {
            writeTextObjectUsingType3Font(text);
        }
        break;
    default: writeTextObjectUsingAFPFont(text); break;
    }
    return 1;
}

void woxRasterVisitor::writeTextObjectUsingAFPFont(woxTextObject* text) {
    if (!text->getAfpFont() && text->getMappedFont()) {
        if (auto* mapped = dynamic_cast<woxAFPFont*>(text->getMappedFont()->getMappedRes())) text->setAfpFont(mapped);
    }
    woxAFPFont* font = text->getAfpFont();
    woxAFPFont* characterSet = characterSetOf(*text);
    const WOX_MD_CSR_FLAG flag =
        characterSet ? theMappingDef().getProcessFlag(characterSet->getCharacterSetName()) : WOX_MD_CSR_FLAG::Reference;
    const auto* representation =
        characterSet ? dynamic_cast<const woxIPSFontRepresentation*>(characterSet->getIPFontRepresentation()) : nullptr;
    const woxPatternTechnology technology = representation && representation->getType() == WOX_RT_AFP
                                                ? representation->getPatTechId()
                                                : woxPatternTechnology::Invalid;
    const bool ownGlyphs = flag != WOX_MD_CSR_FLAG::Reference && flag != WOX_MD_CSR_FLAG::Embed;
    if (font && !font->doesFontMetricExist() && ownGlyphs &&
        (technology == woxPatternTechnology::Raster || technology == woxPatternTechnology::Type1) &&
        checkAFPResources(text, font) == 1) {
        if (technology == woxPatternTechnology::Raster) {
            writeTextUsingRF(text);
        } else {
            writeTextUsingOF(text);
        }
        return;
    }
    writeTextUsingSubFont(text);
}

void woxRasterVisitor::writeTextUsingSubFont(woxTextObject* text) {
    const char* bytes = text->getText();
    const int length = bytes ? static_cast<int>(std::strlen(bytes)) : 0;
    if (isTextNULL(text, bytes, length)) return;

    woxAFPFont* characterSet = characterSetOf(*text);
    if (characterSet) assertTextForOutline(text, characterSet);
    woxCodePage* codePage = codePageOf(*text, characterSet);
    const int spaceCode = codePage ? codePage->getSpaceCharCodePoint() : kDefaultSpaceCode;
    const bool complete = characterSet && characterSet->isCharSetFound() && codePage && codePage->servesCharacterSets();
    tagCODEPAGE_USEDCHAR* record = characterSet ? getCodePageUsedCharObj(text, characterSet, false) : nullptr;

    const _woxFloatPoint start = coordinateSystem_->getNativePos();
    implementor_->setFont(text, characterSet, record);
    if (logWants(LogFlag::General)) logInputColour(*text);

    long colour = -1;
    // With a record, each character advances by the metrics of the character set; the font file only draws it. A
    // character set with a font-metric file has no such metrics: its text is drawn by the substitute font alone.
    const bool ownMetrics = !characterSet || text->isSFObject() || !characterSet->doesFontMetricExist();
    const float advance = complete && record && ownMetrics ? implementor_->writeText(text, characterSet, record, bytes,
                                                                                     length, spaceCode, &colour, false)
                                                           : implementor_->writeText(text, characterSet, &colour);
    if (advance > 0) coordinateSystem_->incrementIValue(advance);
    if (logWants(LogFlag::General)) logOutputColour(colour);
    logFontOnce(text, characterSet);
    checkTextBounds(text, start, characterSet);
    logText(LogFlag::Font, "\n  @(%.2f,%.2f)>%s< %s", text->getAbsoluteXPos(), text->getAbsoluteYPos(), bytes,
            advance < 0 ? " (text not written)" : "");
}

void woxRasterVisitor::writeTextObjectUsingType1TTFont(woxTextObject* text) {
    woxAFPFont* font = text->getAfpFont();
    if (!font || !text->getOrgText() || text->getTextLen() == 0) return;
    const char* encoding = orEmpty(font->getEncoding());
    if (text->isBlank() && !equalsIgnoringCase(encoding, "identity-h") && !equalsIgnoringCase(encoding, "identity-v") &&
        !equalsIgnoringCase(encoding, "Built-in") && !text->isUsesCustomEnc()) {
        return;
    }
    assertTextForOutline(text, font);
    tagCODEPAGE_USEDCHAR* record = getCodePageUsedCharObj(text, font, true);
    // A font that the input names but does not hold is drawn in the substitute font that looks most like it.
    if (setType1TTFont(text, font, record) == -1) return writeTextInSubstituteFont(text, font);

    if (logWants(LogFlag::General)) logInputColour(*text);
    const _woxFloatPoint start = coordinateSystem_->getNativePos();
    const int resolution = ini_->getPageResolution();
    long colour = -1;
    const float returned = implementor_->writeText(text, font, resolution, &colour);
    const float coordinateResolution = coordinateSystem_->getResolution() ? coordinateSystem_->getResolution() : 240;
    const float advance = returned * static_cast<float>(resolution) / coordinateResolution;
    if (advance > 0) coordinateSystem_->incrementIValue(advance);
    if (logWants(LogFlag::General)) logOutputColour(colour);
    logFontOnce(text, font);
    checkTextBounds(text, start, font);
    logText(LogFlag::Font, "\n  @(%.2f,%.2f)>%s<", text->getAbsoluteXPos(), text->getAbsoluteYPos(),
            orEmpty(text->getText()));
}

void woxRasterVisitor::writeTextInSubstituteFont(woxTextObject* text, woxAFPFont* font) {
    if (logWants(LogFlag::General)) logInputColour(*text);
    const _woxFloatPoint start = coordinateSystem_->getNativePos();
    implementor_->setFont(text, font, nullptr);
    long colour = -1;
    const float advance = implementor_->writeText(text, font, &colour);
    if (advance > 0) coordinateSystem_->incrementIValue(advance);
    if (logWants(LogFlag::General)) logOutputColour(colour);
    checkTextBounds(text, start, font);
    logText(LogFlag::Font, "\n  @(%.2f,%.2f)>%s< %s", text->getAbsoluteXPos(), text->getAbsoluteYPos(),
            orEmpty(text->getText()), advance < 0 ? " (text not written)" : "");
}

int woxRasterVisitor::setType1TTFont(woxTextObject* text, woxAFPFont* font, tagCODEPAGE_USEDCHAR* record) {
    if (!text || !font) return -1;
    const char* file = font->isDataObject() ? containerFontFile(*font) : font->getFontProgramFile();
    // A font that the input names without holding it is drawn in the face that the font mapping gives it, as the
    // other outputs and page images drawn whole draw it.
    if (isNullOrEmpty(file) && !font->isDataObject()) file = font->findExternalProgramFile(*ini_).c_str();
    if (isNullOrEmpty(file)) {
        // The caller draws such text in a substitute, so the console hears of each font once in the run.
        const char* name = font->getAfpFontName() ? font->getAfpFontName() : "null";
        constexpr const char* kNoFile = "Warning! Font filename is null. Font=%s, Text=%s";
        if (woxGlobalDSPool::getSingleton()->isFirstSubstitutedFont(name)) {
            warnLineAndLog(LogFlag::Detail, kNoFile, name, orEmpty(text->getOrgText()));
        } else {
            logLine(LogFlag::Detail, kNoFile, name, orEmpty(text->getOrgText()));
        }
        return -1;
    }
    if (!isReadableFontFile(file, *font)) {
        theResources().countUndrawnObject();
        return -1;
    }
    implementor_->setFont(file);
    if (record) {
        record->renderingFlag = WOX_MD_CSR_FLAG::AFPFont;
        record->outputFontFileName = file;
        record->outputFontName = orEmpty(font->getAfpFontName());
    }
    return 1;
}

bool woxRasterVisitor::isReadableFontFile(const char* file, const woxAFPFont& font) {
    const auto [known, added] = readableFontFiles_.try_emplace(file, true);
    if (!added) return known->second;
    // FreeType leaves the text of a font that it cannot read out without a word, so it is opened here once. Its
    // first glyph needs no character map.
    int box[8] = {};
    const uint16_t firstGlyph = 0;
    const char* error =
        gdImageStringFTIdentityEx(nullptr, box, 0, file, 0, 0, 10, 0, &firstGlyph, 1, nullptr, nullptr, 0);
    if (!error) return true;
    known->second = false;
    warnLineAndLog(LogFlag::Font,
                   "Warning! The font program of %s cannot be read (%s); a substitute font stands in for it",
                   orEmpty(font.getFontTypeFaceName() ? font.getFontTypeFaceName() : font.getAfpFontName()), error);
    return false;
}

const char* woxRasterVisitor::containerFontFile(woxAFPFont& font) {
    if (const auto written = containerFontFiles_.find(&font); written != containerFontFiles_.end()) {
        return written->second.path().c_str();
    }
    auto* resource = dynamic_cast<woxResObjectContainer*>(font.getFontData());
    auto* container = resource ? dynamic_cast<woxContainerObject*>(resource->getFirstObject()) : nullptr;
    if (!container) return nullptr;
    const woxByteSpan data = container->getData();
    if (data.empty()) return container->getFileName();

    const char* directory = ini_->getTempPath();
    std::optional<woxTempFile> file =
        woxTempFile::create(isNullOrEmpty(directory) ? woxTempFile::defaultDirectory() : directory, ".ttf");
    if (!file || std::fwrite(data.data(), 1, data.size(), file->file()) != data.size() ||
        std::fflush(file->file()) != 0) {
        warnLineAndLog(LogFlag::Detail, "Warning! The font of object container %s could not be written: %s",
                       orEmpty(font.getFontTypeFaceName()), std::strerror(errno));
        return nullptr;
    }
    return containerFontFiles_.emplace(&font, std::move(*file)).first->second.path().c_str();
}

void woxRasterVisitor::checkTextBounds(woxTextObject* text, _woxFloatPoint start, woxAFPFont* font) {
    _woxFloatPoint end = coordinateSystem_->getNativePos();
    const float height = fontHeightInUnits(font, static_cast<float>(pageResolution_ ? pageResolution_ : 240));
    switch (static_cast<int>(text->getRotation())) {
    case 90: end.x += height; break;
    case 180: end.y += height; break;
    case 270: end.x -= height; break;
    default: end.y -= height; break;
    }
    outOfPageBounds(start, end, static_cast<uint16_t>(text->getRotation()), nullptr, GraphObjectType::Text);
}

void woxRasterVisitor::writeTextUsingOF(woxTextObject* text) {
    if (!text->getOrgText() || text->getTextLen() == 0) return;
    woxAFPFont* characterSet = characterSetOf(*text);
    if (!characterSet) return;
    assertTextForOutline(text, characterSet);
    const woxCodePage* codePage = codePageOf(*text, characterSet);
    tagCODEPAGE_USEDCHAR* record = getCodePageUsedCharObj(text, characterSet, true);
    if (!record) return;
    setOutlineFont(text, characterSet, record);
    const int spaceCode = codePage ? codePage->getSpaceCharCodePoint() : kNoSpaceCode;

    if (logWants(LogFlag::General)) logInputColour(*text);
    const _woxFloatPoint start = coordinateSystem_->getNativePos();
    long colour = -1;
    const woxByteSpan bytes = text->getOrgBytes();
    const float advance =
        implementor_->writeText(text, characterSet, record, reinterpret_cast<const char*>(bytes.data()),
                                static_cast<int>(bytes.size()), spaceCode, &colour, true);
    coordinateSystem_->incrementIValue(advance);
    if (logWants(LogFlag::General)) logOutputColour(colour);
    logFontOnce(text, characterSet);
    checkTextBounds(text, start, characterSet);
    logText(LogFlag::Font, "\n  @(%.2f,%.2f)>%s< ", text->getAbsoluteXPos(), text->getAbsoluteYPos(),
            orEmpty(text->getText()));
}

void woxRasterVisitor::setOutlineFont(woxTextObject* text, woxAFPFont* characterSet, tagCODEPAGE_USEDCHAR* record) {
    if (!initialized_ || !text || !characterSet || !record) return;
    woxCodePage* codePage = codePageOf(*text, characterSet);
    currentFontHeight_ = characterSet->getHeight();
    currentFontWidth_ = characterSet->getWidth();

    // Text runs add to the record as they come, so a font converted earlier may lack the glyphs of this text.
    const bool stale = convertedCounts_.contains(record) && convertedCounts_[record] != record->usedCount;
    if (record->outputFontType == WOX_OP_FONT_TYPE::NotSet || stale) {
        if (!convertOutlineFont(*characterSet, codePage, *record)) return;
    }
    implementor_->setOutlineFont(text, characterSet, record);
}

bool woxRasterVisitor::convertOutlineFont(woxAFPFont& characterSet, const woxCodePage* codePage,
                                          tagCODEPAGE_USEDCHAR& record) {
    woxFontRepresentation* representation = characterSet.getIPFontRepresentation();
    if (!representation) return false;
    if (codePage) {
        representation->setSpaceCharCodePoint(codePage->getSpaceCharCodePoint());
        representation->setSpaceCharGCGID(codePage->getCharName(codePage->getSpaceCharCodePoint()));
        representation->setDefCharGCGID(codePage->getDefaultCharName());
    }
    representation->setUsedCharCount(record.usedCount);
    representation->setUsedCharIdArray(record.glyphNames);
    representation->setFirstUsedChar(record.firstCode);
    representation->setLastUsedChar(record.lastCode);

    // The names come from the input: they must not lead out of the directory, nor split the pair of paths that the
    // font deletes. The directory is this run's own, so that another run cannot overwrite the files.
    const std::string name = woxFontUtils::toFileName(
        formatText("%s-%s", orEmpty(characterSet.getCharacterSetName()), record.codePageName.c_str()));
    const std::string& directory = woxFontUtils::privateFontDirectory(ini_->getTempPath());
    if (directory.empty()) {
        warnLineAndLog(LogFlag::Detail, "Warning! Outline font %s could not be converted to Type 1: %s", name.c_str(),
                       std::strerror(errno));
        return false;
    }
    const std::string base = directory + name;
    const std::string metricPath = base + ".pfm", programPath = base + ".pfb";

    woxFontConverter converter;
    converter.setQuiet(ini_->isQuiet());
    converter.setLogStream(&theLog());
    converter.setOPFontName(name.c_str());
    const std::unique_ptr<woxRepresentation> metric = converter.convert(representation, WOX_RT_PFM);
    const std::unique_ptr<woxRepresentation> program = converter.convert(representation, WOX_RT_PFB);
    representation->setUsedCharIdArray({});
    const auto* metricFont = dynamic_cast<const woxFontRepresentation*>(metric.get());
    const auto* programFont = dynamic_cast<const woxFontRepresentation*>(program.get());
    // The face caches keep faces by path for the run: a font of the same name converted before, by this visitor or
    // an earlier one, must not be drawn from without the new glyphs.
    wox_gdFontCacheForget(programPath.c_str());
    wox_gdFontCacheForget(metricPath.c_str());
    if (!metricFont || !programFont || metricFont->writeToFile(metricPath.c_str()) != 0 ||
        programFont->writeToFile(programPath.c_str()) != 0) {
        warnLineAndLog(LogFlag::Detail, "Warning! Outline font %s could not be converted to Type 1.", name.c_str());
        return false;
    }
    record.outputFontFileName = programPath;
    record.outputFontName = programFont->getNameWithStyle();
    record.outputFontType = WOX_OP_FONT_TYPE::Type1;
    record.renderingFlag = WOX_MD_CSR_FLAG::AFPFont;
    characterSet.addOFFilename(formatText("%s|%s", metricPath.c_str(), programPath.c_str()).c_str());
    convertedCounts_[&record] = record.usedCount;
    return true;
}
