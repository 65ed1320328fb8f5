#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "core/Base/woxLinkedList.h"
#include "core/DataStructures/Resources/woxRes.h"

/// Owns resources in the order of their arrival, and finds them by hash under the name, or the alias name, they
/// arrived with, ignoring case. Walk it with `for (woxRes* resource : list)`.
class woxResList {
public:
    /// Gives the resource back as a borrowed pointer.
    woxRes* add(std::unique_ptr<woxRes> resource);
    void clear();

    template <typename Predicate>
    void removeIf(Predicate shouldRemove) {
        const int countBefore = getCount();
        resources_.removeIf(shouldRemove);
        if (getCount() != countBefore) rebuildIndex();
    }

    /// The first of that name.
    woxRes* find(const char* name) const;
    /// The first of that name, or else the last whose name differs from it only in the second character, which in
    /// AFP font names stands for the rotation. Only eight characters of `name` count for that.
    woxRes* findFont(const char* name) const;
    /// The first whose alias name is that.
    woxRes* findByAlias(const char* alias) const;

    int getCount() const { return resources_.getCount(); }
    bool isEmpty() const { return resources_.isEmpty(); }
    woxRes* getElementAt(int position) const { return resources_.getElementAt(position); }
    auto begin() const { return resources_.begin(); }
    auto end() const { return resources_.end(); }

private:
    void index(woxRes& resource);
    void rebuildIndex();

    woxLinkedList<woxRes> resources_{true};
    std::unordered_map<std::string, woxRes*> firstByName_;
    std::unordered_map<std::string, woxRes*> firstByAlias_;
    std::unordered_map<std::string, woxRes*> lastByPattern_;
};
