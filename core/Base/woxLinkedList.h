#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

/// One link of a `woxLinkedList`. It does not own its element, which may be null.
template <typename T>
class woxNode {
public:
    explicit woxNode(T* info) : info_(info) {}

    T* getInfo() const { return info_; }
    /// Leaves the old element alone, so `setInfo(nullptr)` takes an element out of an owning list's care.
    void setInfo(T* info) { info_ = info; }
    woxNode* getNextNodePtr() const { return next_; }
    void setNextNodePtr(woxNode* next) { next_ = next; }

private:
    T* info_;
    woxNode* next_ = nullptr;
};

/// The list's warnings stand apart from the template, so that its users need not include the diagnostics.
namespace woxListWarning {
void invalidIndex(int position);
void insertIntoEmptyList(int position);
void insertAtEnd(int position);
void invalidRemoval();
void nothingToRemove();
}  // namespace woxListWarning

/// Where the links of one `woxLinkedList` live: blocks that the list owns, each twice as large as the one before up
/// to a limit, so that a page of thousands of small objects does not allocate and free each link by itself. A link
/// that leaves the list waits among the spares for the next one that comes in. Blocks never move, so a link stays
/// where it is while it is in the list.
template <typename Node>
class woxNodeStore {
public:
    woxNodeStore() = default;
    woxNodeStore(const woxNodeStore&) = delete;
    woxNodeStore& operator=(const woxNodeStore&) = delete;
    ~woxNodeStore() { clear(); }

    template <typename T>
    Node* make(T* element) {
        if (Node* spare = spares_) {
            spares_ = spare->getNextNodePtr();
            return new (spare) Node(element);
        }
        if (!newest_ || newest_->used == newest_->capacity) addBlock();
        return new (newest_->slot(newest_->used++)) Node(element);
    }

    void recycle(Node* node) {
        node->setNextNodePtr(spares_);
        spares_ = node;
    }

    /// Frees every block; no link may be in use.
    void clear() {
        while (newest_) newest_ = std::move(newest_->older);
        spares_ = nullptr;
    }

private:
    static_assert(std::is_trivially_destructible_v<Node>);
    static constexpr uint32_t kFirstBlock = 8;
    static constexpr uint32_t kLargestBlock = 512;

    struct Block;
    struct FreeBlock {
        void operator()(Block* block) const {
            block->~Block();
            ::operator delete(block);
        }
    };
    using BlockPointer = std::unique_ptr<Block, FreeBlock>;

    /// The links follow the block's header in the one allocation.
    struct Block {
        BlockPointer older;
        uint32_t capacity = 0;
        uint32_t used = 0;

        void* slot(uint32_t index) {
            return reinterpret_cast<std::byte*>(this) + sizeof(Block) + size_t{index} * sizeof(Node);
        }
    };
    static_assert(sizeof(Block) % alignof(Node) == 0 && alignof(Node) <= alignof(std::max_align_t));

    void addBlock() {
        const uint32_t capacity = newest_ ? std::min(newest_->capacity * 2, kLargestBlock) : kFirstBlock;
        void* memory = ::operator new (sizeof(Block) + size_t{capacity} * sizeof(Node));
        BlockPointer block(new (memory) Block{std::move(newest_), capacity, 0});
        newest_ = std::move(block);
    }

    BlockPointer newest_;
    Node* spares_ = nullptr;
};

/// A singly linked list of pointers, walked with `for (T* element : list)` or node by node.
///
/// In delete-info mode the list owns its elements: it takes over what it is given and deletes what it removes
/// (`char` elements with `delete[]`). The mode may be switched at any time. Operations that take a node trust that it
/// is one of this list's. Positions count from 0, except in `removeFromList`.
template <typename T>
class woxLinkedList {
public:
    using Node = woxNode<T>;
    using Owner = std::unique_ptr<std::conditional_t<std::is_same_v<T, char>, char[], T>>;

    /// Yields the element pointers. It survives every change but the removal of its own node.
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = T*;

        iterator() = default;
        explicit iterator(Node* node) : node_(node) {}

        T* operator*() const { return node_->getInfo(); }
        iterator& operator++() {
            node_ = node_->getNextNodePtr();
            return *this;
        }
        iterator operator++(int) { return iterator(std::exchange(node_, node_->getNextNodePtr())); }
        bool operator==(const iterator&) const = default;

    private:
        Node* node_ = nullptr;
    };

    explicit woxLinkedList(bool ownsElements) : ownsElements_(ownsElements) {}
    woxLinkedList(const woxLinkedList&) = delete;
    woxLinkedList& operator=(const woxLinkedList&) = delete;
    ~woxLinkedList() { removeAll(); }

    void setDeleteInfoMode(bool ownsElements) { ownsElements_ = ownsElements; }
    bool isInfoDeleteMode() const { return ownsElements_; }

    int getCount() const { return count_; }
    bool isEmpty() const { return count_ == 0; }

    iterator begin() const { return iterator(first_); }
    iterator end() const { return iterator(); }
    Node* getFirst() const { return first_; }
    Node* getLast() const { return last_; }
    Node* getNext(const Node* node) const { return isEmpty() ? nullptr : node->getNextNodePtr(); }

    /// Null outside the list. A loop over rising positions takes constant time per step.
    T* getElementAt(int position) const {
        return position >= 0 && position < count_ ? nodeAt(position)->getInfo() : nullptr;
    }

    /// Whether this very object is in the list. It walks the list.
    bool doesExist(const T* element) const {
        if (!element) return false;
        for (const T* held : *this) {
            if (held == element) return true;
        }
        return false;
    }

    /// Ignores a null element.
    void add(T* element) {
        if (element) linkAfter(last_, element);
    }

    /// For an owning list. Gives the element back as a borrowed pointer.
    template <typename U>
    auto* add(std::unique_ptr<U> element) {
        static_assert(std::is_array_v<U> == std::is_same_v<T, char>);
        add(element.get());
        return element.release();
    }

    /// For an owning list of texts.
    void addCopy(std::string_view text) requires std::same_as<T, char> {
        auto copy = std::make_unique<char[]>(text.size() + 1);
        text.copy(copy.get(), text.size());
        add(std::move(copy));
    }

    /// Accepts a null element. Warns and inserts nothing at a negative position; warns and appends at any position
    /// above 0 that is not below the count.
    void insert(T* element, int position) {
        if (position < 0) return woxListWarning::invalidIndex(position);
        if (position == 0) return linkAfter(nullptr, element);
        if (position < count_) return linkAfter(nodeAt(position - 1), element);

        isEmpty() ? woxListWarning::insertIntoEmptyList(position) : woxListWarning::insertAtEnd(position);
        linkAfter(last_, element);
    }

    /// Inserts in front of the node's element: the node takes the new element, and its old one moves to a new node.
    void insert(T* element, Node* node) {
        if (!element || !node) return;
        linkAfter(node, node->getInfo());
        node->setInfo(element);
    }

    /// For an owning list. An element that is not inserted is deleted.
    template <typename U, typename Place>
    void insert(std::unique_ptr<U> element, Place place) {
        const int countBefore = count_;
        insert(element.get(), place);
        if (count_ != countBefore) static_cast<void>(element.release());
    }

    /// The count, as a position, stands for the last element. Warns when there is nothing to remove.
    void remove(int position) {
        if (position < 0 || position > count_) return woxListWarning::invalidRemoval();
        if (isEmpty()) return woxListWarning::nothingToRemove();

        if (position == count_) --position;
        dispose(unlinkAfter(position == 0 ? nullptr : nodeAt(position - 1)));
    }

    /// `previous` is the node's predecessor, or null for the first node.
    void remove(Node* previous, Node* node) {
        if (node) dispose(unlinkAfter(previous));
    }

    /// Removes every element for which `shouldRemove(T*)` holds, in one walk.
    template <typename Predicate>
    void removeIf(Predicate shouldRemove) {
        Node* previous = nullptr;
        while (Node* node = nodeAfter(previous)) {
            if (shouldRemove(node->getInfo())) {
                remove(previous, node);
            } else {
                previous = node;
            }
        }
    }

    /// Drops the nodes *after* position `first`, through position `last` (0: to the end), both counted from 1.
    /// Their elements are never deleted.
    void removeFromList(int first, int last) {
        if (first < 1 || first > count_) return;
        if (last == 0 || last > count_) last = count_;

        Node* kept = nodeAt(first - 1);
        for (int position = first; position < last; ++position) unlinkAfter(kept);
    }

    void removeAllAfter(Node* node) {
        while (node && node->getNextNodePtr()) dispose(unlinkAfter(node));
    }

    void removeAll() {
        while (first_) dispose(unlinkAfter(nullptr));
        nodes_.clear();
    }

private:
    /// Here and below, a null `previous` is the place in front of the first node.
    Node* nodeAfter(const Node* previous) const { return previous ? previous->getNextNodePtr() : first_; }

    void setNodeAfter(Node* previous, Node* node) {
        if (previous) {
            previous->setNextNodePtr(node);
        } else {
            first_ = node;
        }
    }

    void linkAfter(Node* previous, T* element) {
        Node* node = nodes_.make(element);
        node->setNextNodePtr(nodeAfter(previous));
        setNodeAfter(previous, node);
        if (previous == last_) {
            last_ = node;
        } else {
            cursor_ = nullptr;
        }
        ++count_;
    }

    /// Gives the node back to the store and gives its element.
    T* unlinkAfter(Node* previous) {
        Node* node = nodeAfter(previous);
        T* element = node->getInfo();
        setNodeAfter(previous, node->getNextNodePtr());
        if (node == last_) last_ = previous;
        cursor_ = nullptr;
        --count_;
        nodes_.recycle(node);
        return element;
    }

    void dispose(T* element) const {
        if (ownsElements_) Owner(element).reset();
    }

    Node* nodeAt(int position) const {
        if (position == count_ - 1) return last_;
        if (!cursor_ || position < cursorPosition_) {
            cursor_ = first_;
            cursorPosition_ = 0;
        }
        for (; cursorPosition_ < position; ++cursorPosition_) cursor_ = cursor_->getNextNodePtr();
        return cursor_;
    }

    // The nodes are owned by the list's store, not by one another.
    woxNodeStore<Node> nodes_;
    Node* first_ = nullptr;
    Node* last_ = nullptr;
    int count_ = 0;
    bool ownsElements_;

    // Where the last lookup by position ended.
    mutable Node* cursor_ = nullptr;
    mutable int cursorPosition_ = 0;
};

/// Appends to an owning list that is made on first use, and gives the element back. Ignores null.
template <typename T, typename U>
U* addToOwningList(std::unique_ptr<woxLinkedList<T>>& list, std::unique_ptr<U> element) {
    if (!element) return nullptr;
    if (!list) list = std::make_unique<woxLinkedList<T>>(true);
    return list->add(std::move(element));
}
