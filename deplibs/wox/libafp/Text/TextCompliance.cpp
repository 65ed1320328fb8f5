#include "deplibs/wox/libafp/Text/TextCompliance.h"

#include <cstdint>

#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libafp/General/DataPool.h"
#include "deplibs/wox/libafp/General/Error.h"
#include "deplibs/wox/libafp/Neutral/Drawable.h"
#include "deplibs/wox/libafp/Text/ControlSequences.h"

namespace wox::afp {
namespace {

constexpr int kUsual = 1;
constexpr int kWidestRule = 192, kWidestSpacing = 4095;

const char* levelName() {
    switch (outputProfile().getActiveComplianceLevel()) {
    case OutputProfile::eComplianceLevel::ModcaP: return "Modca-P";
    case OutputProfile::eComplianceLevel::ModcaIS1: return "Modca-IS1";
    case OutputProfile::eComplianceLevel::ModcaIS2: return "Modca-IS2";
    default: return "";
    }
}

int forbidInInterchange(const char* sequenceName) {
    if (!outputProfile().isInterchangeSet()) return kUsual;
    _ao_logWarningVA("PTOCA %s Control sequence not allowed for MODCA-IS2 AFP compliance. Ignoring the sequence",
                     sequenceName);
    return kRefused;
}

/// Moves the start back by a negative extent, and gives the extent that is left.
int16_t startAtLeftEdge(wox::Line& line, int16_t extent) {
    if (extent >= 0 || !line.isAbsoluteXPosition()) return extent;
    line.setAbsXPosition(line.getAbsXPosition() + (line.isRelativeXPosition() ? line.getRelXPosition() : 0) + extent);
    line.setRelXPosition(0);
    return -extent;
}

int16_t startAtTopEdge(wox::Line& line, int16_t extent) {
    if (extent >= 0 || !line.isAbsoluteYPosition()) return extent;
    line.setAbsYPosition(line.getAbsYPosition() + (line.isRelativeYPosition() ? line.getRelYPosition() : 0) + extent);
    line.setRelYPosition(0);
    return -extent;
}

}  // namespace

int TextCompliance::assertControlSequence(ControlSequence* sequence) {
    _ao_logDebugInfo("wox::afp::PresentationText::assertControlSequence");
    if (!sequence) {
        _ao_logDebugInfo("\tStream or pmControlSequencePar = (NULL)");
        return kNothingToWrite;
    }
    const bool strict = outputProfile().isInterchangeSet();
    const int highest = scaled(INT16_MAX);
    const int widestSpacing = strict ? scaled(kWidestSpacing) : highest;

    using enum ControlSequence::Type;
    switch (sequence->getType()) {
    case AMB:
        return checkRange("Absolute Y position (PTOCA AMB displacement)",
                          static_cast<AMBControlSequence*>(sequence)->getDisplacement(), 0, highest);
    case AMI:
        return checkRange("Absolute X position (PTOCA AMI displacement)",
                          static_cast<AMIControlSequence*>(sequence)->getDisplacement(), 0, highest);
    case RMB:
        return checkRange("Relative Y position (PTOCA RMB displacement)",
                          static_cast<RMBControlSequence*>(sequence)->getIncrement(), scaled(INT16_MIN), highest);
    case RMI:
        return checkRange("Relative X position (PTOCA RMI displacement)",
                          static_cast<RMIControlSequence*>(sequence)->getIncrement(), 0, highest);
    case DBR:
        return checkRule(*static_cast<RuleControlSequence*>(sequence), "Draw B Axis Line(PTOCA DBR) Length",
                         "Draw B Axis Line(PTOCA DBR) Width");
    case DIR:
        return checkRule(*static_cast<RuleControlSequence*>(sequence), "Draw I Axis Line(PTOCA DIR) Length",
                         "Draw I Axis Line(PTOCA DIR) Width");
    case SCFL:
        return checkRange("Coded Font Local(PTOCA SCFL)", static_cast<SCFLControlSequence*>(sequence)->getLocalFontId(),
                          0, strict ? 127 : 254, UINT8_MAX);
    case SIA: {
        const auto& spacing = *static_cast<SIAControlSequence*>(sequence);
        checkRange("Inter Character Adjustment(PTOCA SIA)", spacing.getAdjustment(), 0, widestSpacing);
        return checkRange("Intercharacter Adjustment Direction(PTOCA SIA)", spacing.getDirection(), 0, strict ? 0 : 1);
    }
    case SVI:
        return checkRange("Variable Space Increment(PTOCA SVI)",
                          static_cast<uint16_t>(static_cast<SVIControlSequence*>(sequence)->getIncrement()), 0,
                          widestSpacing, UINT16_MAX);
    case STC: return checkColor(*static_cast<STCControlSequence*>(sequence));
    case STO: return checkOrientation(*static_cast<STOControlSequence*>(sequence));
    case OVS: return forbidInInterchange("Oversrike");
    case SEC: return forbidInInterchange("Set Extended");
    case USC: return forbidInInterchange("Underscore");
    default: return kUsual;
    }
}

int TextCompliance::assertLineForIS2(wox::Line* line) {
    _ao_logDebugInfo("wox::afp::PresentationText::assertLineForIS2");
    if (!line) return refuse("\tLine = (NULL)");
    if (line->getDirection() == wox::Line::Direction::Inline) {
        line->setLength(startAtLeftEdge(*line, line->getLength()));
        line->setWidth(startAtTopEdge(*line, line->getWidth()));
    } else if (line->getDirection() == wox::Line::Direction::Baseline) {
        line->setLength(startAtTopEdge(*line, line->getLength()));
        line->setWidth(startAtLeftEdge(*line, line->getWidth()));
    }
    return kUsual;
}

int TextCompliance::checkRange(const char* label, int value, int lowest, int highest, std::optional<int> exempt) {
    if (value == exempt || (value >= lowest && value <= highest)) return 0;
    const std::string finding = formatText("%s value \"%d\" is not within valid range(%d-%d) for %s compliance", label,
                                           value, lowest, highest, levelName());
    if (outputProfile().isForcePTIValueControlEnabled()) throwError(Error::AddingText, finding.c_str());
    warn("Warning! " + finding + ".");
    return 1;
}

int TextCompliance::checkRule(const RuleControlSequence& rule, const char* lengthLabel, const char* widthLabel) {
    const bool strict = outputProfile().isInterchangeSet();
    const int lowest = strict ? 0 : scaled(INT16_MIN);
    checkRange(lengthLabel, rule.getLength(), lowest, scaled(INT16_MAX));
    return checkRange(widthLabel, rule.getWidth(), lowest, scaled(strict ? kWidestRule : INT16_MAX));
}

int TextCompliance::checkColor(STCControlSequence& sequence) {
    const OutputProfile& profile = outputProfile();
    const uint16_t color = sequence.getForeGroundColor();
    const bool accepted =
        !profile.isInterchangeSet() || profile.isSOCAColorEnabled()
            ? color <= woxOCAColor::Brown || (color >= woxOCAColor::DeviceDefault && color <= woxOCAColor::Medium)
            : profile.isForcePTIValueControlEnabled() && color == STCControlSequence::kDeviceDefault;
    if (accepted) return kUsual;
    warn(
        formatText("Warning! Set Text Color(PTOCA STC) value \"%d\" is not valid SOCA Color for %s compliance. Using "
                   "default device color \"0xFF07\"",
                   color, levelName()));
    sequence.setForeGroundColor(STCControlSequence::kDeviceDefault);
    return 0;
}

int TextCompliance::checkOrientation(STOControlSequence& sequence) {
    constexpr int kReplaced = 2;
    if (!outputProfile().isInterchangeSet()) return kUsual;
    int result = kUsual;
    if (sequence.getInlineDegrees() % 90 != 0) {
        warn(
            formatText("Warning! Text I-Axis Orientation (PTOCA STO) value \"%d\" is not valid. Using default value of "
                       "zero degree",
                       sequence.getInlineDegrees()));
        sequence.setInlineDegrees(0);
        result = kReplaced;
    }
    if (sequence.getBaselineDegrees() % 90 != 0) {
        warn(formatText(
            "Warning! Text B-Axis Orientation (PTOCA STO) value \"%d\" is not valid. Using default value of 90 degrees",
            sequence.getBaselineDegrees()));
        sequence.setBaselineDegrees(90);
        result = kReplaced;
    }
    return result;
}

void TextCompliance::warn(const std::string& text) {
    warnings_.append(warnings_.empty() ? "" : "\n  ").append(text);
}

}  // namespace wox::afp
