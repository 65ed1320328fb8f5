#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "deplibs/wox/libimage/Kit/woxKitCodecs.h"
#include "deplibs/wox/libimage/Kit/woxKitRows.h"

namespace wox::kit {
namespace {

constexpr uint64_t kBestDeflateRatio = 1032;

/// A libpng reader or writer whose failures arrive as exceptions.
class Session {
public:
    enum class Direction { Read, Write };

    explicit Session(Direction direction) : direction_(direction) {
        const auto create = direction == Direction::Read ? png_create_read_struct : png_create_write_struct;
        png = create(PNG_LIBPNG_VER_STRING, this, onError, [](png_structp, png_const_charp) {});
        info = png_create_info_struct(png);
        if (!info) {
            destroy();
            throw SizeError();
        }
        png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() { destroy(); }

    /// libpng leaves `calls` by longjmp, so they must hold nothing that has a destructor.
    template <typename Calls>
    void run(const Calls& calls) {
        if (setjmp(png_jmpbuf(png))) throw Error(message_);
        calls();
    }

    png_structp png = nullptr;
    png_infop info = nullptr;

private:
    static void onError(png_structp png, png_const_charp message) {
        auto& session = *static_cast<Session*>(png_get_error_ptr(png));
        std::snprintf(session.message_, sizeof session.message_, "%s", message);
        png_longjmp(png, 1);
    }

    void destroy() {
        direction_ == Direction::Read ? png_destroy_read_struct(&png, &info, nullptr)
                                      : png_destroy_write_struct(&png, &info);
    }

    Direction direction_;
    char message_[256] = {};
};

void readBytes(png_structp png, png_bytep buffer, size_t count) {
    const woxByteSpan bytes = static_cast<woxByteReader*>(png_get_io_ptr(png))->take(count);
    if (bytes.size() != count) png_error(png, "The image data is cut short");
    std::ranges::copy(bytes, buffer);
}

void writeBytes(png_structp png, png_bytep bytes, size_t count) {
    try {
        return appendBytes(*static_cast<woxBytes*>(png_get_io_ptr(png)), woxByteSpan(bytes, count));
    } catch (const std::bad_alloc&) {
    }
    png_error(png, "Out of memory");
}

class PngReader {
public:
    explicit PngReader(woxByteSpan file) : input_(file) {
        session_.run([&] {
            png_set_read_fn(png_, &input_, readBytes);
            png_read_info(png_, info_);
        });
        width_ = static_cast<int>(png_get_image_width(png_, info_));
        height_ = static_cast<int>(png_get_image_height(png_, info_));
        depth_ = png_get_bit_depth(png_, info_);
        colorType_ = png_get_color_type(png_, info_);
    }

    Picture read() {
        const int bits = isRgb() ? 24 : depth_ == 2 ? 4 : std::min(depth_, 8);
        checkSize(width_, height_, bits);
        checkEnoughData(png_get_rowbytes(png_, info_) * height_, input_.remaining() * kBestDeflateRatio);

        Picture picture{CxImage(width_, height_, bits)};
        picture.image.setResolution(toDotsPerInch(png_get_x_pixels_per_meter(png_, info_)),
                                    toDotsPerInch(png_get_y_pixels_per_meter(png_, info_)));
        readPalette(picture.image);
        const bool keyed = png_get_valid(png_, info_, PNG_INFO_tRNS) != 0;
        if ((colorType_ & PNG_COLOR_MASK_ALPHA) || (keyed && (isRgb() || depth_ == 16))) {
            readWithAlpha(picture);
        } else {
            readPlain(picture.image);
            if (keyed) readIndexTransparency(picture);
        }
        return picture;
    }

private:
    bool isRgb() const { return colorType_ == PNG_COLOR_TYPE_RGB || colorType_ == PNG_COLOR_TYPE_RGB_ALPHA; }

    void readPalette(CxImage& image) const {
        if (isRgb()) return;
        if (colorType_ != PNG_COLOR_TYPE_PALETTE) return image.setGrayPalette(1 << std::min(depth_, 8));
        png_colorp colors = nullptr;
        int count = 0;
        png_get_PLTE(png_, info_, &colors, &count);
        std::transform(colors, colors + std::min<size_t>(count, image.palette().size()), image.palette().begin(),
                       [](const png_color& color) { return colorOf(color.red, color.green, color.blue); });
    }

    void readRows(uint8_t* pixels, size_t rowSize, bool withAlpha) {
        session_.run([&] {
            if (withAlpha) png_set_tRNS_to_alpha(png_);
            png_set_scale_16(png_);
            const int passes = png_set_interlace_handling(png_);
            png_read_update_info(png_, info_);
            if (png_get_rowbytes(png_, info_) > rowSize) png_error(png_, "This PNG layout is not supported");
            for (int pass = 0; pass < passes; ++pass) {
                for (int y = 0; y < height_; ++y) png_read_row(png_, pixels + y * rowSize, nullptr);
            }
        });
    }

    void readPlain(CxImage& image) {
        readRows(image.row(0), image.raster().rowSize(), false);
        if (depth_ != 2) return;
        woxBytes indexes(width_);
        for (int y = 0; y < height_; ++y) {
            unpackIndexes(image.row(y), width_, 2, indexes.data());
            packIndexes(indexes.data(), width_, 4, image.row(y));
        }
    }

    void readWithAlpha(Picture& picture) {
        const int colors = isRgb() ? kRgbSize : 1;
        const size_t rowSize = static_cast<size_t>(width_) * (colors + 1);
        woxBytes samples(rowSize * height_);
        readRows(samples.data(), rowSize, true);
        picture.alphaMask = CxImage::bilevel(width_, height_);
        for (int y = 0; y < height_; ++y) {
            const uint8_t* pixel = &samples[y * rowSize];
            setMaskRow(*picture.alphaMask, y, pixel + colors, colors + 1);
            uint8_t* row = picture.image.row(y);
            for (int x = 0; x < width_; ++x, pixel += colors + 1) row = std::copy_n(pixel, colors, row);
        }
    }

    /// One clear entry among opaque ones is a transparent index; anything else needs a mask.
    void readIndexTransparency(Picture& picture) const {
        const Raster& image = picture.image.raster();
        png_bytep stated = nullptr;
        int count = 0;
        png_color_16p key = nullptr;
        png_get_tRNS(png_, info_, &stated, &count, &key);
        woxBytes alpha(image.palette.size(), 255);
        if (colorType_ == PNG_COLOR_TYPE_PALETTE) {
            std::copy_n(stated, std::min<size_t>(count, alpha.size()), alpha.begin());
        } else if (key->gray < alpha.size()) {
            alpha[key->gray] = 0;
        }

        const auto translucent = std::ssize(alpha) - std::ranges::count(alpha, 255);
        const auto clear = std::ranges::find(alpha, 0);
        if (translucent == 1 && clear != alpha.end()) {
            picture.transparentIndex = static_cast<int>(clear - alpha.begin());
        } else if (translucent > 0) {
            picture.alphaMask = CxImage::bilevel(width_, height_);
            woxBytes row(width_);
            for (int y = 0; y < height_; ++y) {
                unpackIndexes(image.row(y), width_, image.bits, row.data());
                for (uint8_t& pixel : row) pixel = alpha[pixel];
                setMaskRow(*picture.alphaMask, y, row.data(), 1);
            }
        }
    }

    woxByteReader input_;
    Session session_{Session::Direction::Read};
    png_structp png_ = session_.png;
    png_infop info_ = session_.info;
    int width_ = 0;
    int height_ = 0;
    int depth_ = 0;
    int colorType_ = 0;
};

bool isGrayRamp(woxImgPaletteSpan palette) {
    for (size_t i = 0; i < palette.size(); ++i) {
        const size_t level = i * 255 / (palette.size() - 1);
        if (palette[i].red != level || palette[i].green != level || palette[i].blue != level) return false;
    }
    return true;
}

// Palette indexes and grey levels of fewer than eight bits, as a drawn page has them, are flat areas and strokes
// that go on from the row above. libpng would compress them unfiltered with zlib's full search, which spends most
// of its time on long runs. libdeflate, given the whole image at once, takes half the time for files no larger,
// on pages drawn at 50 and at 240 dots per inch. Eight-bit grey and colour, where photographs gain from libpng's
// choice of filters, are left to libpng.
constexpr int kRowsDeflateLevel = 7;
constexpr size_t kDataChunkSize = 256 * 1024;

// The build does not vectorise byte loops, so the rows are filtered eight bytes at a time.
constexpr uint64_t kLow7 = 0x7F7F'7F7F'7F7F'7F7FULL;
constexpr uint64_t kHigh = ~kLow7;
constexpr uint64_t kEachByte = 0x0101'0101'0101'0101ULL;

uint64_t wordAt(const uint8_t* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

size_t nonZeroBytes(uint64_t word) {
    const uint64_t marks = ((((word & kLow7) + kLow7) | word) & kHigh) >> 7;
    return (marks * kEachByte) >> 56;
}

/// Each byte of `a` less the same byte of `b`, modulo 256.
uint64_t byteDifferences(uint64_t a, uint64_t b) {
    return ((a | kHigh) - (b & kLow7)) ^ ((a ^ ~b) & kHigh);
}

/// The row above predicts a row where it clears at least half of the row's non-zero bytes; elsewhere predicting
/// breaks up the repeats within the row that the compressor would have found.
bool isPredictedByRowAbove(const uint8_t* row, const uint8_t* above, size_t size) {
    size_t kept = 0;
    size_t left = 0;
    size_t i = 0;
    for (; i + sizeof(uint64_t) <= size; i += sizeof(uint64_t)) {
        const uint64_t word = wordAt(row + i);
        kept += nonZeroBytes(word);
        left += nonZeroBytes(word ^ wordAt(above + i));
    }
    for (; i < size; ++i) {
        kept += row[i] != 0;
        left += row[i] != above[i];
    }
    return left * 2 < kept;
}

void subtractRowAbove(const uint8_t* row, const uint8_t* above, size_t size, uint8_t* out) {
    size_t i = 0;
    for (; i + sizeof(uint64_t) <= size; i += sizeof(uint64_t)) {
        const uint64_t difference = byteDifferences(wordAt(row + i), wordAt(above + i));
        std::memcpy(out + i, &difference, sizeof difference);
    }
    for (; i < size; ++i) out[i] = static_cast<uint8_t>(row[i] - above[i]);
}

/// The image data: each row after its filter byte, compressed as one zlib stream.
woxBytes compressedRows(const Raster& source) {
    const size_t rowSize = source.rowSize();
    const size_t size = (rowSize + 1) * source.height;
    const auto rows = std::make_unique_for_overwrite<uint8_t[]>(size);
    for (int y = 0; y < source.height; ++y) {
        const uint8_t* row = source.row(y);
        uint8_t* out = &rows[y * (rowSize + 1)];
        if (y > 0 && isPredictedByRowAbove(row, source.row(y - 1), rowSize)) {
            *out = PNG_FILTER_VALUE_UP;
            subtractRowAbove(row, source.row(y - 1), rowSize, out + 1);
        } else {
            *out = PNG_FILTER_VALUE_NONE;
            std::copy_n(row, rowSize, out + 1);
        }
    }

    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(kRowsDeflateLevel), &libdeflate_free_compressor);
    if (!compressor) throw std::bad_alloc();
    // Left uninitialised: most of it is never touched, and so takes no memory.
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), size);
    const auto compressed = std::make_unique_for_overwrite<uint8_t[]>(bound);
    const size_t length = libdeflate_zlib_compress(compressor.get(), rows.get(), size, compressed.get(), bound);
    return woxBytes(compressed.get(), compressed.get() + length);
}

void writeChunk(png_structp png, const char* name, woxByteSpan data) {
    png_write_chunk(png, reinterpret_cast<png_const_bytep>(name), data.data(), data.size());
}

}  // namespace

Picture decodePng(woxByteSpan file, int) {
    return PngReader(file).read();
}

woxBytes encodePng(const Raster& source) {
    const int colorType = !source.isIndexed()          ? PNG_COLOR_TYPE_RGB
                          : isGrayRamp(source.palette) ? PNG_COLOR_TYPE_GRAY
                                                       : PNG_COLOR_TYPE_PALETTE;
    std::vector<png_color> colors;
    for (const _woxRGBQuad& color : source.palette) colors.push_back({color.red, color.green, color.blue});

    const bool ownCoding = colorType == PNG_COLOR_TYPE_PALETTE || source.bits < 8;
    const woxBytes imageData = ownCoding ? compressedRows(source) : woxBytes();
    woxBytes file;
    Session session(Session::Direction::Write);
    session.run([&] {
        png_structp png = session.png;
        png_set_write_fn(png, &file, writeBytes, [](png_structp) {});
        png_set_IHDR(png, session.info, source.width, source.height, std::min(source.bits, 8), colorType,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (colorType == PNG_COLOR_TYPE_PALETTE) {
            png_set_PLTE(png, session.info, colors.data(), static_cast<int>(colors.size()));
        }
        if (source.xDpi > 0 && source.yDpi > 0) {
            png_set_pHYs(png, session.info, toPixelsPerMetre(source.xDpi), toPixelsPerMetre(source.yDpi),
                         PNG_RESOLUTION_METER);
        }
        png_write_info(png, session.info);
        if (!ownCoding) {
            for (int y = 0; y < source.height; ++y) png_write_row(png, source.row(y));
            return png_write_end(png, nullptr);
        }
        for (size_t start = 0; start < imageData.size(); start += kDataChunkSize) {
            writeChunk(png, "IDAT",
                       woxByteSpan(imageData).subspan(start, std::min(kDataChunkSize, imageData.size() - start)));
        }
        writeChunk(png, "IEND", {});
    });
    return file;
}

}  // namespace wox::kit
