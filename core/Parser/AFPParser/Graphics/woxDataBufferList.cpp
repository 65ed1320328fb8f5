#include "core/Parser/AFPParser/Graphics/woxDataBufferList.h"

#include <utility>

void tagWOX_DATA_BUFFER_LIST::add(woxBytes data) {
    const uint64_t length = data.size();
    buffers_.push_back({std::move(data), length});
    size_ += length;
    ++count_;
}

woxBytes tagWOX_DATA_BUFFER_LIST::getMergedBuffer() const {
    woxBytes merged;
    merged.reserve(size_);
    for (const tagWOX_DATA_BUFFER& buffer : buffers_) appendBytes(merged, buffer.data);
    return merged;
}

bool tagWOX_DATA_BUFFER_LIST::writeToFile(std::FILE* file) const {
    if (!file) return true;
    for (const tagWOX_DATA_BUFFER& buffer : buffers_) {
        if (std::fwrite(buffer.data.data(), 1, buffer.data.size(), file) != buffer.data.size()) return false;
    }
    return true;
}
