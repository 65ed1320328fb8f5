#pragma once

#include <memory>
#include <unordered_map>

#include "deplibs/wox/libfont/Parser/woxTTFAdvances.h"

class woxAFPFont;
class woxLogStream;
class woxTextObject;

/// How far runs in the TrueType fonts of object containers advance, which the model's own measures do not know.
/// Each font is read once, when a run first asks for it; the fonts must outlive the object.
class woxContainerFontAdvances {
public:
    /// The advances of the run's characters in the run's own units, without its character increment; 0 where its
    /// font is no such font or cannot be read. The log, which may be null, hears of a damaged font.
    float widthOf(const woxTextObject& text, woxLogStream* log);

private:
    const woxTTFAdvances* advancesOf(const woxAFPFont& font, woxLogStream* log);

    /// Null for a font that cannot be read.
    std::unordered_map<const woxAFPFont*, std::unique_ptr<woxTTFAdvances>> fonts_;
};
