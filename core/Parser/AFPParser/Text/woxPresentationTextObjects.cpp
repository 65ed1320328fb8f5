#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Document/woxPtocaMedia.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMapCodedFont.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Text/woxTextEncoding.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/Parser/AFPParser/Text/woxPresentationTextParser.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPCIDFontData.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"

namespace {

/// The background value that every run of presentation text has.
constexpr long kTextBackground = 1;

/// The font whose representation tells how a double-byte font is set: that of the character set when the font was
/// mapped as a coded font.
const woxAFPFontRepresentation* representationOf(woxAFPFont* font) {
    if (!font) return nullptr;
    if (font->getCodedFontName()) {
        font = dynamic_cast<woxAFPFont*>(theResources().get(font->getCharacterSetName(), woxRes::ResType::Font));
        if (!font) return nullptr;
    }
    return dynamic_cast<const woxAFPFontRepresentation*>(font->getIPFontRepresentation());
}

/// Hexadecimal digits of the bytes, one under each character: `digit` picks the nibble of a byte.
std::string digitLine(woxByteSpan bytes, size_t first, size_t step, bool high) {
    std::string line;
    for (size_t i = first; i < bytes.size(); i += step) {
        line += "0123456789ABCDEF"[high ? bytes[i] >> 4 : bytes[i] & 0xF];
    }
    return line;
}

/// Four lines for double-byte code points: the first bytes' nibbles, then the second bytes'.
std::vector<std::string> doubleByteDigitLines(woxByteSpan bytes) {
    return {digitLine(bytes, 0, 2, true), digitLine(bytes, 0, 2, false), digitLine(bytes, 1, 2, true),
            digitLine(bytes, 1, 2, false)};
}

const char* entityTypeName(CID_FONT_ENTITY_TYPE type) {
    constexpr const char* kNames[] = {
        "None",
        "CID Font",
        "CMAP",
        "Rearranged Font",
        "PFB data (aka font subset)",
        "AFM data (aka font subset metrics)",
        "Filename Map File",
    };
    const auto index = static_cast<size_t>(type);
    return index < std::size(kNames) ? kNames[index] : nullptr;
}

}  // namespace

// The font

const woxPresentationTextParser::FontContext& woxPresentationTextParser::activeFontContext() {
    const woxMappedRes* active = media_ ? media_->getActiveMappedRes() : nullptr;
    if (fontContextValid_ && fontContext_.mappedFont == active) return fontContext_;

    FontContext context;
    context.mappedFont = active;
    if (active) {
        context.font = dynamic_cast<woxAFPFont*>(active->getMappedRes());
        context.codePage = active->getMappedCodePage();
        context.mapping = active->getMapCodedFont();
    }
    const woxTextEncoding encoding(context.mapping, context.codePage);
    context.doubleByte = encoding.isDoubleByte();
    if (context.doubleByte && encoding.hasUCS2Structure()) {
        const woxAFPFontRepresentation* representation = representationOf(context.font);
        if (representation && representation->getPatTechId() == woxPatternTechnology::CIDKeyed) {
            context.cidKeyed = true;
            if (representation->isValidCIDFontData()) context.cidData = representation->getCIDFontData();
        }
    }
    fontContext_ = context;
    fontContextValid_ = true;
    return fontContext_;
}

// The runs

int woxPresentationTextParser::createTextObject(woxByteSpan codePoints, bool suppressed, int inlineOffset,
                                                int baselineOffset) {
    if (!media_) return 0;
    const FontContext& context = activeFontContext();
    Translation translation = translate(codePoints, context);
    logText(codePoints, translation.text, context.doubleByte);

    const std::string readText(asText(codePoints));
    const TextState& s = state_;
    auto created = std::make_unique<woxTextObject>(
        settings(), _woxFloatPoint{0, 0}, const_cast<woxMappedRes*>(context.mappedFont), readText.c_str(),
        translation.text.empty() ? nullptr : translation.text.c_str(), static_cast<uint16_t>(codePoints.size()),
        static_cast<uint16_t>(s.inlineDegrees), static_cast<uint16_t>(s.baselineDegrees),
        static_cast<long>(s.textColor), kTextBackground);
    woxTextObject& text = *created;
    lastText_ = &text;

    placeText(text, inlineOffset, baselineOffset);
    text.setVariableSpaceIncrement(static_cast<float>(s.variableSpaceIncrement));
    text.setInterCharacterIncrement(static_cast<float>(s.intercharacterAdjustment));
    text.setUnderScore(s.underscore);
    text.setOverStrike(s.overstrike);
    text.setOverStrikeCharacter(s.overstrikeCharacter);
    text.setInterCharIncrementDirection(s.adjustmentDirection);
    text.setUnitsPerInch(media_->getResolution());
    media_->addObject(std::move(created));

    text.setSuppress(suppressed);
    if (context.doubleByte) text.setCodePointLength(2);
    if (!translation.chunks.empty()) text.setTextChunks(std::move(translation.chunks));
    state_.clearPendingPosition();
    text.setFGColorSpace(getColorSpecSpace());
    takeFontAttributes(text, context);
    text.fillCodePageUsedChar();
    return 1;
}

void woxPresentationTextParser::placeText(woxTextObject& text, int inlineOffset, int baselineOffset) const {
    const TextState& s = state_;
    text.setAbsolutePos(static_cast<float>(s.inlinePosition), static_cast<float>(s.baselinePosition));
    text.setRelativeXPos(inlineOffset);
    text.setRelativeYPos(baselineOffset);
    text.setIAbsolute(s.inlineAbsolute);
    text.setBAbsolute(s.baselineAbsolute);
    text.setIRelative(s.inlineRelative);
    text.setBRelative(s.baselineRelative);
}

void woxPresentationTextParser::takeFontAttributes(woxTextObject& text, const FontContext& context) const {
    if (!context.mappedFont) text.setCodedFontLocalId(state_.codedFontLocalId);
    if (const woxMapCodedFont* mapping = context.mapping) {
        text.setCodePageName(mapping->getCodePageNameReference());
        text.setCurrentFontWidth(mapping->getFontWidth());
        if (!context.mappedFont->isFGIDFont()) text.setCurrentFontHeight(mapping->getFontHeight());
        text.setCharRotation(mapping->getCharRotation());
    }
    if (context.font) text.setAfpFont(context.font);
}

woxPresentationTextParser::Translation woxPresentationTextParser::translate(woxByteSpan codePoints,
                                                                            const FontContext& context) const {
    Translation translation;
    if (context.doubleByte) {
        const woxTextEncoding encoding(context.mapping, context.codePage);
        if (context.cidData) {
            translation.chunks = translateCIDKeyedCodePoints(*context.cidData, codePoints, translation.text);
            if (settings().isDevTest()) logTextChunks(translation.chunks);
            return translation;
        }
        // A CID-keyed font without usable data is set as UCS-2, as any other double-byte font is by its schemes.
        if (std::optional<std::string> unicode = encoding.translateUnicode(codePoints, "in PTX", settings())) {
            translation.text = std::move(*unicode);
            return translation;
        }
    }
    translation.text = woxTextEncoding::mapBytes(codePoints, context.codePage, settings());
    if (context.codePage) {
        const bool drawnByCharacterSet = context.font && context.font->isCharSetFound();
        woxTextEncoding::warnOfUnknownCharacters(codePoints, *context.codePage, drawnByCharacterSet, settings());
    }
    // The text is presented up to its first zero.
    translation.text.resize(std::string_view(translation.text.c_str()).size());
    return translation;
}

std::vector<_zul_text_chunk> woxPresentationTextParser::translateCIDKeyedCodePoints(const woxAFPCIDFontData& fontData,
                                                                                    woxByteSpan codePoints,
                                                                                    std::string& codes) {
    std::vector<_zul_text_chunk> chunks;
    // A last byte without its partner is no code point.
    const size_t usable = codePoints.size() & ~size_t{1};
    size_t chunkStart = 0;
    size_t codesStart = codes.size();
    const _cid_font_entity* entity = nullptr;

    constexpr int kNoSubset = -1;
    int subset = kNoSubset;
    // Code points that the font does not map open no chunk: a chunk always has a subset and its font.
    const auto closeChunk = [&](size_t end) {
        if (end == chunkStart || subset == kNoSubset) return;
        chunks.push_back({{codePoints.begin() + static_cast<ptrdiff_t>(chunkStart),
                           codePoints.begin() + static_cast<ptrdiff_t>(end)},
                          codes.substr(codesStart),
                          subset,
                          entity});
    };

    for (size_t i = 0; i < usable; i += 2) {
        const std::optional<_dbcp2sbcp> entry = fontData.mapCodePoint(codePoints[i], codePoints[i + 1]);
        // The font gives range 0 to a code point that it does not map.
        if (!entry || entry->rangeNumber == 0) continue;
        if (entry->rangeNumber != subset) {
            closeChunk(i);
            chunkStart = i;
            codesStart = codes.size();
            subset = entry->rangeNumber;
            entity = entry->entity;
        }
        codes += static_cast<char>(entry->singleByteCode);
    }
    closeChunk(usable);
    return chunks;
}

// The log

void woxPresentationTextParser::logText(woxByteSpan codePoints, const std::string& text, bool doubleByte) const {
    const bool content = logWants(LogFlag::Content);
    if (!content && !logWants(LogFlag::Ascii)) return;

    woxLogStream& log = theLog();
    size_t indent = 0;
    if (!content) {
        log.logInfo("%s", text.c_str());
    } else if (inFreeText_) {
        log.logInfo("Free Transparent Data : %s", text.c_str());
        indent = 24;
    } else {
        log.logInfo("Transparent Data : %s", text.c_str());
        indent = 19;
    }
    if (!settings().isDevTest()) return;

    const std::string margin(indent, ' ');
    if (doubleByte) {
        for (const std::string& line : doubleByteDigitLines(codePoints))
            log.logInfo("%s%s", margin.c_str(), line.c_str());
        return;
    }
    const woxByteSpan shown = codePoints.first(std::min(codePoints.size(), text.size()));
    log.logInfo("%s%s", margin.c_str(), digitLine(shown, 0, 1, true).c_str());
    log.logInfo("%s%s", margin.c_str(), digitLine(shown, 0, 1, false).c_str());
}

void woxPresentationTextParser::logTextChunks(const std::vector<_zul_text_chunk>& chunks) {
    woxLogStream& log = theLog();
    if (chunks.empty()) return log.logInfo("No text chunk to log");

    for (const _zul_text_chunk& chunk : chunks) {
        log.logInfo("Font Subset Id: %d", chunk.fontSubsetId);
        if (const _cid_font_entity* entity = chunk.entity) {
            log.logInfo("Font Name: %s", entity->name.empty() ? "null" : entity->name.c_str());
            if (const char* type = entityTypeName(entity->type)) log.logInfo("Font Type: %s", type);
            log.logInfo("Font Data Length: %zu (0x%zX)", entity->data.size(), entity->data.size());
        }
        log.logInfo("Translated Text: %s, Len=%zu", chunk.codes.c_str(), chunk.codes.size());
        log.logInfo("%s", "");
        const std::vector<std::string> lines = doubleByteDigitLines(chunk.rawBytes);
        log.logInfo("Original Text  : %s", lines[0].c_str());
        for (size_t i = 1; i < lines.size(); ++i) log.logInfo("%17s%s", "", lines[i].c_str());
        log.logInfo("%s", "");
    }
}
