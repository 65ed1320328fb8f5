#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libfont/DataStructures/woxFontTypes.h"

class woxIni;
class woxIOStream;

/// What a development test keeps of the fonts that the library builds, so that they can be compared byte for byte.
struct woxFontDumps {
    /// As the settings say.
    static woxFontDumps of(const woxIni& settings);

    bool wanted = false;
    /// Before each file's name; null for the current directory.
    const char* directory = nullptr;
};

/// The font library's utility functions.
class woxFontUtils {
public:
    woxFontUtils() = delete;

    static constexpr int kUnexpectedEnd = -1;
    static constexpr int kEmptyFile = -2;

    /// Tells a font file's kind by its first bytes: `WOX_FT_NONE` for one that is no font or cannot be examined.
    /// Gives 0 when it was examined, else `kUnexpectedEnd`, `kEmptyFile` or an `errno` value.
    static int getFontType(const char* path, WOX_FONT_TYPE* type);
    /// The two halves of `getFontType`: TrueType and OpenType, and PFM and PFB.
    static int getTrueTypeFontType(const char* path, WOX_FONT_TYPE* type);
    static int getType1FontType(const char* path, WOX_FONT_TYPE* type);

    static const char* getFontTypeAsString(WOX_FONT_TYPE type);
    static const char* getFontRepTypeAsString(WOX_REP_TYPE type);

    /// The bytes from the stream's position to its end.
    static woxBytes readRest(woxIOStream& stream);

    /// A name from the input, made fit to be one file name: '/' and '|' become '_'.
    static std::string toFileName(std::string_view name);
    /// Writes a file for developers into the directory of the dumps, whether or not they are wanted. The name goes
    /// through `toFileName`.
    static void writeDumpFile(const woxFontDumps& dumps, std::string_view name, woxByteSpan content);
    /// A directory of this process's own under the temporary directory (null for the system's), which only it may
    /// enter, for the font files that it writes for others to read. It goes, with what it holds, when the process ends.
    /// The path ends with '/'; it is empty, with the reason in `errno`, when the directory cannot be made.
    static const std::string& privateFontDirectory(const char* temporaryDirectory);

    static constexpr bool isBigEndian() { return std::endian::native == std::endian::big; }
    static constexpr uint32_t LbyteRev(uint64_t value) { return __builtin_bswap32(static_cast<uint32_t>(value)); }
    static constexpr uint16_t SbyteRev(uint16_t value) { return __builtin_bswap16(value); }
    /// Replaces every CR by LF in place.
    static std::span<uint8_t> cr2lf(std::span<uint8_t> bytes);
};
