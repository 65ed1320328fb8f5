// The program's throwing `new`, as the language has it: where memory runs out the new-handler is called while there
// is one, and then std::bad_alloc is thrown, which a conversion reports as E100 after removing what it had begun to
// write. Neither allocator that may serve the program does so by itself: mimalloc ends the process without a word
// when it finds no new-handler, and AddressSanitizer's throwing `new` reports the failure and ends the process.
//
// With mimalloc the memory comes from it directly, and its `delete` frees what these return. Under AddressSanitizer
// these take the memory from its own nothrow forms of the same kind, which return null where an allocation fails and
// the sanitizer is allowed to (`allocator_may_return_null`); its `delete` stays, and with it its checks that each
// block is freed as it was allocated. Its nothrow forms are its own, not the standard library's, which would call
// these again.

#if defined(SKARVEL_MIMALLOC)
#include <mimalloc.h>
#endif

#include <cstddef>
#include <new>

namespace {

template <typename Allocate>
void* allocateOrThrow(Allocate allocate) {
    for (;;) {
        if (void* memory = allocate()) return memory;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

#if defined(SKARVEL_MIMALLOC)

void* allocate(std::size_t size) {
    return allocateOrThrow([size] { return mi_malloc(size ? size : 1); });
}

void* allocateArray(std::size_t size) {
    return allocate(size);
}

void* allocate(std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(
        [size, alignment] { return mi_malloc_aligned(size ? size : 1, static_cast<std::size_t>(alignment)); });
}

void* allocateArray(std::size_t size, std::align_val_t alignment) {
    return allocate(size, alignment);
}

#else

void* allocate(std::size_t size) {
    return allocateOrThrow([size] { return ::operator new(size, std::nothrow); });
}

void* allocateArray(std::size_t size) {
    return allocateOrThrow([size] { return ::operator new[](size, std::nothrow); });
}

void* allocate(std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow([size, alignment] { return ::operator new(size, alignment, std::nothrow); });
}

void* allocateArray(std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow([size, alignment] { return ::operator new[](size, alignment, std::nothrow); });
}

#endif

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}

void* operator new[](std::size_t size) {
    return allocateArray(size);
}

void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocate(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateArray(size, alignment);
}
