#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/Builder/PDF/woxPDFFontProgram.h"
#include "core/Builder/PDF/woxPDFOutputFont.h"

class woxAFPFont;
struct tagCODEPAGE_USEDCHAR;

/// An outline AFP character set under one code page: its Type 1 program, embedded as it is.
class woxPDFType1Font : public woxPDFOutputFont {
public:
    woxPDFType1Font(zpdf::File& file, zpdf::Ref object, const woxAFPFont& characterSet);

    /// Names the glyphs of codes that the record has learnt since.
    void update(const tagCODEPAGE_USEDCHAR& record);

    bool drawsByCode() const override { return true; }
    double encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) override;
    std::optional<double> widthOf(const woxPDFGlyph& glyph) const override;
    void write(zpdf::File& file) override;

private:
    static std::string nameOf(const woxAFPFont& characterSet);
    /// Gives a character the program's glyph and width, or the advance where the program tells none.
    void nameGlyph(zpdf::Character& character, uint8_t code, double advance);

    zpdf::SimpleFont font_;
    int unitsPerEm_ = 1000;
    woxPDFFontProgram::Widths programWidths_;
    /// What the character set's metrics advance each code by, where the program's width differs.
    std::array<std::optional<double>, 256> advances_{};
};
