#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/AFP/woxAFPImageWriter.h"
#include "core/Builder/AFP/woxAFPPageContext.h"
#include "core/Builder/AFP/woxAFPResourceGroup.h"
#include "core/Builder/AFP/woxAFPVisitor.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxIncludedRes.h"
#include "core/DataStructures/Resources/woxResPSEG.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libafp/Images/IOCAImage.h"
#include "deplibs/wox/libafp/Images/ImImage.h"
#include "deplibs/wox/libafp/Resources/ResPageSegment.h"
#include "deplibs/wox/libafp/Resources/ResourceGroup.h"

namespace {

using ResType = wox::afp::ResourceGroup::ResType;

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

/// Whether two sizes in page units are one, but for rounding.
bool isSameSize(std::pair<long, long> a, std::pair<long, long> b) {
    return std::abs(a.first - b.first) <= 1 && std::abs(a.second - b.second) <= 1;
}

/// The name of the segment of another size of the image whose own segment is `own`: "S2" and six hexadecimal digits
/// of a hash of the own name, the size and `salt`, which steps past a name already taken by another size.
std::string sizedSegmentName(const std::string& own, std::pair<long, long> size, uint32_t salt) {
    uint32_t hash = 2166136261U;
    const auto mix = [&hash](std::string_view bytes) {
        for (const char byte : bytes) hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619U;
    };
    mix(own);
    mix(std::to_string(size.first) + "x" + std::to_string(size.second) + "/" + std::to_string(salt));
    char name[16];
    std::snprintf(name, sizeof name, "S2%06X", hash & 0xFFFFFFU);
    return name;
}

/// Gives the pixels of a segment's image the resolution at which they fill the image's size on the page.
void fitResolution(wox::afp::IOCAImage& made, const woxImageObject& image) {
    const tagSIZE size = image.getSize();
    const double unitsPerInch = image.getUnitsPerInch();
    if (size.cx <= 0 || size.cy <= 0 || unitsPerInch <= 0) return;
    const auto perTenInches = [unitsPerInch](int pixels, long extent) {
        return saturatingCast<uint16_t>(std::lround(pixels * 10.0 * unitsPerInch / static_cast<double>(extent)));
    };
    made.setXResol(perTenInches(made.getXSize(), size.cx));
    made.setYResol(perTenInches(made.getYSize(), size.cy));
}

}  // namespace

wox::Ref<wox::Image> woxAFPImageWriter::imageOfSegment(woxImageObject& image, bool scaleToPage) {
    switch (image.getImageType()) {
    case WOXIMG_IMGTYPE::Im: return createIMRasterImage(&image);
    case WOXIMG_IMGTYPE::Goca: return createIMRasterImage2(&image);
    default: image.createOPImageForAFP(); return createIOCAImage(&image, image.getOPImageBuffer(), scaleToPage);
    }
}

void woxAFPImageWriter::createAndAddPageSegmentToResourceGroup(woxIncludedRes* resource) {
    woxRes* included = resource ? resource->getIncludeRes() : nullptr;
    if (!included || !included->isFound()) return;
    resources_.open();
    const char* name = resource->getResName();
    int page = 0;
    if (resources_.group() && resources_.group()->isResourceFound(name, ResType::PageSegment, &page)) {
        if (context_.wantsGeneral())
            log_.log("\nPage segment %s already logged in page %d", wox::orNullText(name), page);
        return;
    }
    auto segment = wox::make<wox::afp::ResPageSegment>(name, context_.page.number);
    bool added = false;
    int leftOut = 0;
    if (auto* objects =
            dynamic_cast<woxResPSEG*>(included) ? static_cast<woxResPSEG*>(included)->getObjectList() : nullptr) {
        for (woxGraphicObject* object : *objects) {
            if (object->getType() != GraphObjectType::Image) {
                ++leftOut;
                continue;
            }
            const wox::Ref<wox::Image> made = imageOfSegment(*static_cast<woxImageObject*>(object), true);
            if (!made) continue;
            segment->addImage(made.get());
            added = true;
        }
    }
    if (added && resources_.group()) resources_.group()->addResource(segment, ResType::PageSegment, true);
    reportObjectsLeftOutOfSegment(name, leftOut);
}

int woxAFPImageWriter::addPageSegmentObjectsToPage(woxResPSEG* segment, float x, float y, uint16_t rotation) {
    if (!context_.afpPage || !segment) return -1;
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
        const wox::Ref<wox::Image> made = imageOfSegment(*image, false);
        if (!made) continue;
        // An IM image keeps its own units; an IOCA image was made in the page's.
        const bool im = image->getImageType() == WOXIMG_IMGTYPE::Im || image->getImageType() == WOXIMG_IMGTYPE::Goca;
        float unitsPerPageUnit = 1;
        if (im && made->getXUnit() > 0 && context_.page.resolution > 0) {
            unitsPerPageUnit = static_cast<float>(made->getXUnit()) / 10 / static_cast<float>(context_.page.resolution);
        }
        placeInSegment(*made, include, rotation, unitsPerPageUnit);
        context_.addImage(made.get());
    }
    reportObjectsLeftOutOfSegment(segment->getName(), leftOut);
    return 0;
}

// Only the images of a segment are rewritten; its graphics and bar codes are lost, and the run says so.
void woxAFPImageWriter::reportObjectsLeftOutOfSegment(const char* name, int count) {
    if (count <= 0) return;
    warnLineAndLog(LogFlag::General, "Warning! Page segment %s: %d objects other than images are not written",
                   orEmpty(name), count);
    for (int i = 0; i < count; ++i) theResources().countUndrawnObject();
}

int woxAFPImageWriter::chkAndAddPageSegmentToResourceGroup(woxImageObject* image) {
    if (!image) return -1;
    if (!resources_.open()) return -2;
    const bool detail = ini_.isDevTest() && log_.wants(LogFlag::OutputWarnings);
    if (!image->getMD5Id()) image->generateMD5Id();
    const char* id = image->getMD5Id();
    if (!id && log_.wants(LogFlag::OutputWarnings)) {
        log_.log("Warning! Unable to generate MD5 id for image %s", orEmpty(image->getImgName()));
    } else if (id && detail) {
        log_.log("Generated MD5 id %s for image %s", id, orEmpty(image->getImgName()));
    }

    const char* cached = id ? resources_.cachedSegmentFile(id) : nullptr;
    const std::string segmentName = nameSegmentOf(*image, cached, detail);
    if (resources_.hasResource(segmentName.c_str(), static_cast<int>(ResType::PageSegment))) return 0;
    if (detail) log_.log("Page segment %s not found in resource group, adding it now", segmentName.c_str());
    if (cached) {
        resources_.addFileResource(segmentName.c_str(), static_cast<int>(ResType::PageSegment), cached,
                                   "Unable to allocate file object for page segment resource",
                                   "Unable to allocate resource object for page segment resource");
        if (detail) log_.log("Wrapped %s in page segment resource and added to resource group ", cached);
        return 0;
    }
    return addSegmentOfImage(*image, segmentName, detail);
}

std::string woxAFPImageWriter::nameSegmentOf(woxImageObject& image, const char* cached, bool detail) {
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
        log_.log("Warning! Unable to get page segment name from resource cache for image %s, using name %s",
                 orEmpty(image.getImgName()), segmentName.c_str());
    }
    return segmentName;
}

std::string woxAFPImageWriter::segmentAtPlacedSize(woxImageObject& image, const std::string& own) {
    // A turned image keeps its own segment: its pixels may be turned too.
    if (image.getIAxisRot() % 360 != 0) return own;
    const float s = context_.scaleOf(image);
    const std::pair<long, long> size{std::lround(static_cast<float>(image.getSize().cx) * s),
                                     std::lround(static_cast<float>(image.getSize().cy) * s)};
    if (!resources_.group()) return own;
    auto& sizes = resources_.group()->imageSegmentSizes();
    const auto [first, isNew] = sizes.try_emplace(own, size);
    if (isNew || isSameSize(first->second, size)) return own;
    for (uint32_t salt = 0;; ++salt) {
        const std::string name = sizedSegmentName(own, size, salt);
        const auto [sized, made] = sizes.try_emplace(name, size);
        if (!made) {
            if (isSameSize(sized->second, size)) return name;
            continue;
        }
        return addSegmentOfImage(image, name, false, true) < 0 ? std::string() : name;
    }
}

int woxAFPImageWriter::addSegmentOfImage(woxImageObject& image, const std::string& segmentName, bool detail,
                                         bool fitted) {
    auto segment = wox::make<wox::afp::ResPageSegment>(segmentName.c_str(), context_.page.number);
    image.createOPImageForAFP();
    const wox::Ref<wox::afp::IOCAImage> made = createIOCAImage(&image, image.getOPImageBuffer(), true);
    if (!made) return -4;
    if (fitted) fitResolution(*made, image);
    // The segment is included at the image's include position, and is kept for every later use of the same image:
    // so the image lies at the segment's origin, less what it stands off from its include.
    const float s = context_.scaleOf(image);
    const auto within = [s](uint16_t placed, float include) {
        return afpImagePosition(std::max(0.0f, static_cast<float>(placed) - std::trunc(include * s)));
    };
    made->setXPosition(within(made->getXPosition(), image.getIncludePos().x));
    made->setYPosition(within(made->getYPosition(), image.getIncludePos().y));
    segment->addImage(made.get());
    resources_.group()->addResource(segment, ResType::PageSegment, true);
    if (detail) log_.log("Created and added page segment %s to resource group ", segmentName.c_str());
    return 0;
}
