#include "core/Builder/PDF/woxPDFOutputFont.h"

std::pair<zpdf::Character*, bool> woxPDFCharacterEntries::add(zpdf::Characters& characters, uint16_t code) {
    auto [entry, added] = characters.try_emplace(code);
    if (code < kMostDirect) {
        if (code >= entries_.size()) entries_.resize(code + size_t{1});
        entries_[code] = &entry->second;
    }
    return {&entry->second, added};
}

const std::u32string* woxPDFCharacterEntries::searched(const zpdf::Characters& characters, uint16_t code) {
    const auto found = characters.find(code);
    return found == characters.end() ? nullptr : &found->second.unicode;
}
