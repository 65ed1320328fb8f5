#pragma once

#include <cstdint>

#include "core/DataStructures/woxColorSpace.h"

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
