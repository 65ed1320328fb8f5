#include <cstdint>
#include <memory>

#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/DataStructures/Metadata/woxContentBlock.h"
#include "script/zulPackages.h"

using namespace zulPhase;

namespace {

// Blocks are made and read while their page is built; the reads too are refused once it is written.
constexpr zulPhases kRefused = zulIn(FinalizeDoc, Finalize);

woxContentBlock& block(zulCall& call) {
    return *call.self<woxContentBlock>();
}

using Add = void (woxContentBlock::*)(const char*, const char*);
using Find = const char* (woxContentBlock::*)(const char*) const;

void addPair(zulCall& call, Add add) {
    const char* name = call.text(1);
    const char* value = call.text(2);
    (block(call).*add)(name, value);
}

void findValue(zulCall& call, Find find) {
    const char* name = call.text(1);
    call.returnText((block(call).*find)(name));
}

void hasValue(zulCall& call, Find find) {
    const char* name = call.text(1);
    call.returnBool((block(call).*find)(name) != nullptr);
}

constexpr zulMethod kMethods[] = {
    {"new", "CLASS", kRefused,
     [](zulCall& c) {
         const char* package = c.className();
         c.returnObject(zulNew(c.perl(), std::make_unique<woxContentBlock>()), package);
     }},
    {"setId", "THIS, pcIdPar", kRefused,
     [](zulCall& c) {
         const char* id = c.text(1);
         block(c).setId(id);
     }},
    {"setType", "THIS, eTypePar", kRefused,
     [](zulCall& c) {
         const auto type = static_cast<woxContentBlock::Type>(c.integer<int32_t>(1));
         block(c).setType(type);
     }},
    {"getId", "THIS", kRefused, [](zulCall& c) { c.returnText(block(c).getId()); }},
    {"getType", "THIS", kRefused, [](zulCall& c) { c.returnUnsigned(static_cast<uint32_t>(block(c).getType())); }},
    {"addObject", "THIS, pObjectPar, ulUniqueObjIdPar", kRefused,
     [](zulCall& c) {
         woxGraphicObject* object = c.object<woxGraphicObject>(1, "pObjectPar");
         const auto id = c.integer<uint64_t>(2);
         block(c).addObject(object, id);
     }},
    {"addProperty", "THIS, pcPropertyPar, pcValuePar", kRefused,
     [](zulCall& c) { addPair(c, &woxContentBlock::addProperty); }},
    {"getProperty", "THIS, pcPropertyPar", kRefused, [](zulCall& c) { findValue(c, &woxContentBlock::getProperty); }},
    {"hasProperty", "THIS, pcPropertyPar", kRefused, [](zulCall& c) { hasValue(c, &woxContentBlock::getProperty); }},
    {"addAbbreviation", "THIS, pcAbbreviationPar, pcExpansionPar", kRefused,
     [](zulCall& c) { addPair(c, &woxContentBlock::addAbbreviation); }},
    {"getExpansion", "THIS, pcAbbreviationPar", kRefused,
     [](zulCall& c) { findValue(c, &woxContentBlock::getExpansion); }},
    {"hasAbbreviation", "THIS, pcAbbreviationPar", kRefused,
     [](zulCall& c) { hasValue(c, &woxContentBlock::getExpansion); }},
};

static_assert(std::size(kMethods) == 12);

}  // namespace

const zulPackage zulContentBlockPackage{"zul::ContentBlock", "ContentBlock", "ContentBlock", kMethods};
