#pragma once

#include <cstdint>
#include <memory>

#include "deplibs/wox/libfont/Builder/woxFontBuilder.h"

class woxCharMetrics;
class woxType3FontMetrics;
class woxType3FontRepresentation;

namespace wox::afp {
class ResCharacterSet;
}  // namespace wox::afp

/// Makes the AFP raster character set of a Type 3 font whose glyphs are bitmaps, for AFP output: descriptor, control,
/// one index entry and pattern per character, orientation and position, all for 0 degrees and in pels of the font's
/// resolution. A character is named by its alias id when it has one, else by its id, so that a code page built from
/// the Differences names agrees. The result is a `woxAFPCSRepresentation`; failures raise E039 or E040.
class woxAFPCSBuilder : public woxFontBuilder {
public:
    woxAFPCSBuilder() { initialize(); }

    /// Forgets the metrics of the characters added so far.
    void initialize() { running_ = {}; }
    /// Null for no font.
    std::unique_ptr<woxRepresentation> build(woxRepresentation* input) override;

    // Each of these does nothing when given a null. The orientation and the position use what the index gathered.
    void addFontDescriptor(const woxType3FontRepresentation* font, const woxType3FontMetrics* metrics,
                           wox::afp::ResCharacterSet* characterSet) const;
    void addFontControl(const woxType3FontRepresentation* font, const woxType3FontMetrics* metrics,
                        wox::afp::ResCharacterSet* characterSet) const;
    void addFontIndex(const woxType3FontRepresentation* font, const woxType3FontMetrics* metrics,
                      wox::afp::ResCharacterSet* characterSet);
    void addFontOrientation(const woxType3FontRepresentation* font, const woxType3FontMetrics* metrics,
                            wox::afp::ResCharacterSet* characterSet) const;
    void addFontPosition(const woxType3FontRepresentation* font, const woxType3FontMetrics* metrics,
                         wox::afp::ResCharacterSet* characterSet) const;

    /// The order of the index: below 0 when `a` comes first. An empty slot comes first; characters go by alias id
    /// when both have one, else by id.
    static int compare(const woxCharMetrics* a, const woxCharMetrics* b);

private:
    /// The extremes over the characters added.
    struct RunningMetrics {
        uint16_t maxCharIncrement = 0;
        int16_t maxAscender = -32767;
        int16_t maxDescender = -32767;
        int16_t minASpace = 32767;
        int16_t maxBaselineOffset = 0;
    };

    RunningMetrics running_;
};
