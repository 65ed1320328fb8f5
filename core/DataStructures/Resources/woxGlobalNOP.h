#pragma once

#include <cstdint>
#include <memory>

#include "core/DataStructures/Document/woxListWalk.h"

class woxNOP;

/// Collects the NOP records met outside a page, until the parser can attach them to the next page.
class woxGlobalNOP {
public:
    using NopList = woxLinkedList<woxNOP>;

    woxGlobalNOP();
    ~woxGlobalNOP();

    /// Ignores null. The record's parent becomes this registry.
    void add(std::unique_ptr<woxNOP> nop);
    /// Null until the first record is added.
    NopList* getList() const { return list_.get(); }
    void setList(std::unique_ptr<NopList> list);
    /// Hands the list over. The next record starts a new one.
    std::unique_ptr<NopList> resetListToNull();

    /// `previous` is the node's predecessor, or null for the first. A walk goes on behind the removed record.
    void remove(woxNode<woxNOP>* previous, woxNode<woxNOP>* node);
    void remove(uint16_t index);
    void remove(const char*) {}
    void removeAll();

    woxNOP* getFirst() { return walk_.first(list_.get()); }
    /// Null at the end, after which the walk starts again.
    woxNOP* getNext() { return walk_.next(list_.get()); }
    woxNOP* getLast() const;
    int getCount() const { return list_ ? list_->getCount() : 0; }

private:
    std::unique_ptr<NopList> list_;
    woxListWalk<woxNode<woxNOP>> walk_;
};
