#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGeometry.h"
#include "core/Parser/AFPParser/Document/woxAEGParser.h"

// The initial text conditions of a Presentation Text Descriptor.

namespace {

constexpr uint16_t kEscapeSequence = 0x2BD3;
constexpr uint8_t kEscape = 0x2B;
constexpr uint8_t kChainBit = 0x01;

struct Axis {
    int degrees;
    int minutes;
};

/// The degrees stand in the top nine bits, the minutes in the six below.
Axis axisOf(uint16_t value) {
    return {(value >> 7) & 0x1FF, (value >> 1) & 0x3F};
}

void setTextOrientation(textCondition& conditions, uint16_t inlineValue, uint16_t baselineValue) {
    Axis inlineAxis = axisOf(inlineValue);
    Axis baselineAxis = axisOf(baselineValue);
    if (inlineAxis.degrees == baselineAxis.degrees || std::abs(inlineAxis.degrees - 360) == baselineAxis.degrees ||
        std::abs(baselineAxis.degrees - 360) == inlineAxis.degrees) {
        logLine(LogFlag::Content, "Invalid: I Axis and B Axis ( %d, %d)Degrees. Set to Default Value (0, 90)",
                inlineAxis.degrees, baselineAxis.degrees);
        inlineAxis.degrees = 0;
        baselineAxis.degrees = 90;
    }
    if (!isRightAngle(inlineAxis.degrees)) {
        logLine(LogFlag::Content, "Invalid: I Axis Degrees: %d. Set to Default Value 0", inlineAxis.degrees);
        inlineAxis.degrees = 0;
    }
    if (!isRightAngle(baselineAxis.degrees)) {
        logLine(LogFlag::Content, "Invalid: B Axis Degrees: %d. Set to Default Value 90", baselineAxis.degrees);
        baselineAxis.degrees = 90;
    }
    if (inlineAxis.minutes >= 60) {
        logLine(LogFlag::Content, "Invalid: I Axis Minutes: %d. Set to Default Value 0", inlineAxis.minutes);
        inlineAxis.minutes = 0;
    }
    if (baselineAxis.minutes >= 60) {
        logLine(LogFlag::Content, "Invalid: B Axis Minutes: %d. Set to Default Value 0", baselineAxis.minutes);
        baselineAxis.minutes = 0;
    }
    conditions.inlineOrientation = inlineValue;
    conditions.baselineOrientation = baselineValue;
    conditions.inlineDegrees = inlineAxis.degrees;
    conditions.inlineMinutes = inlineAxis.minutes;
    conditions.baselineDegrees = baselineAxis.degrees;
    conditions.baselineMinutes = baselineAxis.minutes;
}

}  // namespace

void woxAEGParser::initialTextCondition() {
    if (const uint16_t escape = field().getShort(); escape != kEscapeSequence) {
        logLineAt(LogFlag::Detail, field().getLastDataFileOffset(),
                  "Warning! Illegal Reserved Bytes: 0x%x, should be 0x2BD3", escape);
    }
    if (field().getAvailableBytes() == 0) return;
    textConditions_ = std::make_unique<textCondition>();
    setInitialTextValues(textConditions_.get());

    while (field().getAvailableBytes() >= 2) {
        const uint8_t length = field().getByte();
        const uint8_t type = field().getByte();
        uint8_t remaining = length > 2 ? length - 2 : 0;
        readInitialControlSequence(static_cast<TextControl>(type & ~kChainBit), remaining);
        if (remaining > 0 && field().getAvailableBytes() >= remaining) field().skipBytes(remaining);
        if (type & kChainBit) continue;

        // An unchained sequence ends the chain; the next one begins behind the next escape.
        const woxByteSpan rest = field().unreadBytes();
        const auto escape = std::ranges::find(rest, kEscape);
        const auto skipped =
            escape == rest.end() ? rest.size() : std::min<size_t>(escape - rest.begin() + 2, rest.size());
        field().skipBytes(static_cast<int>(skipped));
    }
}

void woxAEGParser::readInitialControlSequence(TextControl type, uint8_t& remaining) {
    textCondition& conditions = *textConditions_;
    const auto readShort = [&] {
        remaining = remaining > 2 ? remaining - 2 : 0;
        return field().getShort();
    };
    switch (type) {
    case TextControl::AbsoluteMoveInline:
        conditions.inlinePosition = readShort();
        return logLine(LogFlag::Content, "Absolute Move Inline: %lld",
                       static_cast<long long>(conditions.inlinePosition));
    case TextControl::AbsoluteMoveBaseline:
        conditions.baselinePosition = readShort();
        return logLine(LogFlag::Content, "Absolute Move Baseline: %lld",
                       static_cast<long long>(conditions.baselinePosition));
    case TextControl::SetBaselineIncrement:
        conditions.baselineIncrement = readShort();
        return logLine(LogFlag::Content, "Set BaseLine Increment: %lld ",
                       static_cast<long long>(conditions.baselineIncrement));
    case TextControl::SetInlineMargin:
        conditions.inlineMargin = readShort();
        return logLine(LogFlag::Content, "Set Inline Margin: %lld", static_cast<long long>(conditions.inlineMargin));
    case TextControl::SetIntercharacterAdjustment:
        conditions.intercharacterAdjustment = readShort();
        return logLine(LogFlag::Content, "Set Intercharacter Adjustment: %lld",
                       static_cast<long long>(conditions.intercharacterAdjustment));
    case TextControl::SetCodedFontLocal:
        conditions.fontLocalId = field().getByte();
        remaining = remaining > 1 ? remaining - 1 : 0;
        return logLine(LogFlag::Content, "Set coded font Local: %d", conditions.fontLocalId);
    case TextControl::SetTextColor:
        // A precision byte may follow, which is passed over with the rest of the sequence.
        conditions.color = readShort();
        conditions.colorSpace = woxColorSpace::SOCA;
        return logLine(LogFlag::Content, "Set Text Color: 0x%lx", conditions.color);
    case TextControl::SetExtendedTextColor: {
        logLine(LogFlag::Content, "Set Extended Text Color: ");
        // A colour that cannot be had leaves the defaults, rather than what an earlier colour left behind.
        const woxColorSpace spaceBefore = getColorSpecSpace();
        if (!setExtendedTextColor(remaining)) return setColorSpecSpace(spaceBefore);
        conditions.color = getPPDefColor();
        conditions.colorSpace = getColorSpecSpace();
        return;
    }
    case TextControl::SetTextOrientation: {
        const uint16_t inlineValue = readShort();
        const uint16_t baselineValue = readShort();
        return setTextOrientation(conditions, inlineValue, baselineValue);
    }
    default:
        warnLineAndLog(LogFlag::Content, "Warning! Unknown Presentation Text attribute: 0x%x", static_cast<int>(type));
    }
}
