#include "core/DataStructures/Resources/woxRes.h"
#include "script/zulPackages.h"

using namespace zulPhase;

namespace {

// Only while a page is at hand.
constexpr zulPhases kRefused =
    zulIn(None, Initialize, InitializeDoc, IsNewPage, GetPresentationOrigin, FinalizeDoc, Finalize);

/// Any resource reference: fonts, overlays, page segments and medium maps all begin with their resource part.
woxRes& resource(zulCall& call) {
    return *call.self<woxRes>();
}

constexpr zulMethod kMethods[] = {
    {"getName", "THIS", kRefused, [](zulCall& c) { c.returnText(resource(c).getName()); }},
    {"getFilename", "THIS", zulIn(Initialize, InitializeDoc, Finalize),
     [](zulCall& c) { c.returnText(resource(c).getFileName()); }},
    {"getType", "THIS", kRefused, [](zulCall& c) { c.returnInteger(static_cast<int>(resource(c).getType())); }},
    {"isSFResource", "THIS", kRefused, [](zulCall& c) { c.returnBool(resource(c).isSFResource()); }},
};

}  // namespace

const zulPackage zulResourcePackage{"zul::Resource", "Resource", "Resource", kMethods};
