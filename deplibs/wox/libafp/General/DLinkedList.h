#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "deplibs/wox/libafp/General/Object.h"

namespace wox {

/// Throws the text "Warning! Invalid element position (%d) to %s".
[[noreturn]] void throwInvalidPosition(int position, const char* operation);

template <typename T>
class DLinkedList;

template <typename T>
class DNode {
public:
    explicit DNode(T* element = nullptr) : info_(element) {}

    // The setters only store; they relink nothing.
    void setInfo(T* element) { info_ = element; }
    T* getInfo() const { return info_; }
    void setNextNode(DNode* node) { next_ = node; }
    DNode* getNextNode() const { return next_; }
    void setPreviousNode(DNode* node) { previous_ = node; }
    DNode* getPreviousNode() const { return previous_; }

private:
    T* info_;
    DNode* next_ = nullptr;
    DNode* previous_ = nullptr;
};

/// The library's list, whose nodes stay put: a container resumes writing at one. In delete-info mode it owns its
/// elements, a library `Object` by holding a reference and anything else outright. Positions count from 0.
template <typename T>
class DLinkedList {
public:
    using Node = DNode<T>;

    struct Iterator {
        Node* node;

        T* operator*() const { return node->getInfo(); }
        void operator++() { node = node->getNextNode(); }
        bool operator==(const Iterator&) const = default;
    };

    explicit DLinkedList(bool deleteInfo) : deleteInfo_(deleteInfo) {}
    DLinkedList(const DLinkedList&) = delete;
    DLinkedList& operator=(const DLinkedList&) = delete;
    ~DLinkedList() { removeAll(); }

    /// Set it while the list is empty.
    void setDeleteInfoMode(bool deleteInfo) { deleteInfo_ = deleteInfo; }
    bool isInfoDeleteMode() const { return deleteInfo_; }
    int getCount() const { return count_; }
    bool isEmpty() const { return count_ == 0; }

    Node* getFirst() const { return first_; }
    Node* getLast() const { return last_; }
    Node* getNext(const Node* node) const { return node && first_ ? node->getNextNode() : nullptr; }
    Node* getPrevious(const Node* node) const { return node && first_ ? node->getPreviousNode() : nullptr; }
    Iterator begin() const { return {first_}; }
    Iterator end() const { return {nullptr}; }

    T* getElementAt(int index) const {
        const Node* node = nodeAt(index);
        return node ? node->getInfo() : nullptr;
    }

    /// Ignores null.
    void add(T* element) {
        if (element) insert(element, count_);
    }

    /// A position beyond the end appends.
    void insert(T* element, int position) {
        if (position < 0) throwInvalidPosition(position, "insert");
        Node* const next = nodeAt(position);
        Node* const node = std::make_unique<Node>(element).release();
        link(next ? next->getPreviousNode() : last_, node);
        link(node, next);
        ++count_;
        if constexpr (std::is_base_of_v<Object, T>) {
            if (deleteInfo_ && element) element->incrementReferenceCount(1);
        }
    }

    /// The count stands for the last position.
    void remove(int position) {
        if (position < 0 || position > count_) throwInvalidPosition(position, "delete");
        remove(position == count_ ? last_ : nodeAt(position));
    }

    void remove(Node* node) {
        if (!node) return;
        const std::unique_ptr<Node> removed(node);
        link(node->getPreviousNode(), node->getNextNode());
        --count_;
        if (!deleteInfo_ || !node->getInfo()) return;
        if constexpr (std::is_base_of_v<Object, T>) {
            Object::release(node->getInfo());
        } else {
            std::default_delete<T>()(node->getInfo());
        }
    }

    void removeAll() {
        while (first_) remove(first_);
    }

    /// Keeps the node at `from` and removes those after it up to `to`. Both count from 1; a `to` of 0 is the end.
    void removeFromList(int from, int to) {
        const Node* kept = nodeAt(from > 0 ? from - 1 : 0);
        if (!kept) return;
        for (int left = (to == 0 ? count_ : to) - from; left > 0 && kept != last_; --left) remove(kept->getNextNode());
    }

    void removeAllAfter(const Node* node) {
        while (node && node != last_) remove(last_);
    }

private:
    Node* nodeAt(int index) const {
        if (index < 0 || index >= count_) return nullptr;
        Node* node = first_;
        while (index-- > 0) node = node->getNextNode();
        return node;
    }

    void link(Node* before, Node* after) {
        before ? before->setNextNode(after) : void(first_ = after);
        after ? after->setPreviousNode(before) : void(last_ = before);
    }

    Node* first_ = nullptr;
    Node* last_ = nullptr;
    int count_ = 0;
    bool deleteInfo_;
};

}  // namespace wox
