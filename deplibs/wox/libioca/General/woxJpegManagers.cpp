#include "deplibs/wox/libioca/General/woxJpegManagers.h"

#include <jerror.h>

#include <new>

#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/libioca/General/woxIOCATrace.h"

namespace zioca {
namespace {

constexpr const char* kMessages[] = {
    "Destination manager temporary buffer is NULL",
    "Memory allocation failed",
    "Input Jpeg file open failed",
    "Error occured while writing Jpeg data",
    "Unknown resolution unit specfied in Jpeg",
    "Error occured while reading jpeg input buffer",
    "Reading bytes beyond the bounds",
};

[[noreturn]] void errorExit(j_common_ptr codec) {
    JpegFailure failure;
    codec->err->format_message(codec, failure.text);
    throw failure;
}

void emitMessage(j_common_ptr codec, int level) {
    if (level < 0) errorExit(codec);
    if (level > codec->err->trace_level || !isTracing()) return;
    char text[JMSG_LENGTH_MAX];
    codec->err->format_message(codec, text);
    addMessageToTrace(text);
}

// The source holds the whole stream from the start, so asking for more means that it is cut.
boolean fillInputBuffer(j_decompress_ptr decompressor) {
    decompressor->err->msg_code = JWRN_JPEG_EOF;
    errorExit(reinterpret_cast<j_common_ptr>(decompressor));
}

void wox_skip_input_data(j_decompress_ptr decompressor, long count) {
    if (count < 1) return;
    jpeg_source_mgr& source = *decompressor->src;
    if (static_cast<size_t>(count) > source.bytes_in_buffer) {
        raiseJpegError(JpegMessage::BeyondBounds,
                       "woxJpgBufferSrc:wox_skip_input_data() Reading bytes beyond the bounds.");
    }
    source.next_input_byte += count;
    source.bytes_in_buffer -= count;
}

}  // namespace

jpeg_error_mgr* wox_jpeg_error(jpeg_error_mgr* manager) {
    jpeg_std_error(manager);
    manager->error_exit = errorExit;
    manager->emit_message = emitMessage;
    manager->addon_message_table = kMessages;
    manager->first_addon_message = toNumber(JpegMessage::NoTemporaryBuffer);
    manager->last_addon_message = toNumber(JpegMessage::BeyondBounds);
    return manager;
}

void raiseJpegError(JpegMessage message, const char* traceLine) {
    addMessageToTrace(traceLine);
    jpeg_error_mgr manager;
    jpeg_common_struct codec{};
    codec.err = wox_jpeg_error(&manager);
    manager.msg_code = toNumber(message);
    errorExit(&codec);
}

void wox_jpeg_stdio_src(jpeg_decompress_struct* decompressor, woxByteSpan bytes) {
    void* memory = decompressor->mem->alloc_small(reinterpret_cast<j_common_ptr>(decompressor), JPOOL_PERMANENT,
                                                  sizeof(jpeg_source_mgr));
    decompressor->src = new (memory) jpeg_source_mgr{
        .next_input_byte = bytes.data(),
        .bytes_in_buffer = bytes.size(),
        .init_source = [](j_decompress_ptr) {},
        .fill_input_buffer = fillInputBuffer,
        .skip_input_data = wox_skip_input_data,
        .resync_to_restart = jpeg_resync_to_restart,
        .term_source = [](j_decompress_ptr) {},
    };
}

JpegBufferDestination::JpegBufferDestination() : jpeg_destination_mgr{} {
    init_destination = [](j_compress_ptr compressor) { of(compressor).restartBlock(); };
    empty_output_buffer = [](j_compress_ptr compressor) -> boolean {
        of(compressor).copyData(of(compressor).block_.size());
        return TRUE;
    };
    term_destination = [](j_compress_ptr compressor) {
        of(compressor).copyData(of(compressor).block_.size() - of(compressor).free_in_buffer);
    };
}

JpegBufferDestination& JpegBufferDestination::of(j_compress_ptr compressor) {
    return *static_cast<JpegBufferDestination*>(compressor->dest);
}

void JpegBufferDestination::restartBlock() {
    next_output_byte = block_.data();
    free_in_buffer = block_.size();
}

void JpegBufferDestination::copyData(size_t count) {
    try {
        appendBytes(output_, {block_.data(), count});
    } catch (const std::bad_alloc&) {
        raiseJpegError(JpegMessage::NoMemory,
                       output_.empty() ? "woxJpgBufferDest:wox_buff_destmgr_copyData() Memory allocation failed(1) "
                                       : "woxJpgBufferDest:wox_buff_destmgr_copyData() Memory allocation failed(2) ");
    }
    restartBlock();
}

}  // namespace zioca
