#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "deplibs/wox/common/woxBytes.h"
#include "script/zulContentObject.h"

using namespace zulPhase;

namespace {

using Text = woxTextObject;

constexpr zulPhases kChanges = zulIn(FinalizeDoc, Finalize);
constexpr zulPhases kReads = zulIn(Finalize);
constexpr zulPhases kOnPageOnly = zulAllBut(InitializePage, Skarvel, WriteText, FinalizePage);
constexpr zulPhases kReadsOnPage = zulIn(Initialize, InitializeDoc, Finalize);

Text& text(zulCall& call) {
    return *call.self<Text>();
}

/// The code page by which the two forms of a text translate: that of its mapped font, else that of its line data.
const woxCodePage* codePageOf(const Text& text) {
    const woxMappedRes* font = text.getMappedFont();
    const woxCodePage* codePage = font ? font->getMappedCodePage() : nullptr;
    return codePage ? codePage : text.getLPDCodePage();
}

// A script's own text keeps only the form it was given; the page derives the other when it binds its objects.

void setText(zulCall& call) {
    const char* given = call.text(1);
    Text& run = text(call);
    const std::string_view presented = given ? given : "";
    const auto length = static_cast<uint16_t>(presented.size());
    run.setText(std::string(presented).c_str());
    run.setTextLen(length);
    if (run.isSFObject()) return run.setAsciiTextChange(true);

    woxBytes codePoints(presented.begin(), presented.end());
    if (const woxCodePage* codePage = codePageOf(run)) {
        codePage->mapDataToEbcdic(asBytes(presented), codePoints.data());
    } else {
        woxUtils::reverseXlateData(codePoints.data(), static_cast<int>(codePoints.size()));
    }
    run.setOrgBytes(woxByteSpan(codePoints).first(length));
    run.fillCodePageUsedChar();
}

void setEBCDICText(zulCall& call) {
    const std::span<const unsigned char> given = call.bytes(1);
    const auto requested = call.integer<long>(2);
    Text& run = text(call);
    // The length is kept in 16 bits, and never reaches beyond the bytes the script gave.
    const size_t wanted = requested > 0 ? static_cast<uint16_t>(requested) : 0;
    const woxByteSpan codePoints = given.first(std::min(wanted, given.size()));
    run.setTextLen(static_cast<uint16_t>(codePoints.size()));
    run.setOrgBytes(codePoints);
    if (run.isSFObject()) return run.setOrgTextChange(true);

    // Without a code page the bytes stay as they are; the presented text ends at the first zero among them.
    std::string presented(asText(codePoints));
    if (const woxCodePage* codePage = codePageOf(run)) {
        codePage->mapData(codePoints, reinterpret_cast<uint8_t*>(presented.data()));
    }
    run.setText(presented.c_str());
    run.fillCodePageUsedChar();
}

void setTextLen(zulCall& call) {
    const auto length = call.integer<uint16_t>(1);
    text(call).setTextLen(length);
}

void setUnderline(zulCall& call) {
    const bool on = call.truth(1);
    text(call).setUnderScore(on ? 1 : 0);
}

void setOverstrike(zulCall& call) {
    const bool on = call.truth(1);
    text(call).setOverStrike(on ? 1 : 0);
}

void setFont(zulCall& call) {
    woxAFPFont* font = call.object<woxAFPFont>(1, "pmAFPFontPar");
    Text& run = text(call);
    // The text gives the count back when it is deleted; so the document's script resources keep the font.
    if (font->isSFResource()) font->incrementReferenceCount(1);
    run.setAfpFont(font);
}

void getEBCDICText(zulCall& call) {
    const Text& run = text(call);
    if (!run.getOrgText()) return call.returnUndef();
    const woxByteSpan codePoints = run.getOrgBytes();
    call.returnBytes(codePoints.data() ? codePoints.data() : reinterpret_cast<const uint8_t*>(""), codePoints.size());
}

void getUnicodeText(zulCall& call) {
    for (const int codePoint : text(call).getUnicodeText()) call.returnInteger(codePoint);
}

void getMappedFontLocalId(zulCall& call) {
    const Text& run = text(call);
    uint8_t id = run.getCodedFontLocalId();
    if (id == 0 && run.getMappedFont()) id = run.getMappedFont()->getLocalID();
    call.returnInteger(id);
}

void getFont(zulCall& call) {
    const Text& run = text(call);
    const woxRes* font = run.getAfpFont();
    if (!font && run.getMappedFont()) font = run.getMappedFont()->getMappedRes();
    call.returnObjectAs(zulClass::Font, font);
}

/// A script has no settings of its own, so its runs read those of the program.
void newText(zulCall& call) {
    zulCommon::newObject<Text>(call, theIni());
}

constexpr zulMethod kMethods[] = {
    {"new", "CLASS", kChanges, newText},
    {"setText", "THIS, pcTextPar", kChanges, setText},
    {"setEBCDICText", "THIS, pcEbcdicTextPar, lEbcdicTextLenPar", kOnPageOnly, setEBCDICText},
    {"setXPos", "THIS, fXPosPar", kChanges, zulCommon::setXPos<Text>},
    {"setYPos", "THIS, fYPosPar", kChanges, zulCommon::setYPos<Text>},
    {"setTextLen", "THIS, usTextLengthPar", kChanges, setTextLen},
    {"setAngle", "THIS, usAnglePar", kChanges, zulCommon::setAngle<Text>},
    {"setColor", "THIS, lColorPar", kChanges, zulCommon::setColor<Text>},
    {"setUnderline", "THIS, bUnderlinePar", kOnPageOnly, setUnderline},
    {"setOverstrike", "THIS, bOverstrikePar", kOnPageOnly, setOverstrike},
    {"setFont", "THIS, pmAFPFontPar", kChanges, setFont},
    {"setTagId", "THIS, lTagIdPar", kChanges, zulCommon::setTagId<Text>},
    {"setTagClassificationId", "THIS, uiTagClassificationIdPar", kChanges, zulCommon::setTagClassificationId<Text>},
    {"setAlternateText", "THIS, pcAltTextPar", kChanges, zulCommon::setAlternateText<Text>},
    {"setActualText", "THIS, pcActualTextPar", kChanges, zulCommon::setActualText<Text>},
    {"getXPos", "THIS", kReads, zulCommon::getXPos<Text>},
    {"getYPos", "THIS", kReads, zulCommon::getYPos<Text>},
    {"getText", "THIS", kReads, [](zulCall& c) { c.returnText(text(c).getText()); }},
    {"getEBCDICText", "THIS", zulIn(Initialize, InitializeDoc, InitializePage, Finalize), getEBCDICText},
    {"getTextLen", "THIS", kReads, [](zulCall& c) { c.returnUnsigned(text(c).getTextLen()); }},
    {"getUnicodeText", "THIS", kReads, getUnicodeText},
    {"getUnicodeTextLen", "THIS", kReads, [](zulCall& c) { c.returnUnsigned(text(c).getUnicodeTextLen()); }},
    {"getAngle", "THIS", kReads, zulCommon::getAngle<Text>},
    {"getMappedFontLocalId", "THIS", kReadsOnPage, getMappedFontLocalId},
    {"getColor", "THIS", kReads, zulCommon::getColor<Text>},
    {"isUnderline", "THIS", kReadsOnPage, [](zulCall& c) { c.returnBool(text(c).getUnderScore() != 0); }},
    {"isOverstrike", "THIS", kReadsOnPage, [](zulCall& c) { c.returnBool(text(c).getOverStrike() != 0); }},
    {"getFont", "THIS", kReads, getFont},
    {"getSequenceId", "THIS", kReadsOnPage, zulCommon::getSequenceId<Text>},
    {"getTagId", "THIS", kReadsOnPage, zulCommon::getTagId<Text>},
    {"getTagClassificationId", "THIS", kReadsOnPage, zulCommon::getTagClassificationId<Text>},
    {"getAlternateText", "THIS", kChanges, zulCommon::getAlternateText<Text>},
    {"getActualText", "THIS", kChanges, zulCommon::getActualText<Text>},
    {"getFontSize", "THIS", kReads, [](zulCall& c) { c.returnInteger(text(c).getDrawnFontHeight()); }},
    {"getResolution", "THIS", kReads, zulCommon::getResolution<Text>},
    {"getBoundaryBox", "THIS", kChanges, zulCommon::getBoundaryBox<Text>},
    {"isSFObject", "THIS", kChanges, zulCommon::isSFObject<Text>},
    {"remove", "THIS", kChanges, zulCommon::remove<Text>},
};

static_assert(std::size(kMethods) == 38);

}  // namespace

const zulPackage zulTextPackage{"zul::Text", "Text", "Text", kMethods};
