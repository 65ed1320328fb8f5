#pragma once

#include <algorithm>
#include <memory>
#include <utility>

template <typename T>
class woxImgLList;

/// One link of a woxImgLList. It never deletes its element.
template <typename T>
class woxImgNode {
public:
    explicit woxImgNode(T* element = nullptr) : element_(element) {}

    void setInfo(T* element) { element_ = element; }
    T* getInfo() const { return element_; }
    void setNextNodePtr(std::unique_ptr<woxImgNode> next) { next_ = std::move(next); }
    woxImgNode* getNextNodePtr() const { return next_.get(); }

private:
    friend class woxImgLList<T>;

    T* element_;
    std::unique_ptr<woxImgNode> next_;
};

/// A singly linked list of pointers. An owning list deletes the elements that it removes.
template <typename T>
class woxImgLList {
public:
    using Node = woxImgNode<T>;

    /// Gives the elements to a range-based for.
    class Iterator {
    public:
        explicit Iterator(Node* node) : node_(node) {}

        T* operator*() const { return node_->getInfo(); }
        void operator++() { node_ = node_->getNextNodePtr(); }
        bool operator==(const Iterator&) const = default;

    private:
        Node* node_;
    };

    explicit woxImgLList(bool owning) : owning_(owning) {}
    woxImgLList(const woxImgLList&) = delete;
    woxImgLList& operator=(const woxImgLList&) = delete;
    ~woxImgLList() { removeAll(); }

    void setDeleteInfoMode(bool owning) { owning_ = owning; }
    bool isInfoDeleteMode() const { return owning_; }

    int getCount() const { return count_; }
    bool isEmpty() const { return count_ == 0; }
    Node* getFirst() const { return first_.get(); }
    Node* getLast() const { return last_; }
    Node* getNext(const Node* node) const { return node && !isEmpty() ? node->getNextNodePtr() : nullptr; }
    Iterator begin() const { return Iterator(getFirst()); }
    Iterator end() const { return Iterator(nullptr); }

    /// Null out of range. It walks the list, so a loop should iterate instead.
    T* getElementAt(int index) const { return index >= 0 && index < count_ ? nodeAt(index)->getInfo() : nullptr; }

    /// Ignores null.
    void add(T* element) {
        if (element) linkAfter(last_, element);
    }

    /// A position past the end appends; a negative one inserts nothing.
    void insert(T* element, int position) {
        if (position >= 0) linkAfter(nodeAt(std::min(position, count_) - 1), element);
    }

    /// A position equal to the count removes the last element.
    void remove(int position) {
        if (isEmpty() || position < 0 || position > count_) return;
        unlinkAfter(nodeAt(std::min(position, count_ - 1) - 1), owning_);
    }

    /// `previous` is null for the first node.
    void remove(Node* previous, Node* node) {
        if (node) unlinkAfter(previous, owning_);
    }

    void removeAllAfter(Node* node) {
        while (node && node->next_) unlinkAfter(node, owning_);
    }

    /// Unlinks the positions from `first` to before `end` (0: all that follow) without deleting their elements, and
    /// gives the position behind the last one unlinked.
    int removeFromList(int first, int end) {
        if (first < 0 || first > count_) return first;
        Node* kept = nodeAt(first - 1);
        int position = first;
        for (; linkOf(kept) && (end == 0 || position < end); ++position) unlinkAfter(kept, false);
        return position;
    }

    void removeAll() {
        while (first_) unlinkAfter(nullptr, owning_);
    }

private:
    // Index -1 and the null node both stand for the place before the first node.

    Node* nodeAt(int index) const {
        if (index < 0) return nullptr;
        if (index == count_ - 1) return last_;
        Node* node = getFirst();
        while (index-- > 0) node = node->getNextNodePtr();
        return node;
    }

    std::unique_ptr<Node>& linkOf(Node* previous) { return previous ? previous->next_ : first_; }

    void linkAfter(Node* previous, T* element) {
        std::unique_ptr<Node>& link = linkOf(previous);
        auto node = std::make_unique<Node>(element);
        node->next_ = std::move(link);
        link = std::move(node);
        if (previous == last_) last_ = link.get();
        ++count_;
    }

    void unlinkAfter(Node* previous, bool deleteElement) {
        std::unique_ptr<Node>& link = linkOf(previous);
        const std::unique_ptr<Node> node = std::move(link);
        const std::unique_ptr<T> element(deleteElement ? node->element_ : nullptr);
        link = std::move(node->next_);
        if (node.get() == last_) last_ = previous;
        --count_;
    }

    bool owning_;
    std::unique_ptr<Node> first_;
    Node* last_ = nullptr;
    int count_ = 0;
};
