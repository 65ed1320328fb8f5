#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/common/woxModcaIds.h"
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

/// A measure of AFP in inches: units per ten inches for unit base 0, per ten centimetres for 1.
double inchesPerUnitBase(uint8_t unitBase) {
    return unitBase == 0 ? 10.0 : 10.0 / 2.54;
}

/// What the fields of an image object tell of its size, each extent with the units that measure it.
struct ImageFields {
    struct Extent {
        double width = 0, height = 0;  ///< in inches
    };
    std::optional<Extent> area;
    std::optional<Extent> pels;
    uint8_t mapping = 0;  ///< position and trim, unless the object says otherwise
};

std::optional<ImageFields::Extent> extentOf(uint32_t width, uint32_t height, uint8_t xBase, uint8_t yBase,
                                            uint16_t xUnits, uint16_t yUnits) {
    if (xUnits == 0 || yUnits == 0) return std::nullopt;
    return ImageFields::Extent{width * inchesPerUnitBase(xBase) / xUnits, height * inchesPerUnitBase(yBase) / yUnits};
}

/// The object area of an Object Area Descriptor, from its measurement units and size triplets.
std::optional<ImageFields::Extent> areaOf(woxByteSpan data) {
    woxByteReader triplets(data);
    uint8_t xBase = 0, yBase = 0;
    uint16_t xUnits = 0, yUnits = 0;
    std::optional<std::pair<uint32_t, uint32_t>> size;
    while (triplets.remaining() >= 2) {
        const uint8_t length = triplets.u8();
        if (length < 2) return std::nullopt;
        woxByteReader triplet(triplets.take(length - 1));
        const uint8_t id = triplet.u8();
        if (id == toNumber(TripletId::ObjectAreaMeasurementUnits)) {
            xBase = triplet.u8(), yBase = triplet.u8(), xUnits = triplet.u16(), yUnits = triplet.u16();
        } else if (id == toNumber(TripletId::ObjectAreaSize)) {
            triplet.u8();
            size = std::pair{triplet.u24(), triplet.u24()};
        }
        if (triplets.overran() || triplet.overran()) return std::nullopt;
    }
    if (!size) return std::nullopt;
    return extentOf(size->first, size->second, xBase, yBase, xUnits, yUnits);
}

/// The mapping option of a Map Image Object: its first repeating group's triplet.
uint8_t mappingOf(woxByteSpan data) {
    woxByteReader group(data);
    group.u16();
    woxByteReader triplet(group.take(std::max<int>(group.u8() - 1, 0)));
    const bool isMapping = triplet.u8() == toNumber(TripletId::MappingOption);
    const uint8_t option = triplet.u8();
    return isMapping && !triplet.overran() ? option : 0;
}

/// The descriptor fields of the first IOCA image of a page segment file. The file is read up to its image data only.
std::optional<ImageFields> imageFieldsOf(const char* path) {
    constexpr size_t kHeadBytes = 64 * 1024;
    std::ifstream file(path, std::ios::binary);
    std::string head(kHeadBytes, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(file.gcount()));

    woxByteReader fields(asBytes(head));
    ImageFields found;
    while (!fields.atEnd()) {
        if (fields.rest()[0] == kFieldCarriageControl) fields.skip(1);
        constexpr uint16_t kIntroducer = 8;
        const uint16_t length = fields.u16();
        const uint32_t id = fields.u24();
        const uint8_t flags = fields.u8();
        fields.u16();
        if (fields.overran() || length < kIntroducer) return std::nullopt;
        woxByteReader body(fields.take(length - kIntroducer));
        if (fields.overran()) return std::nullopt;
        constexpr uint8_t kExtension = 0x80;
        if (flags & kExtension) body.skip(body.rest().empty() ? 0 : body.rest()[0]);

        switch (static_cast<FieldId>(id)) {
        case FieldId::ObjectAreaDescriptor: found.area = areaOf(body.rest()); break;
        case FieldId::MapImageObject: found.mapping = mappingOf(body.rest()); break;
        case FieldId::ImageDataDescriptor: {
            const uint8_t base = body.u8();
            const uint16_t xResolution = body.u16(), yResolution = body.u16();
            const uint16_t width = body.u16(), height = body.u16();
            if (!body.overran()) found.pels = extentOf(width, height, base, base, xResolution, yResolution);
            break;
        }
        case FieldId::ImagePictureData:
        case FieldId::EndImageObject: return found;
        default: break;
        }
    }
    return std::nullopt;
}

/// The size in page units, at `resolution` to the inch, at which a page segment file shows its first image; none
/// where its fields do not tell.
std::optional<std::pair<long, long>> shownSizeOf(const char* path, int resolution) {
    const std::optional<ImageFields> fields = imageFieldsOf(path);
    if (!fields || !fields->area || !fields->pels) return std::nullopt;
    constexpr uint8_t kScaleToFit = 0x10, kScaleToFill = 0x60;
    const bool scales = fields->mapping == kScaleToFit || fields->mapping == kScaleToFill;
    // The other mappings show the pels at their resolution, trimmed to the area.
    const double width = scales ? fields->area->width : std::min(fields->area->width, fields->pels->width);
    const double height = scales ? fields->area->height : std::min(fields->area->height, fields->pels->height);
    return std::pair{std::lround(width * resolution), std::lround(height * resolution)};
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
    // The digest is of the image's data alone, and an earlier run may have placed it at another size.
    if (cached && !showsAtPlacedSize(*image, cached)) cached = nullptr;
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

bool woxAFPImageWriter::showsAtPlacedSize(const woxImageObject& image, const char* segmentFile) const {
    const std::optional<std::pair<long, long>> shown = shownSizeOf(segmentFile, context_.page.resolution);
    return shown && isSameSize(*shown, placedSizeOf(image));
}

std::pair<long, long> woxAFPImageWriter::placedSizeOf(const woxImageObject& image) const {
    const float s = context_.scaleOf(image);
    return {std::lround(static_cast<float>(image.getSize().cx) * s),
            std::lround(static_cast<float>(image.getSize().cy) * s)};
}

std::string woxAFPImageWriter::segmentAtPlacedSize(woxImageObject& image, const std::string& own) {
    // A turned image keeps its own segment: its pixels may be turned too.
    if (image.getIAxisRot() % 360 != 0) return own;
    const std::pair<long, long> size = placedSizeOf(image);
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
