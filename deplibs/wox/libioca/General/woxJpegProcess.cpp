#include "deplibs/wox/libioca/General/woxJpegProcess.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "deplibs/wox/common/woxCmyk.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/libioca/General/woxIOCACodes.h"
#include "deplibs/wox/libioca/General/woxIOCATrace.h"
#include "deplibs/wox/libioca/General/woxJpegManagers.h"

namespace zioca {
namespace {

constexpr int kRgbComponents = 3;
constexpr uint8_t kDotsPerInch = 1;

char sLastJpegErrorMsg[512];

void setLastJpegErrorMsg(const char* text) {
    std::snprintf(sLastJpegErrorMsg, sizeof sLastJpegErrorMsg, "Error while creating RGB Jpeg.\nMsg:%s", text);
}

/// A libjpeg compressor or decompressor with its error manager, destroyed on every way out.
template <typename Codec>
struct JpegObject : Codec {
    JpegObject() : Codec{} { this->err = wox_jpeg_error(&errors); }
    JpegObject(const JpegObject&) = delete;
    JpegObject& operator=(const JpegObject&) = delete;
    ~JpegObject() { jpeg_destroy(common()); }

    j_common_ptr common() { return reinterpret_cast<j_common_ptr>(static_cast<Codec*>(this)); }

    /// A row that lives as long as the image is being coded.
    JSAMPROW allocateRow(JDIMENSION samples) { return *this->mem->alloc_sarray(common(), JPOOL_IMAGE, samples, 1); }

    jpeg_error_mgr errors;
};

/// The rows of one ink.
class BandReader {
public:
    explicit BandReader(woxByteSpan stream) {
        jpeg_create_decompress(&codec_);
        wox_jpeg_stdio_src(&codec_, stream);
        jpeg_read_header(&codec_, TRUE);
        codec_.out_color_space = JCS_GRAYSCALE;
        jpeg_start_decompress(&codec_);
        row_ = codec_.allocateRow(codec_.output_width);
    }

    JDIMENSION width() const { return codec_.output_width; }
    JDIMENSION height() const { return codec_.output_height; }

    const JSAMPLE* readNextLine(JDIMENSION neededWidth) {
        if (width() < neededWidth || isAtEnd() || jpeg_read_scanlines(&codec_, &row_, 1) != 1) {
            raiseJpegError(JpegMessage::ReadFailed,
                           "woxJpegProcess:jpgReadNextLine() Error occured while reading jpeg input buffer.");
        }
        return row_;
    }

    void finish() {
        if (isAtEnd()) {
            jpeg_finish_decompress(&codec_);
        } else {
            trace("woxJpegProcess:jpgFinalizeDecompressor() Warning! Jpeg input buffer is not completely read.");
        }
    }

private:
    bool isAtEnd() const { return codec_.output_scanline >= height(); }

    JpegObject<jpeg_decompress_struct> codec_;
    JSAMPROW row_ = nullptr;
};

/// The RGB image being compressed.
class RgbWriter {
public:
    RgbWriter(JDIMENSION width, JDIMENSION height, int resolution, int quality) {
        jpeg_create_compress(&codec_);
        codec_.dest = &destination_;
        codec_.image_width = width;
        codec_.image_height = height;
        codec_.input_components = kRgbComponents;
        codec_.in_color_space = JCS_RGB;
        jpeg_set_defaults(&codec_);
        jpeg_set_quality(&codec_, quality, TRUE);
        codec_.density_unit = kDotsPerInch;
        codec_.X_density = codec_.Y_density = static_cast<UINT16>(resolution);
        jpeg_start_compress(&codec_, TRUE);
        row_ = codec_.allocateRow(width * kRgbComponents);
    }

    JSAMPLE* row() { return row_; }

    void writeLine() {
        if (jpeg_write_scanlines(&codec_, &row_, 1) != 1) {
            raiseJpegError(JpegMessage::WriteFailed,
                           "woxJpegProcess:jpgWriteLine() Error occured while writing Jpeg data\n");
        }
    }

    woxByteSpan finish() {
        jpeg_finish_compress(&codec_);
        return destination_.output();
    }

private:
    JpegBufferDestination destination_;
    JpegObject<jpeg_compress_struct> codec_;
    JSAMPROW row_ = nullptr;
};

using Bands = std::array<BandReader, 4>;

void convertLineToRGB(Bands& bands, JSAMPLE* rgb, JDIMENSION width) {
    const JSAMPLE* cyan = bands[0].readNextLine(width);
    const JSAMPLE* magenta = bands[1].readNextLine(width);
    const JSAMPLE* yellow = bands[2].readNextLine(width);
    const JSAMPLE* black = bands[3].readNextLine(width);
    for (JDIMENSION x = 0; x < width; ++x) {
        *rgb++ = lightThroughInk(cyan[x], black[x]);
        *rgb++ = lightThroughInk(magenta[x], black[x]);
        *rgb++ = lightThroughInk(yellow[x], black[x]);
    }
}

void convert(Bands& bands, int resolution, int quality, unsigned char** out, unsigned long* outLength) {
    const JDIMENSION width = bands[0].width();
    const JDIMENSION height = bands[0].height();
    trace("Source Jpeg Image Width:%u", width);
    trace("Source Jpeg Image Height:%u", height);

    RgbWriter writer(width, height, resolution, quality);
    for (JDIMENSION y = 0; y < height; ++y) {
        convertLineToRGB(bands, writer.row(), width);
        writer.writeLine();
    }
    trace("Number of lines processed in jpeg: %u.", height);
    const woxByteSpan jpeg = writer.finish();
    for (BandReader& band : bands) band.finish();

    woxMallocHandle<unsigned char> copy(static_cast<unsigned char*>(std::malloc(jpeg.size())));
    if (!copy)
        raiseJpegError(JpegMessage::NoMemory, "woxJpegProcess:jpgFinalizeCompressor() Memory allocation failed.");
    std::ranges::copy(jpeg, copy.get());
    *out = copy.release();
    *outLength = jpeg.size();
}

}  // namespace

int convertToRGBJpeg(int resolution, int quality, unsigned char** out, unsigned long* outLength, woxByteSpan cyan,
                     woxByteSpan magenta, woxByteSpan yellow, woxByteSpan black) {
    *out = nullptr;
    *outLength = 0;
    try {
        Bands bands = {BandReader(cyan), BandReader(magenta), BandReader(yellow), BandReader(black)};
        convert(bands, resolution, quality, out, outLength);
        return ZIOCA_OK;
    } catch (const JpegFailure& failure) {
        setLastJpegErrorMsg(failure.text);
        addMessageToTrace(sLastJpegErrorMsg);
        return ZIOCA_JPEG_FAILED;
    }
}

const char* getLastJpegErrorMsg() {
    return sLastJpegErrorMsg;
}

}  // namespace zioca
