#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Base/woxUtils.h"
#include "core/DataStructures/Index/woxAttributeElement.h"
#include "core/DataStructures/Index/woxPagePageGroupIndex.h"
#include "script/zulPackages.h"

using namespace zulPhase;

namespace {

constexpr zulPhases kChanges = zulIn(FinalizeDoc, Finalize);
constexpr zulPhases kEBCDICChanges = zulIn(Initialize, FinalizeDoc, Finalize);
constexpr zulPhases kReads = zulIn(Finalize);
constexpr zulPhases kEBCDICReads = zulIn(Initialize, InitializeDoc, InitializePage, Finalize);

woxAttributeElement& attribute(zulCall& call) {
    return *call.self<woxAttributeElement>();
}

using SetText = void (woxAttributeElement::*)(const char*);
using SetBytes = void (woxAttributeElement::*)(woxByteSpan);

/// The text, and its bytes in EBCDIC.
void setText(zulCall& call, SetText setText, SetBytes setBytes) {
    const char* text = orEmpty(call.text(1));
    woxAttributeElement& a = attribute(call);
    (a.*setText)(text);
    (a.*setBytes)(woxUtils::asciiToEBCDIC(text));
}

/// The bytes, and their text in ASCII up to the first byte that becomes a zero.
void setEBCDIC(zulCall& call, SetText setText, SetBytes setBytes) {
    const auto bytes = call.bytes(1);
    const auto length = call.integer<long>(2);
    woxAttributeElement& a = attribute(call);
    // Never more bytes than the script gave.
    const auto taken = bytes.first(static_cast<size_t>(std::clamp(length, 0L, static_cast<long>(bytes.size()))));
    (a.*setBytes)(taken);
    (a.*setText)(woxUtils::XlateData(taken).c_str());
}

/// Only one that the walk of its index gave can be removed, and only while the nodes it noted still hold it.
void remove(zulCall& call) {
    woxAttributeElement& a = attribute(call);
    woxPagePageGroupIndex* parent = a.getParent();
    woxAttributeElement::Node* node = a.getCurrentNode();
    woxAttributeElement::Node* previous = a.getPreviousNode();
    const woxAttributeList* list = parent ? parent->getAttributeList() : nullptr;
    if (!list || !node || node->getInfo() != &a) return;
    if (node != (previous ? previous->getNextNodePtr() : list->getFirst())) return;
    parent->remove(previous, node);
}

constexpr SetText kSetName = &woxAttributeElement::setAttributeName;
constexpr SetText kSetValue = &woxAttributeElement::setAttributeValue;
constexpr SetBytes kSetEBCDICName = &woxAttributeElement::setEBCDICName;
constexpr SetBytes kSetEBCDICValue = &woxAttributeElement::setEBCDICValue;

constexpr zulMethod kMethods[] = {
    {"new", "CLASS", kChanges,
     [](zulCall& c) {
         const char* package = c.className();
         c.returnObject(zulNew(c.perl(), std::make_unique<woxAttributeElement>()), package);
     }},
    {"setName", "THIS, pcNamePar", kChanges, [](zulCall& c) { setText(c, kSetName, kSetEBCDICName); }},
    {"setEBCDICName", "THIS, pcEBCDICNamePar, lLengthPar", kEBCDICChanges,
     [](zulCall& c) { setEBCDIC(c, kSetName, kSetEBCDICName); }},
    {"setValue", "THIS, pcValuePar", kChanges, [](zulCall& c) { setText(c, kSetValue, kSetEBCDICValue); }},
    {"setEBCDICValue", "THIS, pcEBCDICValuePar, lLengthPar", kEBCDICChanges,
     [](zulCall& c) { setEBCDIC(c, kSetValue, kSetEBCDICValue); }},
    {"setSequenceNumber", "THIS, lSequenceNumberPar", kChanges,
     [](zulCall& c) {
         const auto number = c.integer<int64_t>(1);
         attribute(c).setSequenceNumber(number);
     }},
    {"setLevelNumber", "THIS, lLevelNumberPar", kChanges,
     [](zulCall& c) {
         const auto number = c.integer<int64_t>(1);
         attribute(c).setLevelNumber(number);
     }},
    {"getName", "THIS", kReads, [](zulCall& c) { c.returnText(attribute(c).getAttributeName()); }},
    {"getEBCDICName", "THIS", kEBCDICReads,
     [](zulCall& c) {
         const woxAttributeElement& a = attribute(c);
         c.returnBytes(a.getEBCDICName(), static_cast<size_t>(a.getNameLength()));
     }},
    {"getNameLength", "THIS", kEBCDICReads, [](zulCall& c) { c.returnInteger(attribute(c).getNameLength()); }},
    {"getValue", "THIS", kReads, [](zulCall& c) { c.returnText(attribute(c).getAttributeValue()); }},
    {"getEBCDICValue", "THIS", kEBCDICReads,
     [](zulCall& c) {
         const woxAttributeElement& a = attribute(c);
         c.returnBytes(a.getEBCDICValue(), static_cast<size_t>(a.getValueLength()));
     }},
    {"getValueLength", "THIS", kEBCDICReads, [](zulCall& c) { c.returnInteger(attribute(c).getValueLength()); }},
    {"getIndexedObjectName", "THIS", kReads, [](zulCall& c) { c.returnText(attribute(c).getIndexedObjectName()); }},
    {"getSequenceNumber", "THIS", kReads, [](zulCall& c) { c.returnInteger(attribute(c).getSequenceNumber()); }},
    {"getLevelNumber", "THIS", kReads, [](zulCall& c) { c.returnInteger(attribute(c).getLevelNumber()); }},
    {"getIndexedObjectType", "THIS", kReads,
     [](zulCall& c) { c.returnInteger(static_cast<int>(attribute(c).getIndexedObjectType())); }},
    {"remove", "THIS", kChanges, remove},
};

static_assert(std::size(kMethods) == 18);

}  // namespace

const zulPackage zulIndexPackage{"zul::Index", "Index", "Index", kMethods};
