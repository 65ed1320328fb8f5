#include "deplibs/wox/libimage/General/woxImgTIFFIOStreamProcessor.h"

#include <exception>
#include <memory>
#include <utility>

#include "deplibs/wox/libimage/General/woxImgErrorHandler.h"
#include "deplibs/wox/libimage/General/woxImgIOStream.h"
#include "deplibs/wox/libimage/General/woxImgTIFFContextTable.h"

namespace {

struct _woxTIFFStreamContext {
    TIFFClientMode mode = TIFFClientMode::None;
    woxImgIOStream* stream = nullptr;
    int slot = 0;
};

using ContextPtr = std::unique_ptr<_woxTIFFStreamContext>;

constinit woxTIFFContextTable<_woxTIFFStreamContext> contexts("TIFF Stream", "TIFF Stream");

ContextPtr createTIFFStreamContext() {
    return contexts.create(
        "Memory allocation error occured while creating TIFF Stream Context in TIFFIOStreamProcessor class");
}

ContextPtr initTIFFStreamReadContext(ContextPtr context, woxImgIOStream* stream) {
    context->mode = TIFFClientMode::Read;
    context->stream = stream;
    return context;
}

ContextPtr initTIFFStreamWriteContext(ContextPtr context, woxImgIOStream* stream) {
    context->mode = TIFFClientMode::Write;
    context->stream = stream;
    return context;
}

void deleteTIFFStreamContext(thandle_t context) {
    contexts.destroy(ContextPtr(static_cast<_woxTIFFStreamContext*>(context)));
}

/// The action's result, or the code of what is wrong with the context. Nothing may be thrown through libtiff, so an
/// error of the stream waits as the pending exception.
template <typename Result>
Result withStream(thandle_t handle, auto action) {
    const auto* context = static_cast<_woxTIFFStreamContext*>(handle);
    if (!context) return static_cast<Result>(kTIFFNoContext);
    if (context->mode == TIFFClientMode::None) return static_cast<Result>(kTIFFContextNotInUse);
    if (!context->stream) return static_cast<Result>(kTIFFNoStream);

    woxImgExceptionPtr error;
    try {
        return static_cast<Result>(action(*context->stream));
    } catch (woxImgException* caught) {
        error.reset(caught);
    } catch (const std::exception&) {
        error = makeImgError(woxImgMsg::OutOfMemory);
    }
    if (!woxImgErrorHandler::getCurrentException()) woxImgErrorHandler::setCurrentException(std::move(error));
    return static_cast<Result>(-1);
}

namespace streamed {

tmsize_t read(thandle_t handle, void* buffer, tmsize_t size) {
    if (!buffer || size <= 0) return kTIFFBadReadRequest;
    return withStream<tmsize_t>(handle, [&](woxImgIOStream& stream) {
        return stream.readBytes({static_cast<uint8_t*>(buffer), static_cast<size_t>(size)});
    });
}

tmsize_t write(thandle_t handle, void* buffer, tmsize_t size) {
    return withStream<tmsize_t>(handle, [&](woxImgIOStream& stream) {
        return stream.writeBytes({static_cast<const uint8_t*>(buffer), static_cast<size_t>(size)});
    });
}

toff_t seek(thandle_t handle, toff_t offset, int origin) {
    return withStream<toff_t>(handle, [&](woxImgIOStream& stream) {
        const toff_t target = tiffSeekTarget(offset, origin, stream.getOffset(), stream.getDataLength());
        stream.setOffset(target);
        return target;
    });
}

int close(thandle_t handle) {
    return withStream<int>(handle, [&](woxImgIOStream& stream) {
        deleteTIFFStreamContext(handle);
        stream.close();
        return 0;
    });
}

toff_t size(thandle_t handle) {
    return withStream<toff_t>(handle, [](const woxImgIOStream& stream) { return stream.getDataLength(); });
}

}  // namespace streamed

}  // namespace

WOX_DEFINE_TIFF_PROCEDURES(woxImg_iosrm_TIFF_IOSRM_R_, streamed, discardTIFFWrite);
WOX_DEFINE_TIFF_PROCEDURES(woxImg_iosrm_TIFF_IOSRM_W_, streamed, streamed::write);

TIFF* woxImg_iosrm_openTIFFIOStreamToRead(woxImgIOStream* stream) {
    if (!stream) return nullptr;
    return contexts.open(initTIFFStreamReadContext(createTIFFStreamContext(), stream), "(woxStreamInput)", "r",
                         WOX_TIFF_PROCEDURES(woxImg_iosrm_TIFF_IOSRM_R_));
}

TIFF* woxImg_iosrm_openTIFFIOStreamToWrite(woxImgIOStream* stream) {
    if (!stream) return nullptr;
    return contexts.open(initTIFFStreamWriteContext(createTIFFStreamContext(), stream), "(woxStreamOutput)", "w",
                         WOX_TIFF_PROCEDURES(woxImg_iosrm_TIFF_IOSRM_W_));
}

void resetTIFFStreamContextArray() {
    contexts.reset();
}
