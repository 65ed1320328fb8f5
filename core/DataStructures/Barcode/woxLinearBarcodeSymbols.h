#pragma once

#include "core/DataStructures/Barcode/woxBarcodeSymbol.h"

/// A symbol of Code 39.
class woxCODE39BarcodeSymbol : public woxBarcodeSymbol {
public:
    void generatePrintData(woxBarcodeObject* barcode) override;
};

/// A symbol of Code 128.
class woxCODE128BarcodeSymbol : public woxBarcodeSymbol {
public:
    void generatePrintData(woxBarcodeObject* barcode) override;
};
