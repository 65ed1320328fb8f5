#pragma once

#include <concepts>
#include <memory>
#include <utility>

// What the doubly linked lists of the document model and of the AFP object library have in common.

/// Throws the text "Warning! Invalid element position (%d) to %s", as a `const char*`.
[[noreturn]] void throwInvalidListPosition(int position, const char* verb);

/// One link, which does not own its element. `Node` is the class that derives from it.
template <typename T, typename Node>
class woxDNode {
public:
    explicit woxDNode(T* element = nullptr) : info_(element) {}

    // The setters only store; they relink nothing.
    void setInfo(T* element) { info_ = element; }
    T* getInfo() const { return info_; }
    void setNextNode(Node* node) { next_ = node; }
    Node* getNextNode() const { return next_; }
    void setPreviousNode(Node* node) { previous_ = node; }
    Node* getPreviousNode() const { return previous_; }

private:
    T* info_;
    Node* next_ = nullptr;
    Node* previous_ = nullptr;
};

/// A list of pointers whose nodes stay put, walked with `for (T* element : list)` or node by node.
///
/// In delete-info mode it owns its elements, in the way that `Traits::acquire` and `Traits::release` say. Operations
/// that take a node trust that it is one of this list's. Positions count from 0.
template <typename T, typename NodeType, typename Traits>
class woxDLinkedList {
public:
    using Node = NodeType;

    struct Iterator {
        Node* node;

        T* operator*() const { return node->getInfo(); }
        void operator++() { node = node->getNextNode(); }
        bool operator==(const Iterator&) const = default;
    };

    explicit woxDLinkedList(bool deleteInfo) : deleteInfo_(deleteInfo) {}
    woxDLinkedList(const woxDLinkedList&) = delete;
    woxDLinkedList& operator=(const woxDLinkedList&) = delete;
    ~woxDLinkedList() { removeAll(); }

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
        if (element) linkBefore(nullptr, std::make_unique<Node>(element));
    }

    /// For an owning list. Gives the element back as a borrowed pointer.
    template <std::derived_from<T> U>
    U* add(std::unique_ptr<U> element) {
        add(element.get());
        return element.release();
    }

    /// Appends a node that holds its element and has no links. Ignores null.
    void add(std::unique_ptr<Node> node) {
        if (node) linkBefore(nullptr, std::move(node));
    }

    /// Accepts a null element. A position at or beyond the end appends.
    void insert(T* element, int position) {
        if (position < 0) throwInvalidListPosition(position, Traits::kInsertVerb);
        linkBefore(nodeAt(position), std::make_unique<Node>(element));
    }

    /// The count stands for the last position.
    void remove(int position) {
        if (position < 0 || position > count_) throwInvalidListPosition(position, "delete");
        remove(position == count_ ? last_ : nodeAt(position));
    }

    void remove(Node* node) {
        if (!node) return;
        const std::unique_ptr<Node> removed(node);
        link(node->getPreviousNode(), node->getNextNode());
        --count_;
        if (deleteInfo_ && node->getInfo()) Traits::release(node->getInfo());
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

    /// A null `next` is the end of the list.
    void linkBefore(Node* next, std::unique_ptr<Node> added) {
        Node* const node = added.release();
        link(next ? next->getPreviousNode() : last_, node);
        link(node, next);
        ++count_;
        if (deleteInfo_ && node->getInfo()) Traits::acquire(node->getInfo());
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
