#pragma once

#include <memory>

#include "core/Base/woxLinkedList.h"

/// The list that a holder makes on first use, as an owning one.
template <typename Pointer>
auto& ensureList(Pointer& list) {
    if (!list) list = std::make_unique<typename Pointer::element_type>(true);
    return *list;
}

/// A list that may not have been made yet, for a range-for.
template <typename T>
const woxLinkedList<T>& elementsOf(const woxLinkedList<T>* list) {
    static const woxLinkedList<T> none(false);
    return list ? *list : none;
}

/// The cursor behind a pair such as `getFirstComment` and `getNextComment`. The list may be null.
template <typename Node>
class woxListWalk {
public:
    void reset() { node_ = nullptr; }

    template <typename List>
    auto* first(const List* list) {
        reset();
        return next(list);
    }

    /// Null after the last element; the call after that starts again.
    template <typename List>
    auto* next(const List* list) {
        node_ = !list ? nullptr : node_ ? list->getNext(node_) : list->getFirst();
        return node_ ? node_->getInfo() : nullptr;
    }

    Node* current() const { return node_; }
    void moveTo(Node* node) { node_ = node; }

    /// Removes a node of a doubly linked list so that the walk goes on with the element after it.
    template <typename List>
    void remove(List* list, Node* node) {
        if (!list || !node) return;
        if (node == node_) node_ = node->getPreviousNode();
        list->remove(node);
    }

private:
    Node* node_ = nullptr;
};
