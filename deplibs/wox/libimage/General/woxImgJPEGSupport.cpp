#include "deplibs/wox/libimage/General/woxImgJPEGSupport.h"

#include <jerror.h>

#include <exception>
#include <iterator>
#include <new>

#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/libimage/General/woxImgIOStream.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"

namespace {

constexpr const char* kAddOnMessages[] = {
    "E1001: Destination manager temporary buffer is NULL",
    "E1002: Memory allocation failed",
    "E1003: Input Jpeg file open failed",
    "E1004: Error occured while writing Jpeg data",
    "E1005: Unknown resolution unit specfied in Jpeg",
    "E1006: Error occured while reading jpeg input buffer",
    "E1007: Reading bytes beyond the bounds",
    "E1008: Output stream is null",
};

constexpr JOCTET WOXIMG_sEOI[] = {0xFF, JPEG_EOI};
constexpr int kWarningLevel = -1;
constexpr size_t kBlockSize = 8192;

j_common_ptr common(auto* codec) {
    return reinterpret_cast<j_common_ptr>(codec);
}

[[noreturn]] void fail(auto* codec, woxImgJPEGMessage message) {
    codec->err->msg_code = toNumber(message);
    woxImgErrorHandler::libJPEG_ErrorExit(common(codec));
}

void park(const char* text) {
    if (woxImgErrorHandler::getCurrentException()) return;
    woxImgErrorHandler::setCurrentException(makeImgError(woxImgMsg::JpegLibraryError, text));
}

void emitMessage(j_common_ptr codec, int level) {
    auto* warnings = static_cast<woxImgJPEGWarnings*>(codec->client_data);
    const bool isWarning = level < 0;
    // Data may also end at a marker, as where the strips of a TIFF page are joined: the scan still wants data.
    const bool ends = codec->err->msg_code == JWRN_JPEG_EOF || codec->err->msg_code == JWRN_HIT_MARKER;
    if (isWarning && warnings && ends) warnings->ended = true;
    if (isWarning ? warnings && warnings->ignore : level > codec->err->trace_level) return;

    char text[JMSG_LENGTH_MAX];
    codec->err->format_message(codec, text);
    if (!isWarning) return imgLogDebug("\t\t%s", text);
    if (warnings && !woxImgErrorHandler::getCurrentException()) {
        warnings->prematureEnd = codec->err->msg_code == JWRN_JPEG_EOF;
    }
    park(text);
}

/// A record that lives as long as the codec, or null.
template <typename Record>
Record* allocate(j_common_ptr codec) {
    void* memory = codec->mem->alloc_small(codec, JPOOL_PERMANENT, sizeof(Record));
    return memory ? new (memory) Record() : nullptr;
}

struct MemorySource : jpeg_source_mgr {
    woxByteSpan data;
};

void woxImg_init_source(j_decompress_ptr decompressor) {
    auto& source = *static_cast<MemorySource*>(decompressor->src);
    source.next_input_byte = source.data.data();
    source.bytes_in_buffer = source.data.size();
}

boolean woxImg_fill_input_buffer(j_decompress_ptr decompressor) {
    decompressor->err->msg_code = JWRN_JPEG_EOF;
    decompressor->err->emit_message(common(decompressor), kWarningLevel);
    decompressor->src->next_input_byte = WOXIMG_sEOI;
    decompressor->src->bytes_in_buffer = std::size(WOXIMG_sEOI);
    return TRUE;
}

void woxImg_skip_input_data(j_decompress_ptr decompressor, long count) {
    if (count <= 0) return;
    jpeg_source_mgr& source = *decompressor->src;
    if (static_cast<size_t>(count) > source.bytes_in_buffer) {
        imgLogDebug("\t\twoxImgJPEGBufferSrc::woxImg_skip_input_data() Reading bytes beyond the bounds.");
        fail(decompressor, woxImgJPEGMessage::ReadBeyondBounds);
    }
    source.next_input_byte += count;
    source.bytes_in_buffer -= count;
}

struct StreamDestination : jpeg_destination_mgr {
    woxImgIOStream* stream;
    JOCTET* buffer;

    static StreamDestination& of(j_compress_ptr compressor) {
        return *static_cast<StreamDestination*>(compressor->dest);
    }
    static const StreamDestination& of(const jpeg_compress_struct& compressor) {
        return *static_cast<const StreamDestination*>(compressor.dest);
    }

    void rewind() {
        next_output_byte = buffer;
        free_in_buffer = kBlockSize;
    }

    /// No exception may pass through libjpeg.
    bool write(size_t count) const try {
        return stream->writeBytes({buffer, count}) == static_cast<long>(count);
    } catch (woxImgException* caught) {
        const woxImgExceptionPtr error(caught);
        return false;
    } catch (const std::exception&) {
        return false;
    }
};

void woxImg_stream_destmgr_copyData(j_compress_ptr compressor, size_t count) {
    const StreamDestination& destination = StreamDestination::of(compressor);
    if (!destination.stream) fail(compressor, woxImgJPEGMessage::NoOutputStream);
    if (!destination.buffer) {
        imgLogDebug(
            "\t\twoxImgJPEGStreamDest::woxImg_stream_destmgr_copyData() Destination manager temporary buffer is NULL");
        fail(compressor, woxImgJPEGMessage::NoDestinationBuffer);
    }
    if (!destination.write(count)) fail(compressor, woxImgJPEGMessage::WriteFailed);
}

void woxImg_stream_destmgr_init_destination(j_compress_ptr compressor) {
    StreamDestination& destination = StreamDestination::of(compressor);
    destination.buffer =
        static_cast<JOCTET*>(compressor->mem->alloc_small(common(compressor), JPOOL_IMAGE, kBlockSize));
    if (!destination.buffer) {
        imgLogDebug("woxImgJPEGStreamDest::woxImg_stream_destmgr_init_destination () Memory allocation failed.");
        fail(compressor, woxImgJPEGMessage::OutOfMemory);
    }
    destination.rewind();
}

boolean woxImg_stream_destmgr_empty_output_buffer(j_compress_ptr compressor) {
    woxImg_stream_destmgr_copyData(compressor, kBlockSize);
    StreamDestination::of(compressor).rewind();
    return TRUE;
}

void woxImg_stream_destmgr_term_destination(j_compress_ptr compressor) {
    const size_t count = kBlockSize - compressor->dest->free_in_buffer;
    if (count != 0) woxImg_stream_destmgr_copyData(compressor, count);
}

}  // namespace

jpeg_error_mgr* woxImg_jpeg_error(jpeg_error_mgr* manager) {
    jpeg_std_error(manager);
    manager->error_exit = woxImgErrorHandler::libJPEG_ErrorExit;
    manager->emit_message = emitMessage;
    manager->addon_message_table = kAddOnMessages;
    manager->first_addon_message = toNumber(woxImgJPEGMessage::NoDestinationBuffer);
    manager->last_addon_message = toNumber(woxImgJPEGMessage::NoOutputStream);
    manager->trace_level = 0;
    return manager;
}

void woxImg_jpeg_report(jpeg_error_mgr& manager, woxImgJPEGMessage message) {
    manager.msg_code = toNumber(message);
    park(kAddOnMessages[manager.msg_code - manager.first_addon_message]);
}

void woxImg_jpeg_buff_srcmgr(jpeg_decompress_struct* decompressor, woxByteSpan data) {
    if (!decompressor->src) decompressor->src = allocate<MemorySource>(common(decompressor));
    if (!decompressor->src) fail(decompressor, woxImgJPEGMessage::OutOfMemory);
    auto& source = *static_cast<MemorySource*>(decompressor->src);
    source.next_input_byte = nullptr;
    source.bytes_in_buffer = 0;
    source.init_source = woxImg_init_source;
    source.fill_input_buffer = woxImg_fill_input_buffer;
    source.skip_input_data = woxImg_skip_input_data;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = [](j_decompress_ptr) {};
    source.data = data;
}

void woxImg_stream_destmgr_setup(jpeg_compress_struct* compressor, woxImgIOStream* stream) {
    if (!stream) fail(compressor, woxImgJPEGMessage::NoOutputStream);
    if (!compressor->dest) compressor->dest = allocate<StreamDestination>(common(compressor));
    if (!compressor->dest) {
        imgLogDebug("woxImgJPEGStreamDest::woxImg_stream_destmgr_setup() Memory allocation failed.");
        fail(compressor, woxImgJPEGMessage::OutOfMemory);
    }
    StreamDestination& destination = StreamDestination::of(compressor);
    destination.init_destination = woxImg_stream_destmgr_init_destination;
    destination.empty_output_buffer = woxImg_stream_destmgr_empty_output_buffer;
    destination.term_destination = woxImg_stream_destmgr_term_destination;
    destination.buffer = nullptr;
    destination.stream = stream;
}

size_t woxImg_stream_destmgr_held(const jpeg_compress_struct& compressor) {
    if (!compressor.dest || !StreamDestination::of(compressor).buffer) return 0;
    return kBlockSize - compressor.dest->free_in_buffer;
}
