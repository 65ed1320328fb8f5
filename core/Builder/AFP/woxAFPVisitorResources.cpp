#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/AFP/woxAFPPageContext.h"
#include "core/Builder/AFP/woxAFPResourceGroup.h"
#include "core/Builder/AFP/woxAFPVisitor.h"
#include "core/DataStructures/Content/woxAFPObject.h"
#include "core/DataStructures/Document/woxListWalk.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxFORMDEF.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxIncludedRes.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Resources/woxMediumMap.h"
#include "core/DataStructures/Resources/woxResOverlay.h"
#include "core/DataStructures/Resources/woxResPSEG.h"
#include "core/DataStructures/Streams/woxFileStream.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libafp/Document/Document.h"
#include "deplibs/wox/libafp/Document/Spool.h"
#include "deplibs/wox/libafp/FormMap/ResFormMap.h"
#include "deplibs/wox/libafp/Images/IOCAImage.h"
#include "deplibs/wox/libafp/Images/ImImage.h"
#include "deplibs/wox/libafp/Neutral/FileObject.h"
#include "deplibs/wox/libafp/Page/Includes.h"
#include "deplibs/wox/libafp/Page/Page.h"
#include "deplibs/wox/libafp/Resources/ResPageSegment.h"
#include "deplibs/wox/libafp/Resources/ResourceGroup.h"

namespace {

using ResType = wox::afp::ResourceGroup::ResType;

wox::afp::IncludeObject::ObjectType libraryObjectType(IOBObjIdentifier type) {
    using Library = wox::afp::IncludeObject::ObjectType;
    switch (static_cast<int>(type)) {
    case 4: return Library::EPS;
    case 5: return Library::TIFF;
    case 8: return Library::WindowsDIB;
    case 9: return Library::OS2DIB;
    case 10: return Library::PCX;
    case 12: return Library::GIF;
    case 13: return Library::JPEG;
    case 18: return Library::PCLPage;
    default: return Library::None;
    }
}

/// Turned by a quarter, a half or three quarters.
bool isQuarterTurn(uint16_t degrees) {
    const woxOrientation orientation{degrees};
    return isRightAngle(orientation) && orientation != woxOrientation::Deg0;
}

/// Places an image of a page segment that is written onto the page, the segment at `include` in page units and
/// turned by `rotation`. `unitsPerPageUnit` converts the page's units into those of the image's position.
void placeInSegment(wox::Image& made, _woxFloatPoint include, uint16_t rotation, float unitsPerPageUnit) {
    // The image's own place is within the segment, in its own units, and turns with the segment.
    const _woxFloatPoint own{static_cast<float>(made.getXPosition()) / unitsPerPageUnit,
                             static_cast<float>(made.getYPosition()) / unitsPerPageUnit};
    const _woxFloatPoint at = includedAt(include, own, rotation).value_or(include);
    made.setXPosition(afpImagePosition(std::max(at.x, 0.0f) * unitsPerPageUnit));
    made.setYPosition(afpImagePosition(std::max(at.y, 0.0f) * unitsPerPageUnit));
    made.setXRotation(turnedBy(made.getXRotation(), rotation));
    made.setYRotation(turnedBy(made.getYRotation(), rotation));
}

}  // namespace

void woxAFPVisitor::completeInclude(wox::afp::IncludeObject& include, const woxIncludedRes& resource, float scale) {
    include.setXOrientation(static_cast<int16_t>(resource.getXOrientation()));
    include.setYOrientation(static_cast<int16_t>(resource.getYOrientation()));
    include.setXOriginOfObjectContent(
        saturatingCast<int16_t>(static_cast<float>(resource.getXOriginOfObjectContent()) * scale));
    include.setYOriginOfObjectContent(
        saturatingCast<int16_t>(static_cast<float>(resource.getYOriginOfObjectContent()) * scale));
    include.setRefCoordinateSystem(resource.getRefCoordinateSystem());
    include.setXoaBase(resource.getXoaBase());
    include.setYoaBase(resource.getYoaBase());
    include.setXoaUnits(resource.getXoaUnits());
    include.setYoaUnits(resource.getYoaUnits());
    include.setMappingOption(resource.getMappingOption());
    include.setXoaSize(saturatingCast<uint16_t>(resource.getObjectSize().cx));
    include.setYoaSize(saturatingCast<uint16_t>(resource.getObjectSize().cy));
    include.setSizeType(2);
    afpPage_->includeObject(&include);
}

int woxAFPVisitor::writeObjectReference(woxIncludedRes* resource, bool fromMediumMap) {
    if (!afpPage_) return -1;
    if (fromMediumMap) return 1;
    if (!resource) return -1;
    const float scale =
        resource->getResolution() ? static_cast<float>(pageResolution_) / resource->getResolution() : 1.0f;
    const auto x = saturatingCast<int16_t>(resource->getIncludePos().x * scale);
    const auto y = saturatingCast<int16_t>(resource->getIncludePos().y * scale);
    const char* name = resource->getResName();
    wox::Ref<wox::afp::IncludeObject> include;

    switch (resource->getResType()) {
    case woxRes::ResType::Overlay:
        if (wantsGeneral()) logContainerBegin(resource);
        resources_->addOverlayToResourceGroup(resource);
        include =
            wox::make<wox::afp::IncludePageOverlay>(name, x, y, static_cast<int16_t>(resource->getXOrientation()));
        break;
    case woxRes::ResType::PageSegment:
        if (complianceLevel_ != ComplianceLevel::ModcaP) {
            addPageSegmentObjectsToPage(dynamic_cast<woxResPSEG*>(resource->getIncludeRes()), x, y,
                                        resource->getXOrientation());
            return 1;
        }
        if (wantsGeneral()) logContainerBegin(resource);
        if (ini_->isAFPOutputTransformPSEGImages()) {
            createAndAddPageSegmentToResourceGroup(resource);
        } else {
            resources_->addPageSegmentToResourceGroup(resource);
        }
        // An Include Page Segment places its segment upright, so a turned one needs an Include Object.
        if (isQuarterTurn(resource->getXOrientation())) {
            include = wox::make<wox::afp::IncludeRotatedPageSegment>(name, x, y);
        } else {
            include = wox::make<wox::afp::IncludePageSegment>(name, x, y);
        }
        break;
    case woxRes::ResType::ObjectContainer: {
        woxRes* included = resource->getIncludeRes();
        // A container that came inline with the input exists nowhere else: an include of it would name an
        // object that no printer or reader can find, so its content is written onto the page instead.
        if (resources_->isHeldByTheInputOnly(included)) return kExpandResource;
        if (complianceLevel_ != ComplianceLevel::ModcaP) {
            context_->reportUnwrittenContainer(name, woxAFPPageContext::kNoContainersInInterchangeSets);
            return 1;
        }
        if (wantsGeneral()) logContainerBegin(resource);
        include = wox::make<wox::afp::IncludeObject>(name, x, y, 0);
        if (!include) throw "Unable to allocate memory for Include Object at writeObjectReference";
        include->setObjectType(libraryObjectType(resource->getObjectType()));
        break;
    }
    default: return 1;
    }
    completeInclude(*include, *resource, scale);
    if (wantsGeneral()) logContainerEnd(resource);
    return 1;
}

int woxAFPVisitor::writeIndirectObjectReference(woxIncludedRes* resource) {
    if (!resource) return -1;
    switch (resource->getResType()) {
    case woxRes::ResType::Overlay: resources_->addOverlayToResourceGroup(resource); break;
    case woxRes::ResType::PageSegment:
        // The interchange sets have no page segments: their images were put on the page instead.
        if (complianceLevel_ != ComplianceLevel::ModcaP) break;
        if (ini_->isAFPOutputTransformPSEGImages()) {
            createAndAddPageSegmentToResourceGroup(resource);
        } else {
            resources_->addPageSegmentToResourceGroup(resource);
        }
        break;
    default: break;
    }
    return 0;
}

int woxAFPVisitor::writeIndirectObjectReference(woxMappedRes* resource) {
    if (!resource) return -1;
    auto* font = resource->getMappedResType() == woxRes::ResType::Font
                     ? dynamic_cast<woxAFPFont*>(resource->getMappedRes())
                     : nullptr;
    if (font) {
        useCodePageOfMapping(*font, resource);
        getAFPResFont(font);
    }
    return 0;
}

void woxAFPVisitor::createAndAddPageSegmentToResourceGroup(woxIncludedRes* resource) {
    woxRes* included = resource ? resource->getIncludeRes() : nullptr;
    if (!included || !included->isFound()) return;
    resources_->open();
    const char* name = resource->getResName();
    int page = 0;
    if (resources_->group() && resources_->group()->isResourceFound(name, ResType::PageSegment, &page)) {
        if (wantsGeneral()) log_->log("\nPage segment %s already logged in page %d", wox::orNullText(name), page);
        return;
    }
    auto segment = wox::make<wox::afp::ResPageSegment>(name, currentPageNo_);
    bool added = false;
    int leftOut = 0;
    if (auto* objects =
            dynamic_cast<woxResPSEG*>(included) ? static_cast<woxResPSEG*>(included)->getObjectList() : nullptr) {
        for (woxGraphicObject* object : *objects) {
            if (object->getType() != GraphObjectType::Image) {
                ++leftOut;
                continue;
            }
            auto* image = static_cast<woxImageObject*>(object);
            wox::Ref<wox::Image> made;
            switch (image->getImageType()) {
            case WOXIMG_IMGTYPE::Im: made = createIMRasterImage(image); break;
            case WOXIMG_IMGTYPE::Goca: made = createIMRasterImage2(image); break;
            default:
                image->createOPImageForAFP();
                made = createIOCAImage(image, image->getOPImageBuffer(), true);
                break;
            }
            if (!made) continue;
            segment->addImage(made.get());
            added = true;
        }
    }
    if (added && resources_->group()) resources_->group()->addResource(segment, ResType::PageSegment, true);
    reportObjectsLeftOutOfSegment(name, leftOut);
}

int woxAFPVisitor::addPageSegmentObjectsToPage(woxResPSEG* segment, float x, float y, uint16_t rotation) {
    if (!afpPage_ || !segment) return -1;
    const _woxFloatPoint include{std::max(x, 0.0f), std::max(y, 0.0f)};
    auto* objects = segment->getObjectList();
    if (!objects) return -2;
    int leftOut = 0;
    for (woxGraphicObject* object : *objects) {
        if (object->getType() != GraphObjectType::Image) {
            ++leftOut;
            continue;
        }
        auto* image = static_cast<woxImageObject*>(object);
        wox::Ref<wox::Image> made;
        float unitsPerPageUnit = 1;
        if (image->getImageType() == WOXIMG_IMGTYPE::Im || image->getImageType() == WOXIMG_IMGTYPE::Goca) {
            made =
                image->getImageType() == WOXIMG_IMGTYPE::Im ? createIMRasterImage(image) : createIMRasterImage2(image);
            if (made && made->getXUnit() > 0 && pageResolution_ > 0) {
                unitsPerPageUnit = static_cast<float>(made->getXUnit()) / 10 / static_cast<float>(pageResolution_);
            }
        } else {
            image->createOPImageForAFP();
            made = createIOCAImage(image, image->getOPImageBuffer(), false);
        }
        if (!made) continue;
        placeInSegment(*made, include, rotation, unitsPerPageUnit);
        addImage(made.get());
    }
    reportObjectsLeftOutOfSegment(segment->getName(), leftOut);
    return 0;
}

// Only the images of a segment are rewritten; its graphics and bar codes are lost, and the run says so.
void woxAFPVisitor::reportObjectsLeftOutOfSegment(const char* name, int count) {
    if (count <= 0) return;
    warnLineAndLog(LogFlag::General, "Warning! Page segment %s: %d objects other than images are not written",
                   orEmpty(name), count);
    for (int i = 0; i < count; ++i) theResources().countUndrawnObject();
}

int woxAFPVisitor::chkAndAddPageSegmentToResourceGroup(woxImageObject* image) {
    if (!image) return -1;
    if (!resources_->open()) return -2;
    const bool detail = ini_->isDevTest() && log_->wants(LogFlag::OutputWarnings);
    if (!image->getMD5Id()) image->generateMD5Id();
    const char* id = image->getMD5Id();
    if (!id && log_->wants(LogFlag::OutputWarnings)) {
        log_->log("Warning! Unable to generate MD5 id for image %s", orEmpty(image->getImgName()));
    } else if (id && detail) {
        log_->log("Generated MD5 id %s for image %s", id, orEmpty(image->getImgName()));
    }

    const char* cached = id ? resources_->cachedSegmentFile(id) : nullptr;
    const std::string segmentName = nameSegmentOf(*image, cached, detail);
    if (resources_->hasResource(segmentName.c_str(), static_cast<int>(ResType::PageSegment))) return 0;
    if (detail) log_->log("Page segment %s not found in resource group, adding it now", segmentName.c_str());
    if (cached) {
        resources_->addFileResource(segmentName.c_str(), static_cast<int>(ResType::PageSegment), cached,
                                    "Unable to allocate file object for page segment resource",
                                    "Unable to allocate resource object for page segment resource");
        if (detail) log_->log("Wrapped %s in page segment resource and added to resource group ", cached);
        return 0;
    }
    return addSegmentOfImage(*image, segmentName, detail);
}

std::string woxAFPVisitor::nameSegmentOf(woxImageObject& image, const char* cached, bool detail) {
    std::string segmentName;
    if (cached) {
        segmentName = std::string(orEmpty(woxUtils::getFileNameOnly(cached, false).get())).substr(0, 8);
        image.setUniqueId(segmentName.substr(std::min<size_t>(2, segmentName.size())).c_str());
        image.setUniqueImgName(segmentName.c_str());
        return segmentName;
    }
    const char* unique = image.getUniqueId() ? image.getUniqueId() : image.generateUniqueId();
    segmentName = std::string("S1") + orEmpty(unique);
    image.setUniqueImgName(segmentName.c_str());
    if (detail) {
        log_->log("Warning! Unable to get page segment name from resource cache for image %s, using name %s",
                  orEmpty(image.getImgName()), segmentName.c_str());
    }
    return segmentName;
}

int woxAFPVisitor::addSegmentOfImage(woxImageObject& image, const std::string& segmentName, bool detail) {
    auto segment = wox::make<wox::afp::ResPageSegment>(segmentName.c_str(), currentPageNo_);
    image.createOPImageForAFP();
    const wox::Ref<wox::afp::IOCAImage> made = createIOCAImage(&image, image.getOPImageBuffer(), true);
    if (!made) return -4;
    // The segment is included at the image's include position, and is kept for every later use of the same image:
    // so the image lies at the segment's origin, less what it stands off from its include.
    const float s = scaleOf(image);
    const auto within = [s](uint16_t placed, float include) {
        return afpImagePosition(std::max(0.0f, static_cast<float>(placed) - std::trunc(include * s)));
    };
    made->setXPosition(within(made->getXPosition(), image.getIncludePos().x));
    made->setYPosition(within(made->getYPosition(), image.getIncludePos().y));
    segment->addImage(made.get());
    resources_->group()->addResource(segment, ResType::PageSegment, true);
    if (detail) log_->log("Created and added page segment %s to resource group ", segmentName.c_str());
    return 0;
}

void woxAFPVisitor::writeAFPObject(woxAFPObject* object) {
    if (!object) return;
    if (object->isSuppressed()) {
        if (isLevelAll()) {
            log_->log("\n @(%.2f,%.2f) AFP Object is Skipped!", object->getAbsoluteXPos(), object->getAbsoluteYPos());
        }
        return;
    }
    if (!afpPage_) return;
    for (const woxBytes& stored : object->getSFIList()) {
        if (stored.size() < 2) continue;
        auto field = wox::make<wox::afp::StructuredField>();
        field->setData(stored);
        afpPage_->addStructuredField(field, wox::Position::Back);
    }
}
