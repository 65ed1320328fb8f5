#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Builder/PDF/woxPDFFontProgram.h"
#include "core/Builder/PDF/woxPDFInputFontMetrics.h"
#include "core/Builder/PDF/woxPDFOutputFont.h"
#include "deplibs/wox/common/woxBytes.h"

class woxAFPFont;

/// A program that a PDF embedded for a font, embedded again as it came. It shows the input's codes with the input's
/// widths.
class woxPDFEmbeddedFont : public woxPDFOutputFont {
public:
    bool drawsByCode() const override { return true; }

protected:
    woxPDFEmbeddedFont(zpdf::Ref object, std::string name, woxPDFInputFontMetrics metrics)
        : woxPDFOutputFont(object, std::move(name)), metrics_(std::move(metrics)) {}

    /// Whether the program draws the code with .notdef, asked of the program once for each code, as every glyph drawn
    /// on the PDF/A road asks.
    template <typename Lacks>
    bool lacksGlyph(uint16_t code, Lacks lacks) const {
        enum : uint8_t { kUnknown, kHas, kLacks };
        if (code >= knownGlyphs_.size()) knownGlyphs_.resize(code + size_t{1}, kUnknown);
        if (knownGlyphs_[code] == kUnknown) knownGlyphs_[code] = lacks() ? kLacks : kHas;
        return knownGlyphs_[code] == kLacks;
    }

    woxPDFInputFontMetrics metrics_;

private:
    mutable std::vector<uint8_t> knownGlyphs_;
};

/// A Type 1 program or a CFF program, bare or in an OpenType file, that a PDF embedded for a font of one byte per
/// code. Each code of the input shows the glyph it showed there: the same code, under the glyph name that the input's
/// encoding gave it, with the input's width.
class woxPDFEmbeddedSimpleFont : public woxPDFEmbeddedFont {
public:
    /// `flate` are the zlib data that the input stored and that inflate to exactly `program`; may be empty.
    woxPDFEmbeddedSimpleFont(zpdf::File& file, zpdf::Ref object, std::string name, woxByteSpan program,
                             woxPDFFontProgram::Kind kind, woxPDFInputFontMetrics metrics, const woxAFPFont& font,
                             woxByteSpan flate = {});

    double encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) override;
    /// A code whose glyph name the program lacks, or that names .notdef, shows .notdef.
    bool showsNotdef(const woxPDFGlyph& glyph) const override;
    std::optional<double> widthOf(const woxPDFGlyph& glyph) const override;
    void write(zpdf::File& file) override;

protected:
    const std::u32string* copiedTextOf(std::string_view code) const override {
        return entries_.copiedTextOf(font_.characters, code);
    }

private:
    zpdf::SimpleFont font_;
    woxPDFCharacterEntries entries_;
    woxPDFFontProgram::Widths programWidths_;
};

/// A CFF program, bare or in an OpenType file, that a PDF embedded for a CID-keyed font: the codes are the input's
/// character ids, which name the same glyphs in the program, with the input's widths, or with the program's where
/// `programWidths` asks, as PDF/A does; the text keeps the input's advances.
class woxPDFEmbeddedCIDFont : public woxPDFEmbeddedFont {
public:
    /// `flate` as for a simple font.
    woxPDFEmbeddedCIDFont(zpdf::File& file, zpdf::Ref object, std::string name, woxByteSpan program,
                          woxPDFInputFontMetrics metrics, const woxAFPFont& font, bool programWidths,
                          woxByteSpan flate = {});

    size_t codeSize() const override { return 2; }
    double encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) override;
    /// Character id 0, and one for which the program has no glyph, show .notdef; known only with the program's own
    /// widths, as PDF/A, which alone asks, has them.
    bool showsNotdef(const woxPDFGlyph& glyph) const override;
    std::optional<double> widthOf(const woxPDFGlyph& glyph) const override;
    void write(zpdf::File& file) override;

protected:
    /// The font without a program, whose codes name the glyphs of a face that the reader finds.
    woxPDFEmbeddedCIDFont(zpdf::Ref object, std::string name, woxPDFInputFontMetrics metrics, const woxAFPFont& font);

    const std::u32string* copiedTextOf(std::string_view code) const override {
        return entries_.copiedTextOf(font_.characters, code);
    }

    zpdf::CompositeFont font_;
    woxPDFCharacterEntries entries_;

private:
    std::unique_ptr<const woxPDFFontProgram::Widths> program_;  ///< Null but for the program's own widths.
    bool programWidths_ = false;
};
