// The Font Orientation and Font Position fields: the font-wide metrics of each character rotation.

#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/libfont/Parser/woxAFPFontParser.h"

namespace {

using enum WOX_FONTLIB_ORIENTATION;

constexpr size_t kOrientationGroupSize = 26;
constexpr size_t kPositionGroupSize = 22;
constexpr size_t kRotationCount = 4;
constexpr uint16_t kQuarterTurn = 0x2D00;

enum OrientationFlag : uint8_t {
    kKerning = 0x08,
    kUniformASpace = 0x04,
    kUniformBaselineOffset = 0x02,
    kUniformIncrement = 0x01,
};

int degreesOf(WOX_FONTLIB_ORIENTATION rotation) {
    return 90 * toNumber(rotation);
}

}  // namespace

WOX_FONTLIB_ORIENTATION woxAFPFontParser::rotationAt(size_t position) const {
    return position < kRotationCount ? metrics_->getOrnSequence()[position] : None;
}

void woxAFPFontParser::fontOrientation() {
    traceField("FNO", "Font Orientation");
    const woxByteSpan data = fieldData();
    for (size_t start = 0; start < data.size(); start += kOrientationGroupSize) {
        readOrientationGroup(clampedSpan(data, start, kOrientationGroupSize));
    }
    for (const Rotation rotation : {Deg0, Deg90, Deg180, Deg270}) {
        if (metrics_->isOrnExists(rotation)) continue;
        trace_.line("Warning! Font Orientation missing for %d\xB0 rotation", degreesOf(rotation));
    }
}

WOX_FONTLIB_ORIENTATION woxAFPFontParser::readRotation(woxByteSpan group) {
    const auto code = readBigEndian<uint16_t>(group, 2);
    if (!code) return None;
    if (*code % kQuarterTurn != 0 || *code / kQuarterTurn > toNumber(Deg270)) {
        trace_.line("Warning! Illegal Character Rotation : 0x%x", *code);
        return None;
    }
    const auto rotation = static_cast<Rotation>(*code / kQuarterTurn);
    trace_.line("Character Rotation (%d): %d\xB0 degrees", *code, degreesOf(rotation));
    metrics_->addOrnSequence(rotation);
    return rotation;
}

void woxAFPFontParser::readOrientationGroup(woxByteSpan group) {
    trace_.reserved<uint16_t>(group, 0, "Warning! Illegal Reserved Bytes %d");
    const Rotation rotation = readRotation(group);
    trace_.value<int16_t>(group, 4, "Maximum Baseline Offset %d");
    if (const auto increment = trace_.value<uint16_t>(group, 6, "Maximum Character Increment %d")) {
        metrics_->setCharacterIncrement(rotation, *increment);
    }
    if (const auto increment = trace_.value<uint16_t>(group, 8, "Space Character Increment %d")) {
        metrics_->setSpaceCharacterIncrement(rotation, *increment);
    }
    trace_.value<uint16_t>(group, 10, "Maximum Baseline Extent %d");
    readOrientationFlags(rotation, trace_.value<uint8_t>(group, 12, "Orientation Control Flags 0x%x").value_or(0));
    trace_.reserved<uint8_t>(group, 13, "Warning! Illegal Reserved Byte 0x%x");
    trace_.value<uint16_t>(group, 14, "Em-Space Increment %d");
    trace_.reserved<uint16_t>(group, 16, "Warning! Illegal Reserved Bytes %d");
    if (const auto increment = trace_.value<uint16_t>(group, 18, "Figure Space Increment %d")) {
        font_->setFigureSpaceIncrement(*increment);
    }
    trace_.value<uint16_t>(group, 20, "Nominal Character Increment %d");
    trace_.value<uint16_t>(group, 22, "Default Baseline increment %d");
    if (const auto space = trace_.value<int16_t>(group, 24, "Minimum A-Space %d\n"))
        metrics_->setASpace(rotation, *space);
}

void woxAFPFontParser::readOrientationFlags(Rotation rotation, uint8_t flags) {
    if (trace_.flag(flags, kKerning, "\tFont Contains Kerning Data")) {
        font_->setKerning(true);
        metrics_->setKern(rotation, true);
    }
    if (trace_.flag(flags, kUniformASpace, "\tFont have Uniform A-Space Value")) {
        font_->setUniformASpace(true);
        metrics_->setUniformASpace(rotation, true);
    }
    if (trace_.flag(flags, kUniformBaselineOffset, "\tFont have Uniform Baseline Offset Value")) {
        font_->setUniformBaselineOffset(true);
    }
    if (trace_.flag(flags, kUniformIncrement, "\tFont have Uniform Character Increment Value")) {
        font_->setUniformCharIncrement(true);
        font_->setFixedPitch(true);
        metrics_->setUniformCharIncrement(rotation, true);
    }
}

void woxAFPFontParser::fontPosition() {
    traceField("FNP", "Font Position");
    const woxByteSpan data = fieldData();
    for (size_t position = 0; position * kPositionGroupSize < data.size(); ++position) {
        readPositionGroup(clampedSpan(data, position * kPositionGroupSize, kPositionGroupSize), position);
    }
}

void woxAFPFontParser::readPositionGroup(woxByteSpan group, size_t position) {
    woxAFPFontMetrics& metrics = *metrics_;
    const auto read = [&](size_t offset, const char* format, void (woxAFPFontMetrics::*set)(Rotation, int16_t)) {
        const auto value = trace_.value<int16_t>(group, offset, format);
        if (value && position < kRotationCount) (metrics.*set)(rotationAt(position), *value);
        return value;
    };

    trace_.reserved<uint16_t>(group, 0, "Warning! illegal Reserved Bytes %d");
    read(2, "Max Lower Case Height %d", &woxAFPFontMetrics::setXHeight);
    read(4, "Cap-M Height %d", &woxAFPFontMetrics::setCapHeight);
    read(6, "Maximum Ascender Height %d", &woxAFPFontMetrics::setMaxAscender);
    read(8, "Maximum Descender Depth %d", &woxAFPFontMetrics::setMaxDescender);
    trace_.value<uint8_t>(group, 15, "Retired Parameter 0x%x");
    trace_.reserved<uint8_t>(group, 16, "Warning! Illegal Reserved Bytes 0x%x");
    read(17, "Underscore Width (units) 0x%x", &woxAFPFontMetrics::setUnderscoreWidth);
    trace_.value<uint8_t>(group, 19, "Underscore Width (fraction) %d");
    if (const auto offset = read(20, "Underscore Position %d\n", &woxAFPFontMetrics::setUnderscorePosition)) {
        font_->setUnderScorePosition(*offset);
    }
}

void woxAFPFontParser::traceMissingMetrics(int fontIndexCount) const {
    for (int position = fontIndexCount; position < metrics_->getOrientationCount(); ++position) {
        trace_.line("Warning! Character metrics missing for %d\xB0 rotation", degreesOf(rotationAt(position)));
    }
}
