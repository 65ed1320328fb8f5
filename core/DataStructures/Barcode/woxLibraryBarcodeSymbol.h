#pragma once

#include "core/DataStructures/Barcode/woxBarcodeSymbol.h"
#include "core/DataStructures/Barcode/woxBarcodeTypes.h"

/// A symbol of a linear or postal symbology that the barcode library draws for us; its print data is the library's
/// bitmap, one pixel to an object unit, without the human-readable text, which the outputs write as for Code 39.
class woxLibraryBarcodeSymbol : public woxBarcodeSymbol {
public:
    explicit woxLibraryBarcodeSymbol(BarcodeType type) : type_(type) {}

    /// Whether this class serves the symbology: the library draws it, its data are the characters to encode, and
    /// none of our own generators does.
    static bool serves(BarcodeType type);

    /// A symbol that the library cannot encode warns, counts as not drawn and stays without print data.
    void generatePrintData(woxBarcodeObject* barcode) override;
    bool isBitmapPrint() const override { return true; }

    using woxBarcodeSymbol::getProperty;
    /// "modulewidth" and "barheight" in object units, in any case.
    int getProperty(const char* name, unsigned long& value) const override;
    /// "humanreadable": always false.
    int getProperty(const char* name, bool& value) const override;

private:
    BarcodeType type_;
    unsigned long moduleWidth_ = 0;
    unsigned long barHeight_ = 0;
};
