#include "core/Builder/PDF/woxPDFCanvas.h"

#include <utility>

#include "core/Base/woxColor.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Content/woxGraphicObject.h"

namespace {

double level(uint8_t component) {
    return component / 255.0;
}

/// A page has few colours; past this many the rest are worked out each time.
constexpr size_t kMostKnownColors = 32;

}  // namespace

woxPDFCanvas::woxPDFCanvas(std::unique_ptr<zpdf::Output> output, const zpdf::Options& options, const woxIni& settings)
    : settings_(settings),
      document_(std::move(output), options),
      pdfAPart_(options.pdfA ? options.pdfA->part : 0),
      inColor_(settings.isColor()) {}

void woxPDFCanvas::beginPage(const Sheet& sheet) {
    sheet_ = sheet;
    pointsPerUnit_ = kPointsPerInch / sheet.resolution;
    page_.width = toPoints(static_cast<double>(sheet.width));
    page_.height = toPoints(static_cast<double>(sheet.height));
    page_.rotation = sheet.rotation;
    // PDF/A-1 takes no number beyond its limits, which what lies far off the page can reach.
    if (isPDFA()) page_.content.keepWithin({0, 0, page_.width, page_.height});
    knownColors_.clear();
}

double woxPDFCanvas::toPoints(const woxGraphicObject& object, double length) const {
    const uint16_t unitsPerInch = object.getUnitsPerInch();
    return unitsPerInch != 0 ? length * kPointsPerInch / unitsPerInch : toPoints(length);
}

zpdf::Color woxPDFCanvas::colorOf(const woxGraphicObject& object) const {
    const woxColorSpace space = object.getFGColorSpace();
    const long value = object.getForeColor();
    const uint8_t percentage = object.getColorPercentage();
    for (const KnownColor& known : knownColors_) {
        if (known.space == space && known.value == value && known.percentage == percentage) return known.color;
    }
    const zpdf::Color color = space == woxColorSpace::CMYK ? toColor(space, static_cast<unsigned long>(value))
                                                           : fromRGB(object.getColor(settings_));
    if (knownColors_.size() < kMostKnownColors) knownColors_.push_back({space, value, percentage, color});
    return color;
}

zpdf::Color woxPDFCanvas::toColor(woxColorSpace space, unsigned long value) const {
    if (space != woxColorSpace::CMYK) return fromRGB(woxUtils::toRGB(settings_, space, value));
    if (!inColor_ || !allowsCMYK()) return fromRGB(woxColor::CMYK2RGB(value));

    const woxCMYK inks = woxCMYK::unpack(value);
    return zpdf::Color::cmyk(level(inks.cyan), level(inks.magenta), level(inks.yellow), level(inks.black));
}

zpdf::Color woxPDFCanvas::fromRGB(unsigned long rgb) const {
    const woxRGB color = woxRGB::unpack(rgb);
    // A neutral colour stays a grey, which a printer makes of black ink alone.
    if (color.red == color.green && color.green == color.blue) return zpdf::Color::gray(level(color.red));
    if (!inColor_) return zpdf::Color::gray(level(woxColor::RGB2GS(color)));
    return zpdf::Color::rgb(level(color.red), level(color.green), level(color.blue));
}

zpdf::Point woxPDFCanvas::axisVector(uint16_t degrees) {
    switch (degrees % 360) {
    case 90: return {0, -1};
    case 180: return {-1, 0};
    case 270: return {0, 1};
    default: return {1, 0};
    }
}
