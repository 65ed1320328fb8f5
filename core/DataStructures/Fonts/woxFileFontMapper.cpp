#include "core/DataStructures/Fonts/woxFileFontMapper.h"

#include <cstring>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxResNames.h"
#include "deplibs/wox/libfont/DataStructures/woxFontRepresentation.h"

WOX_POOL_CONFIGURED_SERVICE(woxFileFontMapper, FileFontMapper, DS_FILE_FONT_MAPPER);

namespace {

using FontType = de::tarn::ips::FONT_TYPE;
using Origin = tagWOX_PHYSICAL_FONT_FILE_NAME::Origin;

constexpr size_t kNameSize = 9;
constexpr size_t kCodedFontNameLength = 11;
constexpr char kUnknownCPGID[] = "382";
constexpr char kFallbackCodePage[] = "T1001141";

/// Into a caller's buffer of `size` bytes, terminated.
void copyOut(char* out, const std::string& text, size_t size = kNameSize) {
    if (!out) return;
    const size_t length = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

/// A copy, because a step may replace the text that the font holds.
std::string held(const char* text) {
    return orEmpty(text);
}

const char* nullIfEmpty(const std::string& text) {
    return text.empty() ? nullptr : text.c_str();
}

int heightForWidth(const char* family, int width) {
    constexpr int kMonospacedWidthPerHeight = 600;
    constexpr int kProportionalFactor = 3;
    constexpr int kDefaultHeight = 100;
    const std::string_view name = orEmpty(family);
    if (equalsIgnoringCase(name, "MODERN")) return width * 1000 / kMonospacedWidthPerHeight;
    if (equalsIgnoringCase(name, "ROMAN") || equalsIgnoringCase(name, "SWISS") || equalsIgnoringCase(name, "SCRIPT")) {
        return width * kProportionalFactor;
    }
    return kDefaultHeight;
}

/// The standard faces that stand in for a font that no line of the mapping names: a font of fixed pitch keeps its
/// columns in Courier, one with serifs keeps them in Times, any other is set in Helvetica.
enum class StandardFace { Sans, Serif, FixedPitch };

StandardFace standardFaceOf(const woxAFPFont& font) {
    const woxFontRepresentation* representation = font.getIPFontRepresentation();
    if (!representation) return StandardFace::Sans;
    if (representation->isFixedPitch()) return StandardFace::FixedPitch;
    return representation->isSerif() ? StandardFace::Serif : StandardFace::Sans;
}

/// The typeface of the lines of the mapping that stand in for the face; none for the mapping's default line.
const char* standardTypeface(StandardFace face) {
    switch (face) {
    case StandardFace::FixedPitch: return woxMappingDef::kFixedPitchTypeface;
    case StandardFace::Serif: return "Times";
    case StandardFace::Sans: break;
    }
    return nullptr;
}

const char* fallbackCharSet(bool bold, bool italic, StandardFace face) {
    switch (face) {
    case StandardFace::FixedPitch:
        if (italic) return bold ? "CZ4500" : "CZ4300";
        return bold ? "CZ4400" : "CZ4200";
    case StandardFace::Serif:
        if (italic) return bold ? "CZN500" : "CZN300";
        return bold ? "CZN400" : "CZN200";
    case StandardFace::Sans: break;
    }
    if (italic) return bold ? "CZH500" : "CZH300";
    return bold ? "CZH400" : "CZH200";
}

/// The typeface by which the mapping names the font: a font that a script names has only its AFP font name.
std::string typefaceOf(const woxAFPFont& font) {
    return held(!isNullOrEmpty(font.getFontTypeFaceName()) ? font.getFontTypeFaceName() : font.getAfpFontName());
}

woxRes* scriptResource(const char* name, woxRes::ResType type) {
    if (!name) return nullptr;
    woxGlobalRes& registry = theResources();
    woxRes* found = registry.getResourceFromSFGlobalList(name, type);
    return found ? found : registry.getResourceFromSFDocumentList(name, type);
}

/// The coded font, or else the character set and code page, of the font's line of [AFPFONT].
void takeMappedAFPFont(const tagAFP_FONTNAME& entry, woxAFPFont& font) {
    const auto height = static_cast<float>(font.getHeight());
    if (!entry.codedFontName.empty()) {
        font.setPhysicalFileName(height, entry.codedFontName.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, Origin::Mapped);
        font.setCodedFontFound(true);
    } else {
        font.setPhysicalFileName(height, nullptr, entry.characterSetName.c_str(), entry.codePageName.c_str(), nullptr,
                                 nullptr, nullptr, nullptr, nullptr, Origin::Mapped);
        font.setCharSetFound(true);
        font.setCodePageFound(true);
    }
}

/// The default line of [AFPFONT] for a font that has none of its own, or else the program's own default. A font of
/// fixed pitch or with serifs takes the lines of its standard face in its style where the mapping has them, and else,
/// as a mapping written before such lines expects, its default line; only a mapping without either leaves it to the
/// program's own face of its kind.
void takeDefaultAFPFont(woxMappingDef& mapping, woxAFPFont& font, WOX_FONT_WEIGHT weight, float pointSize) {
    const auto height = static_cast<float>(font.getHeight());
    const bool italic = font.isItalic();
    const StandardFace face = standardFaceOf(font);
    const char* typeface = standardTypeface(face);
    if (const tagAFP_FONTNAME* standard =
            typeface ? mapping.getAFPFontName(nullptr, typeface, weight, italic, pointSize) : nullptr) {
        takeMappedAFPFont(*standard, font);
        return;
    }
    if (const tagAFP_FONTNAME* fallback =
            mapping.getAFPFontName(kDefaultResName, kDefaultResName, weight, italic, pointSize)) {
        font.setPhysicalFileName(height, nullIfEmpty(fallback->codedFontName), nullIfEmpty(fallback->characterSetName),
                                 nullIfEmpty(fallback->codePageName), nullptr, nullptr, nullptr, nullptr, nullptr,
                                 Origin::MappingDefault);
    } else {
        font.setPhysicalFileName(height, nullptr, fallbackCharSet(font.isBold(), italic, face), kFallbackCodePage,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, Origin::ProgramDefault);
    }
    font.setCharSetFound(true);
    font.setCodePageFound(true);
}

/// The font's own names, with the files of the character set and code page that the data brought, for a Type 3 font
/// or an AFP font that is a resource of the data.
void keepOwnAFPFont(woxAFPFont& font) {
    const auto height = static_cast<float>(font.getHeight());
    const std::string codePageName = held(font.getCodePageName());
    const std::string charSetName = held(font.getCharacterSetName());
    const std::string codedFontName = held(font.getCodedFontName());
    if (font.getFontType() == FontType::Type3) {
        font.setPhysicalFileName(height, nullIfEmpty(codedFontName), nullIfEmpty(charSetName),
                                 nullIfEmpty(codePageName), nullptr, nullptr, nullptr, nullptr, nullptr,
                                 Origin::Mapped);
        return;
    }
    auto* charSet = dynamic_cast<woxAFPFont*>(scriptResource(nullIfEmpty(charSetName), woxRes::ResType::Font));
    auto* codePage = dynamic_cast<woxCodePage*>(scriptResource(nullIfEmpty(codePageName), woxRes::ResType::CodePage));
    const char* codedFontFile = codedFontName.empty() ? nullptr : font.getPhysicalName();
    const char* charSetFile =
        codedFontName.empty() ? font.getPhysicalName() : (charSet ? charSet->getPhysicalName() : nullptr);
    font.setPhysicalFileName(height, nullIfEmpty(codedFontName), nullIfEmpty(charSetName), nullIfEmpty(codePageName),
                             codedFontFile, charSetFile, codePage ? codePage->getPhysicalName() : nullptr, codePage,
                             charSet, Origin::Mapped);
}

}  // namespace

woxFileFontMapper::woxFileFontMapper(const woxIni& settings)
    : settings_(settings), mapping_(woxGlobalDSPool::getSingleton()->getMappingDef()) {}

bool woxFileFontMapper::forCodedAFPOutput() const {
    return settings_.getOutputFormat() == OutputFormat::AFP && settings_.isCodedOutput();
}

bool woxFileFontMapper::isOpen() const {
    return mapping_ && mapping_->isOpen();
}

template <typename Steps>
std::unique_ptr<woxAFPFont> woxFileFontMapper::unlessFailing(std::unique_ptr<woxAFPFont> font, Steps steps) {
    try {
        steps(*font);
    } catch (woxException* caught) {
        std::unique_ptr<woxException> error(caught);
        return nullptr;
    } catch (const char*) {
        return nullptr;
    }
    return font;
}

// ---- Fonts

std::unique_ptr<woxAFPFont> woxFileFontMapper::fetchAfpFont(const char* codedFontName) {
    if (!isOpen() || !codedFontName) return nullptr;
    if (!isCodedFontName(codedFontName) && !isDefaultName(codedFontName)) {
        warnAndLogAs(LogFlag::Detail, "Warning! Invalid Coded Font Name (%s), using array font mapping.\n",
                     "Warning! Invalid Coded Font Name (%s), using array font mapping.", codedFontName);
        return nullptr;
    }
    const std::string name = std::string(codedFontName).substr(0, kCodedFontNameLength);
    const std::optional<FOCA_CODEDFONTMAP> entry = mapping_->resolveCodedFont(name.c_str(), true);
    if (!entry) return nullptr;

    auto font = std::make_unique<woxAFPFont>(codedFontName);
    setKeyName(codedFontName);
    font->setCharacterSetName(entry->characterSetName.c_str());
    font->setCodePageName(entry->codePageName.c_str());
    woxAFPFont::fillAttrUsingName(font.get(), settings_);
    if (isNullOrEmpty(font->getFontTypeFaceName())) font->setFontTypeFaceName(font->getAfpFontName());

    return unlessFailing(std::move(font), [&](woxAFPFont& made) {
        fillFromSectionCHARSET(held(made.getCharacterSetName()).c_str(), made);
        fillFromSectionFGID(held(made.getFGIDName()).c_str(), made);
        fillFromSectionFONT(held(made.getAfpFontName()).c_str(), made);
    });
}

std::unique_ptr<woxAFPFont> woxFileFontMapper::fetchAfpFont(const char* charSetName, const char* codePageName) {
    if (!isOpen() || !charSetName) return nullptr;
    auto font = std::make_unique<woxAFPFont>(charSetName, codePageName);
    setKeyName(charSetName);
    if (!isDefaultName(charSetName)) {
        woxAFPFont::fillAttrUsingName(font.get(), settings_);
        if (isNullOrEmpty(font->getFontTypeFaceName())) font->setFontTypeFaceName(font->getAfpFontName());
    }

    return unlessFailing(std::move(font), [&](woxAFPFont& made) {
        fillFromSectionCHARSET(charSetName, made);
        fillFromSectionFGID(held(made.getFGIDName()).c_str(), made);
        fillFromSectionFONT(held(made.getAfpFontName()).c_str(), made);
    });
}

std::unique_ptr<woxAFPFont> woxFileFontMapper::fetchAfpFont(const char* fgid, const char* codePageName, int width,
                                                            int height) {
    if (!isOpen() || !fgid) return nullptr;
    auto font = std::make_unique<woxAFPFont>();
    font->setName(fgid);
    font->setFGIDName(fgid);
    font->setCodePageName(codePageName);
    setKeyName(fgid);

    return unlessFailing(std::move(font), [&](woxAFPFont& made) {
        fillFromSectionFGID(fgid, made);
        fillFromSectionFONT(held(made.getAfpFontName()).c_str(), made);
        made.setWidth(width);
        made.setHeight(height >= 1 ? height : heightForWidth(made.getFamilyName(), width));
    });
}

void woxFileFontMapper::fillFromMappingDef(woxAFPFont* font, woxMappingSections sections) {
    using enum woxMappingSections;
    if (!isOpen() || !font) return;
    try {
        if (hasAny(sections, XFont)) fillFromSectionXFONT(held(font->getCodedFontName()).c_str(), *font);
        if (hasAny(sections, CharSet)) fillFromSectionCHARSET(held(font->getCharacterSetName()).c_str(), *font);
        if (hasAny(sections, FGID)) fillFromSectionFGID(held(font->getFGIDName()).c_str(), *font);
        if (hasAny(sections, Font)) fillFromSectionFONT(held(font->getAfpFontName()).c_str(), *font);
        if (hasAny(sections, InputFontAliases)) fillFromCodedInputFont(held(font->getAfpFontName()).c_str(), *font);
    } catch (woxException* caught) {
        std::unique_ptr<woxException> error(caught);
    } catch (const char*) {
    }
}

// ---- The sections

void woxFileFontMapper::fillFromSectionXFONT(const char* codedFontName, woxAFPFont& font) {
    if (!isOpen() || !isCodedFontName(codedFontName)) return;
    if (const auto entry = mapping_->resolveCodedFont(codedFontName, !font.isFound())) {
        font.setCharacterSetName(entry->characterSetName.c_str());
        font.setCodePageName(entry->codePageName.c_str());
    }
}

void woxFileFontMapper::fillFromSectionCHARSET(const char* charSetName, woxAFPFont& font) {
    if (!isOpen()) return;
    const FOCA_CHARACTERSET* entry = mapping_->getCharSet(charSetName, !font.isFound());
    if (!entry) return;

    if (std::string_view(orEmpty(charSetName)) == kDefaultResName || !isDefaultName(entry->name.c_str())) {
        font.setHeight(entry->height);
        font.setOriginalFontHeight(entry->height);
        font.setWidth(entry->width);
    } else {
        warnAndLogAs(LogFlag::Detail, "Warning! Character set %s not found in mapping.def, using DEFAULT CS.\n",
                     "Warning! Character set %s not found in mapping.def, using DEFAULT CS.", charSetName);
        // The size that the name gives stays.
        if (font.getHeight() < 1 && entry->height >= 0) {
            font.setHeight(entry->height);
            font.setOriginalFontHeight(entry->height);
        }
        if (font.getWidth() < 1 && entry->width >= 0) font.setWidth(entry->width);
    }
    font.setStrikeOver(entry->strikeOver);
    font.setUnderLine(entry->underLine);
    font.setFGIDName(entry->fgid.c_str());
}

void woxFileFontMapper::fillFromSectionFGID(const char* fgid, woxAFPFont& font) {
    if (!isOpen()) return;
    const tagFOCA_FONTGROUP* entry = mapping_->getFontGroup(fgid, !font.isFound());
    if (!entry) return;

    const bool standsIn = entry->fgid == kDefaultResName;
    if (std::string_view(orEmpty(font.getCharacterSetName())) == kDefaultResName || !standsIn) {
        font.setFGIDName(fgid);
        font.setFamilyName(entry->style.c_str());
        font.setBold(entry->weight.c_str());
        font.setLight(entry->weight.c_str());
        font.setItalic(entry->italic);
        font.setAfpFontName(entry->logicalName.c_str());
        font.setFontTypeFaceName(entry->logicalName.c_str());
        return;
    }
    if (isNullOrEmpty(font.getFGIDName())) font.setFGIDName(fgid);
    if (isNullOrEmpty(font.getFamilyName())) font.setFamilyName(entry->style.c_str());
    if (isNullOrEmpty(font.getAfpFontName())) {
        font.setAfpFontName(entry->logicalName.c_str());
        font.setFontTypeFaceName(entry->logicalName.c_str());
    }
}

void woxFileFontMapper::fillFromSectionFONT(const char* afpFontName, woxAFPFont& font) {
    if (!isOpen()) return;
    if (forCodedAFPOutput()) return fillFromSectionAFPFONT(afpFontName, font);
    if (const tagFOCA_FONTNAME* entry = mapping_->getFontName(afpFontName, !font.isFound())) {
        font.setAfpFontName(entry->fontName.c_str());
        font.setAliasNamesList(entry->aliases.get());
    }
}

void woxFileFontMapper::fillFromSectionAFPFONT(const char*, woxAFPFont& font) {
    if (!isOpen()) return;
    const bool italic = font.isItalic();
    // The sizes of the mapping definition are in points.
    const float pointSize = static_cast<float>(font.getHeight()) / woxAFPFont::kDecipointsPerPoint;
    const std::string typeface = typefaceOf(font);
    const std::string lookup = font.isPDFFont() ? held(font.getAfpFontName()) : typeface;
    const WOX_FONT_WEIGHT weight = font.isBold() ? WOX_FONT_WEIGHT::Bold : WOX_FONT_WEIGHT::Regular;
    if (const tagAFP_FONTNAME* entry =
            mapping_->getAFPFontName(typeface.c_str(), lookup.c_str(), weight, italic, pointSize)) {
        return takeMappedAFPFont(*entry, font);
    }

    const FontType type = font.getFontType();
    const bool afpKind = type == FontType::AFPRaster || type == FontType::AFPOutline;
    if ((!font.isSFResource() || !afpKind) && type != FontType::Type3) {
        return takeDefaultAFPFont(*mapping_, font, weight, pointSize);
    }
    keepOwnAFPFont(font);
}

std::optional<woxAFPFaceNames> woxFileFontMapper::italicAFPFaceOf(const woxAFPFont& font) const {
    if (!isOpen() || !forCodedAFPOutput()) return std::nullopt;
    const float pointSize = static_cast<float>(font.getHeight()) / woxAFPFont::kDecipointsPerPoint;
    const std::string typeface = typefaceOf(font);
    const std::string lookup = font.isPDFFont() ? held(font.getAfpFontName()) : typeface;
    const WOX_FONT_WEIGHT weight = font.isBold() ? WOX_FONT_WEIGHT::Bold : WOX_FONT_WEIGHT::Regular;
    const auto italicFace = [](const tagAFP_FONTNAME& entry) -> std::optional<woxAFPFaceNames> {
        if (!entry.italic) return std::nullopt;
        return woxAFPFaceNames{entry.codedFontName, entry.characterSetName};
    };
    if (const tagAFP_FONTNAME* entry =
            mapping_->getAFPFontName(typeface.c_str(), lookup.c_str(), weight, true, pointSize)) {
        return italicFace(*entry);
    }
    const FontType type = font.getFontType();
    const bool afpKind = type == FontType::AFPRaster || type == FontType::AFPOutline;
    if ((font.isSFResource() && afpKind) || type == FontType::Type3) return std::nullopt;
    const StandardFace face = standardFaceOf(font);
    const char* standard = standardTypeface(face);
    if (const tagAFP_FONTNAME* entry =
            standard ? mapping_->getAFPFontName(nullptr, standard, weight, true, pointSize) : nullptr) {
        return italicFace(*entry);
    }
    if (const tagAFP_FONTNAME* fallback =
            mapping_->getAFPFontName(kDefaultResName, kDefaultResName, weight, true, pointSize)) {
        return italicFace(*fallback);
    }
    return woxAFPFaceNames{"", fallbackCharSet(font.isBold(), true, face)};
}

void woxFileFontMapper::fillFromCodedInputFont(const char* afpFontName, woxAFPFont& font) {
    if (!isOpen()) return;
    if (const tagInputFontAlias* entry = mapping_->getInputFontAlias(afpFontName, !font.isFound())) {
        font.setAliasNamesList(entry->aliases.get());
    }
}

// ---- Names

void woxFileFontMapper::getCodePageName(const char* codedFontName, char* out, bool withDefault) const {
    if (!isOpen() || !out) return;
    const std::optional<FOCA_CODEDFONTMAP> entry = mapping_->resolveCodedFont(codedFontName, withDefault);
    copyOut(out, entry ? entry->codePageName : "");
}

void woxFileFontMapper::getCharSetName(const char* codedFontName, char* out) const {
    if (!isOpen() || !out) return;
    const std::optional<FOCA_CODEDFONTMAP> entry = mapping_->resolveCodedFont(codedFontName, false);
    copyOut(out, entry ? entry->characterSetName : "");
}

void woxFileFontMapper::getCSAndCPNames(const char* codedFontName, char* outCharSet, char* outCodePage) const {
    if (!isOpen()) return;
    const std::optional<FOCA_CODEDFONTMAP> entry = mapping_->resolveCodedFont(codedFontName, false);
    copyOut(outCharSet, entry ? entry->characterSetName : "");
    copyOut(outCodePage, entry ? entry->codePageName : "");
}

char* woxFileFontMapper::getCodePageNameFromCPGID(const char* cpgid, char* out) const {
    if (!isOpen() || !out) return nullptr;
    const FOCA_CODEPAGEMAP* entry = mapping_->getCodePageUsingGID(cpgid);
    if (!entry) return nullptr;
    copyOut(out, entry->name);
    return out;
}

void woxFileFontMapper::getCodePageID(const char* codePageName, char* out) const {
    constexpr size_t kCPGIDSize = 10;
    if (!out) return;
    if (!isOpen() || !codePageName) return copyOut(out, kUnknownCPGID, kCPGIDSize);

    const FOCA_CODEPAGEMAP* entry = mapping_->getCodePage(codePageName, true);
    if (!entry) {
        warnAndLogAs(LogFlag::Detail, "Warning! Neither requested codepage (%s) nor DEFAULT found, using 382\n",
                     "Warning! Neither requested codepage (%s) nor DEFAULT found, using 382", codePageName);
        return copyOut(out, kUnknownCPGID, kCPGIDSize);
    }
    if (isDefaultName(entry->name.c_str()) && !isDefaultName(codePageName)) {
        warnAndLogAs(LogFlag::Detail, "Warning! Codepage (%s) not found, using DEFAULT (%s).\n",
                     "Warning! Codepage (%s) not found, using DEFAULT (%s).", codePageName, entry->cpgid.c_str());
    }
    copyOut(out, entry->cpgid, kCPGIDSize);
}

const FOCA_CODEPAGEMAP* woxFileFontMapper::getCodePage(const char* name, bool withDefault) const {
    return isOpen() && name ? mapping_->getCodePage(name, withDefault) : nullptr;
}
