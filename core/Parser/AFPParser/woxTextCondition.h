#pragma once

#include <cstdint>

#include "core/Base/woxColorSpace.h"

/// The state in which each text object of a page or overlay begins, as its Presentation Text Descriptor gives it.
struct textCondition {
    static constexpr uint8_t kDefaultFont = 0xFF;
    static constexpr unsigned long kDefaultColor = 0xFFFF;

    int64_t inlinePosition = 0;
    int64_t baselinePosition = 0;
    int64_t baselineIncrement = 0;
    uint8_t fontLocalId = kDefaultFont;
    int64_t inlineMargin = 0;
    int64_t intercharacterAdjustment = 0;
    unsigned long color = kDefaultColor;
    int32_t inlineOrientation = 0;  ///< as it stands in the control sequence
    int32_t baselineOrientation = 90;
    int32_t inlineDegrees = 0;
    int32_t inlineMinutes = 0;
    int32_t baselineDegrees = 90;
    int32_t baselineMinutes = 0;
    woxColorSpace colorSpace = woxColorSpace::SOCA;
};

/// The types of the PTOCA control sequences that initial text conditions may hold, without the chaining bit.
enum class TextControl : uint8_t {
    SetTextColor = 0x74,
    SetExtendedTextColor = 0x80,
    SetInlineMargin = 0xC0,
    SetIntercharacterAdjustment = 0xC2,
    AbsoluteMoveInline = 0xC6,
    SetBaselineIncrement = 0xD0,
    AbsoluteMoveBaseline = 0xD2,
    SetCodedFontLocal = 0xF0,
    SetTextOrientation = 0xF6,
};
