#include <algorithm>
#include <memory>
#include <string>

#include "core/Base/woxUtils.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxNOP.h"
#include "core/DataStructures/Document/woxPage.h"
#include "core/DataStructures/Resources/woxGlobalNOP.h"
#include "script/zulPackages.h"

using namespace zulPhase;

namespace {

constexpr zulPhases kChanges = zulIn(FinalizeDoc, Finalize);

woxNOP& record(zulCall& call) {
    return *call.self<woxNOP>();
}

void setValue(zulCall& call) {
    const char* value = orEmpty(call.text(1));
    woxNOP& nop = record(call);
    nop.setValue(value);
    nop.setEBCDICValue(woxUtils::asciiToEBCDIC(value));
}

void setEBCDICValue(zulCall& call) {
    const auto bytes = call.bytes(1);
    const auto length = call.integer<long>(2);
    woxNOP& nop = record(call);
    // Never more bytes than the script gave.
    const auto taken = bytes.first(static_cast<size_t>(std::clamp(length, 0L, static_cast<long>(bytes.size()))));
    nop.setEBCDICValue(woxBytes(taken.begin(), taken.end()));
    nop.setValue(woxUtils::XlateData(taken).c_str());
}

/// Records that the parser collected before a page went to that page with their list, which the registry no longer
/// holds: those are not the registry's to remove.
bool registryHolds(const woxGlobalNOP& registry, const woxNOP::Node* node) {
    const woxGlobalNOP::NopList* list = registry.getList();
    for (const woxNOP::Node* held = list ? list->getFirst() : nullptr; held; held = held->getNextNodePtr()) {
        if (held == node) return true;
    }
    return false;
}

void remove(zulCall& call) {
    woxNOP& nop = record(call);
    woxNOP::Node* previous = nop.getPreviousNode();
    woxNOP::Node* node = nop.getCurrentNode();
    void* parent = nop.getParent();
    if (!parent) return;
    // The owner deletes the record.
    switch (nop.getParentType()) {
    case woxNOP::ParentType::Document: static_cast<woxDocument*>(parent)->removeNOP(previous, node); break;
    case woxNOP::ParentType::Page: static_cast<woxPage*>(parent)->removeNOP(previous, node); break;
    case woxNOP::ParentType::Global: {
        auto* registry = static_cast<woxGlobalNOP*>(parent);
        if (registryHolds(*registry, node)) registry->remove(previous, node);
        break;
    }
    case woxNOP::ParentType::None: break;
    }
}

constexpr zulMethod kMethods[] = {
    {"new", "CLASS", kChanges,
     [](zulCall& c) {
         const char* package = c.className();
         c.returnObject(zulNew(c.perl(), std::make_unique<woxNOP>()), package);
     }},
    {"setValue", "THIS, pcValuePar", kChanges, setValue},
    {"setEBCDICValue", "THIS, pcEBCDICValuePar, lLengthPar", zulIn(Initialize, FinalizeDoc, Finalize), setEBCDICValue},
    {"getValue", "THIS", zulIn(Finalize), [](zulCall& c) { c.returnText(record(c).getValue()); }},
    {"getLength", "THIS", zulIn(Finalize), [](zulCall& c) { c.returnInteger(record(c).getLength()); }},
    {"getEBCDICValue", "THIS", zulIn(Initialize, InitializeDoc, Finalize),
     [](zulCall& c) {
         const woxNOP& held = record(c);
         const woxByteSpan bytes = held.ebcdicBytes();
         c.returnBytes(held.getEBCDICValue() ? bytes.data() : nullptr, bytes.size());
     }},
    {"remove", "THIS", kChanges, remove},
};

}  // namespace

const zulPackage zulNOPPackage{"zul::NOP", "NOP", "NOP", kMethods};
