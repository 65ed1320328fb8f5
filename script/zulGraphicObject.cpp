#include <cstring>

#include "core/DataStructures/Content/woxGraphicObject.h"
#include "script/zulContentObject.h"

using namespace zulPhase;

SV* zulContent::boundaryBox(pTHX_ woxGraphicObject& object) {
    const _BBox* box = object.getBBox();
    // The edges come from the input: one beyond the integer range, or NaN, must still give a defined number.
    const auto edge = [box](float value) { return box ? saturatingCast<IV>(value) : IV{-1}; };
    HV* hash = newHV();
    hv_stores(hash, "top", newSViv(edge(box ? box->min.y : 0)));
    hv_stores(hash, "left", newSViv(edge(box ? box->min.x : 0)));
    hv_stores(hash, "right", newSViv(edge(box ? box->max.x : 0)));
    hv_stores(hash, "bottom", newSViv(edge(box ? box->max.y : 0)));
    return sv_2mortal(newRV_noinc(reinterpret_cast<SV*>(hash)));
}

std::optional<_FormatParameters> zulContent::formatParameters(pTHX_ SV* options) {
    if (!options || !SvROK(options) || SvTYPE(SvRV(options)) != SVt_PVHV) return std::nullopt;
    HV* hash = reinterpret_cast<HV*>(SvRV(options));
    const auto field = [&](const char* key) -> int32_t {
        SV** value = hv_fetch(hash, key, static_cast<I32>(std::strlen(key)), 0);
        return value && SvOK(*value) ? static_cast<int32_t>(SvIV(*value)) : 0;
    };
    _FormatParameters parameters;
    parameters.resolution = field("Resolution");
    parameters.quality = field("Quality");
    parameters.width = field("Width");
    parameters.height = field("Height");
    return parameters;
}

namespace {

using Object = woxGraphicObject;

constexpr zulPhases kNoObjectYet = zulIn(Initialize, FinalizeDoc, Finalize);
constexpr zulPhases kWhileDocumentOpen = zulIn(FinalizeDoc, Finalize);

constexpr zulMethod kMethods[] = {
    {"getType", "THIS", kNoObjectYet,
     [](zulCall& c) { c.returnInteger(static_cast<IV>(c.self<Object>()->getType())); }},
    {"getSequenceId", "THIS", kNoObjectYet, zulCommon::getSequenceId<Object>},
    {"getTagId", "THIS", kNoObjectYet, zulCommon::getTagId<Object>},
    {"getTagClassificationId", "THIS", kNoObjectYet, zulCommon::getTagClassificationId<Object>},
    {"getBoundaryBox", "THIS", kWhileDocumentOpen, zulCommon::getBoundaryBox<Object>},
    {"isSFObject", "THIS", kWhileDocumentOpen, zulCommon::isSFObject<Object>},
};

static_assert(std::size(kMethods) == 6);

}  // namespace

const zulPackage zulGraphicObjectPackage{"zul::GraphicObject", "GraphicObject", "GraphicObject", kMethods};
