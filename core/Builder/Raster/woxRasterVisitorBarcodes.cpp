// Bar codes, drawn from the print data of their symbols as filled rectangles.

#include <cstdint>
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
    std::vector<std::vector<_woxFloatPoint>> bars;

    if (symbol.isBitmapPrint()) {
        const auto width = static_cast<uint64_t>(symbol.getWidth());
        const auto rows = static_cast<uint64_t>(symbol.getHeight());
        const uint64_t rowBytes = (width + 7) / 8;
        const std::string_view bitmap = symbol.getPrintDataView();
        if (width == 0 || rows == 0 || bitmap.size() < rowBytes * rows) return;
        const auto dark = [&](uint64_t x, uint64_t y) {
            return (static_cast<uint8_t>(bitmap[y * rowBytes + x / 8]) & (0x80 >> x % 8)) != 0;
        };
        // Each run of dark pixels in a row is one rectangle.
        for (uint64_t y = 0; y < rows; ++y) {
            for (uint64_t x = 0; x < width;) {
                if (!dark(x, y)) {
                    ++x;
                    continue;
                }
                const uint64_t start = x;
                while (x < width && dark(x, y)) ++x;
                bars.push_back(
                    placement.rectangle(left + static_cast<float>(start) * scale, top + static_cast<float>(y) * scale,
                                        left + static_cast<float>(x) * scale, top + static_cast<float>(y + 1) * scale));
            }
        }
    } else {
        const std::vector<woxBarcodeElement> elements = symbol.getPrintElements(barcode.getWideToNarrow());
        double units = 0;
        for (const woxBarcodeElement& element : elements) units += element.width;
        if (units <= 0) return;
        const double narrow = barcode.getNarrowWidth(symbol, units) * scale;
        double x = left;
        for (const woxBarcodeElement& element : elements) {
            const double next = x + element.width * narrow;
            if (element.dark) {
                bars.push_back(placement.rectangle(static_cast<float>(x), top, static_cast<float>(next), top + height));
            }
            x = next;
        }
    }
    long outColour = -1;
    implementor_->fillPath(
        bars, false, PatternSymbolType::SOLID_FILL, barcode.getFGColorSpace(),
        woxUtils::toRGB(barcode.getFGColorSpace(), static_cast<unsigned long>(barcode.getForeColor())), &outColour);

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
