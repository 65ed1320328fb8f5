#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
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
using wox::afp::MediumDescriptor;
using wox::afp::PagePosition2;

/// The page-rotation form map. It keeps which rotations it holds, so that a later output file that shares the
/// resource group adds what it needs to the same form map.
class woxRotationFormMap : public wox::afp::ResFormMap {
public:
    using ResFormMap::ResFormMap;
    uint8_t rotationFlags = 0;  ///< 1 for 90, 2 for 180, 4 for 270
};

uint8_t rotationFlag(_eRotation rotation) {
    switch (rotation) {
    case _eRotation::Deg90: return 1;
    case _eRotation::Deg180: return 2;
    case _eRotation::Deg270: return 4;
    default: return 0;
    }
}

PagePosition2::ePageOrientation orientationOf(_eRotation rotation) {
    switch (rotation) {
    case _eRotation::Deg90: return PagePosition2::Turned90;
    case _eRotation::Deg180: return PagePosition2::Turned180;
    case _eRotation::Deg270: return PagePosition2::Turned270;
    default: return PagePosition2::Upright;
    }
}

constexpr wox::afp::Descriptor::Measures kRotationMedium{0, 0, 14400, 14400, 0, 0};

template <typename Settings>
void describeMedium(Settings& settings, _eRotation rotation) {
    settings.createAndSetPagePosition2();
    settings.addPGP2RepeatingGroup({.orientation = orientationOf(rotation)});
    settings.createAndSetMediumDescriptor(kRotationMedium, 0, MediumDescriptor::eOrientation{});
}

wox::Ref<wox::afp::MediumMap> rotationMediumMap(_eRotation rotation, const char* name) {
    auto map = wox::make<wox::afp::MediumMap>(name);
    describeMedium(*map, rotation);
    map->createAndSetMediumCopyCount();
    map->addMCCRepeatingGroup(1, 1, 1);
    map->createAndAddMediumModificationControl(1);
    return map;
}

std::string trimmed(const char* text) {
    std::string value = orEmpty(text);
    const size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return value.substr(first, value.find_last_not_of(' ') - first + 1);
}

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

/// Whether a resource came inline with the input or from a script, and so exists nowhere else.
bool isHeldByTheInputOnly(const woxRes* resource) {
    return resource && (resource->isSFResource() || resource->isInline());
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

bool woxAFPVisitor::isCopyableFile(const char* path) {
    std::error_code error;
    return !isNullOrEmpty(path) && std::filesystem::is_regular_file(path, error);
}

bool woxAFPVisitor::hasResource(const char* name, int type) const {
    return resourceGroup_ && resourceGroup_->isResourceFound(name, static_cast<ResType>(type));
}

void woxAFPVisitor::chkAndCreateResourceGroup() {
    if (resourceGroup_ || equalsIgnoringCase(resourceGroupMode_, "0")) return;
    if (equalsIgnoringCase(resourceGroupMode_, "1")) {
        woxGlobalDSPool& pool = *woxGlobalDSPool::getSingleton();
        if (wox::afp::Spool* shared = pool.getAFPLibResourceSpool()) {
            resourceGroup_ = shared->getResourceGroup();
        } else {
            auto spool = std::make_unique<wox::afp::Spool>();
            spool->set5A(ini_->isAFPOutput5AEnabled());
            const char* base = isNullOrEmpty(resourceGroupName_.get()) ? nullptr : resourceGroupName_.get();
            if (!base && afpDocument_) base = afpDocument_->getName();
            const std::string name =
                std::string(orEmpty(ini_->getOutputFilePath())) + (base ? base : "skarvel") + ".rgp";
            auto file = std::make_unique<woxFileStream>();
            file->setName(name.c_str());
            spool->initialize();
            auto group = wox::make<wox::afp::ResourceGroup>(std::make_unique<wox::DataStream>(std::move(file)));
            group->setName(afpDocument_ ? afpDocument_->getName() : nullptr);
            group->open();
            spool->setResourceGroup(group);
            resourceGroup_ = group;
            pool.setAFPLibResourceSpool(std::move(spool));
        }
        rotationFormMap_ = nullptr;
        if (resourceGroup_) return;
    }

    std::unique_ptr<wox::DataStream> stream;
    const char* groupName = afpDocument_ ? afpDocument_->getName() : nullptr;
    std::string path;
    if (!isNullOrEmpty(resourceGroupName_.get())) {
        path = std::string(orEmpty(ini_->getOutputFilePath())) + resourceGroupName_.get() + ".rgp";
        groupName = resourceGroupName_.get();
    } else if (const char* output = getOutputFileName(); !isNullOrEmpty(output)) {
        path = output;
        if (path.size() >= 4 && equalsIgnoringCase(path.substr(path.size() - 4).c_str(), ".afp")) {
            path.replace(path.size() - 3, 3, "rgp");
        } else {
            path += ".rgp";
        }
    }
    resourceFile_ = path;
    if (!path.empty()) {
        auto file = std::make_unique<woxFileStream>();
        file->setName(path.c_str());
        stream = std::make_unique<wox::DataStream>(std::move(file));
    }
    auto group = wox::make<wox::afp::ResourceGroup>(std::move(stream));
    group->setName(groupName);
    group->open();
    rotationFormMap_ = nullptr;
    resourceGroup_ = group;
    if (spool_) spool_->setResourceGroup(group);
}

const char* woxAFPVisitor::getMediumMapName(_eRotation rotation) {
    switch (rotation) {
    case _eRotation::Deg0: return "PGROT000";
    case _eRotation::Deg90: return "PGROT090";
    case _eRotation::Deg180: return "PGROT180";
    case _eRotation::Deg270: return "PGROT270";
    default: return "";
    }
}

wox::afp::ResFormMap* woxAFPVisitor::chkAndcreatePageRotationFormMap() {
    if (rotationFormMap_ || !resourceGroup_) return rotationFormMap_;
    // A group shared by the output files of the run keeps the form map that an earlier file made.
    if (auto* shared = resourceGroup_->getResource(kRotationFormMapName, ResType::FormMap)) {
        rotationFormMap_ = dynamic_cast<woxRotationFormMap*>(shared);
        return rotationFormMap_;
    }
    if (isLevelAll()) log_->log("Creating formdef for page rotation");
    auto form = wox::make<woxRotationFormMap>(kRotationFormMapName);
    form->initialize();
    resourceGroup_->addResource(form, ResType::FormMap, true);
    if (wox::afp::DocumentEnvironmentGroup* environment = form->getDocumentEnvironmentGroup()) {
        describeMedium(*environment, _eRotation::Deg0);
    }
    form->addMediumMap(rotationMediumMap(_eRotation::Deg0, getMediumMapName(_eRotation::Deg0)));
    if (isLevelAll()) log_->log("Created formdef for page rotation successfully");
    rotationFormMap_ = form;
    return rotationFormMap_;
}

void woxAFPVisitor::chkAndAddRotationMediumMap(wox::afp::ResFormMap* formMap, _eRotation rotation) {
    const auto id = reinterpret_cast<uintptr_t>(formMap) & 0xFFFF;
    if (isLevelAll()) {
        log_->log("Creating medium map for needed page rotation (%d) to add on formdef (%d)",
                  static_cast<int>(rotation), static_cast<int>(id));
    }
    auto* form = dynamic_cast<woxRotationFormMap*>(formMap);
    if (!form) return;
    const uint8_t flag = rotationFlag(rotation);
    if (flag == 0 || (form->rotationFlags & flag) != 0) {
        if (isLevelAll()) {
            log_->log("Medium map for needed page rotation (%d) already exists on formdef (%d)",
                      static_cast<int>(rotation), static_cast<int>(id));
        }
        return;
    }
    form->rotationFlags |= flag;
    form->addMediumMap(rotationMediumMap(rotation, getMediumMapName(rotation)));
    if (isLevelAll()) {
        log_->log("Created medium map for needed page rotation (%d) and added on formdef (%d)",
                  static_cast<int>(rotation), static_cast<int>(id));
    }
}

void woxAFPVisitor::addFileResource(const char* name, int type, const char* path, const char* fileFailure,
                                    const char* resourceFailure) {
    auto file = wox::make<wox::FileObject>(path, false);
    if (!file) throw fileFailure;
    auto resource = wox::make<wox::afp::Resource>();
    if (!resource) throw resourceFailure;
    resource->setName(name);
    resource->add(file);
    resourceGroup_->addResource(resource, static_cast<ResType>(type), true);
}

int woxAFPVisitor::addFormdefToResourceGroup(const char* mediumMapName) {
    if (!mediumMapName) return -1;
    const std::string name = trimmed(mediumMapName);
    if (name.empty()) return -2;
    if (!resourceGroup_) chkAndCreateResourceGroup();
    if (!resourceGroup_) return -3;
    woxGlobalRes* registry = woxGlobalDSPool::getSingleton()->getGlobalRes();
    auto* map =
        registry ? dynamic_cast<woxMediumMap*>(registry->get(name.c_str(), woxRes::ResType::MediumMap)) : nullptr;
    if (!map) return -4;
    woxFORMDEF* form = map->getParent();
    if (!form) return -5;
    if (hasResource(form->getName(), static_cast<int>(ResType::FormMap))) return 0;
    if (!isCopyableFile(form->getPhysicalName())) return -6;
    addFileResource(form->getName(), static_cast<int>(ResType::FormMap), form->getPhysicalName(),
                    "Unable to allocate file object for FormDef resource",
                    "Unable to allocate resource object for FormDef resource");
    return 1;
}

// ---- References -----------------------------------------------------------------------------------------------------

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
        addOverlayToResourceGroup(resource);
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
            addPageSegmentToResourceGroup(resource);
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
        if (isHeldByTheInputOnly(included)) return kExpandResource;
        if (complianceLevel_ != ComplianceLevel::ModcaP) {
            reportUnwrittenContainer(name, kNoContainersInInterchangeSets);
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
    case woxRes::ResType::Overlay: addOverlayToResourceGroup(resource); break;
    case woxRes::ResType::PageSegment:
        // The interchange sets have no page segments: their images were put on the page instead.
        if (complianceLevel_ != ComplianceLevel::ModcaP) break;
        if (ini_->isAFPOutputTransformPSEGImages()) {
            createAndAddPageSegmentToResourceGroup(resource);
        } else {
            addPageSegmentToResourceGroup(resource);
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

int woxAFPVisitor::addFileOfIncludeToResourceGroup(woxIncludedRes* resource, int type, const char* fileFailure,
                                                   const char* resourceFailure) {
    woxRes* included = resource ? resource->getIncludeRes() : nullptr;
    if (!included || !included->isFound()) return -1;
    const std::string name = trimmed(included->getName() ? included->getName() : resource->getResName());
    if (name.empty()) return -1;
    if (!resourceGroup_) chkAndCreateResourceGroup();
    if (!resourceGroup_) return -2;
    if (hasResource(name.c_str(), type)) return 0;
    if (!isCopyableFile(included->getPhysicalName())) return -3;
    addFileResource(name.c_str(), type, included->getPhysicalName(), fileFailure, resourceFailure);
    return 1;
}

int woxAFPVisitor::addOverlayToResourceGroup(woxIncludedRes* resource) {
    const int added = addFileOfIncludeToResourceGroup(resource, static_cast<int>(ResType::Overlay),
                                                      "Unable to allocate file object for overlay resource",
                                                      "Unable to allocate resource object for Overlay resource");
    if (added == 1) reportObjectsLeftOutOfOverlay(dynamic_cast<const woxResOverlay*>(resource->getIncludeRes()));
    return added;
}

// The overlay is copied as the input has it, and so names the object containers and images of the input's resource
// group, which the resource file cannot hold: a reader of the output would miss them.
void woxAFPVisitor::reportObjectsLeftOutOfOverlay(const woxResOverlay* overlay) {
    if (!overlay) return;
    for (woxIncludedRes* entry : elementsOf(overlay->getInclResList())) {
        if (entry->getResType() == woxRes::ResType::ObjectContainer && isHeldByTheInputOnly(entry->getIncludeRes())) {
            reportUnwrittenContainer(entry->getResName(), kOverlayCopiedWithout);
        }
    }
}

int woxAFPVisitor::addPageSegmentToResourceGroup(woxIncludedRes* resource) {
    return addFileOfIncludeToResourceGroup(resource, static_cast<int>(ResType::PageSegment),
                                           "Unable to allocate file object for page segment resource",
                                           "Unable to allocate resource object for page segment resource");
}

void woxAFPVisitor::createAndAddPageSegmentToResourceGroup(woxIncludedRes* resource) {
    woxRes* included = resource ? resource->getIncludeRes() : nullptr;
    if (!included || !included->isFound()) return;
    if (!resourceGroup_) chkAndCreateResourceGroup();
    const char* name = resource->getResName();
    int page = 0;
    if (resourceGroup_ && resourceGroup_->isResourceFound(name, ResType::PageSegment, &page)) {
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
    if (added && resourceGroup_) resourceGroup_->addResource(segment, ResType::PageSegment, true);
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

const char* woxAFPVisitor::getResourceFilename(const char* id) {
    if (!id || !resourceCache_.listed) return nullptr;
    const std::string key = lowerCase(id);
    const auto found = resourceCache_.byExtension.find(key);
    return found == resourceCache_.byExtension.end() ? nullptr : found->second.c_str();
}

int woxAFPVisitor::chkAndAddPageSegmentToResourceGroup(woxImageObject* image) {
    if (!image) return -1;
    if (!resourceGroup_) chkAndCreateResourceGroup();
    if (!resourceGroup_) return -2;
    const bool detail = ini_->isDevTest() && log_->wants(LogFlag::OutputWarnings);
    if (!image->getMD5Id()) image->generateMD5Id();
    const char* id = image->getMD5Id();
    if (!id && log_->wants(LogFlag::OutputWarnings)) {
        log_->log("Warning! Unable to generate MD5 id for image %s", orEmpty(image->getImgName()));
    } else if (id && detail) {
        log_->log("Generated MD5 id %s for image %s", id, orEmpty(image->getImgName()));
    }

    const char* cached = id ? cachedSegmentFile(id) : nullptr;
    const std::string segmentName = nameSegmentOf(*image, cached, detail);
    if (hasResource(segmentName.c_str(), static_cast<int>(ResType::PageSegment))) return 0;
    if (detail) log_->log("Page segment %s not found in resource group, adding it now", segmentName.c_str());
    if (cached) {
        addFileResource(segmentName.c_str(), static_cast<int>(ResType::PageSegment), cached,
                        "Unable to allocate file object for page segment resource",
                        "Unable to allocate resource object for page segment resource");
        if (detail) log_->log("Wrapped %s in page segment resource and added to resource group ", cached);
        return 0;
    }
    return addSegmentOfImage(*image, segmentName, detail);
}

// A page segment file of the output directory that is named by the image's digest, as an earlier run left it.
const char* woxAFPVisitor::cachedSegmentFile(const char* id) {
    if (const char* cached = getResourceFilename(id)) return cached;
    // List the directory again only when it has changed since the last listing.
    std::string directory = orEmpty(ini_->getOutputFilePath());
    woxUtils::checkAndAddSlash(directory);
    struct stat status {};
    const bool known = ::stat(directory.c_str(), &status) == 0;
    if (resourceCache_.listed && known && status.st_mtim.tv_sec == resourceCache_.modified.tv_sec &&
        status.st_mtim.tv_nsec == resourceCache_.modified.tv_nsec) {
        return nullptr;
    }
    resourceCache_.byExtension.clear();
    resourceCache_.listed = true;
    if (known) resourceCache_.modified = status.st_mtim;
    if (auto names = woxUtils::listDirectory(directory.c_str())) {
        for (const std::string& file : *names) {
            if (file.size() < 3 || file.compare(0, 2, "S1") != 0 || file.find('.') == std::string::npos) continue;
            const std::string extension = lowerCase(orEmpty(woxUtils::getFileExtension(file.c_str())));
            resourceCache_.byExtension.try_emplace(extension, directory + file);
        }
    }
    return getResourceFilename(id);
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
    resourceGroup_->addResource(segment, ResType::PageSegment, true);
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
