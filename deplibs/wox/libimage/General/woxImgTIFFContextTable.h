#pragma once

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <new>
#include <source_location>

#include "deplibs/gpl/libtiff/contrib/wox/tif_scanline.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgTIFFClient.h"

// What the memory and the stream procedures share.

struct woxTIFFProcedures {
    TIFFReadWriteProc read;
    TIFFReadWriteProc write;
    TIFFSeekProc seek;
    TIFFCloseProc close;
    TIFFSizeProc size;
    TIFFMapFileProc map;
    TIFFUnmapFileProc unmap;
};

#define WOX_TIFF_PROCEDURES(prefix)                                                                                \
    woxTIFFProcedures {                                                                                            \
        prefix##Read, prefix##Write, prefix##Seek, prefix##Close, prefix##Size, prefix##MapFile, prefix##UnmapFile \
    }

/// Defines a family from the functions `read`, `write`, `seek`, `close` and `size` of a namespace. Nothing is mapped.
#define WOX_DEFINE_TIFF_PROCEDURES(prefix, space, write)                     \
    tmsize_t prefix##Read(thandle_t context, void* buffer, tmsize_t size) {  \
        return space::read(context, buffer, size);                           \
    }                                                                        \
    tmsize_t prefix##Write(thandle_t context, void* buffer, tmsize_t size) { \
        return write(context, buffer, size);                                 \
    }                                                                        \
    toff_t prefix##Seek(thandle_t context, toff_t offset, int origin) {      \
        return space::seek(context, offset, origin);                         \
    }                                                                        \
    int prefix##Close(thandle_t context) {                                   \
        return space::close(context);                                        \
    }                                                                        \
    toff_t prefix##Size(thandle_t context) {                                 \
        return space::size(context);                                         \
    }                                                                        \
    int prefix##MapFile(thandle_t, void**, toff_t*) {                        \
        return 0;                                                            \
    }                                                                        \
    void prefix##UnmapFile(thandle_t, void*, toff_t) {}                      \
    static_assert(true)

/// The write procedure of a handle that only reads.
inline tmsize_t discardTIFFWrite(thandle_t, void*, tmsize_t size) {
    return size;
}

inline toff_t tiffSeekTarget(toff_t offset, int origin, toff_t position, toff_t length) {
    if (origin == SEEK_CUR) return position + offset;
    return origin == SEEK_END ? length + offset : offset;
}

/// The slots of the open handles of one kind. A context belongs to its handle, whose close procedure destroys it.
template <typename Context>
class woxTIFFContextTable {
public:
    /// `kind` names the table in TIL063, `title` in the complaints of `reset`.
    constexpr woxTIFFContextTable(const char* kind, const char* title) : kind_(kind), title_(title) {}

    /// A blank context for the lowest free slot. `noMemory` is the text to throw when there is none to be had.
    std::unique_ptr<Context> create(const char* noMemory,
                                    std::source_location where = std::source_location::current()) const {
        const auto free = std::ranges::find(slots_, nullptr);
        if (free == slots_.end()) throwImgError({woxImgMsg::ContextLimitReached, where}, kind_, kind_);
        std::unique_ptr<Context> context(new (std::nothrow) Context);
        if (!context) throw noMemory;
        context->slot = static_cast<int>(free - slots_.begin());
        return context;
    }

    TIFF* open(std::unique_ptr<Context> context, const char* name, const char* mode, const woxTIFFProcedures& use) {
        TIFF* tiff = TIFFClientOpenExt(name, mode, context.get(), use.read, use.write, use.seek, use.close, use.size,
                                       use.map, use.unmap, makeTIFFOpenOptions().get());
        if (!tiff) return nullptr;
        // Negative, so that it is never taken for a file descriptor.
        TIFFSetFileno(tiff, -1 - context->slot);
        const int slot = context->slot;
        slots_[slot] = context.release();
        return tiff;
    }

    void destroy(std::unique_ptr<Context> context) {
        // After a reset the slot may belong to another handle.
        if (slots_[context->slot] == context.get()) slots_[context->slot] = nullptr;
    }

    void reset() {
        for (size_t slot = 0; slot < slots_.size(); ++slot) {
            if (slots_[slot]) std::fprintf(stderr, "%s Context Array entry(%zu) is not null.", title_, slot);
        }
        slots_.fill(nullptr);
    }

private:
    const char* kind_;
    const char* title_;
    std::array<Context*, 256> slots_{};
};
