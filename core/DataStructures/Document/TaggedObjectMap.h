#pragma once

#include <cstdint>
#include <unordered_map>

struct TaggedObject;

/// The tagged objects of a page by their unique object id. They belong to the page's content blocks.
class TaggedObjectMap {
public:
    /// Replaces an entry with the same key.
    void addEntry(uint64_t key, TaggedObject* object) { objects_[key] = object; }

    /// Null for an unknown key.
    TaggedObject* find(uint64_t key) const {
        const auto found = objects_.find(key);
        return found == objects_.end() ? nullptr : found->second;
    }

private:
    std::unordered_map<uint64_t, TaggedObject*> objects_;
};
