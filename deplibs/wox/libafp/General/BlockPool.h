#pragma once

#include <cstddef>
#include <new>

// A page is built from thousands of small objects (fields, triplets, orders and the list entries that hold them),
// written, and dropped, page after page. The allocator's general path costs more than the work these objects do,
// so their blocks are kept on free lists by size and handed out again. The blocks stay with the process; memory
// then peaks with the largest page, not with the run. Like the rest of the library this is for one thread.

namespace wox {

namespace detail {

// Address and leak checkers must see every block, so their builds take the allocator's path.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPoolsBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPoolsBlocks = false;
#else
inline constexpr bool kPoolsBlocks = true;
#endif
#else
inline constexpr bool kPoolsBlocks = true;
#endif

class BlockPool {
public:
    static constexpr std::size_t kGranule = alignof(std::max_align_t);
    static constexpr std::size_t kLargest = 512;

    static constexpr bool holds(std::size_t size) { return kPoolsBlocks && size > 0 && size <= kLargest; }

    void* take(std::size_t size) {
        FreeBlock*& head = free_[classOf(size)];
        if (!head) refill(classOf(size));
        FreeBlock* const block = head;
        head = block->next;
        return block;
    }

    void give(void* block, std::size_t size) noexcept {
        FreeBlock*& head = free_[classOf(size)];
        head = ::new (block) FreeBlock{head};
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    static constexpr std::size_t classOf(std::size_t size) { return (size - 1) / kGranule; }
    /// Cuts a new slab into blocks of the class.
    void refill(std::size_t sizeClass);

    FreeBlock* free_[kLargest / kGranule] = {};
    /// The slabs, each of which begins with a link to the one before. They are never freed: objects that live
    /// until the process ends give their blocks back during static destruction.
    void* slabs_ = nullptr;
};

// Constant-initialized and trivially destroyed, so it is there before the first object and after the last.
constinit inline BlockPool blockPool;

}  // namespace detail

/// A block of at least `size` bytes, aligned for any object of that size.
inline void* takeBlock(std::size_t size) {
    return detail::BlockPool::holds(size) ? detail::blockPool.take(size) : ::operator new(size);
}

/// Gives back a block that `takeBlock` gave for this size.
inline void giveBlock(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (detail::BlockPool::holds(size)) {
        detail::blockPool.give(block, size);
    } else {
        ::operator delete(block, size);
    }
}

/// For the containers of those objects.
template <typename T>
struct PoolAllocator {
    using value_type = T;

    PoolAllocator() = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) { return static_cast<T*>(takeBlock(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { giveBlock(block, count * sizeof(T)); }

    friend bool operator==(const PoolAllocator&, const PoolAllocator&) = default;
};

/// A base that makes `new` and `delete` of a class, and of all classes derived from it, use the pool. It has no
/// members; a class deleted through a base pointer needs a virtual destructor, which tells the true size.
struct PooledBlocks {
    static void* operator new(std::size_t size) { return takeBlock(size); }
    static void operator delete(void* block, std::size_t size) noexcept { giveBlock(block, size); }
};

}  // namespace wox
