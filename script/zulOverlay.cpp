#include <cstdint>

#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxResOverlay.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "script/zulPackages.h"

using namespace zulPhase;

namespace {

constexpr zulPhases kRefused = zulIn(Initialize, InitializeDoc, InitializePage, Finalize);

woxResOverlay& overlay(zulCall& call) {
    return *call.self<woxResOverlay>();
}

void returnSize(zulCall& call, long (woxMedia::*side)() const) {
    const woxResOverlay& o = overlay(call);
    const double size = zulFromPels(static_cast<double>((o.*side)()), o.getResolution());
    call.returnInteger(static_cast<IV>(static_cast<int64_t>(size)));
}

/// At the overlay's own resolution, whatever includes it.
void returnIncludedPosition(zulCall& call, uint16_t (woxRes::*coordinate)() const) {
    const woxResOverlay& o = overlay(call);
    const double position = zulFromPels((o.*coordinate)(), o.getResolution());
    call.returnUnsigned(static_cast<uint16_t>(static_cast<int64_t>(position)));
}

template <auto Walk>
void resourceWalk(zulCall& call, zulClass mark) {
    call.returnObjectAs(mark, static_cast<const woxRes*>((overlay(call).*Walk)()));
}

template <auto Walk>
void objectWalk(zulCall& call, zulClass mark) {
    call.returnObjectAs(mark, static_cast<const woxGraphicObject*>((overlay(call).*Walk)()));
}

#define ZUL_RESOURCE_WALK(name, member, mark)                                                          \
    {                                                                                                  \
        name, "THIS", kRefused, [](zulCall& c) { resourceWalk<&woxMedia::member>(c, zulClass::mark); } \
    }
#define ZUL_OBJECT_WALK(name, member, mark, refused)                                                \
    {                                                                                               \
        name, "THIS", refused, [](zulCall& c) { objectWalk<&woxMedia::member>(c, zulClass::mark); } \
    }

constexpr zulMethod kMethods[] = {
    {"getName", "THIS", kRefused, [](zulCall& c) { c.returnText(overlay(c).getName()); }},
    {"getFilename", "THIS", zulIn(Initialize, InitializeDoc, Finalize),
     [](zulCall& c) { c.returnText(overlay(c).getFileName()); }},
    {"getWidth", "THIS", kRefused, [](zulCall& c) { returnSize(c, &woxMedia::getWidth); }},
    {"getHeight", "THIS", kRefused, [](zulCall& c) { returnSize(c, &woxMedia::getHeight); }},
    {"getResolution", "THIS", kRefused, [](zulCall& c) { c.returnUnsigned(overlay(c).getResolution()); }},
    ZUL_RESOURCE_WALK("getFirstOverlay", getFirstOverlay, Overlay),
    ZUL_RESOURCE_WALK("getNextOverlay", getNextOverlay, Overlay),
    ZUL_RESOURCE_WALK("getFirstPageSegment", getFirstPageSegment, PSEG),
    ZUL_RESOURCE_WALK("getNextPageSegment", getNextPageSegment, PSEG),
    ZUL_OBJECT_WALK("getFirstLine", getFirstLine, Line, kRefused),
    ZUL_OBJECT_WALK("getNextLine", getNextLine, Line, kRefused),
    ZUL_OBJECT_WALK("getFirstText", getFirstText, Text, kRefused),
    ZUL_OBJECT_WALK("getNextText", getNextText, Text, kRefused),
    ZUL_OBJECT_WALK("getFirstImage", getFirstImage, Image, kRefused),
    ZUL_OBJECT_WALK("getNextImage", getNextImage, Image, kRefused),
    ZUL_OBJECT_WALK("getFirstVector", getFirstVector, Vector, kRefused),
    ZUL_OBJECT_WALK("getNextVector", getNextVector, Vector, kRefused),
    {"getIncludedXPosition", "THIS", kRefused,
     [](zulCall& c) { returnIncludedPosition(c, &woxRes::getIncludedXPosition); }},
    {"getIncludedYPosition", "THIS", kRefused,
     [](zulCall& c) { returnIncludedPosition(c, &woxRes::getIncludedYPosition); }},
    ZUL_OBJECT_WALK("getFirstContainer", getFirstContainer, Container, zulIn(Finalize)),
    ZUL_OBJECT_WALK("getNextContainer", getNextContainer, Container, zulIn(Finalize)),
    {"getSequenceId", "THIS", kRefused, [](zulCall& c) { c.returnInteger(overlay(c).getSequenceId()); }},
    {"isSFResource", "THIS", kRefused, [](zulCall& c) { c.returnBool(overlay(c).isSFResource()); }},
};

#undef ZUL_RESOURCE_WALK
#undef ZUL_OBJECT_WALK

static_assert(std::size(kMethods) == 23);

}  // namespace

const zulPackage zulOverlayPackage{"zul::Overlay", "Overlay", "Overlay", kMethods};
