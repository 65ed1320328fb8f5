#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/DataStructures/Barcode/woxBarcodeImplementor.h"

/// The generator of Code 39 (ISO/IEC 16388). It turns to the full-ASCII form when the data needs that.
class woxCODE39BarcodeImplementor final : public woxBarcodeImplementor {
public:
    int generateCheckSum(const char* data) override;
    Result generatePrintData(const woxBarcodeObject* barcode, woxBarcodeSymbol* symbol,
                             woxBarcodePrint& print) override;

    /// The character of a value from 0 to 42.
    static char getASCIIChar(int value);
    /// Whether any byte is none of the 43 data characters.
    static bool isExtendedCode39(std::string_view data);
    /// The full-ASCII form; nothing when a byte is not ASCII. Unlike in the standard, the four shift characters stand
    /// for themselves.
    static std::optional<std::string> combineDataWithShiftChars(std::string_view data);
    /// The nine elements of a data character or of "*"; empty for any other.
    static std::string_view getPattern(char character);
};
