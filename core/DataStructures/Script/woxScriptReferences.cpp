#include "core/DataStructures/Script/woxScriptReferences.h"

#include <cstdint>
#include <unordered_map>

namespace {

constexpr uint32_t kLastGeneration = INT32_MAX;

struct Entry {
    uint32_t generation = 0;
    uint32_t references = 0;
};

struct Registry {
    std::unordered_map<const void*, Entry> entries;
    uint32_t lastGeneration = 0;
};

Registry& registry() {
    // Never destroyed: an interpreter that is torn down at exit still releases its references.
    static Registry* held = new Registry;
    return *held;
}

}  // namespace

uint32_t woxScriptReferences::enter(const void* object) {
    Registry& held = registry();
    auto [entry, added] = held.entries.try_emplace(object);
    if (added) {
        // Zero stays unused, so no reference made before an object entered can match it. A reference keeps the
        // generation in a signed 32-bit field, which stays positive.
        if (++held.lastGeneration > kLastGeneration) held.lastGeneration = 1;
        entry->second.generation = held.lastGeneration;
    }
    ++entry->second.references;
    return entry->second.generation;
}

void woxScriptReferences::release(const void* object, uint32_t generation) {
    Registry& held = registry();
    const auto entry = held.entries.find(object);
    // A reference to an object that left already, or to the one that took its address, counts for neither.
    if (entry == held.entries.end() || entry->second.generation != generation) return;
    if (--entry->second.references == 0) held.entries.erase(entry);
}

bool woxScriptReferences::isLive(const void* object, uint32_t generation) {
    const Registry& held = registry();
    const auto entry = held.entries.find(object);
    return entry != held.entries.end() && entry->second.generation == generation;
}

void woxScriptReferences::leave(const void* object) {
    Registry& held = registry();
    // Most objects die with no reference to them in hand: keep their destructors cheap.
    if (!held.entries.empty()) held.entries.erase(object);
}
