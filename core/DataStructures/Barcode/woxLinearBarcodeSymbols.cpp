#include "core/DataStructures/Barcode/woxLinearBarcodeSymbols.h"

#include <utility>

#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/Barcode/woxBarcodeObject.h"
#include "core/DataStructures/Barcode/woxCODE128BarcodeImplementor.h"
#include "core/DataStructures/Barcode/woxCODE39BarcodeImplementor.h"

void woxCODE39BarcodeSymbol::generatePrintData(woxBarcodeObject* barcode) {
    woxBarcodeImplementor* generator = woxGlobalDSPool::getSingleton()->getCODE39BarcodeImplementor();
    woxBarcodePrint print;
    if (generator->generatePrintData(barcode, this, print) != woxBarcodeImplementor::kGenerated) return;

    setCheckSumDigit(print.checkValue);
    takePrint(std::move(print));
    applyConfiguredSize(*barcode);
}

void woxCODE128BarcodeSymbol::generatePrintData(woxBarcodeObject* barcode) {
    woxBarcodeImplementor* generator = woxGlobalDSPool::getSingleton()->getCODE128BarcodeImplementor();
    woxBarcodePrint print;
    if (generator->generatePrintData(barcode, this, print) != woxBarcodeImplementor::kGenerated) return;

    setCheckSumDigit(print.checkValue);
    takePrint(std::move(print));
    if (barcode->getBarWidth() != woxBarcodeObject::kDefaultBarWidth) {
        const double inches = barcode->getBarWidth() / 1000.0 * static_cast<double>(getPrintDataLength());
        setWidth(static_cast<float>(inches * barcode->getUnitsPerInch()));
    }
    if (barcode->getBarHeight() != woxBarcodeObject::kDefaultBarHeight) {
        setHeight(static_cast<float>(barcode->getBarHeight()));
    }
    applyConfiguredSize(*barcode);
}
