#pragma once

#include <cstdint>

/// The symbologies, by the type byte of BCOCA. One that came from a file may be none of these.
enum class BarcodeType : int32_t {
    None = 0,
    Code39 = 1,
    MSI = 2,
    UPCA = 3,
    UPCE = 5,
    UPCTwoDigit = 6,
    UPCFiveDigit = 7,
    EAN8 = 8,
    EAN13 = 9,
    Industrial2of5 = 10,
    Matrix2of5 = 11,
    Interleaved2of5 = 12,
    Codabar = 13,
    Code128 = 17,
    EANTwoDigit = 22,
    EANFiveDigit = 23,
    Postnet = 24,
    RM4SCC = 26,
    JapanPostal = 27,
    DataMatrix = 28,
    MaxiCode = 29,
    PDF417 = 30,
    AustraliaPost = 31,
    QRCode = 32,
    Code93 = 33,
    USPSFourState = 34,

    // Known to the barcode library only
    RoyalMailRedTag = 35,
    GS1DataBar = 36,
    RoyalMailMailmark = 37,
};

/// The UPC and EAN symbologies have a font and a code page of their own.
constexpr bool isUPCOrEAN(BarcodeType type) {
    using enum BarcodeType;
    return type == UPCA || (type >= UPCE && type <= EAN13) || type == EANTwoDigit || type == EANFiveDigit;
}

/// Where the human-readable interpretation (HRI) of a symbol stands.
enum class HRIPosition : int32_t { Default = 0, Above = 1, Below = 2 };

/// The modifiers that mean something to us, each with its own symbology.
namespace barcodeModifier {
inline constexpr uint8_t kCode39NoCheckDigit = 1;
inline constexpr uint8_t kCode39CheckDigit = 2;
inline constexpr uint8_t kCode128Plain = 2;
inline constexpr uint8_t kDataMatrixECC200 = 0;
}  // namespace barcodeModifier
