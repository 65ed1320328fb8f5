#include <cstdint>

#include "core/DataStructures/Resources/woxFORMDEF.h"
#include "core/DataStructures/Resources/woxMediumMap.h"
#include "script/zulPackages.h"

using namespace zulPhase;

namespace {

constexpr zulPhases kRefused = zulIn(Initialize, InitializeDoc, InitializePage, Finalize);

woxMediumMap& map(zulCall& call) {
    return *call.self<woxMediumMap>();
}

/// Both sides are given in the x units of the medium.
void returnSize(zulCall& call, uint16_t (woxMediumMap::*side)() const) {
    const woxMediumMap& m = map(call);
    const double size = zulFromPels((m.*side)(), m.getResolution());
    call.returnUnsigned(static_cast<uint16_t>(static_cast<int64_t>(size)));
}

constexpr zulMethod kMethods[] = {
    {"getName", "THIS", kRefused, [](zulCall& c) { c.returnText(map(c).getName()); }},
    {"getWidth", "THIS", kRefused, [](zulCall& c) { returnSize(c, &woxMediumMap::getXmSize); }},
    {"getHeight", "THIS", kRefused, [](zulCall& c) { returnSize(c, &woxMediumMap::getYmSize); }},
    {"getResolution", "THIS", kRefused, [](zulCall& c) { c.returnUnsigned(map(c).getResolution()); }},
    {"getDuplexControl", "THIS", kRefused, [](zulCall& c) { c.returnUnsigned(map(c).getDuplexControl()); }},
    {"getNupControl", "THIS", kRefused, [](zulCall& c) { c.returnUnsigned(map(c).getNupControl()); }},
    {"getFormdefName", "THIS", kRefused, [](zulCall& c) { c.returnText(map(c).getFormdefName()); }},
    {"getFormdefFilename", "THIS", zulIn(Initialize, InitializeDoc, Finalize),
     [](zulCall& c) {
         const woxFORMDEF* formDef = map(c).getParent();
         c.returnText(formDef ? formDef->getFileName() : nullptr);
     }},
};

}  // namespace

const zulPackage zulMediumMapPackage{"zul::MediumMap", "MediumMap", "MediumMap", kMethods};
