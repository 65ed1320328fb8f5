#include "barcode/woxBarcodeUtils.h"

#include <cstdarg>
#include <cstdio>

const char* woxBarcodeUtils::getTypeName(tblType type) {
    using enum BarcodeType;
    switch (type) {
    case None: return "none";
    case Code39: return "Code 39 (3-of-9 Code), AIM USS-39";
    case MSI: return "MSI (modified Plessey code)";
    case UPCA: return "UPC/CGPC-Version A";
    case UPCE: return "UPC/CGPC-Version E";
    case UPCTwoDigit: return "UPC—Two-Digit Supplemental (Periodicals)";
    case UPCFiveDigit: return "UPC—Five-Digit Supplemental (Periodicals)";
    case EAN8: return "EAN-8 (includes JAN-short)";
    case EAN13: return "EAN-13 (includes JAN-standard)";
    case Industrial2of5: return "Industrial 2-of-5";
    case Matrix2of5: return "Matrix 2-of-5";
    case Interleaved2of5: return "Interleaved 2-of-5, ITF-14, AIM USS-I 2/5";
    case Codabar: return "Codabar, 2-of-7, AIM USS-Codabar";
    case Code128: return "Code 128";
    case EANTwoDigit: return "EAN Two-Digit Supplemental";
    case EANFiveDigit: return "EAN Five-Digit Supplemental";
    case Postnet: return "POSTNET and PLANET";
    case RM4SCC: return "RM4SCC and Dutch KIX";
    case JapanPostal: return "Japan Postal";
    case DataMatrix: return "Data Matrix, GS1 DataMatrix (2D)";
    case MaxiCode: return "MaxiCode (2D)";
    case PDF417: return "PDF417 (2D)";
    case AustraliaPost: return "Australia Post";
    case QRCode: return "QR Code (2D)";
    case Code93: return "Code 93";
    case USPSFourState: return "Intelligent Mail";
    case RoyalMailRedTag: return "Royal Mail RED TAG";
    case GS1DataBar: return "GS1 DataBar";
    case RoyalMailMailmark: return "Royal Mail Mailmark";
    }
    return "undefined";
}

const char* woxBarcodeUtils::formatMessage(const char* format, ...) {
    va_list values;
    va_start(values, format);
    std::vsnprintf(sMessage, sizeof sMessage, format, values);
    va_end(values);
    return sMessage;
}
