#include "core/DataStructures/Barcode/woxBarcodeSymbol.h"

#include <algorithm>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Barcode/woxBarcodeImplementor.h"
#include "core/DataStructures/Barcode/woxBarcodeObject.h"
#include "core/DataStructures/Text/woxTextObject.h"

namespace {

void shorten(woxNullableText& text, size_t length) {
    if (length < text.view().size()) text = std::string(text.view().substr(0, length));
}

}  // namespace

woxBarcodeSymbol::woxBarcodeSymbol() = default;
woxBarcodeSymbol::~woxBarcodeSymbol() = default;

void woxBarcodeSymbol::setData(const char* data, int length) {
    data_ = data ? woxNullableText(std::string(data, std::max(length, 0))) : woxNullableText();
}

void woxBarcodeSymbol::setDataLength(int length) {
    shorten(data_, std::max(length, 0));
}

void woxBarcodeSymbol::setPrintDataLength(uint64_t length) {
    shorten(printData_, length);
}

void woxBarcodeSymbol::setHRIText(std::unique_ptr<woxTextObject> text) {
    hriText_ = std::move(text);
}

std::vector<woxBarcodeElement> woxBarcodeSymbol::getPrintElements(double wideToNarrow) const {
    std::vector<woxBarcodeElement> elements;
    elements.reserve(printData_.view().size());
    bool bar = true;
    for (const char element : printData_.view()) {
        switch (element) {
        case 'b': elements.push_back({1, true}); break;
        case 's': elements.push_back({1, false}); break;
        case 'N': elements.push_back({1, bar}); break;
        case 'W': elements.push_back({wideToNarrow, bar}); break;
        default: continue;
        }
        bar = !bar;
    }
    return elements;
}

void woxBarcodeSymbol::takePrint(woxBarcodePrint print) {
    printData_ = std::move(print.data);
    width_ = print.width;
    height_ = print.height;
}

void woxBarcodeSymbol::applyConfiguredSize(const woxBarcodeObject& barcode) {
    const woxIni& ini = barcode.settings();
    const float unitsPerInch = barcode.getUnitsPerInch();
    if (ini.getBarcodeWidth() > 0) width_ = ini.getBarcodeWidth() * getPrintDataLength() * unitsPerInch;
    if (ini.getBarcodeHeight() > 0) height_ = ini.getBarcodeHeight() * unitsPerInch;
}
