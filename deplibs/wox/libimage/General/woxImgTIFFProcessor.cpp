#include "deplibs/wox/libimage/General/woxImgTIFFProcessor.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <utility>

#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"
#include "deplibs/wox/libimage/General/woxImgTIFFContextTable.h"
#include "deplibs/wox/libimage/General/woxImgTIFFHeader.h"

namespace {

/// The file that libtiff sees is `owned` followed by `data`.
struct _woxTIFFContext {
    TIFFClientMode mode = TIFFClientMode::None;
    woxBytes owned;  ///< What has been written, or the separate header.
    woxByteSpan data;
    uint64_t position = 0;
    int slot = 0;

    uint64_t length() const { return owned.size() + data.size(); }
};

using ContextPtr = std::unique_ptr<_woxTIFFContext>;

constinit woxTIFFContextTable<_woxTIFFContext> contexts("TIFF Buffer", "TIFF");

ContextPtr createTIFFContext() {
    return contexts.create("Memory allocation error occured while creating TIFF Buffer Context in TIFFProcessor class");
}

ContextPtr initTIFFReadContext(ContextPtr context, woxBytes header, const unsigned char* data, long length) {
    context->mode = TIFFClientMode::Read;
    context->owned = std::move(header);
    context->data = {data, static_cast<size_t>(length)};
    return context;
}

ContextPtr initTIFFWriteContext(ContextPtr context) {
    context->mode = TIFFClientMode::Write;
    return context;
}

void deleteTIFFContext(_woxTIFFContext& context) {
    contexts.destroy(ContextPtr(&context));
}

/// The action's result, or the code of what is wrong with the context.
template <typename Result>
Result withContext(thandle_t handle, auto action) {
    auto* context = static_cast<_woxTIFFContext*>(handle);
    if (!context) return static_cast<Result>(kTIFFNoContext);
    if (context->mode == TIFFClientMode::None) return static_cast<Result>(kTIFFContextNotInUse);
    return static_cast<Result>(action(*context));
}

namespace memory {

tmsize_t read(thandle_t handle, void* buffer, tmsize_t size) {
    if (!buffer || size <= 0) return kTIFFBadReadRequest;
    return withContext<tmsize_t>(handle, [&](_woxTIFFContext& context) {
        const size_t count = readBehindTIFFHeader(context.owned, context.data, context.position,
                                                  {static_cast<uint8_t*>(buffer), static_cast<size_t>(size)});
        context.position += count;
        return count;
    });
}

tmsize_t write(thandle_t handle, void* buffer, tmsize_t size) {
    return withContext<tmsize_t>(handle, [&](_woxTIFFContext& context) -> tmsize_t {
        const auto end = checkedSum(context.position, size);
        if (!end) return 0;
        try {
            if (*end > context.owned.size()) context.owned.resize(*end);
        } catch (const std::exception&) {
            return 0;  // libtiff reports the short write; nothing may be thrown through it
        }
        std::copy_n(static_cast<const uint8_t*>(buffer), size, context.owned.data() + context.position);
        context.position = *end;
        return size;
    });
}

toff_t seek(thandle_t handle, toff_t offset, int origin) {
    return withContext<toff_t>(handle, [&](_woxTIFFContext& context) {
        return context.position = tiffSeekTarget(offset, origin, context.position, context.length());
    });
}

int close(thandle_t handle) {
    return withContext<int>(handle, [](_woxTIFFContext& context) {
        deleteTIFFContext(context);
        return 0;
    });
}

toff_t size(thandle_t handle) {
    return withContext<toff_t>(handle, [](const _woxTIFFContext& context) { return context.length(); });
}

}  // namespace memory

woxBytes copyHeader(const unsigned char* header) {
    try {
        return woxBytes(header, header + kPlainTIFFHeaderLength);
    } catch (const std::bad_alloc&) {
        throw "Memory allocation error occured while allocating buffer for TIFF header in TIFFProcessor class";
    }
}

}  // namespace

WOX_DEFINE_TIFF_PROCEDURES(woxImg_TIFF_MEM_R_, memory, discardTIFFWrite);
WOX_DEFINE_TIFF_PROCEDURES(woxImg_TIFF_MEM_W_, memory, memory::write);
WOX_DEFINE_TIFF_PROCEDURES(woxImg_TIFF_MEM_R_HDR_SEP_, memory, discardTIFFWrite);

TIFF* woxImg_openTIFFMemoryToRead(const unsigned char* data, long length) {
    if (!data || length <= 0) return nullptr;
    return contexts.open(initTIFFReadContext(createTIFFContext(), {}, data, length), "(woxMemoryInput)", "r",
                         WOX_TIFF_PROCEDURES(woxImg_TIFF_MEM_R_));
}

TIFF* woxImg_openTIFFMemoryToWrite() {
    return contexts.open(initTIFFWriteContext(createTIFFContext()), "(woxMemoryOutput)", "w",
                         WOX_TIFF_PROCEDURES(woxImg_TIFF_MEM_W_));
}

TIFF* woxImg_openTIFFHdrSepMemoryToRead(const unsigned char* header, const _woxImgInfo* info, const unsigned char* data,
                                        long length) {
    if (!header || !info || !data || length <= 0) return nullptr;
    woxBytes ownHeader = copyHeader(header);
    setTIFFHeaderSize(ownHeader, info->width, info->height, static_cast<uint32_t>(length));
    return contexts.open(initTIFFReadContext(createTIFFContext(), std::move(ownHeader), data, length),
                         "(woxHeaderSeparateMemoryInput)", "r", WOX_TIFF_PROCEDURES(woxImg_TIFF_MEM_R_HDR_SEP_));
}

void resetTIFFContextArray() {
    contexts.reset();
}
