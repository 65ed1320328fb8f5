#include "core/DataStructures/Image/woxImageIdTable.h"

#include "core/Base/woxGlobalDSPool.h"
#include "deplibs/wox/common/woxPearsonHash.h"
#include "deplibs/wox/common/woxText.h"

woxImageIdTable* woxGlobalDSPool::getImageIdTable() {
    return findOrCreate<woxImageIdTable>(kImageIdTableSlot);
}

std::string woxImageIdTable::idFor(std::string_view digest) {
    constexpr uint32_t kIdCount = 1 << 24;
    auto id = static_cast<uint32_t>(std::stoul(pearsonHashText(digest), nullptr, 16));
    for (uint32_t tried = 0; tried < kIdCount; ++tried, id = (id + 1) % kIdCount) {
        if (digests_.try_emplace(id, digest).first->second == digest) break;
    }
    return formatText("%06X", id);
}
