#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libpdf/Fonts.h"

/// The Type 1 programs that stand for the standard PDF fonts where every font must be embedded (PDF/A, PDF/UA).
///
/// A standard font such as "Helvetica-Bold" is found as the program of a metrically equal face ("NimbusSans-Bold")
/// with its metrics beside it (".t1" or ".pfb", and ".afm") in the external font folder. The metrics serve also where
/// the font is only named.
///
/// A face is read once for the process and shared, read-only, by every instance with the same folder, so a run that
/// writes a file for each document reads the metrics only once; the program is read by each file that embeds it.
class woxPDFStandardFonts {
public:
    struct Face {
        std::string name;  ///< The program's own name.
        /// The file of the program, which is read only where it is embedded: most outputs only name the font.
        std::string programPath;
        zpdf::FontDescriptor descriptor;                    ///< Without the program, which is embedded once per file.
        std::map<std::string, double, std::less<>> widths;  ///< By glyph name, in thousandths of the em.
        std::array<std::optional<double>, 256> winAnsiWidths;  ///< The same by WinAnsiEncoding code.

        /// The width of a WinAnsiEncoding code; nothing for a glyph the face lacks.
        std::optional<double> widthOf(uint8_t code) const;
        std::optional<double> widthOf(std::string_view glyphName) const;
        /// The bytes of the program; nothing when its file can no longer be read, or is empty.
        std::optional<woxBytes> readProgram() const;
    };

    explicit woxPDFStandardFonts(std::string directory);

    /// Null when the font is no standard one, or when its files are not there or cannot be read. The face lives as
    /// long as this instance at least.
    const Face* find(const std::string& standardName);

    /// Symbol and ZapfDingbats, which code their characters by encodings of their own.
    static bool isSymbolic(std::string_view standardName);

    /// The glyph name of a WinAnsiEncoding code; null where the encoding has none.
    static const char* winAnsiGlyphName(uint8_t code);
    /// The same, empty where the encoding has none.
    static std::string_view winAnsiGlyphNameView(uint8_t code);
    /// The WinAnsiEncoding code of the character, or '?' for one that the encoding lacks.
    static uint8_t toWinAnsi(char32_t unicode);
    /// The character of a WinAnsiEncoding code, or '?' for a code that the encoding leaves free.
    static char32_t fromWinAnsi(uint8_t code);

private:
    std::string directory_;
    std::map<std::string, std::shared_ptr<const Face>, std::less<>> faces_;  ///< Null for a font searched in vain.
};
