#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "deplibs/wox/libpdf/Fonts.h"

/// One character of a text as the PDF output draws it.
struct woxPDFGlyph {
    int codePoint = -1;  ///< In the text's code page; -1 for a text without one.
    int cid = -1;        ///< The character id that PDF input read for it; -1 for other input.
    char32_t unicode = 0;
    double advance = 0;  ///< In points.
    /// In points: how far the widths that the input gives its font move the glyph on, without the text's spacing; 0
    /// where they give none.
    double inputWidth = 0;
    /// What the character stands for where that is more than `unicode`: the letters of a ligature. It borrows them
    /// from the text.
    std::u32string_view letters = {};
};

/// The entry that a font's characters hold for each code shown, found by the code without a search, since every text
/// of the font asks again. The entries stay where the characters' map put them, so a copy would point into another
/// font's map. Codes beyond the most that most fonts show are searched for, which keeps the room small.
class woxPDFCharacterEntries {
public:
    woxPDFCharacterEntries() = default;
    woxPDFCharacterEntries(const woxPDFCharacterEntries&) = delete;
    woxPDFCharacterEntries& operator=(const woxPDFCharacterEntries&) = delete;

    /// The entry of the code in `characters`, and whether it has just been added there.
    std::pair<zpdf::Character*, bool> emplace(zpdf::Characters& characters, uint16_t code) {
        if (code < entries_.size() && entries_[code]) return {entries_[code], false};
        return add(characters, code);
    }
    /// What a code of one or two bytes that has been shown stands for; null for another.
    const std::u32string* copiedTextOf(const zpdf::Characters& characters, std::string_view code) const {
        if (code.empty() || code.size() > 2) return nullptr;
        const auto first = static_cast<uint8_t>(code[0]);
        const uint16_t value =
            code.size() == 1 ? first : static_cast<uint16_t>(first << 8 | static_cast<uint8_t>(code[1]));
        if (value < entries_.size() && entries_[value]) return &entries_[value]->unicode;
        return value < kMostDirect ? nullptr : searched(characters, value);
    }

private:
    static constexpr uint16_t kMostDirect = 4096;

    std::pair<zpdf::Character*, bool> add(zpdf::Characters& characters, uint16_t code);
    static const std::u32string* searched(const zpdf::Characters& characters, uint16_t code);

    std::vector<zpdf::Character*> entries_;
};

/// A font of the PDF file, as texts use it. It collects the characters shown with it and is written once.
class woxPDFOutputFont {
public:
    /// Widths are in thousandths of the em.
    static constexpr double kUnitsPerEm = 1000;
    /// Symbol fonts map their codes in the private-use page from U+F000.
    static constexpr char32_t kSymbolPrivateUse = 0xF000;

    virtual ~woxPDFOutputFont() = default;

    zpdf::Ref object() const { return object_; }
    const std::string& name() const { return name_; }
    /// The bytes of each code in a shown text.
    virtual size_t codeSize() const { return 1; }
    /// Appends the code of the glyph to `codes`, and gives the width that the font has for it, in thousandths of the
    /// em. `wanted` is the width that the layout asks for; a font without widths of its own takes it.
    virtual double encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) = 0;
    /// Whether the font shows the glyph as its .notdef, the glyph of no character.
    virtual bool showsNotdef(const woxPDFGlyph& /*glyph*/) const { return false; }
    /// The width of the glyph in the font's own metrics, in thousandths of the em, when it has one.
    virtual std::optional<double> widthOf(const woxPDFGlyph& /*glyph*/) const { return std::nullopt; }
    /// Whether the font shows the characters of a font of the input in a face of other widths, whose glyphs are
    /// then each drawn as wide as the input's widths make them, so that a word's letters stay together.
    virtual bool standsIn() const { return false; }
    /// The size in points of a font that has only one, such as a raster character set.
    virtual std::optional<double> fixedSize() const { return std::nullopt; }
    /// What a code of the font stands for, where the font knows better than the text; 0 when it does not.
    virtual char32_t characterOf(int /*codePoint*/) const { return 0; }
    /// Whether the font draws a glyph by the code or character id that the input gave it, so that it shows a
    /// ligature as the input did; a font that draws by the Unicode value has no glyph for one.
    virtual bool drawsByCode() const { return false; }
    /// Whether a reader copies the glyph that `code` shows as something other than what `glyph` stands for: the
    /// font maps each code to one text, which the first glyph shown by it set, and a PDF may show one glyph for
    /// several characters, as a browser shows a capital for a small capital.
    bool copiesOtherwise(std::string_view code, const woxPDFGlyph& glyph) const {
        const std::u32string* copied = copiedTextOf(code);
        if (!copied) return false;
        // What `unicodeOf` gives, compared where it stands: every glyph drawn asks.
        if (!glyph.letters.empty()) return *copied != glyph.letters;
        return glyph.unicode >= 0x20 && std::u32string_view(*copied) != std::u32string_view(&glyph.unicode, 1);
    }
    virtual void write(zpdf::File& file) = 0;

protected:
    woxPDFOutputFont(zpdf::Ref object, std::string name) : object_(object), name_(std::move(name)) {}

    /// What the font maps a code to; null where it keeps no map of its own.
    virtual const std::u32string* copiedTextOf(std::string_view /*code*/) const { return nullptr; }
    /// What a reader copies of the glyph: its letters, else its character; nothing for a control character.
    static std::u32string unicodeOf(const woxPDFGlyph& glyph) {
        if (!glyph.letters.empty()) return std::u32string(glyph.letters);
        return glyph.unicode >= 0x20 ? std::u32string(1, glyph.unicode) : std::u32string();
    }

private:
    zpdf::Ref object_;
    std::string name_;
};
