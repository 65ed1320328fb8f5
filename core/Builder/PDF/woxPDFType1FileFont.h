#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/Builder/PDF/woxPDFOutputFont.h"
#include "deplibs/wox/common/woxBytes.h"

class woxType1PFMRepresentation;

/// A Type 1 font from files of the font folder: the program (PFB) embedded as it is, measured by its printer font
/// metrics (PFM). A text font is coded as Windows-1252, the character set of its metrics; a symbol font by its own
/// encoding.
class woxPDFType1FileFont : public woxPDFOutputFont {
public:
    woxPDFType1FileFont(zpdf::File& file, zpdf::Ref object, woxByteSpan program,
                        const woxType1PFMRepresentation& metrics);

    double encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) override;
    std::optional<double> widthOf(const woxPDFGlyph& glyph) const override { return widths_[codeOf(glyph)]; }
    void write(zpdf::File& file) override;

private:
    static std::string nameOf(woxByteSpan program, const woxType1PFMRepresentation& metrics);

    /// A symbol font takes the low byte, which is also where a private-use value of such a font points.
    uint8_t codeOf(const woxPDFGlyph& glyph) const;

    zpdf::SimpleFont font_;
    std::array<std::optional<double>, 256> widths_{};
    bool symbolic_ = false;
};
