#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "deplibs/wox/libfont/Builder/woxFontBuilder.h"
#include "deplibs/wox/libfont/DataStructures/woxType1Representations.h"

/// Makes the printer font metrics of the Type 1 program of an AFP outline character set, for the characters used with
/// one code page. The output font name names the font. Failures raise E114.
class woxType1PFMBuilder : public woxFontBuilder {
public:
    std::unique_ptr<woxRepresentation> build(woxRepresentation* input) override;

    /// The offsets and the size are set by `build`, when the names are known.
    WOX_FONT_PFM_Header buildHeader(const woxAFPFontRepresentation& font) const;
    WOX_FONT_PFM_ExtTextMetrics buildExtTextMetrics(const woxAFPFontRepresentation& font) const;
    tagWOX_FONT_PFM_PSInfo buildPSInfo() const;
    std::vector<int16_t> buildWidthArray(const woxAFPFontRepresentation& font) const;
};
