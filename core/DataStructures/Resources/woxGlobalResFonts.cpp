#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxGlobalQFM.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxResNames.h"
#include "core/DataStructures/Resources/woxResourceAliasName.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxPearsonHash.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"

namespace {

constexpr char kMetricVersionForAliases[] = "WOX V1.1";

void takeAliasFonts(woxAFPFont& font, const woxResourceAliasName* aliasEntry) {
    if (const auto* entry = dynamic_cast<const woxCharSetAliasName*>(aliasEntry)) {
        font.setAliasNamesList(entry->getAliasFontList());
    }
}

void takeMetricHeader(woxAFPFont& font, const _woxFontMetricHeader& header) {
    const std::string typeface = header.text(header.typeface);
    const std::string weight = header.text(header.weight);
    font.setFontTypeFaceName(typeface.c_str());
    font.setAfpFontName(typeface.c_str());
    font.setFGIDName(header.text(header.fgid).c_str());
    font.setFontWeight(weight.c_str());
    font.setBold(weight.c_str());
    font.setItalic(equalsIgnoringCase(header.text(header.italic), "on"));
    font.setFontWidth(header.text(header.width).c_str());
    font.setRelativeMetricUnitBase(header.relativeMetrics != 0);
    font.setNominalVerticalSize(static_cast<int16_t>(header.verticalSize));
    font.setHeight(header.verticalSize);
    font.setFontResolution(header.resolution);
    font.setFigureSpaceIncrement(header.figureSpaceIncrement);

    if (woxAFPFontRepresentation* representation = font.getAFPRepresentation()) {
        if (header.relativeMetrics != 0) {
            representation->setOutlineFont(true);
        } else {
            representation->setPatTechId(woxPatternTechnology::Raster);
        }
    }
}

[[noreturn]] void throwMissingFontData(const char* name, const char* kind) {
    // A thrown text must outlive its catcher.
    static std::string message;
    message = formatText("Data is not defined as object container for %s font (type=%s)", name, kind);
    throw message.c_str();
}

}  // namespace

void woxGlobalRes::writeMetricFileIfDue(woxAFPFont& font, woxCodePage* codePage) {
    if (!settings_.isQFM() || !font.isFound() || font.doesFontMetricExist()) return;

    const bool byAlias = settings_.isWOXNOP();
    const char* name = byAlias ? font.getPhysicalName() : font.getName();
    if (!hasDirectory(name)) {
        font.checkAndWriteQFM(name, codePage, byAlias ? kMetricVersionForAliases : nullptr, settings_);
    }
}

// The mapping definition

bool woxGlobalRes::hasCharSetFile(const char* name) {
    if (isNullOrEmpty(name) || hasDirectory(name)) return false;
    auto& files = input_->charSetFiles;
    const auto known = files.find(name);
    return known != files.end() ? known->second : files.emplace(name, source_->hasCharSetFile(name)).first->second;
}

void woxGlobalRes::fillFromMappingDef(woxAFPFont* font, woxMappingSections sections) {
    if (!font || !source_->isMappingOpen()) return;
    source_->fillFromMappingDef(*font, sections);
    font->setMappingDefFilled(true);
}

void woxGlobalRes::completeFont(woxAFPFont& font, const woxResourceAliasName* aliasEntry) {
    if (font.isMappingDefFilled()) return;

    woxMappingSections sections = woxMappingSections::None;
    if (isCodedFontName(font.getName())) {
        sections = woxMappingSections::XFont;
    } else if (isCharSetName(font.getName())) {
        sections = woxMappingSections::ForCharacterSet;
        takeAliasFonts(font, aliasEntry);
    }
    fillFromMappingDef(&font, sections);
}

// Character sets with their code pages

woxGlobalRes::FontRequest::FontRequest(const woxGlobalRes& registry, const char* charSetName, const char* codePageName)
    : charSet(charSetName),
      codePage(codePageName),
      charSetEntry(registry.findAlias(charSetName, ResType::Font)),
      charSetAlias(charSetEntry ? charSetEntry->getAliasName() : nullptr) {
    if (const auto* entry = registry.findAlias(codePageName, ResType::CodePage)) codePageAlias = entry->getAliasName();
}

void woxGlobalRes::getCharSetAndCodePage(const char* charSetName, const char* codePageName, _woxCSAndCPReference* ref,
                                         uint16_t flags, const char* fgidName, int size1, int size2) {
    const bool byFGID = flags & kFGIDFont;
    if (!ref || (!byFGID && (!charSetName || !codePageName))) return;
    *ref = {};

    const FontRequest request(*this, charSetName, codePageName);
    woxRes* font = getResource(charSetName, ResType::Font);
    bool fromMetric = false;
    if (!font && byFGID) {
        font = createFGIDFont(charSetName, fgidName, size1, size2);
    } else if (!font) {
        font = add(createFontFromMetric(request));
        fromMetric = font != nullptr;
        if (!font) font = get(charSetName, ResType::Font);
    }

    woxRes* codePage = fromMetric ? getResource(codePageName, ResType::CodePage) : get(codePageName, ResType::CodePage);
    if (!codePage && fromMetric) codePage = add(createCodePageForMetric(request));

    *ref = {static_cast<woxAFPFont*>(font), static_cast<woxCodePage*>(codePage)};
    if (font) pairUp(*ref->charSet, ref->codePage);
}

void woxGlobalRes::pairUp(woxAFPFont& font, woxCodePage* codePage) {
    if (!font.isMappingDefFilled()) fillFromMappingDef(&font, woxMappingSections::All);
    if (!codePage) return;

    font.setCodePageName(codePage->getName());
    font.setCodePageFound(codePage->isFound());
    font.setMappedCodePage(codePage);
    font.setEncoding(codePage->getEncoding());
    writeMetricFileIfDue(font, codePage);
}

std::unique_ptr<woxAFPFont> woxGlobalRes::createFontFromMetric(const FontRequest& request) {
    if (!settings_.isQFM() || !source_->allowsFontMetric(request.charSet)) return nullptr;

    const bool byAlias = settings_.isWOXNOP();
    const char* metricName = byAlias ? request.charSetAlias : request.charSet;
    woxGlobalQFM& metrics = *woxGlobalDSPool::getSingleton()->getGlobalQFM();
    const char* codePage = byAlias ? request.codePageAlias : request.codePage;
    if (!metrics.doesFontMetricExist(metricName, codePage, settings_)) return nullptr;
    woxTarnFontMetric* metric = metrics.get(metricName, settings_);

    auto font = std::make_unique<woxAFPFont>(request.charSet, request.codePage);
    font->setName(request.charSet);
    woxAFPFont::fillAttrUsingName(font.get(), settings_);
    font->setFound(true);
    font->setCharSetFound(true);
    font->setFontMetricExist(true);
    font->setFontMetricRef(metric);
    font->setCharacterSetName(request.charSet);
    if (request.charSetAlias) {
        font->setPhysicalName(request.charSetAlias);
        takeAliasFonts(*font, request.charSetEntry);
    }
    takeMetricHeader(*font, *metric->getHeader());

    source_->recordCharacterSet(*font);
    fillFromMappingDef(font.get(), woxMappingSections::ForCharacterSet);
    return font;
}

std::unique_ptr<woxRes> woxGlobalRes::createCodePageForMetric(const FontRequest& request) const {
    std::unique_ptr<woxCodePage> codePage = createMappedCodePage(request.codePage, true);
    if (request.codePageAlias) codePage->setPhysicalName(request.codePageAlias);
    return codePage;
}

// Fonts by font global id

woxRes* woxGlobalRes::getFont(const char* name, uint16_t flags, const char* fgidName, int size1, int size2) {
    if (!(flags & kFGIDFont)) return get(name, ResType::Font);
    woxRes* font = getResource(name, ResType::Font);
    return font ? font : createFGIDFont(name, fgidName, size1, size2);
}

woxRes* woxGlobalRes::createFGIDFont(const char* name, const char* fgidName, int size1, int size2) {
    std::unique_ptr<woxAFPFont> font = source_->fetchFGIDFont(fgidName, size1, size2);
    if (!font) return nullptr;
    font->setName(name);
    font->setFound(false);
    font->setInline(false);
    return input_->list(CharSets, woxResLocation::External).add(std::move(font));
}

// Fonts of PDF input

woxAFPFont* woxGlobalRes::getFontResource(const char* name, const char* typeface, const char* afpName, bool bold,
                                          bool italic, float size, bool add, bool fixedPitch, bool serif) {
    if (!name) return nullptr;

    const woxResList* fonts = getResourceList(ResType::Font, woxResLocation::Inline, name);
    if (auto* known = static_cast<woxAFPFont*>(fonts ? fonts->find(name) : nullptr)) {
        if (size > 0 && !known->getPhysicalFileName(size)) setPDFFontSize(*known, size);
        return known;
    }

    auto font = std::make_unique<woxAFPFont>(WOX_RT_PDF);
    font->setName(name);
    font->setAfpFontName(afpName);
    font->setFontTypeFaceName(typeface);
    font->setFamilyName(afpName);
    font->setBold(bold);
    font->setItalic(italic);
    if (fixedPitch) font->getIPFontRepresentation()->setFixedPitch(true);
    if (serif) font->getIPFontRepresentation()->setSerif(true);
    setPDFFontSize(*font, size);
    font->setInline(true);
    font->setFound(true);
    return static_cast<woxAFPFont*>(add ? this->add(std::move(font)) : keepUnlisted(std::move(font)));
}

void woxGlobalRes::setPDFFontSize(woxAFPFont& font, float size) {
    font.setHeight(saturatingCast<int>(size));
    font.setOriginalFontHeight(saturatingCast<int>(size));
    fillFromMappingDef(&font, woxMappingSections::Font);
}

// Data-object fonts

woxAFPFont* woxGlobalRes::getDataObjectFont(const char* name, uint8_t kind, uint16_t height, uint16_t width) {
    if (!name || (kind != kTrueTypeFont && kind != kTrueTypeCollection)) return nullptr;

    woxRes* container = get(name, ResType::ObjectContainer);
    if (!container) throwMissingFontData(name, kind == kTrueTypeCollection ? "TTC" : "TTF");

    const std::string fontName = "F1" + pearsonHashText(formatText("%s%04X", name, height));
    woxResList& fonts =
        input_->list(CharSets, container->isInline() ? woxResLocation::Inline : woxResLocation::External);
    auto* font = static_cast<woxAFPFont*>(fonts.findFont(fontName.c_str()));
    if (!font) {
        auto created = std::make_unique<woxAFPFont>();
        created->setName(fontName.c_str());
        created->setFontTypeFaceName(name);
        created->setAfpFontName(name);
        created->setHeight(woxAFPFont::kDecipointsPerPoint * height);
        created->setWidth(woxAFPFont::kDecipointsPerPoint * width);
        created->setFound(container->isFound());
        created->setInline(container->isInline());
        created->setDataObject(true);
        created->setFontData(container);
        font = static_cast<woxAFPFont*>(fonts.add(std::move(created)));
    }
    if (!font->isMappingDefFilled()) fillFromMappingDef(font, woxMappingSections::Font);
    // Where another face stands in for it, every output takes the weight and the style that its name gives.
    if (findIgnoringCase(name, "bold")) font->setBold(true);
    if (findIgnoringCase(name, "italic") || findIgnoringCase(name, "oblique")) font->setItalic(true);
    return font;
}
