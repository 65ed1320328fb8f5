#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Builder/PDF/woxPDFInputFontMetrics.h"
#include "core/Builder/PDF/woxPDFOutputFont.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libfont/DataStructures/woxTTFTables.h"
#include "deplibs/wox/libfont/Parser/woxTTFUtils.h"

class woxTTFRepresentation;
struct tt_cmap;

/// The glyphs and advances of a TrueType or OpenType file, by Unicode value.
class woxPDFTrueTypeGlyphs {
public:
    woxPDFTrueTypeGlyphs(woxByteSpan file, const char* name);
    ~woxPDFTrueTypeGlyphs();

    /// The glyph that shows a character: through the cmap, or, in a font without one, through the character id that
    /// PDF input read and the glyph ids that its font names (the id itself when it names none).
    uint16_t glyphOf(const woxPDFGlyph& glyph, std::span<const uint16_t> glyphIds) const;
    uint16_t glyphOf(char32_t unicode) const;
    double widthOf(uint16_t glyph) const;
    double toThousandths(double units) const { return units * woxPDFOutputFont::kUnitsPerEm / unitsPerEm_; }
    bool isAddressedById() const { return addressedById_; }
    /// The texts address the glyphs by the code or character id that PDF input read, whatever the cmap says.
    void addressById() { addressedById_ = true; }

    const std::array<int16_t, 4>& box() const { return box_; }
    int16_t ascender() const { return ascender_; }
    int16_t descender() const { return descender_; }

private:
    woxTTFReader table(const char* tag) const;

    woxTTFReader font_;
    sfnt_table_directory directory_;
    uint16_t unitsPerEm_ = 1000;
    std::array<int16_t, 4> box_ = {};
    int16_t ascender_ = 0, descender_ = 0;
    std::vector<tt_longMetrics> metrics_;
    std::unique_ptr<tt_cmap> cmap_;
    bool symbolic_ = false;
    bool addressedById_ = false;
};

/// A TrueType or OpenType file, embedded whole. The codes of its texts are glyph ids, so every character it has can
/// be shown, in or out of Windows-1252.
class woxPDFTrueTypeFont : public woxPDFOutputFont {
public:
    /// `unnamed` names a font whose file does not name it.
    /// A program that PDF input read comes with `input`: its glyph is the one that the input's code or character id
    /// names through `glyphIds`, and it is laid out by the input's widths; with `flate`, the zlib data that the input
    /// stored and that inflate to exactly `data`.
    woxPDFTrueTypeFont(zpdf::File& file, zpdf::Ref object, woxBytes data, const woxTTFRepresentation& names,
                       std::vector<uint16_t> glyphIds = {}, const std::string& unnamed = {},
                       std::optional<woxPDFInputFontMetrics> input = std::nullopt, woxByteSpan flate = {});

    size_t codeSize() const override { return 2; }
    bool drawsByCode() const override { return glyphs_.isAddressedById(); }
    double encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) override;
    std::optional<double> widthOf(const woxPDFGlyph& glyph) const override;
    bool showsNotdef(const woxPDFGlyph& glyph) const override { return glyphs_.glyphOf(glyph, glyphIds_) == 0; }
    void write(zpdf::File& file) override;

protected:
    const std::u32string* copiedTextOf(std::string_view code) const override {
        return entries_.copiedTextOf(font_.characters, code);
    }

private:
    static std::string nameOf(const woxTTFRepresentation& names, const std::string& unnamed);

    woxBytes data_;
    woxPDFTrueTypeGlyphs glyphs_;
    std::vector<uint16_t> glyphIds_;
    std::optional<woxPDFInputFontMetrics> input_;
    zpdf::CompositeFont font_;
    woxPDFCharacterEntries entries_;
};
