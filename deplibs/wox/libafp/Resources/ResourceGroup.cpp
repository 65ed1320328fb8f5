#include "deplibs/wox/libafp/Resources/ResourceGroup.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "deplibs/wox/libafp/Resources/ResourceFields.h"
#include "deplibs/wox/libafp/Triplets/ResourceTriplets.h"

namespace wox::afp {
namespace {

struct KindCode {
    ResourceGroup::ResType type;
    ROTTriplet::ObjectType code;
};

constexpr KindCode kWritingOrder[] = {
    {ResourceGroup::ResType::FormMap, ROTTriplet::FormDef},
    {ResourceGroup::ResType::ObjectContainer, ROTTriplet::ObjectContainer},
    {ResourceGroup::ResType::Overlay, ROTTriplet::Overlay},
    {ResourceGroup::ResType::PageSegment, ROTTriplet::PageSegment},
    {ResourceGroup::ResType::CodedFont, ROTTriplet::CodedFont},
    {ResourceGroup::ResType::CharacterSet, ROTTriplet::FontCharacterSet},
    {ResourceGroup::ResType::CodePage, ROTTriplet::CodePage},
};

std::optional<size_t> placeOf(ResourceGroup::ResType type) {
    const KindCode* found = std::ranges::find(kWritingOrder, type, &KindCode::type);
    return found == std::end(kWritingOrder) ? std::nullopt : std::optional<size_t>(found - kWritingOrder);
}

}  // namespace

bool ResourceGroup::isResourceFound(const char* name, ResType type, int* lastIncludedPageId) const {
    const std::optional<size_t> place = placeOf(type);
    if (!name || !place) return false;
    const auto found = kinds_[*place].byName.find(name);
    if (found == kinds_[*place].byName.end()) return false;
    if (lastIncludedPageId && found->second) *lastIncludedPageId = found->second->getLastIncludedPageID();
    return true;
}

Resource* ResourceGroup::getResource(const char* name, ResType type) const {
    const std::optional<size_t> place = placeOf(type);
    if (!name || !place) return nullptr;
    const auto found = kinds_[*place].byName.find(name);
    return found == kinds_[*place].byName.end() ? nullptr : found->second.get();
}

void ResourceGroup::addResource(Resource* resource, ResType type, bool envelope) {
    _ao_logDebugInfo("wox::afp::ResourceGroup::addResource");
    if (!resource) {
        _ao_logDebugInfo("\tResource=(null)");
        return;
    }
    const std::optional<size_t> place = placeOf(type);
    if (!place) return;
    Kind& kind = kinds_[*place];
    const char* name = resource->getName();
    if (name && !kind.byName.try_emplace(name, resource).second) {
        _ao_logDebugInfoVA("\tResource \"%s\" already added", name);
        return;
    }
    envelope = envelope && name;
    if (envelope && !resource->getBeginTriplets().empty()) {
        kind.list.add(make<BeginResource>(name, asBytes(resource->getBeginTriplets())));
    } else if (envelope) {
        addBeginResource(&kind.list, name, kWritingOrder[*place].code);
    }
    kind.list.add(resource).setResource(true);
    if (envelope) addEndResource(&kind.list, name);
}

void ResourceGroup::addBeginResource(Children* list, const char* name, uint8_t objectType) {
    if (list && name) list->add(make<BeginResource>(name, objectType));
}

void ResourceGroup::addEndResource(Children* list, const char* name) {
    if (list) list->add(make<EndResource>(name));
}

int ResourceGroup::writeResourceList(DataStream* stream, WriteMode mode, Children* list) {
    int result = kRefused;
    while (stream && list && !list->entries().isEmpty()) {
        const WritableContext& entry = *list->entries().getElementAt(0);
        if (entry.getWritable() && !entry.isSuppressed())
            result = entry.getWritable()->write(stream, mode, entry.getLastWritten());
        list->entries().remove(0);
    }
    return result;
}

int ResourceGroup::finalize() {
    initialize();
    return Container::finalize();
}

int ResourceGroup::write(DataStream* stream, WriteMode mode, ResumePoint) {
    const bool ownFile = stream_ != nullptr;
    if (ownFile) stream = stream_.get();
    if (!stream) return kRefused;
    // The group's own file exists from the group's start: without resources it still holds the group's begin and
    // end, as an empty file is no resource group that a reader could take.
    if (!ownFile && std::ranges::all_of(kinds_, [](const Kind& kind) { return kind.list.entries().isEmpty(); }))
        return kNothingToWrite;

    BeginResourceGroup(getName()).write(stream, mode, nullptr);
    for (Kind& kind : kinds_) {
        for (auto& named : kind.byName) named.second.reset();
        writeResourceList(stream, mode, &kind.list);
    }
    EndResourceGroup(getName()).write(stream, mode, nullptr);
    return kDone;
}

}  // namespace wox::afp
