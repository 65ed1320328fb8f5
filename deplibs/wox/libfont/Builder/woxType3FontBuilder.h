#pragma once

#include <memory>
#include <string>

#include "deplibs/wox/libfont/Builder/woxFontBuilder.h"
#include "deplibs/wox/libfont/DataStructures/woxType3FontRepresentation.h"

class woxAFPFontRepresentation;
class woxAFPCharMetrics;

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

    std::unique_ptr<_woxFontCharInfo> getCharInfo(const FontValues& font, const woxAFPCharMetrics& metrics,
                                                  int width) const;
    std::unique_ptr<_woxFontCharInfo> getSpaceCharInfo(int width) const;
    void buildEncodeStream(int code, const char* glyphName);
    const woxAFPCharMetrics* metricsFor(const FontValues& font, int code, std::string& name) const;

    std::string encodeStream_;
    int previousCode_ = -1;
    float horizontalScale_ = 0;
    float verticalScale_ = 0;
};
