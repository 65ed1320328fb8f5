#include <memory>

#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxCSAndCPReference.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "deplibs/wox/common/woxChecked.h"
#include "script/zulPackages.h"

using namespace zulPhase;
using FontType = de::tarn::ips::FONT_TYPE;

namespace {

constexpr zulPhases kChanges = zulIn(FinalizeDoc, Finalize);
constexpr zulPhases kReads = zulIn(Finalize);
constexpr zulPhases kFiles = zulIn(Initialize, InitializeDoc, Finalize);
constexpr zulPhases kTypeface = zulAllBut(Skarvel, WriteText, FinalizePage, FinalizeDoc);

woxAFPFont& font(zulCall& call) {
    return *call.self<woxAFPFont>();
}

/// Fonts whose files the registry holds under their names rather than the font itself.
bool isFontProgram(FontType type) {
    switch (type) {
    case FontType::Type1:
    case FontType::Type3:
    case FontType::TrueType:
    case FontType::CIDTrueType:
    case FontType::CIDType1:
    case FontType::CIDType1C:
    case FontType::CIDTrueTypeInOpenType:
    case FontType::CIDType1CInOpenType: return true;
    default: return false;
    }
}

void markScriptResource(woxRes* resource) {
    if (resource) resource->setSFResource(true);
}

/// A font that the script owns until the scope of the call ends.
woxAFPFont* keepScriptFont(std::unique_ptr<woxAFPFont> made, bool global) {
    made->setSFResource(true);
    woxGlobalRes& registry = theResources();
    woxRes* kept = global ? registry.addResourceToSFGlobalList(std::move(made))
                          : registry.addResourceToSFDocumentList(std::move(made));
    return static_cast<woxAFPFont*>(kept);
}

/// The kinds of font that `new` makes or fetches, as the script numbers them.
enum FontKind : int { kEmptyFont = -1, kNamedFont = 0, kAFPResourceFont = 1 };

woxAFPFont* makeFont(int kind, const char* name, const char* codePageName, bool global) {
    switch (kind) {
    case kEmptyFont: return keepScriptFont(std::make_unique<woxAFPFont>(), global);
    case kNamedFont: {
        if (!name) return nullptr;
        auto made = std::make_unique<woxAFPFont>();
        made->setSFFontName(name);
        made->setFontTypeFaceName(name);
        return keepScriptFont(std::move(made), global);
    }
    case kAFPResourceFont: {
        if (!name) return nullptr;
        _woxCSAndCPReference parts;
        woxAFPFont* found = nullptr;
        if (codePageName) {
            theResources().getCharSetAndCodePage2(name, codePageName, &parts, global);
            found = parts.charSet;
        } else {
            found = theResources().getCodedFont(name, &parts, global);
            markScriptResource(parts.charSet);
        }
        markScriptResource(found);
        markScriptResource(parts.codePage);
        return found;
    }
    default: return nullptr;
    }
}

void newFont(zulCall& call) {
    const char* package = call.className();
    const int kind = call.integer<int>(1, kEmptyFont);
    const char* name = call.text(2);
    const char* codePageName = call.text(3);
    const bool global = zulsf_getProcessLevel() == Initialize;
    call.returnObject(makeFont(kind, name, codePageName, global), package);
}

const char* fileOfRegistryFont(const char* name) {
    const woxRes* held = name ? theResources().get(name, woxRes::ResType::Font) : nullptr;
    return held ? held->getFileName() : nullptr;
}

const char* codedFontFile(woxAFPFont& f) {
    const char* codedFont = f.getCodedFontName();
    if (!codedFont) return nullptr;
    return isFontProgram(f.getFontType()) ? fileOfRegistryFont(codedFont) : f.getFileName();
}

const char* charSetFile(woxAFPFont& f) {
    if ((f.getCodedFontName() && f.getCharacterSetName()) || isFontProgram(f.getFontType())) {
        return fileOfRegistryFont(f.getCharacterSetName());
    }
    return f.getFileName();
}

template <void (woxAFPFont::*Setter)(const char*)>
void setText(zulCall& call) {
    // An undefined text reaches the font as the empty one.
    const char* text = orEmpty(call.text(1));
    (font(call).*Setter)(text);
}

template <void (woxAFPFont::*Setter)(bool)>
void setFlag(zulCall& call) {
    const bool on = call.truth(1);
    (font(call).*Setter)(on);
}

void setHeight(zulCall& call) {
    const auto points = static_cast<float>(call.number(1));
    woxAFPFont& f = font(call);
    const auto tenths = saturatingCast<int>(points * 10.0f);
    f.setHeight(tenths);
    f.setOriginalFontHeight(tenths);
}

#define ZUL_TEXT_SETTER(name, parameter, member) \
    { name, "THIS, " parameter, kChanges, setText<&woxAFPFont::member> }
#define ZUL_FLAG_SETTER(name, parameter, member) \
    { name, "THIS, " parameter, kChanges, setFlag<&woxAFPFont::member> }
#define ZUL_FLAG(name, member)                                                   \
    {                                                                            \
        name, "THIS", kReads, [](zulCall& c) { c.returnBool(font(c).member()); } \
    }

constexpr zulMethod kMethods[] = {
    {"new", "CLASS, iFontTypePar = -1, pcNamePar = NULL, pcCodePageNamePar = NULL", kChanges, newFont},
    {"setName", "THIS, pcNamePar", kChanges,
     [](zulCall& c) {
         const char* name = orEmpty(c.text(1));
         woxAFPFont& f = font(c);
         f.setSFFontName(name);
         f.setFontTypeFaceName(name);
     }},
    ZUL_TEXT_SETTER("setCodedFontName", "pcCodedFontNamePar", setCodedFontName),
    ZUL_TEXT_SETTER("setCharacterSetName", "pcCharSetNamePar", setCharacterSetName),
    ZUL_TEXT_SETTER("setCodePageName", "pcCodePageNamePar", setCodePageName),
    ZUL_TEXT_SETTER("setFamilyName", "pcFamilyNamePar", setFamilyName),
    ZUL_TEXT_SETTER("setEncoding", "pcEncodingPar", setEncoding),
    {"setHeight", "THIS, fHeightPar", kChanges, setHeight},
    {"setWidth", "THIS, iWidthPar", kChanges,
     [](zulCall& c) {
         const auto width = c.integer<int>(1);
         font(c).setWidth(width);
     }},
    ZUL_FLAG_SETTER("setBold", "bBoldPar", setBold),
    ZUL_FLAG_SETTER("setLight", "bLightPar", setLight),
    ZUL_FLAG_SETTER("setItalic", "bItalicPar", setItalic),
    ZUL_FLAG_SETTER("setUnderline", "bUnderlinePar", setUnderLine),
    ZUL_FLAG_SETTER("setStrikeover", "bStrikeoverPar", setStrikeOver),
    {"getName", "THIS", kReads, [](zulCall& c) { c.returnText(font(c).getAfpFontName()); }},
    {"getCodedFontName", "THIS", kReads, [](zulCall& c) { c.returnText(font(c).getCodedFontName()); }},
    {"getCharacterSetName", "THIS", kReads, [](zulCall& c) { c.returnText(font(c).getCharacterSetName()); }},
    {"getCodePageName", "THIS", kReads, [](zulCall& c) { c.returnText(font(c).getCodePageName()); }},
    {"getCodedFontFilename", "THIS", kFiles, [](zulCall& c) { c.returnText(codedFontFile(font(c))); }},
    {"getCharSetFilename", "THIS", kFiles, [](zulCall& c) { c.returnText(charSetFile(font(c))); }},
    {"getCodePageFilename", "THIS", kFiles,
     [](zulCall& c) {
         const woxCodePage* codePage = font(c).getMappedCodePage();
         c.returnText(codePage ? codePage->getFileName() : nullptr);
     }},
    {"getTypefaceName", "THIS", kTypeface, [](zulCall& c) { c.returnText(font(c).getFontTypeFaceName()); }},
    {"getEncoding", "THIS", kReads, [](zulCall& c) { c.returnText(font(c).getEncoding()); }},
    {"getHeight", "THIS", kReads,
     [](zulCall& c) { c.returnInteger(static_cast<int>(static_cast<float>(font(c).getHeight()) / 10.0f)); }},
    {"getWidth", "THIS", kReads, [](zulCall& c) { c.returnInteger(font(c).getWidth()); }},
    ZUL_FLAG("isLight", isLight),
    ZUL_FLAG("isBold", isBold),
    ZUL_FLAG("isItalic", isItalic),
    ZUL_FLAG("isUnderline", isUnderLine),
    ZUL_FLAG("isStrikeover", isStrikeOver),
};

#undef ZUL_TEXT_SETTER
#undef ZUL_FLAG_SETTER
#undef ZUL_FLAG

static_assert(std::size(kMethods) == 30);

}  // namespace

const zulPackage zulFontPackage{"zul::Font", "Font", "Font", kMethods};
