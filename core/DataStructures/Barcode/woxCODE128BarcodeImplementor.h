#pragma once

#include <string>
#include <string_view>

#include "core/DataStructures/Barcode/woxBarcodeImplementor.h"

/// The generator of Code 128 (ISO/IEC 15417). It writes digits in set C and everything else in set B.
class woxCODE128BarcodeImplementor final : public woxBarcodeImplementor {
public:
    enum class Charset : int { B = 2, C = 3 };

    /// In the character set of the last symbol.
    int generateCheckSum(const char* data) override;
    Result generatePrintData(const woxBarcodeObject* barcode, woxBarcodeSymbol* symbol,
                             woxBarcodePrint& print) override;

    /// Set C for two or more digits and nothing else.
    static Charset getAppCharset(std::string_view data);
    /// Both append the modules of the data, and fail on a byte that the set lacks. Set C changes to set B for an odd
    /// last digit.
    static Result addDataPatternUsingCharsetB(std::string_view data, std::string& modules);
    static Result addDataPatternUsingCharsetC(std::string_view data, std::string& modules);
    /// The modules of a value from 0 to 106; null for any other.
    static const char* getPattern(int value);

private:
    Charset charset_ = Charset::B;
};
