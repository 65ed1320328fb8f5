#include <memory>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Document/woxIPSLPDPage.h"
#include "core/DataStructures/Document/woxIPSPage.h"
#include "core/DataStructures/Document/woxMMDPage.h"
#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Document/woxNOP.h"
#include "core/DataStructures/Document/woxPage.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Document/woxRasterPage.h"
#include "core/DataStructures/Document/woxTiffPage.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Index/woxAttributeElement.h"
#include "core/DataStructures/Metadata/Comment.h"
#include "core/DataStructures/Metadata/Tag.h"
#include "core/DataStructures/Metadata/woxContentBlock.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMediumMap.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "deplibs/wox/common/woxChecked.h"
#include "script/zulPackages.h"

using namespace zulPhase;
using PageType = woxPage::Type;

namespace {

constexpr zulPhases kOutside = zulIn(None, IsNewPage, GetPresentationOrigin, FinalizeDoc, Finalize);
constexpr zulPhases kPageSetters = kOutside | zulIn(Initialize, InitializeDoc);
constexpr zulPhases kPageOnly = kPageSetters | zulIn(FinalizePage);
constexpr zulPhases kNotBeforePage = zulIn(Initialize, InitializeDoc, Finalize);
constexpr zulPhases kWritten = zulAllBut(FinalizeDoc);
constexpr zulPhases kMediumMapKnown = zulIn(Initialize, InitializeDoc, InitializePage, Finalize);
constexpr zulPhases kLast = zulIn(Finalize);

woxPage& page(zulCall& call) {
    return *call.self<woxPage>();
}

bool isContentKind(const woxPage& page) {
    return page.getType() == PageType::Ptoca || page.getType() == PageType::IPS;
}

/// The media of a page whose objects the object walks serve, else null.
woxMedia* objectMedia(zulCall& call) {
    woxPage& p = page(call);
    return isContentKind(p) ? &p.getMedia() : nullptr;
}

woxMedia* afpMedia(zulCall& call) {
    woxPage& p = page(call);
    return p.getType() == PageType::Ptoca ? &p.getMedia() : nullptr;
}

/// The script names the kind of a new page by its type code.
std::unique_ptr<woxPage> newPageOfType(unsigned type) {
    switch (static_cast<PageType>(type)) {
    case PageType::Ptoca: return std::make_unique<woxPtocaPage>(theIni());
    case PageType::LineData: return std::make_unique<woxIPSLPDPage>(theIni());
    case PageType::Tiff: return std::make_unique<woxTiffPage>(theIni());
    case PageType::PDF: return std::make_unique<woxPDFPage>(theIni(), 72, 595, 842);
    case PageType::Raster: return std::make_unique<woxRasterPage>(theIni());
    case PageType::MixedMode: return std::make_unique<woxMMDPage>(theIni());
    default: return nullptr;
    }
}

void newPage(zulCall& call) {
    const char* package = call.className();
    const auto type = call.integer<uint8_t>(1, 1);
    std::unique_ptr<woxPage> created = newPageOfType(type);
    if (!created) return call.returnUndef();
    woxPage* made = nullptr;
    if (zulsf_getProcessLevel() == Initialize) {
        created->setScope(woxPage::Scope::Global);
        made = theResources().addPageToSFGlobalList(std::move(created));
    } else {
        made = zulNew(call.perl(), std::move(created));
    }
    call.returnObject(made, package);
}

void setOutputFilename(zulCall& call) {
    const char* name = call.text(1);
    woxPage& p = page(call);
    p.setOutputFilename(name);
    if (!name) return p.setSimpleFilename(nullptr);
    const std::string text = name;
    const size_t dot = text.rfind('.');
    p.setSimpleFilename(dot == std::string::npos ? name : text.substr(0, dot).c_str());
}

enum class Side { Width, Height };

void setSize(zulCall& call, Side side) {
    const auto value = call.integer<long>(1);
    woxPage& p = page(call);
    woxMedia& media = p.getMedia();
    const auto pels = saturatingCast<long>(zulToPels(static_cast<double>(value), media.getResolution()));
    switch (p.getType()) {
    case PageType::Ptoca:
        if (side == Side::Width) {
            media.setWidth(pels);
            p.setMediumWidth(static_cast<float>(pels));
        } else {
            media.setHeight(pels);
            p.setMediumHeight(static_cast<float>(pels));
        }
        break;
    case PageType::Tiff: {
        auto& tiff = static_cast<woxTiffPage&>(p);
        side == Side::Width ? tiff.setWidth(static_cast<int>(pels)) : tiff.setHeight(static_cast<int>(pels));
        break;
    }
    case PageType::IPS: side == Side::Width ? media.setWidth(pels) : media.setHeight(pels); break;
    default: break;
    }
}

void getSize(zulCall& call, Side side) {
    woxPage& p = page(call);
    woxMedia& media = p.getMedia();
    double pels = 0;
    uint16_t resolution = 240;
    switch (p.getType()) {
    case PageType::Ptoca:
    case PageType::IPS:
        pels = static_cast<double>(side == Side::Width ? media.getWidth() : media.getHeight());
        resolution = media.getResolution();
        break;
    case PageType::Tiff: {
        const auto& tiff = static_cast<const woxTiffPage&>(p);
        pels = side == Side::Width ? tiff.getWidth() : tiff.getHeight();
        resolution = media.getResolution();
        break;
    }
    default: break;
    }
    call.returnInteger(saturatingCast<IV>(zulFromPels(pels, resolution)));
}

bool hasMediaResolution(const woxPage& page) {
    return isContentKind(page) || page.getType() == PageType::Tiff;
}

/// Scripts give 0xRRGGBB; the model keeps red in the lowest byte.
unsigned long modelRGB(unsigned long value) {
    return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
}

void setBackgroundColor(zulCall& call) {
    const auto space = call.integer<uint8_t>(1);
    auto value = call.integer<unsigned long>(2);
    woxPage& p = page(call);
    if (space == 1) value = modelRGB(value);
    call.returnInteger(p.setBackgroundColor(static_cast<woxColorSpace>(space), value));
}

void setMediumMapName(zulCall& call) {
    const char* name = call.text(1);
    woxPage& p = page(call);
    p.setActiveMediumMapName(name);
    // The AFP page has a name of its own, which its output reads.
    if (p.getType() == PageType::Ptoca) static_cast<woxPtocaPage&>(p).setActiveMediumMapName(name);
}

void getAppliedMediumMap(zulCall& call) {
    woxPage& p = page(call);
    woxMediumMap* map = p.getType() == PageType::Ptoca ? p.getAppliedMediumMap() : nullptr;
    if (map) map->setPageMediumModification(p.getAppliedMedMod());
    call.returnObject(map);
}

void bookmarkWalk(zulCall& call, bool first) {
    woxPage& p = page(call);
    if (p.getType() != PageType::IPS) return call.returnUndef();
    auto& ips = static_cast<woxIPSPage&>(p);
    call.returnObject(first ? ips.getFirstTag() : ips.getNextTag());
}

template <auto Walk>
void objectWalk(zulCall& call, zulClass mark) {
    woxMedia* media = objectMedia(call);
    call.returnObjectAs(mark, media ? static_cast<const woxGraphicObject*>((media->*Walk)()) : nullptr);
}

template <auto Walk>
void resourceWalk(zulCall& call, zulClass mark) {
    woxMedia* media = afpMedia(call);
    call.returnObjectAs(mark, media ? static_cast<const woxRes*>((media->*Walk)()) : nullptr);
}

// ---- Additions. The object argument is examined before THIS; the page owns what it takes.

constexpr zulPhases kAdds = zulIn(FinalizeDoc, Finalize);
using IncludeKind = woxMedia::IncludeKind;

/// The media that takes objects and inclusions, else null.
woxMedia* contentMedia(woxPage& page) {
    return isContentKind(page) ? &page.getMedia() : nullptr;
}

/// An object that the script made, for the page. One that the model holds, or that an owner took already, is
/// refused: two owners would delete it twice.
template <typename T>
std::unique_ptr<T> adopt(zulCall& call, T* object, const char* refusal) {
    std::unique_ptr<T> owned = zulAdopt(call.perl(), object);
    if (!owned) throw refusal;
    return owned;
}

/// Adds a record the script made; -1 when it is not the script's to give.
template <typename T, typename Add>
void addRecord(zulCall& call, const char* parameter, Add add) {
    T* record = call.object<T>(1, parameter);
    woxPage& p = page(call);
    std::unique_ptr<T> owned = zulAdopt(call.perl(), record);
    call.returnInteger(owned ? add(p, std::move(owned)) : -1);
}

void addObject(zulCall& call, bool isLine) {
    woxGraphicObject* object = call.object<woxGraphicObject>(1, "pmGraphicObjectPar");
    const bool below = call.has(2) ? call.truth(2) : true;
    woxMedia* media = contentMedia(page(call));
    // Another kind of page leaves the object with the script.
    if (!media) return;
    std::unique_ptr<woxGraphicObject> owned =
        adopt(call, object,
              isLine ? "Error! \"Page->addLine\" is only for objects that the script made"
                     : "Error! \"Page->addText\" is only for objects that the script made");
    if (isLine) owned->setUnitsPerInch(media->getResolution());
    media->addSFObject(std::move(owned), below);
}

/// A position of an inclusion, in whole pels.
float placedPels(uint16_t value, uint16_t resolution) {
    return static_cast<float>(zulWholePels(value, resolution));
}

float pels(float value, uint16_t resolution) {
    return static_cast<float>(zulToPels(value, resolution));
}

void addOverlay(zulCall& call) {
    const char* name = call.text(1);
    const auto x = call.integer<uint16_t>(2);
    const auto y = call.integer<uint16_t>(3);
    woxMedia* media = contentMedia(page(call));
    if (!media) return;
    const uint16_t r = media->getResolution();
    media->includeObject(IncludeKind::Overlay, name, placedPels(x, r), placedPels(y, r), r, 0, 0, 0, nullptr, true);
}

void addPSEG(zulCall& call) {
    const char* name = call.text(1);
    const auto x = call.integer<uint16_t>(2);
    const auto y = call.integer<uint16_t>(3);
    const auto width = call.integer<uint16_t>(4);
    const auto height = call.integer<uint16_t>(5);
    const auto rotation = call.integer<int16_t>(6, 0);
    woxMedia* media = contentMedia(page(call));
    if (!media) return;
    const uint16_t r = media->getResolution();
    media->includeObject(IncludeKind::PageSegment, name, placedPels(x, r), placedPels(y, r), r, zulWholePels(width, r),
                         zulWholePels(height, r), static_cast<uint16_t>(360 - rotation), nullptr, true);
}

void addImage(zulCall& call) {
    const char* path = call.text(1);
    const auto x = static_cast<float>(call.number(2));
    const auto y = static_cast<float>(call.number(3));
    const auto width = call.integer<uint16_t>(4);
    const auto height = call.integer<uint16_t>(5);
    const auto rotation = call.integer<int16_t>(6);
    const bool below = call.has(7) ? call.truth(7) : true;
    woxMedia* media = contentMedia(page(call));
    if (!media) return;
    const uint16_t r = media->getResolution();
    auto orientation = static_cast<uint16_t>(360 - rotation);
    if (orientation == 360) orientation = 0;
    media->includeObject(IncludeKind::ObjectContainer, path, pels(x, r), pels(y, r), r, zulWholePels(width, r),
                         zulWholePels(height, r), orientation, nullptr, below);
}

void addAnnotation(zulCall& call) {
    const auto x = static_cast<float>(call.number(1));
    const auto y = static_cast<float>(call.number(2));
    const auto width = call.integer<uint16_t>(3);
    const auto height = call.integer<uint16_t>(4);
    const char* url = call.text(5);
    const auto border = static_cast<float>(call.number(6));
    const auto color = call.integer<long>(7, 0x0000FF);
    const auto flags = call.integer<int>(8, 0);
    const auto actionFlags = call.integer<int>(9, 0);
    woxMedia* media = afpMedia(call);
    if (!media) return;
    const uint16_t r = media->getResolution();
    media->addAnnotation(pels(x, r), pels(y, r), zulWholePels16(width, r, "Annotation width"),
                         zulWholePels16(height, r, "Annotation height"), url, pels(border, r),
                         static_cast<long>(modelRGB(static_cast<unsigned long>(color))), flags, actionFlags);
}

void addBookmarkN(zulCall& call) {
    woxTag* tag = call.object<woxTag>(1, "pmBookmarkPar");
    woxPage& p = page(call);
    // Only these pages keep a list of tags; elsewhere the bookmark stays with the script.
    if (p.getType() != PageType::IPS) return;
    static_cast<woxIPSPage&>(p).addTag(
        adopt(call, tag, "Error! \"Page->addBookmarkN\" is only for bookmarks made by zul::Bookmark->new"));
}

void addComment(zulCall& call) {
    auto* comment = call.object<woxComment>(1, "pmCommentPar");
    woxPage& p = page(call);
    std::unique_ptr<woxComment> owned = zulAdopt(call.perl(), comment);
    if (!owned || p.addComment(std::move(owned)) != 0) throw "Error! Unable to add comment to page";
}

void addContentBlock(zulCall& call) {
    auto* block = call.object<woxContentBlock>(1, "pmContentBlockPar");
    woxPage& p = page(call);
    p.addContentBlock(
        adopt(call, block, "Error! \"Page->addContentBlock\" is only for blocks made by zul::ContentBlock->new"));
}

#define ZUL_OBJECT_WALK(name, member, mark)                                                       \
    {                                                                                             \
        name, "THIS", kLast, [](zulCall& c) { objectWalk<&woxMedia::member>(c, zulClass::mark); } \
    }
#define ZUL_RESOURCE_WALK(name, member, mark, refused)                                                \
    {                                                                                                 \
        name, "THIS", refused, [](zulCall& c) { resourceWalk<&woxMedia::member>(c, zulClass::mark); } \
    }

constexpr zulMethod kMethods[] = {
    {"new", "CLASS, byPageTypePar = 1", zulIn(FinalizeDoc, Finalize), newPage},
    {"setOutputFilename", "THIS, pcOutputFilenamePar", kPageSetters, setOutputFilename},
    {"setWidth", "THIS, lWidthPar", kOutside, [](zulCall& c) { setSize(c, Side::Width); }},
    {"setHeight", "THIS, lHeightPar", kOutside, [](zulCall& c) { setSize(c, Side::Height); }},
    {"setResolution", "THIS, usResolutionPar", kOutside,
     [](zulCall& c) {
         const auto resolution = c.integer<uint16_t>(1);
         woxPage& p = page(c);
         if (hasMediaResolution(p)) p.getMedia().setResolution(resolution);
     }},
    {"setBackgroundColor", "THIS, byColorSpacePar, ulColorValuePar", kOutside, setBackgroundColor},
    {"setRotation", "THIS, iRotationPar", kOutside,
     [](zulCall& c) {
         const auto degrees = c.integer<int>(1);
         const int rotation = degrees == 90 || degrees == 180 || degrees == 270 ? degrees : 0;
         woxPage& p = page(c);
         p.setRotation(rotation);
         p.setRotationFromSF(rotation);
     }},
    {"setMediumMapName", "THIS, pcMediumMapNamePar", kPageOnly, setMediumMapName},
    {"setThreshold", "THIS, bThresholdPar", kPageOnly,
     [](zulCall& c) {
         const bool on = c.truth(1);
         page(c).setThreshold(on);
     }},
    {"setThresholdLevel", "THIS, iLevelPar", kPageOnly,
     [](zulCall& c) {
         const auto level = c.integer<int>(1);
         page(c).setThresholdLevel(level);
     }},
    {"getName", "THIS", kNotBeforePage, [](zulCall& c) { c.returnText(page(c).getName()); }},
    {"getSize", "THIS", kWritten, [](zulCall& c) { c.returnUnsigned(page(c).getOutputFileSize()); }},
    {"getSimpleFilename", "THIS", kWritten, [](zulCall& c) { c.returnText(page(c).getSimpleFilename()); }},
    {"getOutputFilename", "THIS", zulIn(None, Initialize, InitializeDoc, IsNewPage, GetPresentationOrigin, Finalize),
     [](zulCall& c) { c.returnText(page(c).getOutputFilename()); }},
    {"getOutputBuffer", "THIS", kWritten,
     [](zulCall& c) {
         woxPage& p = page(c);
         c.returnBytes(p.getOutputBuffer(), p.getOutputBufferLength());
     }},
    {"getOutputBufferLength", "THIS", kWritten, [](zulCall& c) { c.returnUnsigned(page(c).getOutputBufferLength()); }},
    {"getPageGroupName", "THIS", kNotBeforePage, [](zulCall& c) { c.returnText(page(c).getPageGroupName()); }},
    {"getAppliedMediumMap", "THIS", kMediumMapKnown, getAppliedMediumMap},
    {"getId", "THIS", kWritten, [](zulCall& c) { c.returnInteger(static_cast<int32_t>(page(c).getId())); }},
    {"getParseId", "THIS", kNotBeforePage, [](zulCall& c) { c.returnUnsigned(page(c).getParseId()); }},
    {"getWidth", "THIS", kLast, [](zulCall& c) { getSize(c, Side::Width); }},
    {"getHeight", "THIS", kLast, [](zulCall& c) { getSize(c, Side::Height); }},
    {"getResolution", "THIS", kLast,
     [](zulCall& c) {
         woxPage& p = page(c);
         c.returnUnsigned(hasMediaResolution(p) ? p.getMedia().getResolution() : 0);
     }},
    {"isConstantBack", "THIS", kMediumMapKnown, [](zulCall& c) { c.returnBool(page(c).isConstantBack()); }},
    {"getRotation", "THIS", kLast, [](zulCall& c) { c.returnInteger(page(c).getRotation2()); }},
    {"getFirstBookmark", "THIS", kLast, [](zulCall& c) { bookmarkWalk(c, true); }},
    {"getNextBookmark", "THIS", kLast, [](zulCall& c) { bookmarkWalk(c, false); }},
    {"getFirstNOP", "THIS", kLast, [](zulCall& c) { c.returnObject(page(c).getFirstNOP()); }},
    {"getNextNOP", "THIS", kLast, [](zulCall& c) { c.returnObject(page(c).getNextNOP()); }},
    ZUL_OBJECT_WALK("getFirstLine", getFirstLine, Line),
    ZUL_OBJECT_WALK("getNextLine", getNextLine, Line),
    ZUL_OBJECT_WALK("getFirstText", getFirstText, Text),
    ZUL_OBJECT_WALK("getNextText", getNextText, Text),
    {"getText", "THIS, pcTextIdPar", kNotBeforePage,
     [](zulCall& c) {
         c.text(1);
         page(c);
         c.returnUndef();
     }},
    {"isOverlayFound", "THIS, pcOverlayNamePar", kLast,
     [](zulCall& c) {
         const char* name = c.text(1);
         woxMedia* media = afpMedia(c);
         c.returnBool(media && name && media->isOverlayFound(name));
     }},
    {"getFirstIndex", "THIS", kLast, [](zulCall& c) { c.returnObject(page(c).getFirstIndex()); }},
    {"getNextIndex", "THIS", kLast, [](zulCall& c) { c.returnObject(page(c).getNextIndex()); }},
    ZUL_RESOURCE_WALK("getFirstMediumOverlay", getFirstMediumOverlay, Overlay, kMediumMapKnown),
    ZUL_RESOURCE_WALK("getNextMediumOverlay", getNextMediumOverlay, Overlay, kMediumMapKnown),
    ZUL_RESOURCE_WALK("getFirstOverlay", getFirstOverlay, Overlay, kLast),
    ZUL_RESOURCE_WALK("getNextOverlay", getNextOverlay, Overlay, kLast),
    ZUL_RESOURCE_WALK("getFirstPageSegment", getFirstPageSegment, PSEG, kLast),
    ZUL_RESOURCE_WALK("getNextPageSegment", getNextPageSegment, PSEG, kLast),
    {"addIndex", "THIS, pmIndexPar", kAdds,
     [](zulCall& c) {
         addRecord<woxAttributeElement>(c, "pmIndexPar",
                                        [](woxPage& p, auto owned) { return p.addIndex(std::move(owned)); });
     }},
    {"addText", "THIS, pmGraphicObjectPar, bAddBelowPar=true", kAdds, [](zulCall& c) { addObject(c, false); }},
    {"addLine", "THIS, pmGraphicObjectPar, bAddBelowPar=true", kAdds, [](zulCall& c) { addObject(c, true); }},
    {"addOverlay", "THIS, pcOverlayNamePar, usXPositionPar, usYPositionPar", kAdds, addOverlay},
    {"addPSEG",
     "THIS, pcPSEGNamePar, usXPositionPar, usYPositionPar, usPresentationWidthPar, usPresentationHeightPar, "
     "sRotationPar = 0",
     kAdds, addPSEG},
    {"addImage",
     "THIS, pcImageNamePar, fXPositionPar, fYPositionPar, usPresentationWidthPar, usPresentationHeightPar, "
     "sRotationPar, bAddBelowPar=true",
     kAdds, addImage},
    {"addBookmark", "THIS, pcNamePar, pcValuePar = NULL", kAdds,
     [](zulCall& c) {
         const char* name = c.text(1);
         const char* value = c.text(2);
         c.returnInteger(page(c).addBookmark(name, value));
     }},
    {"addNOP", "THIS, pmNOPPar", kAdds,
     [](zulCall& c) {
         addRecord<woxNOP>(c, "pmNOPPar", [](woxPage& p, auto owned) { return p.addNOP(std::move(owned)); });
     }},
    {"addAnnotation",
     "THIS, fXPosPar, fYPosPar, usWidthPar, usHeightPar, pcURLTextPar, fBorderWidthPar, lColorPar = 0x000000FF, "
     "iAnnotationFlagsPar = 0, iActionFlagsPar = 0",
     kAdds, addAnnotation},
    {"addBookmarkN", "THIS, pmBookmarkPar", kAdds, addBookmarkN},
    {"addComment", "THIS, pmCommentPar", zulIn(Initialize, FinalizeDoc, Finalize), addComment},
    {"getFirstComment", "THIS", zulIn(Initialize, Finalize),
     [](zulCall& c) { c.returnObject(page(c).getFirstComment()); }},
    {"getNextComment", "THIS", zulIn(Initialize, Finalize),
     [](zulCall& c) { c.returnObject(page(c).getNextComment()); }},
    ZUL_OBJECT_WALK("getFirstImage", getFirstImage, Image),
    ZUL_OBJECT_WALK("getNextImage", getNextImage, Image),
    ZUL_OBJECT_WALK("getFirstVector", getFirstVector, Vector),
    ZUL_OBJECT_WALK("getNextVector", getNextVector, Vector),
    {"addContentBlock", "THIS, pmContentBlockPar", kAdds, addContentBlock},
    ZUL_OBJECT_WALK("getFirstContainer", getFirstContainer, Container),
    ZUL_OBJECT_WALK("getNextContainer", getNextContainer, Container),
    {"getThreshold", "THIS", kLast, [](zulCall& c) { c.returnBool(page(c).getThreshold()); }},
    {"getThresholdLevel", "THIS", kPageOnly, [](zulCall& c) { c.returnInteger(page(c).getThresholdLevel()); }},
    {"isMediumMapInvoked", "THIS", kNotBeforePage, [](zulCall& c) { c.returnBool(page(c).isMediumMapInvoked()); }},
};

#undef ZUL_OBJECT_WALK
#undef ZUL_RESOURCE_WALK

static_assert(std::size(kMethods) == 66);

}  // namespace

const zulPackage zulPagePackage{"zul::Page", "Page", "Page", kMethods};
