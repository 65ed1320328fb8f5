#include "core/DataStructures/Resources/woxResourceNameMapper.h"

#include <utility>

#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/Resources/woxResNames.h"

using ResType = woxRes::ResType;

WOX_POOL_SERVICE(woxResourceNameMapper, ResourceNameMapper, DS_RESOURCE_NAME_MAPPER);

void woxResourceNameMapper::addAliasName(std::unique_ptr<woxResourceAliasName> entry) {
    if (!entry || entry->getType() == ResType::MediumMap) return;
    if (const auto kind = kindOf(entry->getType(), entry->getResourceName())) tables_[*kind].add(std::move(entry));
}

woxResourceAliasName* woxResourceNameMapper::getAliasNameObject(const char* name, ResType type) const {
    const auto kind = kindOf(type, name);
    if (!name || !kind) return nullptr;

    const Table& table = tables_[*kind];
    std::string key = lowerCase(name);
    const bool hasVariant = type == ResType::Font && key.size() >= 2;
    if (hasVariant && key[1] == '?') key[1] = '0';

    const Filed* match = table.findName(key);
    if (hasVariant) {
        key[1] = key[1] == '0' ? '1' : '0';
        const Filed* variant = table.findName(key.substr(0, kResNameLength));
        if (variant && (!match || variant->position < match->position)) match = variant;
    }
    return match ? match->entry : nullptr;
}

const char* woxResourceNameMapper::getAliasName(const char* name, ResType type) const {
    const woxResourceAliasName* entry = getAliasNameObject(name, type);
    return entry ? entry->getAliasName() : nullptr;
}

const char* woxResourceNameMapper::getActualName(const char* alias) const {
    const auto kind = kindOfAlias(alias);
    if (!kind) return nullptr;
    const auto& byAlias = tables_[*kind].byAlias;
    const auto found = byAlias.find(lowerCase(alias));
    return found == byAlias.end() ? nullptr : found->second->getResourceName();
}

std::optional<woxResourceNameMapper::Kind> woxResourceNameMapper::kindOf(ResType type, const char* name) {
    switch (type) {
    case ResType::Overlay: return Overlays;
    case ResType::PageSegment: return PageSegments;
    case ResType::CodePage: return CodePages;
    case ResType::MediumMap:
    case ResType::FormDef: return FormDefs;
    case ResType::ObjectContainer: return Objects;
    case ResType::Font:
        if (isCodedFontName(name)) return CodedFonts;
        if (isCharSetName(name)) return CharacterSets;
        return std::nullopt;
    default: return std::nullopt;
    }
}

std::optional<woxResourceNameMapper::Kind> woxResourceNameMapper::kindOfAlias(const char* alias) {
    switch (upperCase(*orEmpty(alias))) {
    case 'B': return Objects;
    case 'C': return CharacterSets;
    case 'F': return FormDefs;
    case 'O': return Overlays;
    case 'S': return PageSegments;
    case 'T': return CodePages;
    case 'X': return CodedFonts;
    default: return std::nullopt;
    }
}

void woxResourceNameMapper::Table::add(std::unique_ptr<woxResourceAliasName> entry) {
    woxResourceAliasName* added = addToOwningList(entries, std::move(entry));
    index(added, entries->getCount() - 1);
}

void woxResourceNameMapper::Table::reset(std::unique_ptr<AliasList> list) {
    byName.clear();
    byAlias.clear();
    entries = std::move(list);
    if (!entries) return;

    int position = 0;
    for (woxResourceAliasName* entry : *entries) {
        if (entry) index(entry, position++);
    }
}

void woxResourceNameMapper::Table::index(woxResourceAliasName* entry, int position) {
    if (const char* name = entry->getResourceName()) byName.try_emplace(lowerCase(name), Filed{position, entry});
    if (const char* alias = entry->getAliasName()) byAlias.try_emplace(lowerCase(alias), entry);
}

const woxResourceNameMapper::Filed* woxResourceNameMapper::Table::findName(const std::string& key) const {
    const auto found = byName.find(key);
    return found == byName.end() ? nullptr : &found->second;
}
