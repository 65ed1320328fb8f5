#pragma once

#include "core/DataStructures/Barcode/woxBarcodeSymbol.h"

/// The parameters of one rendering, which are read by name from the symbol that is being rendered.
class woxBarcodeTypeParms {
public:
    static constexpr int kNoSymbol = -2;

    explicit woxBarcodeTypeParms(const woxBarcodeSymbol* symbol = nullptr) : symbol_(symbol) {}

    const woxBarcodeSymbol* getSymbolReference() const { return symbol_; }
    void setSymbolReference(const woxBarcodeSymbol* symbol) { symbol_ = symbol; }

    /// For each type of value that `woxBarcodeSymbol::getProperty` has. Negative when there is no such property.
    template <typename Value>
    int getProperty(const char* name, Value& value) const {
        if (!name) return woxBarcodeSymbol::kNoPropertyName;
        return symbol_ ? symbol_->getProperty(name, value) : kNoSymbol;
    }

private:
    const woxBarcodeSymbol* symbol_;
};
