#include "core/DataStructures/Resources/woxResList.h"

#include <algorithm>
#include <utility>

#include "core/Base/woxString.h"
#include "core/DataStructures/Resources/woxResNames.h"
#include "deplibs/wox/common/woxText.h"

namespace {

constexpr char kAnyRun = '*';
constexpr char kAnyOne = '?';

}  // namespace

woxRes* woxResList::add(std::unique_ptr<woxRes> resource) {
    if (!resource) return nullptr;
    index(*resource);
    return resources_.add(std::move(resource));
}

void woxResList::clear() {
    firstByName_.clear();
    firstByAlias_.clear();
    lastByPattern_.clear();
    resources_.removeAll();
}

woxRes* woxResList::find(const char* name) const {
    if (!name || isEmpty()) return nullptr;
    const auto found = firstByName_.find(lowerCase(name));
    return found == firstByName_.end() ? nullptr : found->second;
}

woxRes* woxResList::findByAlias(const char* alias) const {
    if (!alias) return nullptr;
    const auto found = firstByAlias_.find(lowerCase(alias));
    return found == firstByAlias_.end() ? nullptr : found->second;
}

woxRes* woxResList::findFont(const char* name) const {
    if (!name || isEmpty()) return nullptr;
    if (woxRes* exact = find(name)) return exact;

    std::string pattern = lowerCase(std::string_view(name).substr(0, kResNameLength));
    if (pattern.size() < 2) return nullptr;
    pattern[1] = kAnyOne;

    const auto isWildcard = [](char c) { return c == kAnyRun || c == kAnyOne; };
    if (!isWildcard(pattern[0]) && std::none_of(pattern.begin() + 2, pattern.end(), isWildcard)) {
        const auto found = lastByPattern_.find(pattern);
        return found == lastByPattern_.end() ? nullptr : found->second;
    }

    // The name has wildcards of its own, which no index can answer.
    woxRes* last = nullptr;
    for (woxRes* resource : resources_) {
        if (woxString::isLike(resource->getName(), pattern.c_str(), kAnyRun, kAnyOne, true)) last = resource;
    }
    return last;
}

void woxResList::index(woxRes& resource) {
    if (!isNullOrEmpty(resource.getAliasName()))
        firstByAlias_.try_emplace(lowerCase(resource.getAliasName()), &resource);
    if (!resource.getName()) return;
    std::string key = lowerCase(resource.getName());
    firstByName_.try_emplace(key, &resource);
    if (key.size() >= 2 && key.size() <= kResNameLength) {
        key[1] = kAnyOne;
        lastByPattern_[std::move(key)] = &resource;
    }
}

void woxResList::rebuildIndex() {
    firstByName_.clear();
    firstByAlias_.clear();
    lastByPattern_.clear();
    for (woxRes* resource : resources_) index(*resource);
}
