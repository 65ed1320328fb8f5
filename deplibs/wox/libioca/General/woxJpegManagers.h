#pragma once

#include <array>
#include <cstdio>  // jpeglib.h needs FILE.

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "deplibs/wox/common/woxBytes.h"

/// What libjpeg needs to work in memory and to fail by throwing `JpegFailure`.
namespace zioca {

/// The messages added to libjpeg's.
enum class JpegMessage {
    NoTemporaryBuffer = 1001,
    NoMemory,
    OpenFailed,
    WriteFailed,
    UnknownResolutionUnit,
    ReadFailed,
    BeyondBounds,
};

struct JpegFailure {
    char text[JMSG_LENGTH_MAX];
};

/// Sets up an error manager that throws on every error and on every warning.
jpeg_error_mgr* wox_jpeg_error(jpeg_error_mgr* manager);

/// Traces the line and throws the message.
[[noreturn]] void raiseJpegError(JpegMessage message, const char* traceLine);

/// Makes a stream in memory, which must outlive the decompressor, its source.
void wox_jpeg_stdio_src(jpeg_decompress_struct* decompressor, woxByteSpan bytes);

/// A destination that collects a compressor's output.
class JpegBufferDestination : public jpeg_destination_mgr {
public:
    JpegBufferDestination();

    woxByteSpan output() const { return output_; }

private:
    static JpegBufferDestination& of(j_compress_ptr compressor);
    void restartBlock();
    void copyData(size_t count);

    std::array<JOCTET, 8192> block_;
    woxBytes output_;
};

}  // namespace zioca
