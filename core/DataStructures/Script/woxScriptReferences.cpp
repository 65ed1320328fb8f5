#include "core/DataStructures/Script/woxScriptReferences.h"

#include <cstdint>
#include <unordered_map>

namespace {

constexpr uint32_t kLastGeneration = INT32_MAX;

struct Registry {
    std::unordered_map<const void*, uint32_t> generations;
    uint32_t lastGeneration = 0;
};

Registry& registry() {
    static Registry held;
    return held;
}

}  // namespace

uint32_t woxScriptReferences::enter(const void* object) {
    Registry& held = registry();
    auto [entry, added] = held.generations.try_emplace(object, 0);
    if (added) {
        // Zero stays unused, so no reference made before an object entered can match it. A reference keeps the
        // generation in a signed 32-bit field, which stays positive.
        if (++held.lastGeneration > kLastGeneration) held.lastGeneration = 1;
        entry->second = held.lastGeneration;
    }
    return entry->second;
}

bool woxScriptReferences::isLive(const void* object, uint32_t generation) {
    const Registry& held = registry();
    const auto entry = held.generations.find(object);
    return entry != held.generations.end() && entry->second == generation;
}

void woxScriptReferences::leave(const void* object) {
    Registry& held = registry();
    // Most objects die in runs without a script: keep their destructors cheap.
    if (!held.generations.empty()) held.generations.erase(object);
}
