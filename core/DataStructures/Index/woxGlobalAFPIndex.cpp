#include "core/DataStructures/Index/woxGlobalAFPIndex.h"

#include <algorithm>
#include <utility>

#include "core/Base/woxGlobalDSPool.h"
#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/common/woxText.h"

WOX_POOL_SERVICE(woxGlobalAFPIndex, GlobalAFPIndex, DS_GLOBAL_AFP_INDEX);

namespace {

using Entry = woxGlobalAFPIndex::Entry;

/// Empty for no name, and only then.
std::string nameKeyOf(const char* name, ObjectType type) {
    return name ? std::to_string(toNumber(type)) + ':' + lowerCase(name) : std::string();
}

std::string nameKeyOf(const Entry& entry) {
    return nameKeyOf(entry.getIndexedObjectName(), entry.getObjectType());
}

// The offset 0 and the empty name key say "none", so nothing is filed under them.

template <typename Serials, typename Key>
void file(Serials& serials, const Key& key, uint64_t serial) {
    if (key != Key{}) serials[key].insert(serial);
}

template <typename Serials, typename Key>
void unfile(Serials& serials, const Key& key, uint64_t serial) {
    const auto found = serials.find(key);
    if (found == serials.end()) return;
    found->second.erase(serial);
    if (found->second.empty()) serials.erase(found);
}

template <typename Key>
Entry* lookUp(const std::unordered_map<Key, Entry*>& entries, const Key& key) {
    const auto found = entries.find(key);
    return key != Key{} && found != entries.end() ? found->second : nullptr;
}

template <typename Predicate>
Entry* firstOf(const woxIndexEntryList& list, Predicate matches) {
    const auto found = std::find_if(list.begin(), list.end(), matches);
    return found == list.end() ? nullptr : *found;
}

/// `clear()` would keep the buckets, and sweep them all again for every later document.
template <typename Map>
void release(Map& map) {
    Map().swap(map);
}

}  // namespace

Entry* woxGlobalAFPIndex::addAFPIndex(std::unique_ptr<Entry> entry) {
    if (!entry) return nullptr;
    Entry* const added = entry.get();
    const Serial serial = nextSerial_++;
    const Slot& slot = slots_[serial] = {std::move(entry), added->getObjectByteOffset(), nameKeyOf(*added)};
    file(serialsByOffset_, slot.byteOffset, serial);
    file(serialsByName_, slot.nameKey, serial);
    return added;
}

template <typename Key>
Entry* woxGlobalAFPIndex::findFirst(const SerialsBy<Key>& serials, const Key& key) {
    found_.reset();
    const auto matches = serials.find(key);
    if (matches == serials.end()) return nullptr;
    found_ = *matches->second.begin();
    return slots_.at(*found_).entry.get();
}

Entry* woxGlobalAFPIndex::getAFPIndex(int64_t byteOffset) {
    return findFirst(serialsByOffset_, byteOffset);
}

Entry* woxGlobalAFPIndex::getAFPIndex(const char* name, ObjectType type) {
    return findFirst(serialsByName_, nameKeyOf(name, type));
}

std::unique_ptr<Entry> woxGlobalAFPIndex::remove() {
    if (!found_) return nullptr;
    const Serial serial = *std::exchange(found_, std::nullopt);
    Slot slot = std::move(slots_.extract(serial).mapped());
    unfile(serialsByOffset_, slot.byteOffset, serial);
    unfile(serialsByName_, slot.nameKey, serial);
    return std::move(slot.entry);
}

void woxGlobalAFPIndex::resetGlobalAFPIndex() {
    found_.reset();
    release(serialsByOffset_);
    release(serialsByName_);
    slots_.clear();
}

std::vector<Entry*> woxGlobalAFPIndex::getIndexList() const {
    std::vector<Entry*> entries;
    for (const auto& [serial, slot] : slots_) entries.push_back(slot.entry.get());
    return entries;
}

Entry* woxGlobalAFPIndex::getIndex(int64_t byteOffset, const woxIndexEntryList* list) {
    if (!list) return getAFPIndex(byteOffset);
    if (byteOffset == 0) return nullptr;
    return firstOf(*list, [&](const Entry* entry) { return entry->getObjectByteOffset() == byteOffset; });
}

Entry* woxGlobalAFPIndex::getIndex(const char* name, ObjectType type, const woxIndexEntryList* list) {
    if (!list) return getAFPIndex(name, type);
    if (!name) return nullptr;
    const std::string key = nameKeyOf(name, type);
    return firstOf(*list, [&](const Entry* entry) { return nameKeyOf(*entry) == key; });
}

Entry* woxGlobalAFPIndex::addDocIndex(std::unique_ptr<Entry> entry) {
    Entry* const added = entry.get();
    if (!added) return nullptr;
    if (added->getAttributeList()) {
        appendDocIndex(std::move(entry));
    } else {
        // A page group's entry gets here before the tag logical elements inside the group are read.
        added->onFirstAttribute_ = [this, added] { appendDocIndex(std::move(waiting_.extract(added).mapped())); };
        waiting_.emplace(added, std::move(entry));
    }
    return added;
}

void woxGlobalAFPIndex::appendDocIndex(std::unique_ptr<Entry> entry) {
    if (!docIndexes_) {
        docIndexes_ = std::make_unique<woxIndexEntryList>(true);
        renumberDocIndexList();
    }
    // The entry before rarely gets more attributes, so the keys of its search go, and come back if it does: a run
    // of one document keeps the entries of all its page groups.
    if (const auto* last = docIndexes_->getLast()) last->getInfo()->forgetAttributeKeys();
    learnDocIndex(docIndexes_->add(std::move(entry)));
}

void woxGlobalAFPIndex::learnDocIndex(Entry* entry) {
    docIndexByOffset_.try_emplace(entry->getObjectByteOffset(), entry);
    docIndexByName_.try_emplace(nameKeyOf(*entry), entry);
}

void woxGlobalAFPIndex::unlearnDocIndex(const Entry* entry) {
    const auto byOffset = docIndexByOffset_.find(entry->getObjectByteOffset());
    if (byOffset != docIndexByOffset_.end() && byOffset->second == entry) docIndexByOffset_.erase(byOffset);
    const auto byName = docIndexByName_.find(nameKeyOf(*entry));
    if (byName != docIndexByName_.end() && byName->second == entry) docIndexByName_.erase(byName);
}

void woxGlobalAFPIndex::renumberDocIndexList() {
    ++docIndexListNumber_;
    forgottenDocIndexes_ = 0;
}

void woxGlobalAFPIndex::forgetDocIndexesBeforeLast() {
    if (!docIndexes_ || docIndexes_->getCount() < 2) return;
    docCursor_ = nullptr;
    while (docIndexes_->getCount() > 1) {
        unlearnDocIndex(docIndexes_->getFirst()->getInfo());
        docIndexes_->remove(0);
        ++forgottenDocIndexes_;
    }
    // It may share its name or offset with one forgotten, which was found first until now.
    learnDocIndex(docIndexes_->getLast()->getInfo());
}

Entry* woxGlobalAFPIndex::getDocIndex(int64_t byteOffset) const {
    return lookUp(docIndexByOffset_, byteOffset);
}

Entry* woxGlobalAFPIndex::getDocIndex(const char* name, ObjectType type) const {
    return lookUp(docIndexByName_, nameKeyOf(name, type));
}

void woxGlobalAFPIndex::setDocIndexList(std::unique_ptr<woxIndexEntryList> list) {
    setDocIndexListToNull().reset();
    release(waiting_);
    docIndexes_ = std::move(list);
    if (!docIndexes_) return;
    renumberDocIndexList();
    for (Entry* entry : *docIndexes_) learnDocIndex(entry);
}

std::unique_ptr<woxIndexEntryList> woxGlobalAFPIndex::setDocIndexListToNull() {
    docCursor_ = nullptr;
    if (docIndexes_) renumberDocIndexList();
    release(docIndexByOffset_);
    release(docIndexByName_);
    return std::move(docIndexes_);
}

Entry* woxGlobalAFPIndex::getFirstDocIndex() {
    docCursor_ = docIndexes_ ? docIndexes_->getFirst() : nullptr;
    return docCursor_ ? docCursor_->getInfo() : nullptr;
}

Entry* woxGlobalAFPIndex::getNextDocIndex() {
    if (!docCursor_) return getFirstDocIndex();
    docCursor_ = docCursor_->getNextNodePtr();
    return docCursor_ ? docCursor_->getInfo() : nullptr;
}
