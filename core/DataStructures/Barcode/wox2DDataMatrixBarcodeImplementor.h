#pragma once

#include <array>
#include <optional>

#include "core/DataStructures/Barcode/woxBarcodeImplementor.h"
#include "core/DataStructures/Barcode/woxDataMatrixPlacement.h"
#include "deplibs/wox/common/woxBytes.h"

/// Our own Data Matrix encoder (ECC200, ISO/IEC 16022), for the symbols on which the barcode library fails.
///
/// It must be given one of the sizes that have a single block of error correction, and uses the ASCII encodation only.
/// Unlike in the standard, its pad codewords are not randomised.
class wox2DDataMatrixBarcodeImplementor final : public woxBarcodeImplementor {
public:
    static constexpr int kSizeCount = 15;
    enum Encodation : int { kEncoded = 1, kNothingToEncode = -1, kDoesNotFit = -2 };

    int generateCheckSum(const char*) override { return 0; }
    /// The width of the bitmap is rounded up to whole bytes.
    Result generatePrintData(const woxBarcodeObject* barcode, woxBarcodeSymbol* symbol,
                             woxBarcodePrint& print) override;

    /// `kSizeCount` for a size that it does not have.
    static int getIndex(int rows, int columns);
    static Encodation generateDataCodeword(woxByteSpan data, size_t capacity, woxBytes& codewords);
    /// Appends the error codewords.
    static void reedSolomon(woxBytes& codewords, int errorCount);
    /// The product in the Galois field of the error correction.
    static uint8_t prod(uint8_t a, uint8_t b);

private:
    const woxDataMatrixPlacement& placementOf(int index);

    std::array<std::optional<woxDataMatrixPlacement>, kSizeCount> placements_;
};
