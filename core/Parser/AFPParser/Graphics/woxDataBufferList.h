#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "deplibs/wox/common/woxBytes.h"

/// One buffer of a `tagWOX_DATA_BUFFER_LIST`.
struct tagWOX_DATA_BUFFER {
    woxBytes data;
    uint64_t length = 0;
};

/// The data of several structured fields, kept in the order in which they came: the Graphics Data of a graphics
/// object, or the data of an object container. Each buffer is kept as it came, so that no field is copied twice.
class tagWOX_DATA_BUFFER_LIST {
public:
    using Buffers = std::vector<tagWOX_DATA_BUFFER>;

    /// Takes the bytes over.
    void add(woxBytes data);
    /// All the bytes, in order.
    woxBytes getMergedBuffer() const;
    /// Writes all the bytes in order; nothing for a null file. False when a write fell short.
    bool writeToFile(std::FILE* file) const;
    /// Frees the buffers. Size and count keep counting what was added.
    void deleteList() { buffers_.clear(); }

    /// The bytes added, also those of buffers that were freed.
    uint64_t getSize() const { return size_; }
    int getCount() const { return count_; }
    Buffers& buffers() { return buffers_; }
    const Buffers& buffers() const { return buffers_; }

private:
    Buffers buffers_;
    uint64_t size_ = 0;
    int count_ = 0;
};
