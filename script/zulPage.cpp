#include <memory>
#include <string>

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
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMediumMap.h"
#include "core/DataStructures/Text/woxTextObject.h"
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

std::unique_ptr<woxPage> newPageOfType(unsigned type) {
    switch (type) {
    case 1: return std::make_unique<woxPtocaPage>();
    case 2: return std::make_unique<woxIPSLPDPage>();
    case 3: return std::make_unique<woxTiffPage>();
    // TODO(pdf-input): a woxPDFPage, 595 x 842 at 72 units per inch.
    case 4: throw "Error! \"Page->new\" of PDF pages is not built yet";
    case 7: return std::make_unique<woxRasterPage>();
    case 12: return std::make_unique<woxMMDPage>();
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
    const auto pels = static_cast<long>(zulToPels(static_cast<double>(value), media.getResolution()));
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
    call.returnInteger(static_cast<IV>(zulFromPels(pels, resolution)));
}

bool hasMediaResolution(const woxPage& page) {
    return isContentKind(page) || page.getType() == PageType::Tiff;
}

void setBackgroundColor(zulCall& call) {
    const auto space = call.integer<uint8_t>(1);
    auto value = call.integer<unsigned long>(2);
    woxPage& p = page(call);
    // Scripts give 0xRRGGBB; the model keeps red in the lowest byte.
    if (space == 1) value = ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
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

[[noreturn]] void notBuilt(const char*) {
    // TODO(script-packages): the additions of content, resources and records to a page.
    throw "Error! This zul::Page addition is not built yet";
}

#define ZUL_OBJECT_WALK(name, member, mark)                                                       \
    {                                                                                             \
        name, "THIS", kLast, [](zulCall& c) { objectWalk<&woxMedia::member>(c, zulClass::mark); } \
    }
#define ZUL_RESOURCE_WALK(name, member, mark, refused)                                                \
    {                                                                                                 \
        name, "THIS", refused, [](zulCall& c) { resourceWalk<&woxMedia::member>(c, zulClass::mark); } \
    }
#define ZUL_NOT_BUILT(name, parameters)                           \
    {                                                             \
        name, parameters, kLast, [](zulCall&) { notBuilt(name); } \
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
    ZUL_NOT_BUILT("addIndex", "THIS, pmIndexPar"),
    ZUL_NOT_BUILT("addText", "THIS, pmGraphicObjectPar, bOnTopPar = 0"),
    ZUL_NOT_BUILT("addLine", "THIS, pmGraphicObjectPar, bOnTopPar = 0"),
    ZUL_NOT_BUILT("addOverlay", "THIS, pcOverlayNamePar, lXPosPar, lYPosPar"),
    ZUL_NOT_BUILT("addPSEG", "THIS, pcPSEGNamePar, lXPosPar, lYPosPar"),
    ZUL_NOT_BUILT("addImage", "THIS, pcImageFilenamePar, lXPosPar, lYPosPar"),
    ZUL_NOT_BUILT("addBookmark", "THIS, pcNamePar, pcValuePar = NULL"),
    ZUL_NOT_BUILT("addNOP", "THIS, pmNOPPar"),
    ZUL_NOT_BUILT("addAnnotation", "THIS, pmAnnotationPar"),
    ZUL_NOT_BUILT("addBookmarkN", "THIS, pmBookmarkPar"),
    ZUL_NOT_BUILT("addComment", "THIS, pmCommentPar"),
    {"getFirstComment", "THIS", zulIn(Initialize, Finalize),
     [](zulCall& c) { c.returnObject(page(c).getFirstComment()); }},
    {"getNextComment", "THIS", zulIn(Initialize, Finalize),
     [](zulCall& c) { c.returnObject(page(c).getNextComment()); }},
    ZUL_OBJECT_WALK("getFirstImage", getFirstImage, Image),
    ZUL_OBJECT_WALK("getNextImage", getNextImage, Image),
    ZUL_OBJECT_WALK("getFirstVector", getFirstVector, Vector),
    ZUL_OBJECT_WALK("getNextVector", getNextVector, Vector),
    ZUL_NOT_BUILT("addContentBlock", "THIS, pmContentBlockPar"),
    ZUL_OBJECT_WALK("getFirstContainer", getFirstContainer, Container),
    ZUL_OBJECT_WALK("getNextContainer", getNextContainer, Container),
    {"getThreshold", "THIS", kLast, [](zulCall& c) { c.returnBool(page(c).getThreshold()); }},
    {"getThresholdLevel", "THIS", kPageOnly, [](zulCall& c) { c.returnInteger(page(c).getThresholdLevel()); }},
    {"isMediumMapInvoked", "THIS", kNotBeforePage, [](zulCall& c) { c.returnBool(page(c).isMediumMapInvoked()); }},
};

#undef ZUL_OBJECT_WALK
#undef ZUL_RESOURCE_WALK
#undef ZUL_NOT_BUILT

static_assert(std::size(kMethods) == 66);

}  // namespace

const zulPackage zulPagePackage{"zul::Page", "Page", "Page", kMethods};
