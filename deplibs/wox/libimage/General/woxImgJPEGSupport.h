#pragma once

#include <cstdio>
// jpeglib.h needs FILE and size_t to be declared.
#include <jpeglib.h>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libimage/General/woxImgErrorHandler.h"

class woxImgIOStream;

/// The messages that the library adds to libjpeg's.
enum class woxImgJPEGMessage : int {
    NoDestinationBuffer = 1001,
    OutOfMemory = 1002,
    OpenFailed = 1003,
    WriteFailed = 1004,
    UnknownResolutionUnit = 1005,
    ReadFailed = 1006,
    ReadBeyondBounds = 1007,
    NoOutputStream = 1008,
};

/// What a decompressor's client data points at. Without one, every warning counts as an error.
struct woxImgJPEGWarnings {
    bool ignore = false;
    /// The pending exception only says that the data has ended early.
    bool prematureEnd = false;
    /// The data has ended early, whether warnings are ignored or not.
    bool ended = false;
};

/// Prepares an error manager whose errors, and warnings, become the pending exception of woxImgErrorHandler.
jpeg_error_mgr* woxImg_jpeg_error(jpeg_error_mgr* manager);

/// Makes a message the pending exception, unless there is one, and returns.
void woxImg_jpeg_report(jpeg_error_mgr& manager, woxImgJPEGMessage message);

/// Reads from memory, which must outlive the decompressor.
void woxImg_jpeg_buff_srcmgr(jpeg_decompress_struct* decompressor, woxByteSpan data);

/// Writes to the borrowed stream, in blocks of 8192 bytes.
void woxImg_stream_destmgr_setup(jpeg_compress_struct* compressor, woxImgIOStream* stream);

/// The bytes that the compressor has coded into the block of a stream set up so but not yet handed to the stream.
size_t woxImg_stream_destmgr_held(const jpeg_compress_struct& compressor);

/// The result that a message names for a libjpeg call that has none.
constexpr int kNoJPEGResult = -1;

/// Runs libjpeg calls, under the rules of woxImgErrorHandler::tryLibJPEG, and throws what they leave pending.
template <typename Calls>
void woxImg_jpeg_call(const char* className, const char* call, const Calls& calls) {
    woxImgErrorHandler::tryLibJPEG(calls);
    woxImgErrorHandler::assertLibJPEGCall(className, call, kNoJPEGResult);
}
