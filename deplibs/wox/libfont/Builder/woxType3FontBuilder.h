#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "deplibs/wox/libfont/Builder/woxFontBuilder.h"
#include "deplibs/wox/libfont/DataStructures/woxType3FontRepresentation.h"

class woxAFPFontRepresentation;
class woxAFPCharMetrics;
class woxFontGlyph;

/// Makes a Type 3 font of the raster character set of an AFP font, for the characters used with one code page: one
/// procedure per character that paints its pattern as an image mask, in 1000 units per em, the widths from the first
/// to the last used code, and the text of the Differences array.
///
/// Glyph names stand in the Differences text and the procedures' names as PDF writes a name: bytes outside "!" to
/// "~", "#" and the delimiters as "#xx". Use the procedures' names as /CharProcs keys as they are. Failures raise
/// E114, or E008 for a missing font.
class woxType3FontBuilder : public woxFontBuilder {
public:
    static constexpr const char* kSpaceGlyphName = "WOXSPACE";

    std::unique_ptr<woxRepresentation> build(woxRepresentation* input) override;

    /// The name as a PDF name object writes it, without the slash.
    static std::string toPDFName(std::string_view name);

private:
    struct FontValues;

    /// The scales from the font's units to 1000 per em, or a failure where its resolution or size is not positive.
    void setScales(const FontValues& font);
    /// The increment of a character other than the space, never more than the font's greatest.
    unsigned characterIncrement(const FontValues& font, const woxAFPCharMetrics& character,
                                const std::string& name) const;

    std::unique_ptr<_woxFontCharInfo> getCharInfo(const FontValues& font, const woxAFPCharMetrics& metrics,
                                                  int width) const;
    std::unique_ptr<_woxFontCharInfo> getSpaceCharInfo(int width) const;
    /// The bytes of the glyph's pattern; fails when it holds fewer.
    uint64_t checkedPatternLength(const FontValues& font, const woxFontGlyph& glyph, const char* id) const;
    /// The A-space of a character, raised to the font's own where the font says so or the character's is too small.
    float minimumASpace(const FontValues& font, const char* id, float aSpace) const;
    /// A B-space of zero becomes the C-space, and failing that 1.
    float nonZeroBSpace(const FontValues& font, const char* id, float bSpace, float cSpace) const;
    void buildEncodeStream(int code, const char* glyphName);
    const woxAFPCharMetrics* metricsFor(const FontValues& font, int code, std::string& name) const;

    std::string encodeStream_;
    int previousCode_ = -1;
    float horizontalScale_ = 0;
    float verticalScale_ = 0;
};
