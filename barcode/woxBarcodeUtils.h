#pragma once

#include "barcode/woxBarcodeResult.h"

/// The texts of the barcode library.
class woxBarcodeUtils {
public:
    static const char* getTypeName(tblType type);
    /// The text lasts until the next call.
    [[gnu::format(printf, 1, 2)]] static const char* formatMessage(const char* format, ...);

private:
    static inline char sMessage[2048] = {};
};
