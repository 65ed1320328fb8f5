#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/DataStructures/Fonts/Model/FontResource.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxFontLog.h"
#include "core/DataStructures/Fonts/woxFontLogWords.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Resources/woxResNames.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "deplibs/wox/libfont/DataStructures/woxFontRepresentation.h"

// The "-->" lines: which font the output really uses.

namespace {

using Record = tagCODEPAGE_USEDCHAR;
using PhysicalFile = woxAFPFont::PhysicalFile;

const char* describeLocation(woxCodePage::woxMapFileLocation location) {
    using enum woxCodePage::woxMapFileLocation;
    switch (location) {
    case CPGID: return "NC";
    case MappingDef: return "MD";
    case Descriptor: return "CP-DSC";
    case MappingDefDefault: return "MD-DEF";
    case IniDefault: return "INI";
    case Fallback: return "HC";
    default: return nullptr;
    }
}

void logActualCodePage(woxLogStream& log, const woxCodePage* codePage) {
    if (!codePage) return log.log(", ACP=PG-DEF:500.cp");
    const char* location = describeLocation(codePage->getMapFileLocation());
    location ? log.log(", ACP=%s:%s", location, orEmpty(codePage->getMapFileName())) : log.log(", ACP=PG-DEF");
}

// ---- AFP output

/// The resources that the AFP output names, each of which may be null.
struct AFPResourceNames {
    const char* codedFont = nullptr;
    const char* characterSet = nullptr;
    const char* codePage = nullptr;
};

const char* describeOrigin(PhysicalFile::Origin origin) {
    if (origin == PhysicalFile::Origin::MappingDefault) return "(MD-DEF)";
    return origin == PhysicalFile::Origin::ProgramDefault ? "(PG-DEF)" : "";
}

void logTypeface(woxLogStream& log, woxAFPFont& font) {
    log.log("TF=%s", fontLog::typeface(font.getFontTypeFaceName()));
    log.log(", W=%s, S=%s", fontLog::weight(font).c_str(), fontLog::size(font.getHeight()).c_str());
}

void logCodePageName(woxLogStream& log, const woxAFPFont& font, const char* name) {
    if (name) log.log(", CP=%s%s", name, fontLog::missing(font.isCodePageFound()));
}

void logBuiltCharacterSet(woxLogStream& log, woxAFPFont& font, const PhysicalFile* entry) {
    const char* id = font.getIPFontRepresentation()->getUniqueId();
    log.log("CS=%s, ", isNullOrEmpty(id) ? "(null)" : id);
    logTypeface(log, font);
    if (id) log.log(", RF");
    logCodePageName(log, font, entry ? entry->codePageName.get() : nullptr);
}

void logMappedCharacterSet(woxLogStream& log, woxAFPFont* font, const PhysicalFile* entry) {
    AFPResourceNames names;
    if (font->isSFResource()) {
        names = {font->getCodedFontName(), font->getCharacterSetName()};
        if (woxAFPFont* characterSet = woxAFPFont::findScriptFont(names.characterSet)) font = characterSet;
        names.codePage = font->getCodePageName();
    } else if (entry) {
        names = {entry->codedFontName.get(), entry->characterSetName.get(), entry->codePageName.get()};
    }

    const bool isDefault = isDefaultName(names.codedFont);
    if (names.codedFont && !font->isSFResource()) {
        log.log("CF=%s%s, ", names.codedFont, fontLog::missing(isDefault || font->isCodedFontFound()));
    }
    const bool named = !isNullOrEmpty(names.characterSet);
    if (named && !isDefault && !font->isCharSetFound()) {
        log.log("CS=%s(*), ", names.characterSet);
    } else if (named && entry) {
        log.log("CS=%s%s, ", names.characterSet, describeOrigin(entry->origin));
    }
    if (!isNullOrEmpty(font->getFGIDName())) log.log("FGID=%s, ", font->getFGIDName());
    logTypeface(log, *font);
    log.log(named && upperCase(names.characterSet[1]) == 'Z' ? ", OF" : ", RF");
    logCodePageName(log, *font, names.codePage);
}

// ---- PDF and raster output

struct UsedFont {
    const char* kind;
    const char* name;
};

bool usesDefaultFont(const woxAFPFont* font, const Record* record) {
    return !font || (record && record->outputFontType == WOX_OP_FONT_TYPE::DefaultFont);
}

void logDefaultFont(woxLogStream& log, const char* defaultCodePage, const woxFallbackFont& fallback) {
    const FOCA_CODEPAGEMAP* entry = theMappingDef().getCodePage(defaultCodePage, true);
    log.log("UsedFont=%s, TF=%s(D), W=M, S=%.2f, %s,  ACP=INI:%s, ENC=Ansi", orEmpty(fallback.name),
            orEmpty(fallback.typeface), fallback.height / 10.0, fallback.kind,
            entry ? (entry->cpgid + ".cp").c_str() : "");
}

const char* describeProgramType(woxAFPFont::FONT_TYPE type) {
    using enum de::tarn::ips::FONT_TYPE;
    switch (type) {
    case Type1: return "T1";
    case Type1C: return "T1C";
    case Type3: return "Type3";
    case TrueType: return "TT";
    case CIDTrueType: return "CID-TT";
    case CIDType1: return "CID-T1";
    case CIDType1C: return "CID-T1C";
    case CIDTrueTypeInOpenType:
    case CIDType1CInOpenType: return "CID-OT";
    default: return "";
    }
}

/// Writes the pieces of the description of a font for which an output has filled in the used-character record.
class UsedFontDescription {
public:
    UsedFontDescription(woxLogStream& log, woxAFPFont& font, const Record& record)
        : log_(log),
          font_(font),
          characterSet_(font.getCharacterSetFont() ? *font.getCharacterSetFont() : font),
          record_(record) {}

    const woxAFPFont& characterSet() const { return characterSet_; }
    bool ownGlyphs() const { return record_.renderingFlag == WOX_MD_CSR_FLAG::AFPFont; }
    bool isEmbedded() const { return record_.renderingFlag == WOX_MD_CSR_FLAG::Embed; }
    bool isReferenced() const { return record_.renderingFlag == WOX_MD_CSR_FLAG::Reference; }
    bool isDefaultTypeface() const { return record_.outputFontType == WOX_OP_FONT_TYPE::DefaultTypeface; }
    bool isStandardFont() const { return isDefaultTypeface() || record_.outputFontType == WOX_OP_FONT_TYPE::Standard; }

    const char* fileOrFontName() const {
        return (record_.outputFontFileName.empty() ? record_.outputFontName : record_.outputFontFileName).c_str();
    }

    UsedFont usedFont(const char* characterSetName) const {
        using enum WOX_OP_FONT_TYPE;
        const char* fontName = record_.outputFontName.c_str();
        switch (record_.outputFontType) {
        case Type3:
        case Raster: return {"RF", characterSetName};
        case Type1: return ownGlyphs() ? UsedFont{"OF", characterSetName} : UsedFont{"T1", fileOrFontName()};
        case TrueType: return {"TT", fileOrFontName()};
        case OpenType: return {"OT", fileOrFontName()};
        case RasterImage: return {"RI", fileOrFontName()};
        case CIDOutline:
            if (!ownGlyphs()) return {"OF(CID)", ""};
            return {"OF(CID)", isNullOrEmpty(characterSetName) ? fontName : characterSetName};
        default: return {"SF", fontName};
        }
    }

    void writeFont(UsedFont used) const {
        log_.log("UsedFont=%s, TF=%s%s, W=%s, S=%s, %s", used.name, record_.outputFontName.c_str(),
                 isDefaultTypeface() ? "(D)" : "", weight().c_str(), fontLog::size(characterSet_.getHeight()).c_str(),
                 used.kind);
        if (isReferenced() && !isStandardFont()) log_.log(", Ref");
        if (isEmbedded()) log_.log(", Emb");
    }

    /// Gives the encoding of the code page that it names, or null.
    const char* writeCodePage(const woxTextObject* text, const woxMappedRes* mapped) const {
        if (font_.getFontResource() && record_.renderingOption == woxRenderingOption::Rasterize) return nullptr;
        if (text && text->isSFObject()) {
            if (characterSet_.getCodePageName()) log_.log(",CP=%s", characterSet_.getCodePageName());
            return nullptr;
        }
        const woxCodePage* codePage = mapped ? mapped->getMappedCodePage() : nullptr;
        logActualCodePage(log_, codePage);
        return codePage ? codePage->getEncoding() : nullptr;
    }

private:
    std::string weight() const {
        if (ownGlyphs()) return fontLog::weight(characterSet_);
        return isDefaultTypeface() ? "M" : fontLog::weight(record_.bold, record_.light, record_.italic);
    }

    woxLogStream& log_;
    const woxAFPFont& font_;
    const woxAFPFont& characterSet_;
    const Record& record_;
};

void logAFPOutputFont(woxLogStream& log, woxTextObject* text, woxAFPFont* font, Record* record) {
    if (!font) return log.log(fontLog::kUndefinedFont);
    if (!text) return;

    if (fontLog::isRasterized(*font, record)) {
        if (const char* file = font->getFontProgramFile()) log.log("UsedFont=%s", file);
        log.log(", ");
        logTypeface(log, *font);
        return log.log(", RI");
    }

    const PhysicalFile* entry = font->getPhysicalFileName(static_cast<float>(font->getHeight()));
    if (font->hasRepresentation(WOX_RT_TYPE3)) {
        logBuiltCharacterSet(log, *font, entry);
    } else {
        logMappedCharacterSet(log, font, entry);
    }
    logActualCodePage(log, entry ? entry->codePage : nullptr);
}

void logPDFOutputFont(woxLogStream& log, const woxIni& settings, woxTextObject* text, woxMappedRes* mapped,
                      woxAFPFont* font, const woxFallbackFont& fallback, Record* record) {
    if (usesDefaultFont(font, record)) return logDefaultFont(log, settings.getDefaultAFPCodePage(), fallback);
    if (!record) return;

    const UsedFontDescription description(log, *font, *record);
    description.writeFont(description.usedFont(font->getCharacterSetName()));
    description.writeCodePage(text, mapped);

    const woxAFPFont& characterSet = description.characterSet();
    const char* codePageName = mapped ? mapped->getCodePageName() : characterSet.getCodePageName();
    log.log(", ENC=%s", description.ownGlyphs() ? codePageName : characterSet.getEncoding());
}

void logRasterOutputFont(woxLogStream& log, const woxIni& settings, woxTextObject* text, woxMappedRes* mapped,
                         woxAFPFont* font, const woxFallbackFont& fallback, Record* record) {
    using enum WOX_OP_FONT_TYPE;
    if (usesDefaultFont(font, record)) return logDefaultFont(log, settings.getDefaultAFPCodePage(), fallback);
    if (!record) return;

    const UsedFontDescription description(log, *font, *record);
    const de::tarn::ips::FontResource* resource = font->getFontResource();
    bool saidRaster = false;
    if (resource && resource->getHeader()) {
        description.writeFont(
            {describeProgramType(resource->getHeader()->getFontType()), description.fileOrFontName()});
    } else if (record->outputFontType == CIDOutline) {
        description.writeFont({"SF", record->outputFontName.c_str()});
    } else {
        const bool byTypeface = font->isType3() && !font->getCodedFontName();
        description.writeFont(
            description.usedFont(byTypeface ? font->getFontTypeFaceName() : font->getCharacterSetName()));
        saidRaster = record->outputFontType == Type3 || record->outputFontType == Raster;
    }
    if (description.ownGlyphs() && !saidRaster) log.log(", RF");
    if (font->isType3()) return;

    const char* encoding = description.writeCodePage(text, mapped);
    if (!description.isReferenced() || !description.isStandardFont()) {
        const bool fromFile =
            description.isReferenced() || description.isEmbedded() || (description.ownGlyphs() && resource);
        encoding = fromFile ? description.characterSet().getEncoding() : description.characterSet().getCodePageName();
    }
    log.log(", ENC=%s", encoding);
}

}  // namespace

void logOutputFontDetails(woxLogStream& log, const woxIni& settings, woxTextObject* text, woxMappedRes* mapped,
                          woxAFPFont* font, const woxFallbackFont& fallback, Record* record) {
    log.log("\n-->");
    const OutputFormat format = settings.getOutputFormat();
    if (format == OutputFormat::AFP) {
        logAFPOutputFont(log, text, font, record);
    } else if (isPDFOutput(format)) {
        logPDFOutputFont(log, settings, text, mapped, font, fallback, record);
    } else if (isRasterOutput(format) || format == OutputFormat::BMP) {
        logRasterOutputFont(log, settings, text, mapped, font, fallback, record);
    }
}
