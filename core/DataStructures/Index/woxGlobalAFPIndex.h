#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/DataStructures/Index/woxPagePageGroupIndex.h"

/// The registry of index entries, a service of the pool. It owns two lists of them:
///
/// - the *index list* holds the entries of the whole input until their page or page group comes along;
/// - the *document index list* holds those of the current document, for the outputs.
///
/// An entry is found by the name, type and offset that it had when it was added. Names are compared ignoring case,
/// the offset 0 finds nothing, and of several matches the one added first wins.
class woxGlobalAFPIndex {
public:
    using Entry = woxPagePageGroupIndex;

    woxGlobalAFPIndex() = default;
    woxGlobalAFPIndex(const woxGlobalAFPIndex&) = delete;
    woxGlobalAFPIndex& operator=(const woxGlobalAFPIndex&) = delete;

    // ---- The index list

    /// Gives the entry back as a borrowed pointer.
    Entry* addAFPIndex(std::unique_ptr<Entry> entry);
    Entry* getAFPIndex(int64_t byteOffset);
    Entry* getAFPIndex(const char* name, ObjectType type);
    /// Hands over the entry that the last search of the index list found; null when it found none or is used up.
    std::unique_ptr<Entry> remove();
    void resetGlobalAFPIndex();

    std::vector<Entry*> getIndexList() const;
    Entry* getLastIndex() const { return slots_.empty() ? nullptr : slots_.rbegin()->second.entry.get(); }
    int getCount() const { return static_cast<int>(slots_.size()); }

    /// These walk the given list; null stands for the index list.
    Entry* getIndex(int64_t byteOffset, const woxIndexEntryList* list);
    Entry* getIndex(const char* name, ObjectType type, const woxIndexEntryList* list);

    // ---- The document index list

    /// An entry without attributes waits unlisted until it gets its first one. Listed or not, the borrowed pointer
    /// that is given back holds until `setDocIndexList`, or until the list is handed over with the entry in it.
    Entry* addDocIndex(std::unique_ptr<Entry> entry);
    Entry* getDocIndex(int64_t byteOffset) const;
    Entry* getDocIndex(const char* name, ObjectType type) const;

    /// Null when there is none.
    const woxIndexEntryList* getDocIndexList() const { return docIndexes_.get(); }
    /// Changes whenever the document index list is replaced or dropped, so that a reader tells a new list from an
    /// old one that it has read, even at the same address.
    uint64_t getDocIndexListNumber() const { return docIndexListNumber_; }
    /// Deletes the entries of the document index list but the last, which its page group may still add to, for a
    /// run whose only reader of the list has read them.
    void forgetDocIndexesBeforeLast();
    /// How many entries `forgetDocIndexesBeforeLast` took from the front of this list: a reader that counts places
    /// in the list counts them too.
    size_t getForgottenDocIndexCount() const { return forgottenDocIndexes_; }
    /// Deletes the entries held, the waiting ones too. The list owns its elements, or is null.
    void setDocIndexList(std::unique_ptr<woxIndexEntryList> list);
    /// Hands the list over. Entries that still wait for an attribute stay.
    [[nodiscard]] std::unique_ptr<woxIndexEntryList> setDocIndexListToNull();

    Entry* getFirstDocIndex();
    /// Null after the last entry; the call after that starts again.
    Entry* getNextDocIndex();

private:
    /// Rises with every entry added, and so gives the order of the index list.
    using Serial = uint64_t;

    struct Slot {
        std::unique_ptr<Entry> entry;
        int64_t byteOffset;
        std::string nameKey;
    };

    template <typename Key>
    using SerialsBy = std::unordered_map<Key, std::set<Serial>>;

    template <typename Key>
    Entry* findFirst(const SerialsBy<Key>& serials, const Key& key);
    void appendDocIndex(std::unique_ptr<Entry> entry);
    void learnDocIndex(Entry* entry);
    void unlearnDocIndex(const Entry* entry);
    /// The document index list is another from now on.
    void renumberDocIndexList();

    std::map<Serial, Slot> slots_;
    SerialsBy<int64_t> serialsByOffset_;
    SerialsBy<std::string> serialsByName_;
    Serial nextSerial_ = 0;
    std::optional<Serial> found_;

    std::unique_ptr<woxIndexEntryList> docIndexes_;
    uint64_t docIndexListNumber_ = 0;
    size_t forgottenDocIndexes_ = 0;
    std::unordered_map<int64_t, Entry*> docIndexByOffset_;
    std::unordered_map<std::string, Entry*> docIndexByName_;
    std::unordered_map<const Entry*, std::unique_ptr<Entry>> waiting_;
    woxIndexEntryList::Node* docCursor_ = nullptr;
};
