#include <cstdint>

#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/DataStructures/Resources/woxResPSEG.h"
#include "script/zulPackages.h"

using namespace zulPhase;

namespace {

constexpr zulPhases kRefused = zulIn(Initialize, InitializeDoc, InitializePage, Finalize);

woxResPSEG& segment(zulCall& call) {
    return *call.self<woxResPSEG>();
}

/// At the resolution of what includes the segment, once that is written; 240 before.
void returnIncludedPosition(zulCall& call, uint16_t (woxRes::*coordinate)() const) {
    const woxResPSEG& s = segment(call);
    const double position = zulFromPels((s.*coordinate)(), s.getContainerResolution());
    call.returnUnsigned(static_cast<uint16_t>(static_cast<int64_t>(position)));
}

template <auto Walk>
void objectWalk(zulCall& call, zulClass mark) {
    call.returnObjectAs(mark, static_cast<const woxGraphicObject*>((segment(call).*Walk)()));
}

#define ZUL_OBJECT_WALK(name, member, mark)                                                                   \
    {                                                                                                         \
        name, "THIS", zulIn(Finalize), [](zulCall& c) { objectWalk<&woxResPSEG::member>(c, zulClass::mark); } \
    }

constexpr zulMethod kMethods[] = {
    {"getName", "THIS", kRefused, [](zulCall& c) { c.returnText(segment(c).getName()); }},
    {"getFilename", "THIS", zulIn(Initialize, InitializeDoc, Finalize),
     [](zulCall& c) { c.returnText(segment(c).getFileName()); }},
    {"getIncludedXPosition", "THIS", kRefused,
     [](zulCall& c) { returnIncludedPosition(c, &woxRes::getIncludedXPosition); }},
    {"getIncludedYPosition", "THIS", kRefused,
     [](zulCall& c) { returnIncludedPosition(c, &woxRes::getIncludedYPosition); }},
    ZUL_OBJECT_WALK("getFirstImage", getFirstImage, Image),
    ZUL_OBJECT_WALK("getNextImage", getNextImage, Image),
    ZUL_OBJECT_WALK("getFirstVector", getFirstVector, Vector),
    ZUL_OBJECT_WALK("getNextVector", getNextVector, Vector),
    {"getSequenceId", "THIS", kRefused, [](zulCall& c) { c.returnInteger(segment(c).getSequenceId()); }},
    {"isSFResource", "THIS", kRefused, [](zulCall& c) { c.returnBool(segment(c).isSFResource()); }},
};

#undef ZUL_OBJECT_WALK

}  // namespace

const zulPackage zulPSEGPackage{"zul::PSEG", "PSEG", "PSEG", kMethods};
