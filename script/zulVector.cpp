#include "core/DataStructures/Content/woxAreaObject.h"
#include "script/zulContentObject.h"

using namespace zulPhase;

namespace {

using Vector = woxAreaObject;

constexpr zulPhases kChanges = zulIn(FinalizeDoc, Finalize);
constexpr zulPhases kReads = zulIn(Finalize);
constexpr zulPhases kReadsOnPage = zulIn(Initialize, InitializeDoc, Finalize);

Vector& vector(zulCall& call) {
    return *call.self<Vector>();
}

/// The extent of the area's path on one axis, in the unit base. Only PDF input sets the points.
void extent(zulCall& call, float _woxFloatPoint::*axis) {
    const Vector& area = vector(call);
    const auto pels =
        static_cast<uint32_t>(saturatingCast<int64_t>(area.getMaxPoint().*axis - area.getMinPoint().*axis));
    call.returnUnsigned(static_cast<uint32_t>(saturatingCast<int64_t>(zulContent::fromPels(area, pels))));
}

constexpr zulMethod kMethods[] = {
    {"setXPos", "THIS, fXPosPar", kChanges, zulCommon::setXPos<Vector>},
    {"setYPos", "THIS, fYPosPar", kChanges, zulCommon::setYPos<Vector>},
    {"setAngle", "THIS, usAnglePar", kChanges, zulCommon::setAngle<Vector>},
    {"setTagId", "THIS, lTagIdPar", kChanges, zulCommon::setTagId<Vector>},
    {"setTagClassificationId", "THIS, uiTagClassificationIdPar", kChanges, zulCommon::setTagClassificationId<Vector>},
    {"setAlternateText", "THIS, pcAltTextPar", kChanges, zulCommon::setAlternateText<Vector>},
    {"setActualText", "THIS, pcActualTextPar", kChanges, zulCommon::setActualText<Vector>},
    {"getXPos", "THIS", kReads, zulCommon::getXPos<Vector>},
    {"getYPos", "THIS", kReads, zulCommon::getYPos<Vector>},
    {"getAngle", "THIS", kReads, zulCommon::getAngle<Vector>},
    {"getWidth", "THIS", kReads, [](zulCall& c) { extent(c, &_woxFloatPoint::x); }},
    {"getHeight", "THIS", kReads, [](zulCall& c) { extent(c, &_woxFloatPoint::y); }},
    {"getColor", "THIS", kReads, zulCommon::getColor<Vector>},
    {"getUniqueColorsCount", "THIS, iMaxColorsPar = -1", kReads,
     [](zulCall& c) {
         const int limit = c.integer<int>(1, -1);
         c.returnInteger(vector(c).getUniqueColorsCount(limit, theIni()));
     }},
    {"isInline", "THIS", kChanges, [](zulCall& c) { c.returnBool(vector(c).isInline()); }},
    {"getSequenceId", "THIS", kReadsOnPage, zulCommon::getSequenceId<Vector>},
    {"getTagId", "THIS", kReadsOnPage, zulCommon::getTagId<Vector>},
    {"getTagClassificationId", "THIS", kReadsOnPage, zulCommon::getTagClassificationId<Vector>},
    {"getAlternateText", "THIS", kChanges, zulCommon::getAlternateText<Vector>},
    {"getActualText", "THIS", kChanges, zulCommon::getActualText<Vector>},
    {"isSFObject", "THIS", kChanges, zulCommon::isSFObject<Vector>},
    {"getResolution", "THIS", kReads, zulCommon::getResolution<Vector>},
    {"getBoundaryBox", "THIS", kChanges, zulCommon::getBoundaryBox<Vector>},
    {"remove", "THIS", kChanges, zulCommon::remove<Vector>},
    // An area keeps the base's save, which writes nothing and answers 0.
    {"saveAs", "THIS, pcFilenamePar, pcFormatPar", kChanges, zulCommon::saveAs<Vector>},
};

static_assert(std::size(kMethods) == 25);

}  // namespace

const zulPackage zulVectorPackage{"zul::Vector", "Vector", "Vector", kMethods};
