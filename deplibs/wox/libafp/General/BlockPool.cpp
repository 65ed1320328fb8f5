#include "deplibs/wox/libafp/General/BlockPool.h"

namespace wox::detail {

void BlockPool::refill(std::size_t sizeClass) {
    constexpr std::size_t kSlabSize = 64 * 1024;
    const std::size_t blockSize = (sizeClass + 1) * kGranule;
    auto* const slab = static_cast<std::byte*>(::operator new(kSlabSize));
    slabs_ = ::new (slab) void*(slabs_);
    // The link takes the first granule; the blocks follow it, the lowest handed out first.
    FreeBlock*& head = free_[sizeClass];
    for (std::size_t offset = kGranule + (kSlabSize - kGranule) / blockSize * blockSize; offset > kGranule;) {
        offset -= blockSize;
        head = ::new (slab + offset) FreeBlock{head};
    }
}

}  // namespace wox::detail
