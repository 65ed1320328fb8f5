#include "core/Builder/AFP/woxAFPReferenceWriter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/AFP/woxAFPFontResources.h"
#include "core/Builder/AFP/woxAFPImageWriter.h"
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

using LibraryObjectType = wox::afp::IncludeObject::ObjectType;

/// The registered object types that an Include Object of other object data can name in the output.
constexpr std::pair<IOBObjIdentifier, LibraryObjectType> kClassifiedTypes[] = {
    {IOBObjIdentifier::EPS, LibraryObjectType::EPS},
    {IOBObjIdentifier::TIFF, LibraryObjectType::TIFF},
    {IOBObjIdentifier::ComSetupFile, LibraryObjectType::COMSetUp},
    {IOBObjIdentifier::TapeLabelSetupFile, LibraryObjectType::TapeLabelSetUp},
    {IOBObjIdentifier::WindowsDIB, LibraryObjectType::WindowsDIB},
    {IOBObjIdentifier::OS2DIB, LibraryObjectType::OS2DIB},
    {IOBObjIdentifier::PCX, LibraryObjectType::PCX},
    {IOBObjIdentifier::ColorMappingTable, LibraryObjectType::ColorMappingTable},
    {IOBObjIdentifier::GIF, LibraryObjectType::GIF},
    {IOBObjIdentifier::JPEG, LibraryObjectType::JPEG},
    {IOBObjIdentifier::AnaStackControlRecord, LibraryObjectType::AnastakControlRecord},
    {IOBObjIdentifier::PDFSinglePage, LibraryObjectType::PDFPage},
    {IOBObjIdentifier::PDFResource, LibraryObjectType::PDFResource},
    {IOBObjIdentifier::PCL, LibraryObjectType::PCLPage},
    {IOBObjIdentifier::ResidentColorProfile, LibraryObjectType::ColorProfile},
    {IOBObjIdentifier::IocaFS45Tile, LibraryObjectType::IOCATile},
    {IOBObjIdentifier::EPSWithTransparency, LibraryObjectType::TransparentEPS},
    {IOBObjIdentifier::PDFWithTransparency, LibraryObjectType::TransparentPDFPage},
    {IOBObjIdentifier::TrueTypeFont, LibraryObjectType::TrueTypeFont},
    {IOBObjIdentifier::TrueTypeCollection, LibraryObjectType::TrueTypeCollection},
    {IOBObjIdentifier::ResourceAccessTable, LibraryObjectType::ResourceAccessTable},
};

LibraryObjectType libraryObjectType(IOBObjIdentifier type) {
    const auto* found =
        std::ranges::find(kClassifiedTypes, type, &std::pair<IOBObjIdentifier, LibraryObjectType>::first);
    return found != std::end(kClassifiedTypes) ? found->second : LibraryObjectType::None;
}

/// Turned by a quarter, a half or three quarters.
bool isQuarterTurn(uint16_t degrees) {
    const woxOrientation orientation{degrees};
    return isRightAngle(orientation) && orientation != woxOrientation::Deg0;
}

}  // namespace

woxAFPReferenceWriter::woxAFPReferenceWriter(woxAFPPageContext& context, woxAFPResourceGroup& resources,
                                             woxAFPImageWriter& images, woxAFPFontResources& fonts)
    : context_(context), ini_(context.ini), resources_(resources), images_(images), fonts_(fonts) {}

void woxAFPReferenceWriter::completeInclude(wox::afp::IncludeObject& include, const woxIncludedRes& resource,
                                            float scale) {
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
}

void woxAFPReferenceWriter::placeAtInclusion(const woxIncludedRes& resource, std::function<void()> placing) {
    const woxReferenceObjectList* place = resource.getMediaReferenceObject();
    if (!place || !waitingAt_.try_emplace(place, waiting_.size()).second) return placing();
    waiting_.push_back(std::move(placing));
}

void woxAFPReferenceWriter::beginPage() {
    waiting_.clear();
    waitingAt_.clear();
}

void woxAFPReferenceWriter::placeObjectReference(const woxReferenceObjectList* place) {
    const auto found = waitingAt_.find(place);
    if (found == waitingAt_.end()) return;
    const std::function<void()> placing = std::exchange(waiting_[found->second], nullptr);
    waitingAt_.erase(found);
    if (placing && context_.afpPage) placing();
}

void woxAFPReferenceWriter::placeTheRest() {
    std::vector<std::function<void()>> rest = std::exchange(waiting_, {});
    waitingAt_.clear();
    for (const std::function<void()>& placing : rest) {
        if (placing && context_.afpPage) placing();
    }
}

std::optional<int> woxAFPReferenceWriter::answerWithoutInclude(woxIncludedRes& resource) {
    const woxRes* included = resource.getIncludeRes();
    const bool interchangeSet = context_.complianceLevel != woxAFPVisitor::ComplianceLevel::ModcaP;
    // A container that came inline with the input exists nowhere else. The object data of one goes into the output's
    // resource group as the input has it, where the include finds it; the content of any other is written onto the
    // page, which tells of what it cannot write.
    if (resources_.isHeldByTheInputOnly(included)) {
        if (!resources_.isCarriedContainer(included)) return woxVisitor::kExpandResource;
        if (interchangeSet) {
            context_.reportUnwrittenContainer(resource.getResName(), woxAFPPageContext::kNoContainersInInterchangeSets);
            return 1;
        }
        const bool carried = libraryObjectType(resource.getObjectType()) != LibraryObjectType::None &&
                             resources_.addInputContainerToResourceGroup(included, resource.getResName()) >= 0;
        return carried ? std::nullopt : std::optional<int>(woxVisitor::kExpandResource);
    }
    if (interchangeSet) {
        context_.reportUnwrittenContainer(resource.getResName(), woxAFPPageContext::kNoContainersInInterchangeSets);
        return 1;
    }
    // An include of other object data must say what the object is. One that the output cannot classify (an image,
    // graphics or bar code object that the input included by name, or a type without a registered identifier here)
    // would be refused by every reader of the file, so its content goes onto the page.
    if (libraryObjectType(resource.getObjectType()) == LibraryObjectType::None) {
        if (included) return woxVisitor::kExpandResource;
        context_.reportUnwrittenContainer(resource.getResName(), woxAFPPageContext::kUnclassifiedContainer);
        return 1;
    }
    return std::nullopt;
}

int woxAFPReferenceWriter::writeObjectReference(woxIncludedRes* resource, bool fromMediumMap) {
    if (!context_.afpPage) return -1;
    if (fromMediumMap) return 1;
    if (!resource) return -1;
    const float scale =
        resource->getResolution() ? static_cast<float>(context_.page.resolution) / resource->getResolution() : 1.0f;
    const auto x = saturatingCast<int16_t>(resource->getIncludePos().x * scale);
    const auto y = saturatingCast<int16_t>(resource->getIncludePos().y * scale);
    const char* name = resource->getResName();
    wox::Ref<wox::afp::IncludeObject> include;

    switch (resource->getResType()) {
    case woxRes::ResType::Overlay:
        if (context_.wantsGeneral()) context_.visitor.logContainerBegin(resource);
        resources_.addOverlayToResourceGroup(resource);
        include =
            wox::make<wox::afp::IncludePageOverlay>(name, x, y, static_cast<int16_t>(resource->getXOrientation()));
        break;
    case woxRes::ResType::PageSegment:
        if (context_.complianceLevel != woxAFPVisitor::ComplianceLevel::ModcaP) {
            auto* segment = dynamic_cast<woxResPSEG*>(resource->getIncludeRes());
            const uint16_t rotation = resource->getXOrientation();
            placeAtInclusion(*resource, [this, segment, x, y, rotation] {
                images_.addPageSegmentObjectsToPage(segment, x, y, rotation);
            });
            return 1;
        }
        if (context_.wantsGeneral()) context_.visitor.logContainerBegin(resource);
        if (ini_.isAFPOutputTransformPSEGImages()) {
            images_.createAndAddPageSegmentToResourceGroup(resource);
        } else {
            resources_.addPageSegmentToResourceGroup(resource);
        }
        // An Include Page Segment places its segment upright, so a turned one needs an Include Object.
        if (isQuarterTurn(resource->getXOrientation())) {
            include = wox::make<wox::afp::IncludeRotatedPageSegment>(name, x, y);
        } else {
            include = wox::make<wox::afp::IncludePageSegment>(name, x, y);
        }
        break;
    case woxRes::ResType::ObjectContainer:
        if (const std::optional<int> answer = answerWithoutInclude(*resource)) return *answer;
        if (context_.wantsGeneral()) context_.visitor.logContainerBegin(resource);
        include = wox::make<wox::afp::IncludeObject>(name, x, y, 0);
        if (!include) throw "Unable to allocate memory for Include Object at writeObjectReference";
        include->setObjectType(libraryObjectType(resource->getObjectType()));
        break;
    default: return 1;
    }
    completeInclude(*include, *resource, scale);
    placeAtInclusion(*resource, [this, include] { context_.afpPage->includeObject(include); });
    if (context_.wantsGeneral()) context_.visitor.logContainerEnd(resource);
    return 1;
}

int woxAFPReferenceWriter::writeIndirectObjectReference(woxIncludedRes* resource) {
    if (!resource) return -1;
    switch (resource->getResType()) {
    case woxRes::ResType::Overlay: resources_.addOverlayToResourceGroup(resource); break;
    case woxRes::ResType::PageSegment:
        // The interchange sets have no page segments: their images were put on the page instead.
        if (context_.complianceLevel != woxAFPVisitor::ComplianceLevel::ModcaP) break;
        if (ini_.isAFPOutputTransformPSEGImages()) {
            images_.createAndAddPageSegmentToResourceGroup(resource);
        } else {
            resources_.addPageSegmentToResourceGroup(resource);
        }
        break;
    default: break;
    }
    return 0;
}

int woxAFPReferenceWriter::writeIndirectObjectReference(woxMappedRes* resource) {
    if (!resource) return -1;
    auto* font = resource->getMappedResType() == woxRes::ResType::Font
                     ? dynamic_cast<woxAFPFont*>(resource->getMappedRes())
                     : nullptr;
    if (font) {
        fonts_.useCodePageOfMapping(*font, resource);
        fonts_.getAFPResFont(font);
    }
    return 0;
}
