#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "core/Base/Config/woxSwitches.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGeometry.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Document/woxNOP.h"
#include "core/DataStructures/Document/woxPtocaMedia.h"
#include "core/DataStructures/Resources/woxGlobalNOP.h"
#include "core/Parser/AFPParser/Text/woxPresentationTextParser.h"

namespace {

/// The control sequences, by their unchained type.
enum class Control : uint8_t {
    Overstrike = 0x72,
    SetTextColor = 0x74,
    Underscore = 0x76,
    TemporaryBaselineMove = 0x78,
    SetExtendedTextColor = 0x80,
    SetInlineMargin = 0xC0,
    SetIntercharacterAdjustment = 0xC2,
    SetVariableSpaceIncrement = 0xC4,
    AbsoluteMoveInline = 0xC6,
    RelativeMoveInline = 0xC8,
    SetBaselineIncrement = 0xD0,
    AbsoluteMoveBaseline = 0xD2,
    RelativeMoveBaseline = 0xD4,
    BeginLine = 0xD8,
    TransparentData = 0xDA,
    DrawIAxisRule = 0xE4,
    DrawBAxisRule = 0xE6,
    RepeatString = 0xEE,
    SetCodedFontLocal = 0xF0,
    BeginSuppression = 0xF2,
    EndSuppression = 0xF4,
    SetTextOrientation = 0xF6,
    NoOperation = 0xF8,
};

constexpr uint8_t kChainBit = 0x01;
constexpr uint8_t kNegativeDirection = 1;
constexpr int kHyperRule = 32000;
constexpr int kNoSuppression = -1;

// Each parameter is taken only when all its bytes are there; a missing one leaves its value alone.

std::optional<uint8_t> byteOf(woxPresentationControlSequence& sequence) {
    if (sequence.getAvailableBytesLength() < 1) return std::nullopt;
    return sequence.getByte();
}

std::optional<uint16_t> shortOf(woxPresentationControlSequence& sequence) {
    if (sequence.getAvailableBytesLength() < 2) return std::nullopt;
    return sequence.getShort();
}

std::optional<int16_t> signedShortOf(woxPresentationControlSequence& sequence) {
    if (sequence.getAvailableBytesLength() < 2) return std::nullopt;
    return sequence.getSignedShort();
}

template <typename Value, typename Target>
void assign(std::optional<Value> value, Target& target) {
    if (value) target = static_cast<Target>(*value);
}

/// The degrees and minutes of an orientation: degrees in the top nine bits, minutes in the six below them.
constexpr uint32_t degreesOf(uint32_t orientation) {
    return (orientation & 0xFF80) >> 7;
}

constexpr uint32_t minutesOf(uint32_t orientation) {
    return (orientation & 0x7E) >> 1;
}

/// Whether the two axes lie on one line, as equal axes and the pairs 90/270 and 270/90 do.
bool areParallelAxes(uint32_t inlineDegrees, uint32_t baselineDegrees) {
    const auto inlineAngle = static_cast<int>(inlineDegrees);
    const auto baselineAngle = static_cast<int>(baselineDegrees);
    return inlineAngle == baselineAngle || std::abs(inlineAngle - 360) == baselineAngle ||
           std::abs(baselineAngle - 360) == inlineAngle;
}

}  // namespace

int woxPresentationTextParser::processControlSequence(woxPresentationControlSequence* sequence) {
    if (!sequence) return -1;
    woxPresentationControlSequence& in = *sequence;
    const auto code = static_cast<uint8_t>(in.getId() & ~kChainBit);
    TextState& s = state_;

    switch (static_cast<Control>(code)) {
    case Control::Overstrike: overstrike(in); break;
    case Control::SetTextColor: setTextColor(in); break;
    case Control::Underscore:
        assign(byteOf(in), s.underscore);
        logLine(LogFlag::Content, "UnderScore: 0x%x", s.underscore);
        break;
    case Control::TemporaryBaselineMove: logLine(LogFlag::Content, "Warning! Temporary Baseline: not processed"); break;
    case Control::SetExtendedTextColor: processSetExtendedTextColor(in); break;
    case Control::SetInlineMargin:
        assign(shortOf(in), s.inlineMargin);
        logLine(LogFlag::Content, "Set Inline Margin: %lld", static_cast<long long>(s.inlineMargin));
        break;
    case Control::SetIntercharacterAdjustment: setIntercharacterAdjustment(in); break;
    case Control::SetVariableSpaceIncrement:
        assign(shortOf(in), s.variableSpaceIncrement);
        logLine(LogFlag::Content, "Variable Space Character Increment: %lld",
                static_cast<long long>(s.variableSpaceIncrement));
        break;
    case Control::AbsoluteMoveInline: moveInline(in, false); break;
    case Control::RelativeMoveInline: moveInline(in, true); break;
    case Control::SetBaselineIncrement:
        assign(shortOf(in), s.baselineIncrement);
        logLine(LogFlag::Content, "Set BaseLine Increment: %lld ", static_cast<long long>(s.baselineIncrement));
        break;
    case Control::AbsoluteMoveBaseline: moveBaseline(in, false); break;
    case Control::RelativeMoveBaseline: moveBaseline(in, true); break;
    case Control::BeginLine: beginLine(); break;
    case Control::TransparentData: transparentData(in); break;
    case Control::DrawIAxisRule: drawRule(in, false); break;
    case Control::DrawBAxisRule: drawRule(in, true); break;
    case Control::RepeatString: repeatString(in); break;
    case Control::SetCodedFontLocal: setCodedFontLocal(in); break;
    case Control::BeginSuppression: beginSuppression(in); break;
    case Control::EndSuppression: endSuppression(in); break;
    case Control::SetTextOrientation: setTextOrientation(in); break;
    case Control::NoOperation: ptocaNoOperation(&in); break;
    default: warnUnknownControl(code); break;
    }
    in.setProcess(true);
    return 0;
}

void woxPresentationTextParser::overstrike(woxPresentationControlSequence& sequence) {
    assign(byteOf(sequence), state_.overstrike);
    assign(shortOf(sequence), state_.overstrikeCharacter);
    if (settings().getOutputFormat() == OutputFormat::AFP) {
        logLine(LogFlag::Any, "Over Strike Value %d", state_.overstrike);
    } else {
        logLine(LogFlag::Content, "Warning! Overstrike: not processed");
    }
}

void woxPresentationTextParser::setTextColor(woxPresentationControlSequence& sequence) {
    assign(shortOf(sequence), state_.textColor);
    setColorSpecSpace(woxColorSpace::SOCA);
    logLine(LogFlag::Content, "Set Text Color: 0x%lx", state_.textColor);
}

void woxPresentationTextParser::transparentData(woxPresentationControlSequence& sequence) {
    const woxByteSpan text = sequence.getBytes(sequence.getAvailableBytesLength());
    if (!text.empty()) createTextObject(text, state_.suppressionActive, state_.inlineOffset, state_.baselineOffset);
}

void woxPresentationTextParser::warnUnknownControl(uint8_t code) {
    logLine(LogFlag::Content, "Warning! Unknown Presentation Text attribute: 0x%x", code);
    printUnlessQuiet("Warning! Unknown Presentation Text attribute: 0x%x\n", code);
}

// Positions

void woxPresentationTextParser::moveInline(woxPresentationControlSequence& sequence, bool relative) {
    TextState& s = state_;
    if (relative) {
        const std::optional<int16_t> move = signedShortOf(sequence);
        if (move) s.inlineOffset = static_cast<int16_t>(s.inlineOffset + *move);
        s.inlineRelative = true;
        logLine(LogFlag::Content, "Relative Move Inline: %d", move.value_or(0));
        return;
    }
    assign(shortOf(sequence), s.inlinePosition);
    s.inlineAbsolute = true;
    s.inlineOffset = 0;
    s.inlineRelative = false;
    logLine(LogFlag::Content, "Absolute Move Inline: %lld", static_cast<long long>(s.inlinePosition));
}

void woxPresentationTextParser::moveBaseline(woxPresentationControlSequence& sequence, bool relative) {
    TextState& s = state_;
    if (relative) {
        // The baseline position itself stays: the offset carries the move to the next object.
        const std::optional<int16_t> move = signedShortOf(sequence);
        if (move) {
            s.baselineOffset = static_cast<int16_t>(s.baselineOffset + *move);
            s.currentBaseline += *move;
        }
        s.baselineRelative = true;
        logLine(LogFlag::Content, "Relative Move Baseline: %d", move.value_or(0));
        return;
    }
    assign(shortOf(sequence), s.baselinePosition);
    s.currentBaseline = s.baselinePosition;
    s.baselineAbsolute = true;
    s.baselineOffset = 0;
    s.baselineRelative = false;
    logLine(LogFlag::Content, "Absolute Move Baseline: %lld", static_cast<long long>(s.baselinePosition));
}

void woxPresentationTextParser::beginLine() {
    TextState& s = state_;
    s.currentBaseline += s.baselineIncrement;
    s.baselinePosition = s.currentBaseline;
    s.inlinePosition = s.inlineMargin;
    s.inlineAbsolute = s.baselineAbsolute = true;
    s.inlineRelative = s.baselineRelative = false;
    s.inlineOffset = 0;
    logLine(LogFlag::Content, "Begin Line");
}

void woxPresentationTextParser::setIntercharacterAdjustment(woxPresentationControlSequence& sequence) {
    TextState& s = state_;
    const std::optional<uint16_t> value = shortOf(sequence);
    s.adjustmentDirection = byteOf(sequence).value_or(0);
    if (value) s.intercharacterAdjustment = s.adjustmentDirection == kNegativeDirection ? -*value : *value;
    if (s.adjustmentDirection == 0) {
        logLine(LogFlag::Content, "Set Intercharacter Adjustment: %d (Positive Direction)", value.value_or(0));
    } else {
        logLine(LogFlag::Content, "Set Intercharacter Adjustment: %d (Negative direction)", value.value_or(0));
    }
}

// Rules

void woxPresentationTextParser::drawRule(woxPresentationControlSequence& sequence, bool alongBAxis) {
    TextState& s = state_;
    int32_t& length = alongBAxis ? s.bRuleLength : s.iRuleLength;
    int32_t& width = alongBAxis ? s.bRuleWidth : s.iRuleWidth;
    assign(signedShortOf(sequence), length);
    assign(signedShortOf(sequence), width);
    const uint8_t fraction = byteOf(sequence).value_or(0);

    if (logWants(LogFlag::Content)) {
        const char axis = alongBAxis ? 'B' : 'I';
        if (alongBAxis && length > kHyperRule)
            logLine(LogFlag::Content, "B Axis Rule - Hyper length value: %d", length);
        if (alongBAxis && width > kHyperRule) logLine(LogFlag::Content, "B Axis Rule - Hyper width value: %d", width);
        logLine(LogFlag::Content, "DRAW %c AXIS RULE at (%lld, %lld)", axis, static_cast<long long>(s.inlinePosition),
                static_cast<long long>(s.baselinePosition));
        logLine(LogFlag::Content, "Length of %c Line: %d", axis, length);
        logLine(LogFlag::Content, "Width of %c Line: %d", axis, width);
        logLine(LogFlag::Content, "Measurement unit factor: %d", fraction);
    }
    createLineObject(length, width, s.textColor, alongBAxis);
}

int woxPresentationTextParser::createLineObject(long length, long width, unsigned long color, bool alongBAxis) {
    if (!media_) return 0;
    const TextState& s = state_;
    auto rule = std::make_unique<woxLineObject>(_woxFloatPoint{0, 0}, static_cast<float>(width),
                                                static_cast<float>(length), static_cast<long>(color), !alongBAxis);
    rule->setUnitsPerInch(media_->getResolution());
    rule->setFGColorSpace(getColorSpecSpace());
    rule->setIAxisRot(static_cast<uint16_t>(s.inlineDegrees));
    rule->setBAxisRot(static_cast<uint16_t>(s.baselineDegrees));
    rule->setRotation(static_cast<float>(s.inlineDegrees), woxGraphicObject::rotation::Clockwise);
    rule->setNegative(static_cast<int16_t>(length) < 0);

    rule->setAbsolutePos(static_cast<float>(s.inlinePosition), static_cast<float>(s.baselinePosition));
    rule->setRelativeXPos(s.inlineOffset);
    rule->setRelativeYPos(s.baselineOffset);
    rule->setIAbsolute(s.inlineAbsolute);
    rule->setBAbsolute(s.baselineAbsolute);
    rule->setIRelative(s.inlineRelative);
    rule->setBRelative(s.baselineRelative);
    media_->addObject(std::move(rule));

    state_.clearPendingPosition();
    return 1;
}

// Text

void woxPresentationTextParser::repeatString(woxPresentationControlSequence& sequence) {
    const uint16_t length = shortOf(sequence).value_or(0);
    logLine(LogFlag::Content, "Repeat Length: %d", length);
    const woxByteSpan pattern = sequence.getBytes(sequence.getAvailableBytesLength());
    // With nothing to repeat there is nothing to show.
    if (length == 0 || pattern.empty()) return;

    woxBytes repeated(length);
    for (size_t i = 0; i < repeated.size(); ++i) repeated[i] = pattern[i % pattern.size()];
    createTextObject(repeated, state_.suppressionActive, state_.inlineOffset, state_.baselineOffset);
}

void woxPresentationTextParser::setCodedFontLocal(woxPresentationControlSequence& sequence) {
    assign(byteOf(sequence), state_.codedFontLocalId);
    if (media_) media_->setActiveMappedRes(state_.codedFontLocalId);
    logLine(LogFlag::Content, "Set coded font Local: %d", state_.codedFontLocalId);
}

// Suppression

void woxPresentationTextParser::beginSuppression(woxPresentationControlSequence& sequence) {
    TextState& s = state_;
    if (s.activeSuppressionId != kNoSuppression) {
        if (logWants(LogFlag::Content)) {
            logLine(LogFlag::Content, "Warning! Recursive Begin suppression not allowed 0x%d",
                    byteOf(sequence).value_or(0));
        }
        return;
    }
    const std::optional<uint8_t> id = byteOf(sequence);
    assign(id, s.activeSuppressionId);
    logLine(LogFlag::Content, "Begin Suppression: %d", s.activeSuppressionId);
    if (id && std::ranges::find(suppressionIds_, *id) != suppressionIds_.end()) s.suppressionActive = true;
}

void woxPresentationTextParser::endSuppression(woxPresentationControlSequence& sequence) {
    TextState& s = state_;
    if (s.activeSuppressionId == kNoSuppression) {
        if (logWants(LogFlag::Content)) {
            logLine(LogFlag::Content, "Warning! Illegal End Suppression 0x%d", byteOf(sequence).value_or(0));
        }
        return;
    }
    assign(byteOf(sequence), s.endingSuppressionId);
    if (s.endingSuppressionId != s.activeSuppressionId) {
        logLine(LogFlag::Content, "Warning! Recursive End suppression not allowed 0x%d", s.endingSuppressionId);
        return;
    }
    logLine(LogFlag::Content, "End Suppression: %d", s.endingSuppressionId);
    s.suppressionActive = false;
    s.activeSuppressionId = kNoSuppression;
}

// Orientation

void woxPresentationTextParser::setTextOrientation(woxPresentationControlSequence& sequence) {
    TextState& s = state_;
    // A zero rule carries the pending position with the old orientation.
    if (s.hasPendingPosition()) createLineObject(0, 0, s.textColor, true);

    assign(shortOf(sequence), s.rawInlineOrientation);
    assign(shortOf(sequence), s.rawBaselineOrientation);
    s.inlineDegrees = degreesOf(s.rawInlineOrientation);
    s.inlineMinutes = minutesOf(s.rawInlineOrientation);
    s.baselineDegrees = degreesOf(s.rawBaselineOrientation);
    s.baselineMinutes = minutesOf(s.rawBaselineOrientation);
    logLine(LogFlag::Content, "Set Text Orientation");

    if (areParallelAxes(s.inlineDegrees, s.baselineDegrees)) {
        logLine(LogFlag::Content, "Invalid: I-Axis and B-Axis ( %u, %u)Degrees. Set to Default Value (0, 90)",
                s.inlineDegrees, s.baselineDegrees);
        s.inlineDegrees = 0;
        s.baselineDegrees = 90;
    }
    if (!isRightAngle(s.inlineDegrees)) {
        logLine(LogFlag::Content, "Invalid: I-Axis Degrees: %u --> Set to Default Value 0", s.inlineDegrees);
        s.inlineDegrees = 0;
    } else {
        logLine(LogFlag::Content, "I-Axis Degrees: %u", s.inlineDegrees);
    }
    if (!isRightAngle(s.baselineDegrees)) {
        logLine(LogFlag::Content, "Invalid: B-Axis Degrees: %u --> Set to Default Value 90", s.baselineDegrees);
        s.baselineDegrees = 90;
    } else {
        logLine(LogFlag::Content, "B-Axis Degrees: %u", s.baselineDegrees);
    }

    constexpr uint32_t kLastMinute = 59;
    if (s.inlineMinutes > kLastMinute) {
        logLine(LogFlag::Content, "Invalid: I-Axis Minutes: %u --> Set to Default Value 0", s.inlineMinutes);
        s.inlineMinutes = 0;
    } else {
        logLine(LogFlag::Content, "I-Axis Minutes: %u", s.inlineMinutes);
    }
    if (s.baselineMinutes > kLastMinute) {
        logLine(LogFlag::Content, "Invalid: B-Axis Minutes: %u --> Set to Default Value 0", s.baselineMinutes);
        s.baselineMinutes = 0;
    } else {
        logLine(LogFlag::Content, "B-Axis Minutes: %u", s.baselineMinutes);
    }
    s.clearPendingPosition();
}

// Colour

void woxPresentationTextParser::processSetExtendedTextColor(woxPresentationControlSequence& sequence) {
    logLine(LogFlag::Content, "Set Extended Text Color");
    woxByteReader parameters(sequence.getBytes(sequence.getAvailableBytesLength()));
    const bool ignoreSizes = settings().isPTXProcessingSet(woxIni::kPTXTypeSEC, PTXProcessingFlag::IgnoreColorSize);

    // A colour that cannot be had (CIELAB, an unknown space, too few bytes) leaves the text as it was, rather than
    // giving it what an earlier colour left behind.
    const woxColorSpace spaceBefore = getColorSpecSpace();
    if (!readExtendedTextColor(parameters, ignoreSizes)) return setColorSpecSpace(spaceBefore);
    state_.textColor = getPPDefColor();
}

// Comments

void woxPresentationTextParser::ptocaNoOperation(woxPresentationControlSequence* sequence) {
    if (!sequence) return logLine(LogFlag::Fields, "PTOCA NOP: NULL No Operation control sequence to process");
    logLine(LogFlag::Content, "PTOCA No Operation");
    const woxByteSpan bytes = sequence->getBytes(sequence->getAvailableBytesLength());
    if (bytes.empty()) return logLine(LogFlag::Detail, "PTOCA NOP: no data found");

    std::string text = woxUtils::XlateData(bytes);
    if (logWants(LogFlag::Data)) {
        logHexLines(theLog(), bytes);
        theLog().logInfo("%s", text.c_str());
    }
    constexpr size_t kShortestDate = 14;
    if (text.size() > kShortestDate && settings().isCustomer(switches::kPellora)) extractTimeStamp(text);
    if (settings().getOPFileCreationMode() == FileCreationMode::DOC_COLD) {
        auto record = std::make_unique<woxNOP>(text.c_str());
        record->setEBCDICValue({bytes.begin(), bytes.end()});
        woxGlobalDSPool::getSingleton()->getGlobalNOP()->add(std::move(record));
    }
}
