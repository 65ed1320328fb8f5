#pragma once

#include <string>

class woxBarcodeObject;
class woxBarcodeSymbol;

/// What a generator makes of a symbol. Sizes are in the units of the bar code object.
struct woxBarcodePrint {
    std::string data;  ///< The print data that `woxBarcodeSymbol` describes.
    int checkValue = 0;
    float width = 0;
    float height = 0;
};

/// The generator of one symbology. The service pool owns one of each.
class woxBarcodeImplementor {
public:
    enum Result : int { kGenerated = 1, kFailed = -1, kUnsupportedSize = -2, kNoData = -3 };

    virtual ~woxBarcodeImplementor() = default;

    /// -1 for data that has no check value.
    virtual int generateCheckSum(const char* data) = 0;
    /// Warns of a failure, and then leaves `print` as it was.
    virtual Result generatePrintData(const woxBarcodeObject* barcode, woxBarcodeSymbol* symbol,
                                     woxBarcodePrint& print) = 0;

protected:
    /// The height, in inches, of a linear symbol that leaves it to us.
    static double defaultHeight(double lengthInInches) {
        constexpr double kLeastHeight = 0.25;
        const double height = 0.15 * lengthInInches;
        return height > kLeastHeight ? height : kLeastHeight;
    }
};
