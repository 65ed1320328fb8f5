// Bar codes, drawn from the print data of their symbols as filled rectangles.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/Base/woxUtils.h"
#include "core/Builder/Raster/woxRasterVisitor.h"
#include "core/DataStructures/Barcode/woxBarcodeObject.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "core/DataStructures/Text/woxTextObject.h"

namespace {

/// The gap between the bars and the baseline of the readable text below them, and above them, in inches.
constexpr float kTextBelow = 10.0f / 72;
constexpr float kTextAbove = 2.0f / 72;

/// Places the points of a symbol, given along the object area's axes in page units, on the page. The axes turn
/// clockwise about the object's origin.
class SymbolPlacement {
public:
    SymbolPlacement(_woxFloatPoint origin, int turn) : origin_(origin), turn_(((turn % 360) + 360) % 360) {}

    _woxFloatPoint at(float along, float down) const {
        switch (turn_) {
        case 90: return {origin_.x - down, origin_.y + along};
        case 180: return {origin_.x - along, origin_.y - down};
        case 270: return {origin_.x + down, origin_.y - along};
        default: return {origin_.x + along, origin_.y + down};
        }
    }
    std::vector<_woxFloatPoint> rectangle(float left, float top, float right, float bottom) const {
        return {at(left, top), at(right, top), at(right, bottom), at(left, bottom)};
    }

private:
    _woxFloatPoint origin_;
    int turn_;
};

/// Where a symbol's modules start on the object area's axes, in page units, and page units to a module unit.
struct SymbolArea {
    float left = 0;
    float top = 0;
    float height = 0;
    float scale = 0;
};

using Bars = std::vector<std::vector<_woxFloatPoint>>;

/// One rectangle for each run of dark pixels in a row of a symbol given as a bitmap; none when its print data are
/// shorter than the bitmap.
std::optional<Bars> bitmapBars(woxBarcodeSymbol& symbol, const SymbolPlacement& placement, const SymbolArea& area) {
    const auto width = static_cast<uint64_t>(symbol.getWidth());
    const auto rows = static_cast<uint64_t>(symbol.getHeight());
    const uint64_t rowBytes = (width + 7) / 8;
    const std::string_view bitmap = symbol.getPrintDataView();
    if (width == 0 || rows == 0 || bitmap.size() < rowBytes * rows) return std::nullopt;
    const auto dark = [&](uint64_t x, uint64_t y) {
        return (static_cast<uint8_t>(bitmap[y * rowBytes + x / 8]) & (0x80 >> x % 8)) != 0;
    };
    const auto along = [&](uint64_t pixels) { return area.left + static_cast<float>(pixels) * area.scale; };
    const auto down = [&](uint64_t pixels) { return area.top + static_cast<float>(pixels) * area.scale; };
    Bars bars;
    for (uint64_t y = 0; y < rows; ++y) {
        for (uint64_t x = 0; x < width;) {
            if (!dark(x, y)) {
                ++x;
                continue;
            }
            const uint64_t start = x;
            while (x < width && dark(x, y)) ++x;
            bars.push_back(placement.rectangle(along(start), down(y), along(x), down(y + 1)));
        }
    }
    return bars;
}

/// One rectangle for each dark element of a linear symbol; none when its elements have no width.
std::optional<Bars> elementBars(woxBarcodeObject& barcode, woxBarcodeSymbol& symbol, const SymbolPlacement& placement,
                                const SymbolArea& area) {
    const std::vector<woxBarcodeElement> elements = symbol.getPrintElements(barcode.getWideToNarrow());
    double units = 0;
    for (const woxBarcodeElement& element : elements) units += element.width;
    if (units <= 0) return std::nullopt;
    const double narrow = barcode.getNarrowWidth(symbol, units) * area.scale;
    Bars bars;
    double x = area.left;
    for (const woxBarcodeElement& element : elements) {
        const double next = x + element.width * narrow;
        if (element.dark) {
            bars.push_back(
                placement.rectangle(static_cast<float>(x), area.top, static_cast<float>(next), area.top + area.height));
        }
        x = next;
    }
    return bars;
}

}  // namespace

int woxRasterVisitor::writeBarcodeObject(woxBarcodeObject* barcode) {
    if (!initialized_ || !barcode || skipPageContent_ || barcode->isRemoved() || barcode->isSuppressed()) return 0;
    woxBarcodeObject::SymbolList* symbols = barcode->getBarcodeSymbolsList();
    if (!symbols) return 0;
    for (woxBarcodeSymbol* symbol : *symbols) {
        if (symbol && symbol->isPresentSymbol() && symbol->getPrintDataLength() > 0)
            drawBarcodeSymbol(*barcode, *symbol);
    }
    return 1;
}

void woxRasterVisitor::drawBarcodeSymbol(woxBarcodeObject& barcode, woxBarcodeSymbol& symbol) {
    const float scale = barcode.scaleTo(coordinateSystem_->getResolution());
    const SymbolPlacement placement({barcode.getNativeAbsX(), barcode.getNativeAbsY()}, barcode.getIAxisRot());
    const float left = static_cast<float>(barcode.getContentXOrigin() + symbol.getXPosition()) * scale;
    const float top = static_cast<float>(barcode.getContentYOrigin() + symbol.getYPosition()) * scale;
    const float height = symbol.getHeight() * scale;
    const SymbolArea area{left, top, height, scale};
    const std::optional<Bars> bars =
        symbol.isBitmapPrint() ? bitmapBars(symbol, placement, area) : elementBars(barcode, symbol, placement, area);
    if (!bars) return;
    long outColour = -1;
    implementor_->fillPath(
        *bars, false, PatternSymbolType::SOLID_FILL, barcode.getFGColorSpace(),
        woxUtils::toRGB(*ini_, barcode.getFGColorSpace(), static_cast<unsigned long>(barcode.getForeColor())),
        &outColour);

    woxTextObject* text = symbol.getHRIText();
    if (!text || !symbol.isPrintHRI() || barcode.getBarcodeType() == BarcodeType::DataMatrix || scale <= 0) return;
    // The readable text stands at the symbol's left edge, on a baseline below the bars or above them.
    const float d = coordinateSystem_->getResolution();
    const float baseline =
        symbol.getHRIPosition() == HRIPosition::Above ? top - kTextAbove * d : top + height + kTextBelow * d;
    const _woxFloatPoint at = placement.at(left, baseline);
    text->setIAbsolute(true);
    text->setBAbsolute(true);
    text->setAbsolutePos(at.x / text->scaleTo(d), at.y / text->scaleTo(d));
    writeTextObject(text);
}
