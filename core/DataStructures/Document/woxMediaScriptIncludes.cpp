#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Container/woxObjectTypes.h"
#include "core/DataStructures/Content/woxReferenceObjectList.h"
#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Image/woxMappingOption.h"
#include "core/DataStructures/Resources/woxIncludedRes.h"

namespace {

struct FileType {
    const char* name;
    IOBObjIdentifier objectType;
};

constexpr FileType kFileTypes[] = {
    {"eps", IOBObjIdentifier::EPS},
    {"tiff", IOBObjIdentifier::TIFF},
    {"tif", IOBObjIdentifier::TIFF},
    {"win dib", IOBObjIdentifier::WindowsDIB},
    {"os/2 dib", IOBObjIdentifier::OS2DIB},
    {"pcx", IOBObjIdentifier::PCX},
    {"gif", IOBObjIdentifier::GIF},
    {"jpeg", IOBObjIdentifier::JPEG},
    {"pcl", IOBObjIdentifier::PCL},
    {"png", IOBObjIdentifier::PNG},
    {"bmp", IOBObjIdentifier::BMP},
    {"jp2", IOBObjIdentifier::JPEG2000},
    {"jpx", IOBObjIdentifier::JPEG2000},
    {"iocafs10", IOBObjIdentifier::IocaFS10},
    {"iocafs11", IOBObjIdentifier::IocaFS11},
    {"iocafs40", IOBObjIdentifier::IocaFS40},
    {"iocafs42", IOBObjIdentifier::IocaFS42},
    {"iocafs45", IOBObjIdentifier::IocaFS45},
    {"iocafs45tile", IOBObjIdentifier::IocaFS45Tile},
    {"aacr", IOBObjIdentifier::AnaStackControlRecord},
    {"pdf", IOBObjIdentifier::PDFSinglePage},
    {"pdfsinglepage", IOBObjIdentifier::PDFSinglePage},
    {"pdfresobject", IOBObjIdentifier::PDFResource},
    {"rcpr", IOBObjIdentifier::ResidentColorProfile},
    {"epswithtransparency", IOBObjIdentifier::EPSWithTransparency},
    {"pdfwithtransparency", IOBObjIdentifier::PDFWithTransparency},
    {"ttopentypefont", IOBObjIdentifier::TrueTypeFont},
    {"ttopentypefontcollection", IOBObjIdentifier::TrueTypeCollection},
    {"rat", IOBObjIdentifier::ResourceAccessTable},
    {"up3iprintdata", IOBObjIdentifier::UP3iPrintData},
    {"cmr", IOBObjIdentifier::ColorManagementResource},
    {"comsetup", IOBObjIdentifier::ComSetupFile},
    {"tapelablesetup", IOBObjIdentifier::TapeLabelSetupFile},
    {"cmt", IOBObjIdentifier::ColorMappingTable},
};

IOBObjIdentifier objectTypeOf(const char* fileType) {
    for (const FileType& known : kFileTypes) {
        if (woxUtils::areStringsEqual(known.name, fileType)) return known.objectType;
    }
    return IOBObjIdentifier::Raster;
}

uint16_t quarterTurnFrom(uint16_t degrees) {
    const int turned = degrees + 90;
    return static_cast<uint16_t>(turned >= 360 ? turned - 360 : turned);
}

}  // namespace

void woxMedia::includeObject(IncludeKind kind, const char* name, float x, float y, uint16_t resolution, unsigned width,
                             unsigned height, uint16_t orientation, const char* fileType, bool below) {
    if (!name) return;

    const auto include = [&](woxRes::ResType type) -> woxIncludedRes& {
        auto entry = std::make_unique<woxIncludedRes>(_woxFloatPoint{x, y}, nullptr, name, type);
        entry->setResolution(resolution);
        entry->setXOrientation(orientation);
        entry->setYOrientation(quarterTurnFrom(orientation));
        entry->setObjectSize(tagSIZE{width, height});
        return *addToOwningList(scriptResources_, std::move(entry));
    };

    switch (kind) {
    case IncludeKind::PageSegment: include(woxRes::ResType::PageSegment); break;
    case IncludeKind::Overlay: include(woxRes::ResType::Overlay); break;
    case IncludeKind::Graphics:
        include(woxRes::ResType::GOCA).setContainerType(woxGraphicObject::MediaType::Page);
        break;
    case IncludeKind::ObjectContainer:
        placeContainer(include(woxRes::ResType::ObjectContainer), name, fileType, below);
        break;
    case IncludeKind::Barcode:
    case IncludeKind::Image: break;
    default:
        warnLineAndLog(LogFlag::General, "Error! Invalid include object type (%d), Ignoring ...",
                       static_cast<int>(kind));
    }
}

void woxMedia::placeContainer(woxIncludedRes& entry, const char* path, const char* fileType, bool below) {
    if (!fileType) fileType = woxUtils::getFileExtension(path);
    entry.setResName(woxUtils::getFileNameOnly(path, false).get());
    entry.setResExt(fileType);
    entry.setObjectType(objectTypeOf(fileType));
    entry.setContainerType(woxGraphicObject::MediaType::Page);
    entry.setMappingOption(static_cast<uint8_t>(woxMappingOption::ScaleToFill));

    const auto base = static_cast<uint8_t>(unitBase_);
    const auto units = static_cast<uint16_t>(entry.getResolution() * 10);
    entry.setXoaBase(base);
    entry.setYoaBase(base);
    entry.setXoaUnits(units);
    entry.setYoaUnits(units);

    // The content is drawn when the turn of this list comes among the objects of its layer.
    entry.setMediaReferenceObject(
        addToOwningList(below ? belowObjects_ : aboveObjects_, std::make_unique<woxReferenceObjectList>()));

    if (theLog().isLevelAll()) {
        theLog().logInfo("Image Added %s the page: Name:%s, Pos:(%0.2f, %0.2f)", below ? "below" : "above", path,
                         entry.getIncludePos().x, entry.getIncludePos().y);
    }
}
