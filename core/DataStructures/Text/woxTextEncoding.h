#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "deplibs/wox/common/woxBytes.h"

class woxCodePage;
class woxIni;
class woxMapCodedFont;
class woxTextObject;

/// How the bytes of an AFP text are encoded, by the MO:DCA encoding schemes of its font, and how they become the
/// single-byte text that the outputs use.
class woxTextEncoding {
public:
    /// Either may be null.
    woxTextEncoding(const woxMapCodedFont* mapping, const woxCodePage* codePage);

    bool isDoubleByte() const;
    /// Whether either scheme gives UCS-2, as the code points of a CID-keyed font are.
    bool hasUCS2Structure() const { return hasStructure(Structure::UCS2); }

    /// UTF-16 or UCS-2 as Windows-1252, with the settings' "CodePageDefaultChar" for each character which that lacks.
    /// Nothing for any other encoding or for broken data. `occasion`, such as "in PTX", is for the warning in the log.
    std::optional<std::string> translateUnicode(woxByteSpan text, const char* occasion, const woxIni& settings) const;
    /// The characters of UTF-16 or UCS-2 text, a broken surrogate standing for U+FFFD. Empty for any other encoding.
    std::u32string decodeUnicode(woxByteSpan text) const;
    /// The characters of a run's input bytes, read by the schemes of its mapped font as `decodeUnicode` says.
    static std::u32string decodeUnicode(const woxTextObject& text);
    /// Whether Windows-1252, the single-byte text of the outputs, has a character for the code point.
    static bool hasWindows1252Character(char32_t character);
    /// The Windows-1252 byte of a character, if that has one.
    static std::optional<uint8_t> windows1252ByteOf(char32_t character);
    /// Counts as lost each character of the code page that no Unicode value is known for, and tells of it once in the
    /// run: a font that draws by Unicode value shows another character in its place. The glyph that a character set
    /// of the file draws reads as the stand-in file's character at its code point, and as no text where that file
    /// has none there. Outputs that lose nothing of such a character hear nothing of it: AFP output keeps its code
    /// point, and page images draw the glyph of a character set.
    static void warnOfUnknownCharacters(woxByteSpan codePoints, const woxCodePage& codePage, bool drawnByCharacterSet,
                                        const woxIni& settings);
    /// Byte by byte through the code page, or without one through the program's table. A code point that has no
    /// single-byte character takes one as `standInForCharactersWithoutCode` says.
    static std::string mapBytes(woxByteSpan text, const woxCodePage* codePage, const woxIni& settings);
    /// A zero in single-byte text stands for a character without a code. It would end the presented text there and
    /// lose the characters after it, so it becomes the settings' "CodePageDefaultChar", or a blank when that is zero
    /// too.
    static void standInForCharactersWithoutCode(std::string& text, const woxIni& settings);

private:
    enum class Structure : uint8_t { UTF16 = 7, UCS2 = 8 };

    bool hasStructure(Structure structure) const;

    uint16_t userDataScheme_ = 0;
    uint16_t codePageScheme_ = 0;
};
