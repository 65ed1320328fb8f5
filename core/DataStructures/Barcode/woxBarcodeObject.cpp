#include "core/DataStructures/Barcode/woxBarcodeObject.h"

#include <optional>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Barcode/woxLibraryBarcodeSymbol.h"
#include "core/DataStructures/Document/woxFontBinding.h"
#include "core/DataStructures/Document/woxListWalk.h"
#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMappedRes.h"

namespace {

using ResType = woxRes::ResType;

constexpr uint8_t kRelativeToInclude = 0;

/// A point of an overlay or a graphics resource, on the media that includes it.
_woxFloatPoint placeOnMedia(_woxFloatPoint point, const woxRes& resource, const woxMedia& holder) {
    const uint16_t unitsPerInch = dynamic_cast<const woxMedia&>(resource).getResolution();
    const float scale = unitsPerInch ? static_cast<float>(holder.getResolution()) / unitsPerInch : 1;
    return includedAt(resource.getIncludePos(), {point.x * scale, point.y * scale}, resource.getIncludedRotation())
        .value_or(_woxFloatPoint{});
}

}  // namespace

woxBarcodeObject::woxBarcodeObject(const woxIni& settings) : settings_(settings) {}
woxBarcodeObject::~woxBarcodeObject() = default;

const char* woxBarcodeObject::getTypeAsString(BarcodeType type) {
    using enum BarcodeType;
    switch (type) {
    case Code39: return "Code 39 (3-of-9 Code), AIM USS-39";
    case MSI: return "MSI (modified Plessey code)";
    case UPCA: return "UPC/CGPC Version A";
    case UPCE: return "UPC/CGPC Version E";
    case UPCTwoDigit: return "UPC Two-digit Supplemental (Periodicals)";
    case UPCFiveDigit: return "UPC Five-digit Supplemental (Paperbacks)";
    case EAN8: return "EAN-8 (includes JAN-short)";
    case EAN13: return "EAN-13 (includes JAN-standard)";
    case Industrial2of5: return "Industrial 2-of-5";
    case Matrix2of5: return "Matrix 2-of-5";
    case Interleaved2of5: return "Interleaved 2-of-5, AIM USS-I 2/5";
    case Codabar: return "Codabar 2-of-7, AIM USS-Codabar";
    case Code128: return "Code 128, AIM USS-128";
    case EANTwoDigit: return "EAN Two-digit Supplemental";
    case EANFiveDigit: return "EAN Five-digit Supplemental";
    case Postnet: return "POSTNET";
    case RM4SCC: return "RM4SCC";
    case JapanPostal: return "Japan Postal Bar Code";
    case DataMatrix: return "2D Data Matrix";
    case MaxiCode: return "2D MaxiCode";
    case PDF417: return "2D PDF417";
    case AustraliaPost: return "Australia Post Bar Code";
    case QRCode: return "2D QR Code";
    case Code93: return "Code 93";
    case USPSFourState: return "USPS Four-State";
    default: return "Invalid Barcode Type";
    }
}

// Writing

double woxBarcodeObject::getNarrowWidth(const woxBarcodeSymbol& symbol, double elements) const {
    constexpr double kDefaultNarrowInches = 0.00745;
    if (barcodeType_ == BarcodeType::Code39 && settings_.getBarcodeWidth() <= 0) {
        return (barWidth_ == kDefaultBarWidth ? kDefaultNarrowInches : barWidth_ / 1000.0) * getUnitsPerInch();
    }
    return elements > 0 ? symbol.getWidth() / elements : 0;
}

void woxBarcodeObject::addBarcodeSymbol(std::unique_ptr<woxBarcodeSymbol> symbol) {
    ensureList(symbols_).add(std::move(symbol));
}

int woxBarcodeObject::generatePrintData() {
    if (!symbols_) {
        logLine(LogFlag::General, "\n\tWarning! Barcode Object has no barcode symbols. Object Name:%s\n",
                name_.orElse("NoName"));
        return -1;
    }
    for (woxBarcodeSymbol* symbol : *symbols_) symbol->generatePrintData(this);
    printDataGenerated_ = true;
    return 1;
}

void woxBarcodeObject::write(woxVisitor* visitor) {
    using enum BarcodeType;
    if (!symbols_) return;
    if (barcodeType_ != Code39 && barcodeType_ != Code128 && barcodeType_ != DataMatrix &&
        !woxLibraryBarcodeSymbol::serves(barcodeType_)) {
        // No output draws it, and the run must not look complete.
        theResources().countUndrawnObject();
        return warnLineAndLog(LogFlag::General, "Warning! Barcode Type: 0x%X (%s) not supported",
                              toNumber(barcodeType_), getTypeAsString());
    }

    if (!printDataGenerated_) generatePrintData();
    getPresentationMedia() == MediaType::Page ? positionInPage() : positionInPage(getParent(), nullptr);
    visitor->writeBarcodeObject(this);
    logLine(LogFlag::General, "\n==>EBC Name=%s", name_.orElse(""));
}

// Position

void woxBarcodeObject::positionInPage(woxRes* resource, woxRes* inner) {
    if (!resource) return;
    setNativeAbsPos(positionInResource(*resource, inner));

    woxMedia* holder = resource->getParent();
    if (!holder) return;
    switch (holder->getMediaType()) {
        using enum woxMedia::mediaType;
    case Overlay: return positionInPage(dynamic_cast<woxRes*>(holder), resource);
    // Form definitions place their overlays on pages of line data too.
    case LineDataPage:
    case PDFPage:
    case AFPPage:
    case RasterPage:
    case MixedModePage: return positionInPage(holder, resource);
    default: break;
    }
}

_woxFloatPoint woxBarcodeObject::positionInResource(const woxRes& resource, const woxRes* inner) const {
    switch (resource.getType()) {
    case ResType::PageSegment:
    case ResType::ObjectContainer: return getAbsolutePos();
    case ResType::GOCA: return inner ? _woxFloatPoint{} : getAbsolutePos();
    case ResType::Overlay: break;
    default: return {};
    }

    if (!inner) return getAbsolutePos();
    if (inner->getType() == ResType::PageSegment) return placeInSegment(getAbsolutePos(), *inner);
    if (inner->getType() != ResType::Overlay) return {};
    return placeOnMedia(getNativeAbsPos(), *inner, dynamic_cast<const woxMedia&>(resource));
}

void woxBarcodeObject::positionInPage(woxMedia* page, woxRes* resource) {
    if (!page || !resource) return;
    switch (resource->getType()) {
    case ResType::PageSegment:
    case ResType::ObjectContainer: return setNativeAbsPos(placeInSegment(getNativeAbsPos(), *resource));
    case ResType::Overlay:
    case ResType::GOCA: return setNativeAbsPos(placeOnMedia(getNativeAbsPos(), *resource, *page));
    default: return setNativeAbsPos(0, 0);
    }
}

_woxFloatPoint woxBarcodeObject::placeInSegment(_woxFloatPoint point, const woxRes& segment) const {
    return refCoordinateSystem_ == kRelativeToInclude
               ? includedAt(segment.getIncludePos(), point, segment.getIncludedRotation()).value_or(point)
               : point;
}

// Fonts

int woxBarcodeObject::getDefaultFontFGID() const {
    using enum BarcodeType;
    switch (barcodeType_) {
    case Code39:
    case MSI:
    case Industrial2of5:
    case Matrix2of5:
    case Interleaved2of5:
    case Codabar:
    case Code128:
    case AustraliaPost:
    case Code93:
    case USPSFourState: return kDefaultFontFGID;
    default: return isUPCOrEAN(barcodeType_) ? kOCRFontFGID : kNoFGID;
    }
}

void woxBarcodeObject::setMappedResList(std::unique_ptr<MappedResList> list) {
    mappedResources_ = std::move(list);
}

void woxBarcodeObject::addMappedRes(std::unique_ptr<woxMappedRes> entry) {
    ensureList(mappedResources_).add(std::move(entry));
}

void woxBarcodeObject::removeAllMappedRes() {
    if (mappedResources_) mappedResources_->removeAll();
}

woxMappedRes* woxBarcodeObject::getMappedRes(uint8_t localId) const {
    for (woxMappedRes* entry : elementsOf(getMappedResList())) {
        if (entry && entry->getLocalID() == localId) return entry;
    }
    return nullptr;
}

void woxBarcodeObject::bindMappedRes(const woxIni& settings) {
    for (woxMappedRes* entry : elementsOf(getMappedResList())) {
        if (entry && !entry->getMappedRes() && entry->getMappedResType() == ResType::Font) {
            woxFontBinding::bindMappedFont(*entry, settings);
        }
    }
    mappedResourcesBound_ = true;
}

void woxBarcodeObject::createFontBMP(woxAFPFontRepresentation* representation) {
    woxMedia::createFontBMP(representation);
}
