#include "core/Builder/PDF/woxPDFBarcodeWriter.h"

#include <cmath>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Builder/PDF/woxPDFCanvas.h"
#include "core/Builder/PDF/woxPDFTextWriter.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Barcode/wox2DDataMatrixBarcodeSymbol.h"
#include "core/DataStructures/Barcode/woxBarcodeObject.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libpdf/Images.h"

namespace {

/// The readable text is set in a fixed-pitch face, whose width is known without metrics.
constexpr char kReadableFont[] = "Courier";
constexpr double kReadableSize = 8;
constexpr double kReadableGap = 2;  ///< Between the bars and the text, in points.

}  // namespace

woxPDFBarcodeWriter::woxPDFBarcodeWriter(woxVisitor& visitor, woxPDFCanvas& canvas, woxPDFTextWriter& text)
    : visitor_(visitor), canvas_(canvas), text_(text) {}

void woxPDFBarcodeWriter::write(woxBarcodeObject& barcode) {
    const woxBarcodeObject::SymbolList* symbols = barcode.getBarcodeSymbolsList();
    if (!symbols) return;
    const zpdf::Point origin = canvas_.fromTopLeft(barcode.getNativeAbsX(), barcode.getNativeAbsY());
    // The symbols are laid out along the object area's axes, which turn clockwise about its origin.
    const int turn = barcode.getIAxisRot() % 360;
    zpdf::Content& content = canvas_.content();
    if (turn != 0) {
        content.save();
        content.transform(zpdf::Matrix::translation(-origin.x, -origin.y)
                              .then(zpdf::Matrix::rotation(-turn))
                              .then(zpdf::Matrix::translation(origin.x, origin.y)));
    }
    for (woxBarcodeSymbol* symbol : *symbols) {
        if (!symbol || !symbol->isPresentSymbol() || symbol->getPrintDataLength() == 0) continue;
        const zpdf::Point topLeft{
            origin.x + canvas_.toPoints(barcode, barcode.getContentXOrigin() + symbol->getXPosition()),
            origin.y - canvas_.toPoints(barcode, barcode.getContentYOrigin() + symbol->getYPosition())};
        if (symbol->isBitmapPrint()) {
            writeMatrix(barcode, *symbol, topLeft);
        } else {
            writeLinear(barcode, *symbol, topLeft);
        }
        if (barcode.getBarcodeType() != BarcodeType::DataMatrix && symbol->isPrintHRI()) {
            writeReadable(barcode, *symbol, topLeft);
        }
    }
    if (turn != 0) content.restore();
}

void woxPDFBarcodeWriter::writeLinear(const woxBarcodeObject& barcode, const woxBarcodeSymbol& symbol,
                                      zpdf::Point topLeft) {
    const std::vector<woxBarcodeElement> elements = symbol.getPrintElements(barcode.getWideToNarrow());
    double units = 0;
    for (const woxBarcodeElement& element : elements) units += element.width;
    if (units <= 0) return;
    const double narrow = canvas_.toPoints(barcode, barcode.getNarrowWidth(symbol, units));
    const double height = canvas_.toPoints(barcode, symbol.getHeight());

    zpdf::Content& content = canvas_.content();
    content.setFillColor(canvas_.colorOf(barcode));
    double x = topLeft.x;
    for (const woxBarcodeElement& element : elements) {
        const double width = element.width * narrow;
        if (element.dark) content.rectangle({x, topLeft.y - height}, width, height);
        x += width;
    }
    content.fill();
}

void woxPDFBarcodeWriter::writeMatrix(const woxBarcodeObject& barcode, const woxBarcodeSymbol& symbol,
                                      zpdf::Point topLeft) {
    const auto width = static_cast<uint32_t>(std::lround(symbol.getWidth()));
    const auto height = static_cast<uint32_t>(std::lround(symbol.getHeight()));
    const uint64_t rowBytes = (uint64_t{width} + 7) / 8;
    if (width == 0 || height == 0 || symbol.getPrintDataLength() < rowBytes * height) return;

    const auto* matrix = dynamic_cast<const wox2DDataMatrixBarcodeSymbol*>(&symbol);
    const std::string name = matrix ? orEmpty(matrix->getUniqueName()) : std::string();
    zpdf::Ref image = name.empty() ? zpdf::Ref() : matrices_[name];
    if (!image) {
        zpdf::Image mask;
        mask.width = width;
        mask.height = height;
        mask.isStencil = true;
        mask.inverted = true;  // a set bit is dark
        mask.data = asBytes(symbol.getPrintDataView().substr(0, rowBytes * height));
        image = zpdf::addImage(canvas_.file(), mask);
        if (!name.empty()) matrices_[name] = image;
    }
    const double w = canvas_.toPoints(barcode, width), h = canvas_.toPoints(barcode, height);
    zpdf::Content& content = canvas_.content();
    content.setFillColor(canvas_.colorOf(barcode));
    content.drawImage(image, {w, 0, 0, h, topLeft.x, topLeft.y - h});
}

void woxPDFBarcodeWriter::writeReadable(woxBarcodeObject& barcode, woxBarcodeSymbol& symbol, zpdf::Point topLeft) {
    const bool above = symbol.getHRIPosition() == HRIPosition::Above;
    const double height = canvas_.toPoints(barcode, symbol.getHeight());
    if (woxTextObject* text = symbol.getHRIText()) {
        // A readable text of its own stands at the symbol's origin.
        const double baseline = above ? topLeft.y + kReadableGap : topLeft.y - height - kReadableGap - kReadableSize;
        const double unitsPerPoint = canvas_.resolution() / woxPDFCanvas::kPointsPerInch;
        text->setIAbsolute(true);
        text->setBAbsolute(true);
        text->setAbsolutePos(static_cast<float>(topLeft.x * unitsPerPoint),
                             static_cast<float>((canvas_.heightInPoints() - baseline) * unitsPerPoint));
        visitor_.writeTextObject(text);
        return;
    }
    std::string readable(symbol.getDataView());
    if (barcode.getBarcodeType() == BarcodeType::Code39 && symbol.isPrintAsterisk()) readable = '*' + readable + '*';
    const double width = canvas_.toPoints(barcode, symbol.getWidth());
    const double baseline = above ? topLeft.y + kReadableGap : topLeft.y - height - kReadableGap - kReadableSize;
    text_.writeCentred(kReadableFont, readable, {topLeft.x + width / 2, baseline}, kReadableSize,
                       canvas_.colorOf(barcode));
}
