// The Font Control field: pattern technology, units, and the layout of the fields that follow.

#include <optional>

#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/libfont/Parser/woxAFPFontParser.h"

namespace {

enum UseFlag : uint8_t { kMICR = 0x80, kExtension = 0x40, kUniformBox = 0x02 };
enum UnitBase : uint8_t { kTenInches = 0, kRelative = 2 };
enum AlignmentCode : uint8_t { kAlign1 = 0, kAlign4 = 2, kAlign8 = 3 };

constexpr int kUnitsPerEm = 1000;
constexpr float kDecipointsPerInch = 720;

constexpr int kTenthsPerInch = 10;

/// The pels per inch of one of the three printer resolutions; 0 for any other number of units in ten inches.
int printerResolution(uint16_t units) {
    return units == 2400 || units == 3000 || units == 6000 ? units / kTenthsPerInch : 0;
}

/// Units in ten inches as units per inch, to the nearest whole one.
int perInch(uint16_t unitsInTenInches) {
    return (unitsInTenInches + kTenthsPerInch / 2) / kTenthsPerInch;
}

bool isRelativeBase(const woxFontTrace& trace, std::optional<uint8_t> base, char axis, const char* illegalFormat) {
    if (base == kTenInches) {
        trace.line("%c Unitbase ( 0x%x ) = 10 Inches", axis, *base);
    } else if (base == kRelative) {
        trace.line("%c Unitbase ( 0x%x ) = Relative", axis, *base);
    } else if (base) {
        trace.line(illegalFormat, *base);
    }
    return base == kRelative;
}

void traceMetricUnits(const woxFontTrace& trace, std::optional<uint16_t> units, char axis) {
    if (!units) return;
    if (const int resolution = printerResolution(*units)) {
        trace.line("Font Units per Unit Base %c-value ( 0x%x ) = %d Pel Fixed", axis, *units, resolution);
    } else if (*units == kUnitsPerEm) {
        trace.line("Font Units per Unit Base %c-value ( 0x%x ) = 1000 Relative", axis, *units);
    } else {
        trace.line("Warning! Illegal Font %c Unit Value : 0x%x", axis, *units);
    }
}

void traceShapeUnits(const woxFontTrace& trace, std::optional<uint16_t> units, char axis) {
    if (!units) return;
    if (const int resolution = printerResolution(*units)) {
        trace.line("Font resolution %c-value (%d): %d Pel", axis, *units, resolution);
    } else if (*units == 0) {
        trace.line("Font resolution %c-value (%d): No Value Provided", axis, *units);
    } else {
        trace.line("Warning! Illegal Value for Font resolution %c-value : 0x%x", axis, *units);
    }
}

/// Null for an unknown one.
const char* nameOf(woxPatternTechnology technology) {
    switch (technology) {
    case woxPatternTechnology::Raster: return "Laser Matrix N-bit Wide";
    case woxPatternTechnology::CIDKeyed: return "CID Keyed font (Type 0)";
    case woxPatternTechnology::Type1: return "PFB (Type 1)";
    default: return nullptr;
    }
}

std::optional<int> alignmentOf(uint8_t code) {
    switch (code) {
    case kAlign1: return 1;
    case kAlign4: return 4;
    case kAlign8: return 8;
    default: return std::nullopt;
    }
}

}  // namespace

void woxAFPFontParser::fontControl() {
    constexpr size_t kTriplets = 42;

    traceField("FNC", "Font Control");
    const woxByteSpan data = fieldData();
    readTechnology(data);
    readMetricUnits(data);
    readMaximumBox(data);
    readGroupLengths(data);
    readShapeResolution(data);

    trace_.value<uint32_t>(data, 28, "Outline Pattern Data Count 0x%x");
    if (const auto length = trace_.value<uint8_t>(data, 35, "FNN Repeating Group Length 0x%x")) setFNNRGLength(*length);
    trace_.value<uint32_t>(data, 36, "FNN Data Count 0x%x");
    if (const auto count = trace_.value<uint16_t>(data, 40, "FNN Name Count %d")) setFNNNameCount(*count);
    parseTriplets(kTriplets, {TripletId::ExtensionFont});
}

void woxAFPFontParser::readTechnology(woxByteSpan data) {
    trace_.value<uint8_t>(data, 0, "Retired Parameter 0x%x");
    if (const auto code = readBigEndian<uint8_t>(data, 1)) {
        const auto technology = static_cast<woxPatternTechnology>(*code);
        if (const char* name = nameOf(technology)) {
            trace_.line("Pattern Technology Identifier (0x%x): %s", *code, name);
            font_->setPatTechId(technology);
            font_->setOutlineFont(technology != woxPatternTechnology::Raster);
        } else {
            trace_.line("Warning! Illegal Pattern Technology Identifier : 0x%x", *code);
            font_->setPatTechId(woxPatternTechnology::Invalid);
        }
    }
    trace_.reserved<uint8_t>(data, 2, "Warning! Illegal Reserved Byte: 0x%x");

    const uint8_t flags = trace_.value<uint8_t>(data, 3, "Font Use Flags 0x%x").value_or(0);
    if (trace_.flag(flags, kMICR, "Printing Type : Magnetic Ink Character Recognition")) font_->setMICRPrint(true);
    if (trace_.flag(flags, kExtension, "Font Resource Type : Extension Font")) font_->setExtensionFont(true);
    if (trace_.flag(flags, kUniformBox, "Raster Pattern is Uniform")) font_->setUniformCharBox(true);
}

void woxAFPFontParser::readMetricUnits(woxByteSpan data) {
    const bool relativeX =
        isRelativeBase(trace_, readBigEndian<uint8_t>(data, 4), 'X', "Warning! Illegal X Unitbase Value : 0x%x");
    const bool relativeY =
        isRelativeBase(trace_, readBigEndian<uint8_t>(data, 5), 'Y', "Warning! Illegal Y Unitbase : 0x%x");
    if (relativeX && relativeY) font_->setRelativeMetricUnitBase(true);

    const auto x = readBigEndian<uint16_t>(data, 6);
    const auto y = readBigEndian<uint16_t>(data, 8);
    traceMetricUnits(trace_, x, 'X');
    traceMetricUnits(trace_, y, 'Y');
    if (!x || !y) return;

    const int resolution = printerResolution(*y);
    if (resolution != 0) {
        if (x != y) return;
        font_->setFontResolution(resolution);
        font_->setMetricResolution(resolution);
    } else if (*y == kUnitsPerEm || relativeX) {
        font_->setMetricResolution(*y == kUnitsPerEm ? kUnitsPerEm : *x);
    } else {
        // Fixed units count per ten inches at any resolution, as they do at the three common ones; a font made at
        // another one (a bitmap font of PDF input) is otherwise drawn ten times too small and cannot be measured.
        font_->setMetricResolution(perInch(*x));
        if (x == y) font_->setFontResolution(perInch(*x));
    }
}

void woxAFPFontParser::readMaximumBox(woxByteSpan data) {
    if (const auto width = trace_.value<uint16_t>(data, 10, "Maximum Character Box Width %d")) {
        metrics_->setMaximumXBoundary(*width + 1);
    }
    if (const auto height = trace_.value<uint16_t>(data, 12, "Maximum Character Box Height %d")) {
        metrics_->setMaximumYBoundary(*height + 1);
        deriveNominalSize();
    }
}

void woxAFPFontParser::readGroupLengths(woxByteSpan data) {
    trace_.value<uint8_t>(data, 14, "FNO Repeating Group Length 0x%x");
    if (const auto length = trace_.value<uint8_t>(data, 15, "FNI Repeating Group Length 0x%x")) setFNIRGLength(*length);

    if (const auto code = readBigEndian<uint8_t>(data, 16)) {
        control_.patternAlignment = alignmentOf(*code).value_or(kIllegalAlignment);
        if (control_.patternAlignment != kIllegalAlignment) {
            trace_.line("Pattern Data Alignment Code (0x%x): %d Byte Alignment", *code, control_.patternAlignment);
        } else {
            trace_.line("Warning! Illegal Pattern Data Alignment Code : 0x%x", *code);
        }
    }
    control_.rasterDataCount = trace_.value<uint32_t, 3>(data, 17, "Raster Pattern Data Count %d").value_or(0);
    trace_.value<uint8_t>(data, 20, "FNP Repeating Group Length 0x%x");

    if (const auto length = readBigEndian<uint8_t>(data, 21)) {
        setFNMRGLength(*length);
        if (*length == 0 || *length == kRasterFNMGroupLength) {
            trace_.line("FNM Repeating Group Length (0x%x): %s", *length, *length ? "Raster Data" : "No Raster Data");
        } else {
            trace_.line("Warning! Illegal FNM Repeating Group Length : 0x%x", *length);
        }
    }
}

void woxAFPFontParser::readShapeResolution(woxByteSpan data) {
    if (hasBytes(data, 22, 1)) trace_.line("Font Resolution X unit Base =10 Inches");
    if (hasBytes(data, 23, 1)) trace_.line("Font Resolution Y unit Base =10 Inches");
    const auto x = readBigEndian<uint16_t>(data, 24);
    const auto y = readBigEndian<uint16_t>(data, 26);
    traceShapeUnits(trace_, x, 'X');
    traceShapeUnits(trace_, y, 'Y');
    if (!x || !y) return;

    if (*y == 0) {
        font_->setShapeResolution(0);
        return;
    }
    // Pels count per ten inches at any resolution.
    const int resolution = printerResolution(*y) != 0 ? printerResolution(*y) : perInch(*x);
    if (printerResolution(*y) == 0 || x == y) font_->setShapeResolution(resolution);
    if (x != y) return;
    font_->setFontResolution(resolution);
    // A font with relative metrics tells only here how large its pels are.
    deriveNominalSize();
}

void woxAFPFontParser::deriveNominalSize() {
    if (font_->getNominalVerticalSize() > 0 || font_->getFontResolution() == 0) return;
    const auto boxHeight = static_cast<float>(metrics_->getMaximumYBoundary());
    const auto resolution = static_cast<float>(font_->getFontResolution());
    font_->setNominalVerticalSize(saturatingCast<int16_t>(boxHeight * kDecipointsPerInch / resolution));
}
