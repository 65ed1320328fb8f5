#include "core/Builder/AFP/woxAFPResourceGroup.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>

#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/AFP/woxAFPPageContext.h"
#include "core/Builder/AFP/woxAFPSpool.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Document/woxListWalk.h"
#include "core/DataStructures/Resources/woxFORMDEF.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxIncludedRes.h"
#include "core/DataStructures/Resources/woxMediumMap.h"
#include "core/DataStructures/Resources/woxResObjectContainer.h"
#include "core/DataStructures/Resources/woxResOverlay.h"
#include "core/DataStructures/Streams/woxFileStream.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libafp/Document/Document.h"
#include "deplibs/wox/libafp/Document/Spool.h"
#include "deplibs/wox/libafp/FormMap/ResFormMap.h"
#include "deplibs/wox/libafp/Neutral/FileObject.h"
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

}  // namespace

/// Whether a resource came inline with the input or from a script, and so exists nowhere else.
woxAFPResourceGroup::woxAFPResourceGroup(woxAFPPageContext& context, woxAFPSpool& spool)
    : context_(context), ini_(context.ini), log_(context.log), spool_(spool) {}

wox::afp::ResourceGroup* woxAFPResourceGroup::open() {
    chkAndCreateResourceGroup();
    return resourceGroup_;
}

void woxAFPResourceGroup::closeOwn() {
    if (resourceGroup_ && equalsIgnoringCase(context_.resourceGroupMode, "n")) resourceGroup_->close();
}

void woxAFPResourceGroup::close() {
    if (resourceGroup_) resourceGroup_->close();
}

void woxAFPResourceGroup::closeShared() {
    if (resourceGroup_ && equalsIgnoringCase(context_.resourceGroupMode, "1")) resourceGroup_->close();
}

void woxAFPResourceGroup::removeFile() {
    woxUtils::removeOwnFile(std::exchange(resourceFile_, {}));
}

void woxAFPResourceGroup::addRotationMediumMap(_eRotation rotation) {
    if (!resourceGroup_) chkAndCreateResourceGroup();
    if (!rotationFormMap_) rotationFormMap_ = chkAndcreatePageRotationFormMap();
    chkAndAddRotationMediumMap(rotationFormMap_, rotation);
}

bool woxAFPResourceGroup::isHeldByTheInputOnly(const woxRes* resource) {
    return resource && (resource->isSFResource() || resource->isInline());
}

bool woxAFPResourceGroup::isCopyableFile(const char* path) {
    std::error_code error;
    return !isNullOrEmpty(path) && std::filesystem::is_regular_file(path, error);
}

bool woxAFPResourceGroup::hasResource(const char* name, int type) const {
    return resourceGroup_ && resourceGroup_->isResourceFound(name, static_cast<ResType>(type));
}

void woxAFPResourceGroup::chkAndCreateResourceGroup() {
    if (resourceGroup_ || equalsIgnoringCase(context_.resourceGroupMode, "0")) return;
    if (equalsIgnoringCase(context_.resourceGroupMode, "1")) {
        woxGlobalDSPool& pool = *woxGlobalDSPool::getSingleton();
        if (wox::afp::Spool* shared = pool.getAFPLibResourceSpool()) {
            resourceGroup_ = shared->getResourceGroup();
        } else {
            auto spool = std::make_unique<wox::afp::Spool>();
            spool->set5A(ini_.isAFPOutput5AEnabled());
            const char* base = isNullOrEmpty(resourceGroupName_.get()) ? nullptr : resourceGroupName_.get();
            if (!base && spool_.document()) base = spool_.document()->getName();
            const std::string name =
                std::string(orEmpty(ini_.getOutputFilePath())) + (base ? base : "skarvel") + ".rgp";
            auto file = std::make_unique<woxFileStream>();
            file->setName(name.c_str());
            spool->initialize();
            auto group = wox::make<wox::afp::ResourceGroup>(std::make_unique<wox::DataStream>(std::move(file)));
            group->setName(spool_.document() ? spool_.document()->getName() : nullptr);
            group->open();
            spool->setResourceGroup(group);
            resourceGroup_ = group;
            pool.setAFPLibResourceSpool(std::move(spool));
        }
        rotationFormMap_ = nullptr;
        if (resourceGroup_) return;
    }

    std::unique_ptr<wox::DataStream> stream;
    const char* groupName = spool_.document() ? spool_.document()->getName() : nullptr;
    std::string path;
    if (!isNullOrEmpty(resourceGroupName_.get())) {
        path = std::string(orEmpty(ini_.getOutputFilePath())) + resourceGroupName_.get() + ".rgp";
        groupName = resourceGroupName_.get();
    } else if (const char* output = context_.visitor.getOutputFileName(); !isNullOrEmpty(output)) {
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
    if (wox::afp::Spool* file = spool_.spool()) file->setResourceGroup(group);
}

const char* woxAFPResourceGroup::getMediumMapName(_eRotation rotation) {
    switch (rotation) {
    case _eRotation::Deg0: return "PGROT000";
    case _eRotation::Deg90: return "PGROT090";
    case _eRotation::Deg180: return "PGROT180";
    case _eRotation::Deg270: return "PGROT270";
    default: return "";
    }
}

wox::afp::ResFormMap* woxAFPResourceGroup::chkAndcreatePageRotationFormMap() {
    if (rotationFormMap_ || !resourceGroup_) return rotationFormMap_;
    // A group shared by the output files of the run keeps the form map that an earlier file made.
    if (auto* shared = resourceGroup_->getResource(woxAFPVisitor::kRotationFormMapName, ResType::FormMap)) {
        rotationFormMap_ = dynamic_cast<woxRotationFormMap*>(shared);
        return rotationFormMap_;
    }
    if (context_.isLevelAll()) log_.log("Creating formdef for page rotation");
    auto form = wox::make<woxRotationFormMap>(woxAFPVisitor::kRotationFormMapName);
    form->initialize();
    resourceGroup_->addResource(form, ResType::FormMap, true);
    if (wox::afp::DocumentEnvironmentGroup* environment = form->getDocumentEnvironmentGroup()) {
        describeMedium(*environment, _eRotation::Deg0);
    }
    form->addMediumMap(rotationMediumMap(_eRotation::Deg0, getMediumMapName(_eRotation::Deg0)));
    if (context_.isLevelAll()) log_.log("Created formdef for page rotation successfully");
    rotationFormMap_ = form;
    return rotationFormMap_;
}

void woxAFPResourceGroup::chkAndAddRotationMediumMap(wox::afp::ResFormMap* formMap, _eRotation rotation) {
    const auto id = reinterpret_cast<uintptr_t>(formMap) & 0xFFFF;
    if (context_.isLevelAll()) {
        log_.log("Creating medium map for needed page rotation (%d) to add on formdef (%d)", static_cast<int>(rotation),
                 static_cast<int>(id));
    }
    auto* form = dynamic_cast<woxRotationFormMap*>(formMap);
    if (!form) return;
    const uint8_t flag = rotationFlag(rotation);
    if (flag == 0 || (form->rotationFlags & flag) != 0) {
        if (context_.isLevelAll()) {
            log_.log("Medium map for needed page rotation (%d) already exists on formdef (%d)",
                     static_cast<int>(rotation), static_cast<int>(id));
        }
        return;
    }
    form->rotationFlags |= flag;
    form->addMediumMap(rotationMediumMap(rotation, getMediumMapName(rotation)));
    if (context_.isLevelAll()) {
        log_.log("Created medium map for needed page rotation (%d) and added on formdef (%d)",
                 static_cast<int>(rotation), static_cast<int>(id));
    }
}

void woxAFPResourceGroup::addFileResource(const char* name, int type, const char* path, const char* fileFailure,
                                          const char* resourceFailure, std::string beginTriplets) {
    auto file = wox::make<wox::FileObject>(path, false);
    if (!file) throw fileFailure;
    auto resource = wox::make<wox::afp::Resource>();
    if (!resource) throw resourceFailure;
    resource->setName(name);
    resource->add(file);
    resource->setBeginTriplets(std::move(beginTriplets));
    resourceGroup_->addResource(resource, static_cast<ResType>(type), true);
}

int woxAFPResourceGroup::addFormdefToResourceGroup(const char* mediumMapName) {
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

int woxAFPResourceGroup::addFileOfIncludeToResourceGroup(woxIncludedRes* resource, int type, const char* fileFailure,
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

int woxAFPResourceGroup::addOverlayToResourceGroup(woxIncludedRes* resource) {
    const int added = addFileOfIncludeToResourceGroup(resource, static_cast<int>(ResType::Overlay),
                                                      "Unable to allocate file object for overlay resource",
                                                      "Unable to allocate resource object for Overlay resource");
    if (added == 1) reportObjectsLeftOutOfOverlay(dynamic_cast<const woxResOverlay*>(resource->getIncludeRes()));
    return added;
}

// The overlay is copied as the input has it, and so names the object containers and images of the input's resource
// group. Its object containers go into the resource file beside it; a reader of the output would miss the others.
void woxAFPResourceGroup::reportObjectsLeftOutOfOverlay(const woxResOverlay* overlay) {
    if (!overlay) return;
    for (woxIncludedRes* entry : elementsOf(overlay->getInclResList())) {
        const woxRes* included = entry->getIncludeRes();
        if (entry->getResType() != woxRes::ResType::ObjectContainer || !isHeldByTheInputOnly(included)) continue;
        if (isCarriedContainer(included) && addInputContainerToResourceGroup(included, entry->getResName()) >= 0)
            continue;
        context_.reportUnwrittenContainer(entry->getResName(), woxAFPPageContext::kOverlayCopiedWithout);
    }
}

bool woxAFPResourceGroup::isCarriedContainer(const woxRes* container) {
    const auto* held = dynamic_cast<const woxResObjectContainer*>(container);
    // An image or graphics object of the input's resource group is held as a container too, but has no copy. A
    // container that was not copied is known by its name alone, which is no path of its own.
    return held && dynamic_cast<const woxContainerObject*>(held->getFirstObject()) &&
           isCopyableFile(held->getPhysicalName()) && std::filesystem::path(held->getPhysicalName()).is_absolute();
}

int woxAFPResourceGroup::addInputContainerToResourceGroup(const woxRes* container, const char* name, bool isFont) {
    if (!isCarriedContainer(container)) return -1;
    const std::string carried = trimmed(!isNullOrEmpty(name) ? name : orEmpty(container->getName()));
    if (carried.empty()) return -1;
    if (!resourceGroup_) chkAndCreateResourceGroup();
    if (!resourceGroup_) return -2;
    if (hasResource(carried.c_str(), static_cast<int>(ResType::ObjectContainer))) return 0;
    const auto* held = dynamic_cast<const woxResObjectContainer*>(container);
    addFileResource(carried.c_str(), static_cast<int>(ResType::ObjectContainer), container->getPhysicalName(),
                    "Unable to allocate file object for object container resource",
                    "Unable to allocate resource object for object container resource",
                    isFont && held ? held->getBeginTriplets() : std::string());
    return 1;
}

int woxAFPResourceGroup::addPageSegmentToResourceGroup(woxIncludedRes* resource) {
    return addFileOfIncludeToResourceGroup(resource, static_cast<int>(ResType::PageSegment),
                                           "Unable to allocate file object for page segment resource",
                                           "Unable to allocate resource object for page segment resource");
}

const char* woxAFPResourceGroup::getResourceFilename(const char* id) {
    if (!id || !resourceCache_.listed) return nullptr;
    const std::string key = lowerCase(id);
    const auto found = resourceCache_.byExtension.find(key);
    return found == resourceCache_.byExtension.end() ? nullptr : found->second.c_str();
}

// A page segment file of the output directory that is named by the image's digest, as an earlier run left it.
const char* woxAFPResourceGroup::cachedSegmentFile(const char* id) {
    if (const char* cached = getResourceFilename(id)) return cached;
    // List the directory again only when it has changed since the last listing.
    std::string directory = orEmpty(ini_.getOutputFilePath());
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

void woxAFPResourceGroup::addBuiltResource(wox::afp::Resource* resource, int type) {
    if (!resource) return;
    chkAndCreateResourceGroup();
    if (resourceGroup_) resourceGroup_->addResource(resource, static_cast<ResType>(type), true);
}
