#include "core/DataStructures/Container/woxContainerObject.h"

#include <cstdio>
#include <iterator>
#include <memory>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "core/DataStructures/Image/woxImageHandle.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxResOverlay.h"

namespace {

enum class Content { Other, Image, PDF };

struct ObjectKind {
    const char* name;
    const char* extension;
    Content content = Content::Other;
};

/// In the order of IOBObjIdentifier.
constexpr ObjectKind kKinds[] = {
    {"Unknown", nullptr},
    {"IOCA FS 10", "ica"},
    {"IOCA FS 11", "ica"},
    {"IOCA FS 45", "ica"},
    {"EPS", "eps"},
    {"TIFF", "tif", Content::Image},
    {"COM Setup File", ".com"},
    {"Tape Label Setup File", ".tape"},
    {"Windows DIB", "dib", Content::Image},
    {"OS/2 DIB", "dib", Content::Image},
    {"PCX", "pcx", Content::Image},
    {"Color Mapping Table", "cmt"},
    {"GIF", "gif", Content::Image},
    {"JPEG", "jpg", Content::Image},
    {"AnaStack Control Record", "acr"},
    {"PDF Single Page Object", "pdf", Content::PDF},
    {"PDF Multi Page Object", "pdf", Content::PDF},
    {"PDF Resource Object", "pdf", Content::PDF},
    {"PCL", "pcl"},
    {"IOCA FS 42", "ica"},
    {"Resident Color Profile", "rcp"},
    {"IOCA FS 45 Tile", "ica"},
    {"EPS With Transparency", "eps"},
    {"PDF With Transparency", "pdf", Content::PDF},
    {"PDF Multi Page With Transparency", "pdf", Content::PDF},
    {"TrueType/OpenType Font", "ttf"},
    {"TrueType/OpenType Font Collection", "ttc"},
    {"Resource Access Table", "rat"},
    {"IOCA FS 40", "ica"},
    {"UP3i Print Data", "upd"},
    {"Color Management Resource", "cmr"},
    {"JPEG 2000", "jp2", Content::Image},
    {"PNG", "png", Content::Image},
    {"BMP", "bmp", Content::Image},
    {"Unknown", "ras", Content::Image},
};
static_assert(std::size(kKinds) == toNumber(IOBObjIdentifier::Raster) + 1);

const ObjectKind& kindOf(IOBObjIdentifier type) {
    const auto index = static_cast<size_t>(type);
    return kKinds[index < std::size(kKinds) ? index : 0];
}

const woxResOverlay& asOverlay(const woxRes& resource) {
    return static_cast<const woxResOverlay&>(resource);
}

/// A point of an included resource, in the units of what includes it.
_woxFloatPoint placeIn(const woxMedia& holder, _woxFloatPoint point, uint16_t unitsPerInch, const woxRes& included) {
    const float scale = unitsPerInch ? static_cast<float>(holder.getResolution()) / unitsPerInch : 1;
    return {point.x * scale + included.getIncludePos().x, point.y * scale + included.getIncludePos().y};
}

}  // namespace

woxContainerObject::woxContainerObject(const woxIni& settings) : settings_(settings) {}

woxContainerObject::~woxContainerObject() {
    if (deleteDataFile_ && dataFile_) std::remove(dataFile_.get());
    if (trim_ && !trim_->file.empty()) std::remove(trim_->file.c_str());
    for (const auto& [page, image] : pages_) {
        if (!image.file.empty()) std::remove(image.file.c_str());
    }
}

// Name and kind

void woxContainerObject::setName(const char* name) {
    name_ = name;
    if (!name) return;

    std::string unique(name_.view());
    if (!unique.empty()) unique += '_';
    unique += woxUtils::getUniqueImageId("cnt_");
    if (const char* extension = getTypeBasedExt()) unique.append(".").append(extension);
    uniqueName_ = std::move(unique);
}

const char* woxContainerObject::getObjectTypeAsString(IOBObjIdentifier type) {
    return kindOf(type).name;
}

const char* woxContainerObject::getTypeBasedExt() const {
    return kindOf(objectType_).extension;
}

bool woxContainerObject::isImage() const {
    return kindOf(objectType_).content == Content::Image;
}

bool woxContainerObject::isPDF() const {
    return kindOf(objectType_).content == Content::PDF;
}

// The object area

void woxContainerObject::setSize(tagSIZE size) {
    size_ = size;
    sizeIsFromImage_ = false;
}

void woxContainerObject::setBitmapInfoHdr(const tagBITMAPINFOHEADER& header) {
    bitmapHeader_ = header;
    if (hasSize()) return;
    setSize({header.biWidth, header.biHeight});
    setUnitsPerInch(static_cast<uint16_t>(header.biXPelsPerMeter));
}

void woxContainerObject::setHandle(std::unique_ptr<woxImageHandle> handle) {
    handle_ = std::move(handle);
}

void woxContainerObject::write(woxVisitor* visitor) {
    if (isRemoved()) return;
    positionInPage(getParent(), nullptr);
    catchImageFailure(
        [&] { visitor->writeContainerObject(this); },
        [&](const woxException& error) { reportUndrawnPicture("Object container", name_.orElse(""), error); });
}

void woxContainerObject::positionInPage(woxRes* resource, woxRes* inner) {
    if (!resource) return;
    setNativeAbsPos(positionInResource(*resource, inner));

    woxMedia* holder = resource->getParent();
    if (!holder) return;
    switch (holder->getMediaType()) {
        using enum woxMedia::mediaType;
    case LineDataPage:
    case PDFPage:
    case AFPPage:
    case RasterPage:
    case MixedModePage: return positionInPage(holder, resource);
    case Overlay: return positionInPage(dynamic_cast<woxRes*>(holder), resource);
    default: break;
    }
}

_woxFloatPoint woxContainerObject::positionInResource(const woxRes& resource, const woxRes* inner) const {
    using enum woxRes::ResType;
    if (resource.getType() == ObjectContainer && !inner) return getAbsolutePos();
    if (resource.getType() != Overlay || !inner) return {};

    const woxResOverlay& overlay = asOverlay(resource);
    if (inner->getType() == Overlay)
        return placeIn(overlay, getNativeAbsPos(), asOverlay(*inner).getResolution(), *inner);
    if (inner->getType() != ObjectContainer) return {};
    const _woxFloatPoint point = woxCoordinateSystem::fixPositionWithinContainer(
        getAbsolutePos(), overlay.getSize(), woxOrientation{getIAxisRot()}, woxOrientation{getBAxisRot()});
    return placeIn(overlay, point, overlay.getResolution(), *inner);
}

void woxContainerObject::positionInPage(woxMedia* page, woxRes* resource) {
    if (!page || !resource) return;
    switch (resource->getType()) {
    case woxRes::ResType::Overlay:
        return setNativeAbsPos(placeIn(*page, getNativeAbsPos(), asOverlay(*resource).getResolution(), *resource));
    case woxRes::ResType::ObjectContainer:
        return setNativeAbsPos(placeIn(*page, getNativeAbsPos(), getUnitsPerInch(), *resource));
    default: return setNativeAbsPos(0, 0);
    }
}
