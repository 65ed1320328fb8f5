#include "core/Base/woxLogStream.h"
#include "core/DataStructures/Fonts/woxFontLog.h"
#include "core/DataStructures/Fonts/woxFontLogWords.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Resources/woxResNames.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"

// The "==>" lines: which font the input asks for.

namespace {

const char* describePDFFontType(woxAFPFont::FONT_TYPE type) {
    using enum de::tarn::ips::FONT_TYPE;
    switch (type) {
    case Type1: return ", Type1";
    case Type3: return ", Type3";
    case TrueType: return ", TrueType";
    case OpenType: return ", OpenType";
    case CIDTrueType: return ", TrueType(CID)";
    case CIDType1: return ", Type1(CID)";
    case CIDType1C: return ", Type1C(CID)";
    case CIDTrueTypeInOpenType: return ", OpenType(TrueType-CID)";
    case CIDType1CInOpenType: return ", OpenType(Type1-CID)";
    default: return "";
    }
}

/// Writes the pieces of the description of an AFP font.
struct AFPInputDescription {
    woxLogStream& log;
    const woxTextObject& text;
    const woxMappedRes* mapped;
    const woxAFPFont& font;
    const woxAFPFont& characterSet;
    bool asRequested;  ///< with the sizes and names of the input, not those that the output uses

    bool byFGID() const { return mapped && mapped->isFGIDFont(); }
    const woxMapCodedFont* mapEntry() const { return mapped ? mapped->getMapCodedFont() : nullptr; }

    void writeType3Id() const {
        const char* id = characterSet.getIPFontRepresentation()->getUniqueId();
        log.log("CS=%s, ", isNullOrEmpty(id) ? "(null)" : id);
    }

    void writeResourceNames() const {
        if (!characterSet.isAFPFont() || byFGID()) return;

        if (const char* name = font.getCodedFontName(); !isNullOrEmpty(name)) {
            log.log("CF=%s%s, ", name, fontLog::missing(isDefaultName(name) || font.isCodedFontFound()));
        }
        const char* name = characterSet.getCharacterSetName();
        const bool found = isDefaultName(name) || characterSet.isCharSetFound();
        if (!isNullOrEmpty(name) && (!found || font.isAFPFont() || font.hasRepresentation(WOX_RT_AFP_CHARSET))) {
            log.log("CS=%s%s, ", name, fontLog::missing(found));
        }
    }

    void writeGlobalIds() const {
        const char* fgid = characterSet.getFGIDName();
        if (!isNullOrEmpty(fgid)) log.log("FGID=%s, ", fgid);
        if (!mapEntry()) return;
        if (const char* name = theMappingDef().getCharSetNamefromGCSGID(mapEntry()->getGCSGID(), fgid)) {
            log.log("CS=%s, ", name);
        }
    }

    const char* typeface() const {
        if (characterSet.hasRepresentation(WOX_RT_TYPE3)) return characterSet.getFontTypeFaceName();
        if (!characterSet.isAFPFont()) return characterSet.getAfpFontName();
        const char* name = characterSet.getAFPRepresentation()->getAFPTypeFaceName();
        return isNullOrEmpty(name) ? characterSet.getFontTypeFaceName() : name;
    }

    int height() const {
        if (!asRequested) return characterSet.getHeight();
        return byFGID() && mapEntry() ? mapEntry()->getFontHeight() : characterSet.getOriginalFontHeight();
    }

    const char* technology() const {
        const woxAFPFontRepresentation* shapes = characterSet.getAFPRepresentation();
        if (!shapes && characterSet.isCharSetFound() && !text.isSFObject() && !byFGID()) {
            shapes = font.getAFPRepresentation();
        }
        if (!shapes) return "";

        switch (shapes->getPatTechId()) {
        case woxPatternTechnology::CIDKeyed: return ", OF(CID Font)";
        case woxPatternTechnology::Type1: return ", OF";
        case woxPatternTechnology::Raster: return ", RF";
        default: break;
        }
        if (shapes->isOutlineFont()) return ", OF";
        if (!font.isSFResource()) return ", InvalidFontType";
        return font.getCodedFontName() && (font.getCodePageName() || font.getCharacterSetName()) ? "" : ", SF";
    }

    void writeCodePage() const {
        if (mapped && mapped->getCodePageName() && characterSet.isCodePageFound()) {
            log.log(", %s=%s", asRequested ? "CP" : "ENC", mapped->getCodePageName());
        }
        const char* name = font.getCodePageName();
        const bool found = isDefaultName(name) || characterSet.isCodePageFound();
        if (!isNullOrEmpty(name) && (!found || !asRequested)) log.log(", CP=%s%s", name, fontLog::missing(found));

        if (byFGID()) log.log(", CPGID=%s", mapEntry() ? orEmpty(mapEntry()->getCPGID()) : "");
    }
};

void logPDFInputFont(woxLogStream& log, woxTextObject* text, woxAFPFont* font, bool asRequested) {
    constexpr int kDefaultHeight = -10;

    if (!text || !font) return;
    const char* typeface = font->getFontTypeFaceName();
    if (isNullOrEmpty(typeface)) typeface = font->getAfpFontName();
    log.log("TF=%s, W=%s, ", orEmpty(typeface), fontLog::weight(*font).c_str());

    const int height = text->getCurrentFontHeight();
    height == kDefaultHeight ? log.log("S=10.00(D)") : log.log("S=%.2f", height == 0 ? 1.0 : height / 10.0);
    log.log("%s", describePDFFontType(font->getFontType()));
    if (asRequested && !font->isType3() && font->getEncoding()) log.log(", ENC=%s", font->getEncoding());
    if (font->isFontEmbeded()) log.log(", Emb");
}

void logAFPInputFont(woxLogStream& log, woxTextObject* text, woxMappedRes* mapped, woxAFPFont* font,
                     tagCODEPAGE_USEDCHAR* record, bool omitType3Id, bool asRequested) {
    if (!font) return log.log(fontLog::kUndefinedFont);
    if (!text) return;
    const woxAFPFont* characterSet = font->getCharacterSetFont();
    if (!characterSet) return log.log("CharacterSet resource is NULL");

    const AFPInputDescription description{log, *text, mapped, *font, *characterSet, asRequested};
    const bool showNames = !fontLog::isRasterized(*characterSet, record);
    if (characterSet->hasRepresentation(WOX_RT_TYPE3)) {
        if (showNames && !omitType3Id) description.writeType3Id();
    } else {
        if (showNames) description.writeResourceNames();
        description.writeGlobalIds();
    }
    log.log("TF=%s, W=%s, S=%s%s", fontLog::typeface(description.typeface()), fontLog::weight(*characterSet).c_str(),
            fontLog::size(description.height()).c_str(), description.technology());
    description.writeCodePage();
}

/// The description alone, by the font's representation.
void logInputFont(woxLogStream& log, woxTextObject* text, woxMappedRes* mapped, woxAFPFont* font,
                  tagCODEPAGE_USEDCHAR* record, bool omitType3Id, bool asRequested) {
    if (!font || !font->getIPFontRepresentation()) return;

    switch (font->getIPFontRepresentation()->getType()) {
    case WOX_RT_AFP:
    case WOX_RT_AFP_CHARSET:
    case WOX_RT_AFP_CODEPAGE: return logAFPInputFont(log, text, mapped, font, record, omitType3Id, asRequested);
    default: return logPDFInputFont(log, text, font, asRequested);
    }
}

}  // namespace

void logInputFontDetails(woxLogStream& log, woxTextObject* text, woxMappedRes* mapped, woxAFPFont* font) {
    log.log("\n==>");
    logInputFont(log, text, mapped, font, nullptr, true, true);
}
