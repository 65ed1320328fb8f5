// The allocator that serves the program finds no new-handler where memory runs out in `new`, and ends the process
// without a word. These take its place with the language's own `new`: the memory comes from the same allocator,
// the new-handler is called while there is one, and then std::bad_alloc is thrown, which a conversion reports as
// E100 after removing what it had begun to write. The allocator's `delete` frees what these return.

#include <mimalloc.h>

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

void* allocate(std::size_t size) {
    return allocateOrThrow([size] { return mi_malloc(size ? size : 1); });
}

void* allocate(std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(
        [size, alignment] { return mi_malloc_aligned(size ? size : 1, static_cast<std::size_t>(alignment)); });
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}

void* operator new[](std::size_t size) {
    return allocate(size);
}

void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocate(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocate(size, alignment);
}
