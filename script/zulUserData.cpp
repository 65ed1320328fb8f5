#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/DataStructures/Document/woxUserData.h"
#include "script/zulPackages.h"

using namespace zulPhase;

namespace {

constexpr zulPhases kChanges = zulIn(FinalizeDoc, Finalize);
constexpr zulPhases kReads = zulIn(Finalize);

woxUserData& record(zulCall& call) {
    return *call.self<woxUserData>();
}

void setData(zulCall& call) {
    const auto bytes = call.bytes(1);
    const auto length = call.integer<uint64_t>(2);
    woxUserData& data = record(call);
    // Never more bytes than the script gave.
    const auto taken = bytes.first(static_cast<size_t>(std::min<uint64_t>(length, bytes.size())));
    data.setData(taken.empty() ? nullptr : taken.data(), taken.size());
    // The record keeps its length when it gets no bytes; a script that gives none means none.
    if (taken.empty()) data.setDataLength(0);
}

constexpr zulMethod kMethods[] = {
    {"new", "CLASS", kChanges,
     [](zulCall& c) {
         const char* package = c.className();
         c.returnObject(zulNew(c.perl(), std::make_unique<woxUserData>()), package);
     }},
    {"setId", "THIS, pcIdPar", kChanges,
     [](zulCall& c) {
         const char* id = c.text(1);
         record(c).setId(id);
     }},
    {"setData", "THIS, pbyDataPar, ulDataLenPar", kChanges, setData},
    {"setDataLength", "THIS, ulDataLenPar", kChanges,
     [](zulCall& c) {
         const auto length = c.integer<uint64_t>(1);
         record(c).setDataLength(length);
     }},
    {"getId", "THIS", kReads, [](zulCall& c) { c.returnText(record(c).getId()); }},
    {"getData", "THIS", kReads,
     [](zulCall& c) {
         const woxUserData& data = record(c);
         const woxByteSpan bytes = data.bytes();
         c.returnBytes(data.getData() ? bytes.data() : nullptr, bytes.size());
     }},
    {"getDataLength", "THIS", kReads, [](zulCall& c) { c.returnUnsigned(record(c).getDataLength()); }},
};

}  // namespace

const zulPackage zulUserDataPackage{"zul::UserData", "UserData", "UserData", kMethods};
