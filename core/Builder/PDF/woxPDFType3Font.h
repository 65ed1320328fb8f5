#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/Builder/PDF/woxPDFOutputFont.h"

class woxAFPFont;
class woxCodePage;
class woxType3FontRepresentation;
struct tagCODEPAGE_USEDCHAR;

/// A raster AFP character set under one code page, drawn by procedures that paint its patterns.
class woxPDFType3Font : public woxPDFOutputFont {
public:
    /// With `quiet`, the building of the procedures says nothing on the console.
    woxPDFType3Font(zpdf::Ref object, std::string name, double pointSize, bool quiet)
        : woxPDFOutputFont(object, std::move(name)), pointSize_(pointSize), quiet_(quiet) {}

    std::optional<double> fixedSize() const override { return pointSize_; }
    bool drawsByCode() const override { return true; }

    /// Builds the procedures again when the record has grown since the last time.
    void update(woxAFPFont& characterSet, const woxCodePage* codePage, tagCODEPAGE_USEDCHAR& record);

    double encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) override;
    std::optional<double> widthOf(const woxPDFGlyph& glyph) const override;
    void write(zpdf::File& file) override;

private:
    /// Tells of each new code of the record that the character set has no glyph for.
    void warnOfMissingGlyphs(const woxAFPFont& characterSet, const woxCodePage* codePage,
                             const tagCODEPAGE_USEDCHAR& record) const;
    /// The procedures come in code order, one for each code that has a glyph name.
    void take(const woxType3FontRepresentation& built, const tagCODEPAGE_USEDCHAR& record);

    zpdf::Type3Font font_;
    std::map<uint16_t, std::u32string> unicode_;
    double pointSize_;
    bool quiet_;
    int builtCount_ = -1;
};
