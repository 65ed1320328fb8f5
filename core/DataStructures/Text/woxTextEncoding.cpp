#include "core/DataStructures/Text/woxTextEncoding.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <span>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMapCodedFont.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Text/woxTextObject.h"

namespace {

using Translator = int (*)(woxByteSpan, std::span<char>);

// A scheme has the encoding structure in its top nibble, and the bytes per code point in the next.
constexpr uint16_t kUCS2Scheme = 0x8200;
constexpr char kUnicodeCPGID[] = "1200";

constexpr int structureOf(uint16_t scheme) {
    return scheme >> 12;
}

constexpr int codePointLengthOf(uint16_t scheme) {
    return scheme >> 8 & 0xF;
}

/// The characters that Windows-1252 has from 0x80 to 0x9F, where Latin-1 has its control characters, by code point.
struct Windows1252High {
    char32_t character;
    uint8_t byte;
};
constexpr std::array<Windows1252High, 27> kWindows1252High = {{
    {0x0152, 0x8C}, {0x0153, 0x9C}, {0x0160, 0x8A}, {0x0161, 0x9A}, {0x0178, 0x9F}, {0x017D, 0x8E}, {0x017E, 0x9E},
    {0x0192, 0x83}, {0x02C6, 0x88}, {0x02DC, 0x98}, {0x2013, 0x96}, {0x2014, 0x97}, {0x2018, 0x91}, {0x2019, 0x92},
    {0x201A, 0x82}, {0x201C, 0x93}, {0x201D, 0x94}, {0x201E, 0x84}, {0x2020, 0x86}, {0x2021, 0x87}, {0x2022, 0x95},
    {0x2026, 0x85}, {0x2030, 0x89}, {0x2039, 0x8B}, {0x203A, 0x9B}, {0x20AC, 0x80}, {0x2122, 0x99},
}};

const char* reasonFor(int error) {
    switch (error) {
    case E2BIG: return "Insufficient space on output buffer";
    case EINVAL: return "Incomplete multibyte sequence has been encountered in the input";
    case EILSEQ: return "Invalid multibyte sequence has been encountered in the input";
    default: return nullptr;
    }
}

void logFailure(int result, const char* occasion) {
    if (const char* reason = reasonFor(-result)) {
        logLine(LogFlag::General, "Warning! Unable to translate double byte text %s. Reason: %s", occasion, reason);
    } else {
        logLine(LogFlag::General, "Warning! Unable to translate double byte text %s. Translation returned %d", occasion,
                result);
    }
}

bool beginsWithSurrogatePair(woxByteSpan text) {
    constexpr uint8_t kMask = 0xFC;
    constexpr uint8_t kHighSurrogate = 0xD8;
    constexpr uint8_t kLowSurrogate = 0xDC;
    return text.size() >= 4 && (text[0] & kMask) == kHighSurrogate && (text[2] & kMask) == kLowSurrogate;
}

std::string translateEachCharacter(woxByteSpan text, Translator translate, char defaultCharacter) {
    std::string result;
    while (!text.empty()) {
        const size_t length = std::min<size_t>(beginsWithSurrogatePair(text) ? 4 : 2, text.size());
        char character = '\0';
        if (translate(text.first(length), {&character, 1}) < 0) character = defaultCharacter;
        if (character) result += character;
        text = text.subspan(length);
    }
    return result;
}

}  // namespace

woxTextEncoding::woxTextEncoding(const woxMapCodedFont* mapping, const woxCodePage* codePage) {
    if (mapping) {
        userDataScheme_ = mapping->getEncodingSchemeForUserData();
        codePageScheme_ = mapping->getEncodingSchemeForCodePage();
    }
    if (userDataScheme_ == 0 && codePageScheme_ == 0 && codePage && codePage->getEncodingScheme() == kUCS2Scheme &&
        woxUtils::areStringsEqual(codePage->getCPGID(), kUnicodeCPGID)) {
        codePageScheme_ = kUCS2Scheme;
    }
}

bool woxTextEncoding::isDoubleByte() const {
    return codePointLengthOf(userDataScheme_) == 2 || codePointLengthOf(codePageScheme_) == 2;
}

bool woxTextEncoding::hasStructure(Structure structure) const {
    const int wanted = static_cast<int>(structure);
    return structureOf(userDataScheme_) == wanted || structureOf(codePageScheme_) == wanted;
}

std::u32string woxTextEncoding::decodeUnicode(woxByteSpan text) const {
    constexpr char32_t kReplacement = 0xFFFD;
    const bool utf16 = hasStructure(Structure::UTF16);
    if (!isDoubleByte() || !(utf16 || hasStructure(Structure::UCS2))) return {};

    std::u32string characters;
    characters.reserve(text.size() / 2);
    const auto unitAt = [&](size_t i) { return static_cast<char32_t>(text[i] << 8 | text[i + 1]); };
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const char32_t unit = unitAt(i);
        if (!utf16 || unit < 0xD800 || unit > 0xDFFF) {
            characters += unit;
        } else if (unit < 0xDC00 && i + 3 < text.size() && unitAt(i + 2) >= 0xDC00 && unitAt(i + 2) <= 0xDFFF) {
            characters += 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00);
            i += 2;
        } else {
            characters += kReplacement;
        }
    }
    return characters;
}

std::u32string woxTextEncoding::decodeUnicode(const woxTextObject& text) {
    const woxMappedRes* mapped = text.getMappedFont();
    if (!mapped) return {};
    return woxTextEncoding(mapped->getMapCodedFont(), mapped->getMappedCodePage()).decodeUnicode(text.getOrgBytes());
}

bool woxTextEncoding::hasWindows1252Character(char32_t character) {
    return windows1252ByteOf(character).has_value();
}

std::optional<uint8_t> woxTextEncoding::windows1252ByteOf(char32_t character) {
    // Latin-1 with its control characters from 0x80 to 0x9F.
    constexpr char32_t kControlsBegin = 0x80;
    constexpr char32_t kControlsEnd = 0xA0;
    constexpr char32_t kLatin1End = 0x100;
    if (character < kControlsBegin || (character >= kControlsEnd && character < kLatin1End))
        return static_cast<uint8_t>(character);
    const auto found = std::ranges::lower_bound(kWindows1252High, character, {}, &Windows1252High::character);
    if (found == kWindows1252High.end() || found->character != character) return std::nullopt;
    return found->byte;
}

std::optional<std::string> woxTextEncoding::translateUnicode(woxByteSpan text, const char* occasion,
                                                             const woxIni& settings) const {
    const bool utf16 = hasStructure(Structure::UTF16);
    if (!isDoubleByte() || !(utf16 || hasStructure(Structure::UCS2))) return std::nullopt;
    const Translator translate = utf16 ? woxUtils::translateUTF16BEtoCP1252 : woxUtils::translateUCS2toCP1252;

    std::string translated(text.size(), '\0');
    const int result = translate(text, translated);
    if (result >= 0) {
        translated.resize(std::strlen(translated.c_str()));
        return translated;
    }

    logFailure(result, occasion);
    if (result == -EILSEQ) return translateEachCharacter(text, translate, settings.getCodePageDefaultCharacter());
    return std::nullopt;
}

std::string woxTextEncoding::mapBytes(woxByteSpan text, const woxCodePage* codePage, const woxIni& settings) {
    std::string mapped;
    if (codePage) {
        // A "nomatch" entry gives a zero.
        mapped.assign(text.size(), '\0');
        codePage->mapData(text, reinterpret_cast<uint8_t*>(mapped.data()));
    } else {
        mapped = woxUtils::XlateData(text);
    }
    standInForCharactersWithoutCode(mapped, settings);
    return mapped;
}

void woxTextEncoding::warnOfUnknownCharacters(woxByteSpan codePoints, const woxCodePage& codePage,
                                              bool drawnByCharacterSet, const woxIni& settings) {
    using enum OutputFormat;
    const OutputFormat outputs = settings.getOutputFormat();
    const OutputFormat keepingGlyphs = drawnByCharacterSet ? AFP | GIF | JPEG | PNG | TIFF | PCX | BMP : AFP;
    if (!hasAny(outputs, ~keepingGlyphs)) return;
    for (const uint8_t codePoint : codePoints) {
        // The character set draws the glyph of a character that the stand-in file gives its code point's text.
        const char* glyphName =
            drawnByCharacterSet ? codePage.characterWithoutTextAt(codePoint) : codePage.unknownCharacterAt(codePoint);
        if (!glyphName) continue;
        // The page lacks the character however often it has been told.
        theResources().countUndrawnObject();
        const char* name = orEmpty(codePage.getCodePageName());
        if (!woxGlobalDSPool::getSingleton()->isFirstMissingCharacter(std::string(name) + ' ' + glyphName, 0)) continue;
        if (drawnByCharacterSet) {
            warnLineAndLog(LogFlag::Font,
                           "\n==>CP=%s Warning! No Unicode value is known for the character %s; its glyph is drawn, "
                           "but reads as no text",
                           name, glyphName);
            continue;
        }
        warnLineAndLog(LogFlag::Font,
                       "\n==>CP=%s Warning! No Unicode value is known for the character %s; the character of %s at "
                       "its code point stands in for it",
                       name, glyphName, codePage.getMapFileName() ? codePage.getMapFileName() : "the program's table");
    }
}

void woxTextEncoding::standInForCharactersWithoutCode(std::string& text, const woxIni& settings) {
    const char configured = settings.getCodePageDefaultCharacter();
    std::ranges::replace(text, '\0', configured != '\0' ? configured : ' ');
}
