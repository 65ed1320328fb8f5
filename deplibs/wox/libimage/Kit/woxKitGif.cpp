#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/libimage/Kit/woxKitCodecs.h"
#include "deplibs/wox/libimage/Kit/woxKitColors.h"
#include "deplibs/wox/libimage/Kit/woxKitRows.h"

namespace wox::kit {
namespace {

constexpr int kMostColors = 256;
/// A code of 12 bits stands for at most 4,096 pixels.
constexpr uint64_t kMostPixelsPerByte = 2731;

void closeInput(GifFileType* gif) {
    DGifCloseFile(gif, nullptr);
}

void closeOutput(GifFileType* gif) {
    EGifCloseFile(gif, nullptr);
}

[[noreturn]] void fail(int code) {
    const char* text = GifErrorString(code);
    throw Error(text ? text : "GIF error");
}

int readBytes(GifFileType* gif, GifByteType* buffer, int count) {
    const woxByteSpan bytes = static_cast<woxByteReader*>(gif->UserData)->take(count);
    std::ranges::copy(bytes, buffer);
    return static_cast<int>(bytes.size());
}

int writeBytes(GifFileType* gif, const GifByteType* bytes, int count) try {
    appendBytes(*static_cast<woxBytes*>(gif->UserData), woxByteSpan(bytes, count));
    return count;
} catch (const std::bad_alloc&) {
    return 0;
}

/// Walks the frames of a file. Each is a picture of its own size; none is drawn over an earlier one.
class GifReader {
public:
    explicit GifReader(woxByteSpan file) : input_(file) {
        int code = 0;
        gif_.reset(DGifOpen(&input_, readBytes, &code));
        if (!gif_) fail(code);
    }

    /// Moves to the start of the next frame. A missing trailer ends the file as well as a trailer does.
    bool findFrame() {
        transparentIndex_.reset();
        while (!input_.atEnd()) {
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            check(DGifGetRecordType(gif_.get(), &type));
            if (type != EXTENSION_RECORD_TYPE) return type == IMAGE_DESC_RECORD_TYPE;
            readExtension();
        }
        return false;
    }

    void skipFrame() {
        check(DGifGetImageHeader(gif_.get()));
        int codeSize = 0;
        GifByteType* block = nullptr;
        check(DGifGetCode(gif_.get(), &codeSize, &block));
        while (block) check(DGifGetCodeNext(gif_.get(), &block));
    }

    Picture readFrame() {
        check(DGifGetImageHeader(gif_.get()));
        const GifImageDesc& frame = gif_->Image;
        checkSize(frame.Width, frame.Height, 8);
        checkEnoughData(bytesPerRow(frame.Width, 8) * frame.Height, input_.remaining() * kMostPixelsPerByte);

        Picture picture{CxImage(frame.Width, frame.Height, 8), transparentIndex_};
        if (const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif_->SColorMap) {
            std::transform(map->Colors, map->Colors + std::min(map->ColorCount, kMostColors),
                           picture.image.palette().begin(),
                           [](const GifColorType& color) { return colorOf(color.Red, color.Green, color.Blue); });
        } else {
            picture.image.setGrayPalette(kMostColors);
        }

        const auto readPass = [&](int first, int step) {
            for (int y = first; y < frame.Height; y += step) {
                check(DGifGetLine(gif_.get(), picture.image.row(y), frame.Width));
            }
        };
        constexpr std::array<int, 2> kInterlacePasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
        if (frame.Interlace) {
            for (const auto& [first, step] : kInterlacePasses) readPass(first, step);
        } else {
            readPass(0, 1);
        }
        return picture;
    }

    /// A damaged frame counts, so that asking for it fails instead of the file seeming shorter.
    int countRemainingFrames() {
        int count = 0;
        try {
            while (findFrame()) {
                ++count;
                skipFrame();
            }
        } catch (const Error&) {
        }
        return count;
    }

private:
    void check(int result) const {
        if (result != GIF_OK) fail(gif_->Error);
    }

    void readExtension() {
        int function = 0;
        GifByteType* block = nullptr;
        check(DGifGetExtension(gif_.get(), &function, &block));
        GraphicsControlBlock control;
        if (block && function == GRAPHICS_EXT_FUNC_CODE &&
            DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK &&
            control.TransparentColor != NO_TRANSPARENT_COLOR) {
            transparentIndex_ = control.TransparentColor;
        }
        while (block) check(DGifGetExtensionNext(gif_.get(), &block));
    }

    woxByteReader input_;
    woxHandle<GifFileType, closeInput> gif_;
    std::optional<int> transparentIndex_;
};

}  // namespace

Picture decodeGif(woxByteSpan file, int frame) {
    GifReader reader(file);
    for (int index = 0; reader.findFrame(); ++index) {
        if (index == frame) {
            Picture picture = reader.readFrame();
            picture.frameCount = frame + 1 + reader.countRemainingFrames();
            return picture;
        }
        reader.skipFrame();
    }
    throw Error("The file has no such frame");
}

woxBytes encodeGif(const Raster& source) {
    if (source.width > UINT16_MAX || source.height > UINT16_MAX) throw Error("The image is too large for GIF");
    if (!source.isIndexed()) return encodeGif(reduceTo8Bits(source).raster());

    std::vector<GifColorType> colors;
    for (const _woxRGBQuad& color : source.palette) colors.push_back({color.red, color.green, color.blue});
    const ColorMapObject map = {static_cast<int>(colors.size()), source.bits, false, colors.data()};

    woxBytes file;
    int code = 0;
    woxHandle<GifFileType, closeOutput> gif(EGifOpen(&file, writeBytes, &code));
    if (!gif) fail(code);
    const auto check = [&](int result) {
        if (result != GIF_OK) fail(gif->Error);
    };
    check(EGifPutScreenDesc(gif.get(), source.width, source.height, 8, 0, &map));
    check(EGifPutImageDesc(gif.get(), 0, 0, source.width, source.height, false, nullptr));
    woxBytes indexes(source.width);
    for (int y = 0; y < source.height; ++y) {
        unpackIndexes(source.row(y), source.width, source.bits, indexes.data());
        check(EGifPutLine(gif.get(), indexes.data(), source.width));
    }
    gif.reset();  // writes the trailer
    return file;
}

}  // namespace wox::kit
