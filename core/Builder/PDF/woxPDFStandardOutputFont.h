#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/Builder/PDF/woxPDFOutputFont.h"
#include "core/Builder/PDF/woxPDFStandardFonts.h"

/// A standard font, with the widths of its metrically equal face where that is at hand, embedded with the face's
/// program where every font must be embedded.
///
/// Symbol and ZapfDingbats code each character as their own encodings have it. The Latin fonts code it as
/// WinAnsiEncoding has it, and any other character at a code that WinAnsiEncoding leaves free, under its glyph
/// name in the font's Differences array. A character that the font cannot show so is drawn as a question mark, which
/// readers copy as that character, and the run says so.
class woxPDFStandardOutputFont : public woxPDFOutputFont {
public:
    using Face = woxPDFStandardFonts::Face;
    using Programs = std::map<const Face*, zpdf::FontProgram>;

    /// `face` gives the metrics; with `embedded`, the font embeds its program, once for all the fonts that share
    /// `programs`.
    woxPDFStandardOutputFont(zpdf::Ref object, std::string name, const Face* face, bool embedded, Programs& programs);

    double encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) override;
    std::optional<double> widthOf(const woxPDFGlyph& glyph) const override;
    bool standsIn() const override { return true; }
    void write(zpdf::File& file) override;

protected:
    const std::u32string* copiedTextOf(std::string_view code) const override;

private:
    enum class Place {
        Encoding,       ///< At its code in the font's encoding.
        Differences,    ///< At a free code, under its glyph name.
        NewDifference,  ///< The same, at a free code yet to be given.
    };

    /// How the font shows a character.
    struct Coded {
        uint8_t code = 0;
        std::string_view glyphName;
        char32_t shown = 0;
        Place place = Place::Encoding;
    };

    /// Whether a Latin font codes the character as itself in WinAnsiEncoding, as it does most of every text.
    bool codesAsItself(char32_t unicode) const {
        return !symbolic_ && ((unicode >= 0x20 && unicode < 0x80) || (unicode >= 0xA0 && unicode <= 0xFF));
    }
    /// Nothing for a character that the font cannot show.
    std::optional<Coded> codeOf(char32_t unicode) const;
    std::optional<Coded> builtInCodeOf(char32_t unicode) const;
    std::optional<Coded> takeFreeCode(char32_t unicode, Coded coded);
    Coded missing(char32_t unicode);
    std::optional<double> widthOf(const Coded& coded) const;

    std::string standardName_;
    const Face* face_;
    bool embedded_;
    bool symbolic_;
    Programs& programs_;
    zpdf::SimpleFont font_;
    std::map<char32_t, uint8_t> freeCodes_;
    size_t nextFreeCode_ = 0;
    std::set<char32_t> warned_;
    /// The width of each code as the font took it first, which stays: every glyph of a run asks.
    std::array<std::optional<double>, 256> givenWidths_;
    /// The metrics' width of each character that the font codes as itself, once looked up.
    struct KnownWidth {
        bool known = false;
        std::optional<double> width;
    };
    mutable std::array<KnownWidth, 256> ownCodeWidths_;
};
