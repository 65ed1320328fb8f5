#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "deplibs/wox/libimage/General/woxImgDIB.h"
#include "deplibs/wox/libimage/General/woxImgEnums.h"

struct _woxImgInfo;

/// Sizes, construction, palettes and pixel access of the library's bitmaps.
/// A colour in one number has red in its lowest byte, then green, then blue.
class woxImgDIBUtils {
public:
    static constexpr int getDIBNumColors(int bitCount) {
        return bitCount == 1 || bitCount == 4 || bitCount == 8 ? 1 << bitCount : 0;
    }

    /// The width at which a row of 1 or 4 bits per pixel fills whole bytes; other depths keep theirs.
    static constexpr int64_t getByteAlignedWidth(int64_t width, int bitCount) {
        return bitCount == 1 || bitCount == 4 ? (width * bitCount + 7) / 8 * 8 / bitCount : width;
    }

    static constexpr size_t getScanlineSize(int64_t width, int bitCount) {
        return static_cast<size_t>(getByteAlignedWidth(width, bitCount) * bitCount / 8);
    }

    /// The length of the whole block.
    static constexpr size_t getDIBDataLength(int bitCount, int width, int height) {
        return static_cast<size_t>(height) * getScanlineSize(width, bitCount) +
               sizeof(_woxRGBQuad) * static_cast<size_t>(getDIBNumColors(bitCount)) + sizeof(tagBITMAPINFOHEADER);
    }
    static size_t getDIBDataLength(const _woxImgDIB* dib) { return dib ? dib->block().size() : 0; }

    /// Rounds the depth up to 1, 4, 8, 24, 32 or 48 bits. Raises TIL052 above that, and TIL021 for a size that is
    /// negative or does not fit the header.
    static tagBITMAPINFOHEADER createDIBHeader(int64_t width, int64_t height, int bitsPerPixel, int xDpi, int yDpi);

    /// The same for exactly this bit count, with no colours marked as used and nothing logged.
    static tagBITMAPINFOHEADER makeHeader(int64_t width, int64_t height, int bitCount, int xDpi, int yDpi);
    /// The bit count that `createDIBHeader` gives a depth.
    static int storedBitCount(int bitsPerPixel);
    /// Raises TIL021 for a bitmap whose size outside data states and whose rows need more than kMaxBitmapBytes, so
    /// that a few bytes claiming a huge image cost neither gigabytes nor minutes. Negative sizes are left to the
    /// header.
    static void requireBoundedSize(int64_t width, int64_t height, int bitsPerPixel);
    /// The debug lines with which every `createDIBHeader` begins and ends.
    static void logHeaderRequest(const char* className, int64_t width, int64_t height, int bitsPerPixel, int xDpi);
    static void logHeaderSizes(const tagBITMAPINFOHEADER& header);

    /// At 1 bit the pixels are 0 and the palette follows `photometric` alone: black first for BlackIsZero, else white
    /// first. At other depths the pixels are 255, and `palette` is copied as far as there is room.
    static woxImgDIBPtr createDIB(const tagBITMAPINFOHEADER& header, woxImgPaletteSpan palette,
                                  WOXIMG_PHOTOMETRIC photometric);
    static woxImgDIBPtr createDIB(int64_t width, int64_t height, int bitsPerPixel, int xDpi, int yDpi,
                                  woxImgPaletteSpan palette, WOXIMG_PHOTOMETRIC photometric);
    /// The bitmap that `createDIB` makes, with rows that `writeRow` writes over one after another, so that the
    /// pixels are written once.
    static woxImgDIBPtr createDIBOfRows(const tagBITMAPINFOHEADER& header, woxImgPaletteSpan palette,
                                        WOXIMG_PHOTOMETRIC photometric, const _woxImgDIB::RowWriter& writeRow);
    /// What `createDIB` does behind its entry line; a failed allocation is logged in the name of `caller`.
    static woxImgDIBPtr allocateDIB(const tagBITMAPINFOHEADER& header, woxImgPaletteSpan palette,
                                    WOXIMG_PHOTOMETRIC photometric, const char* caller);

    /// Takes over a block of header, palette and rows.
    static woxImgDIBPtr copyDIB(woxBytes block);
    static woxImgDIBPtr copyDIB(const _woxImgDIB& source);

    /// A zeroed bitmap for the extra samples of an image. Null, after a warning, when it has none or they take more
    /// than 64 bits.
    static woxImgDIBPtr createAlphaData(const _woxImgInfo* info);

    /// A grey ramp that begins with black when ascending, else with white.
    static woxImgPalette getGrayColorTable(int count, bool ascending);
    /// The grey equivalent of each entry.
    static woxImgPalette getGrayColorTable(woxImgPaletteSpan palette);
    /// From the colour to white when ascending, else the other way.
    static woxImgPalette getGradientColorTable(unsigned long color, int count, bool ascending);
    /// For pixels whose bits 3 to 0 are cyan, magenta, yellow and black. The first holds C, M, Y, K in each entry.
    static woxImgPalette getCMYKColorTableFor4BPP();
    static woxImgPalette getRGBColorTableFor4BPPCMYK();
    static woxImgPalette getGSColorTableFor4BPPCMYK();

    // Palette indexes at 1, 4 and 8 bits per pixel. Other depths read as 0 and are not written.

    static uint8_t getPixelIndex(const uint8_t* row, int x, int bitCount) {
        if (!row || x < 0) return 0;
        switch (bitCount) {
        case 1: return row[x >> 3] >> (7 - (x & 7)) & 1;
        case 4: return row[x >> 1] >> (x & 1 ? 0 : 4) & 0x0F;
        case 8: return row[x];
        default: return 0;
        }
    }

    static void setPixelIndex(uint8_t* row, int x, int bitCount, uint8_t index) {
        if (!row || x < 0) return;
        const auto store = [index](uint8_t& byte, int mask, int shift) {
            byte = static_cast<uint8_t>((byte & ~(mask << shift)) | (index & mask) << shift);
        };
        switch (bitCount) {
        case 1: return store(row[x >> 3], 1, 7 - (x & 7));
        case 4: return store(row[x >> 1], 0x0F, x & 1 ? 0 : 4);
        case 8: return store(row[x], 0xFF, 0);
        default: return;
        }
    }

    // A large image is copied with no more pixels than its place shows of it.

    /// How many pixels across and down of an image of `width` by `height` that is shown `shownWidth` by `shownHeight`
    /// pixels one pixel of its copy keeps: 1, or for an image of more than 64 Mi pixels more, as many as the place
    /// shows no fewer of. A turned image puts either of its sides along either side of its place.
    static int reductionOf(int64_t width, int64_t height, double shownWidth, double shownHeight);
    static constexpr int reducedCount(int count, int reduction) { return (count + reduction - 1) / reduction; }
    /// The pixel of `count` that pixel `index` of a side reduced by `reduction` shows: the middle one of its block.
    static constexpr int sampleOf(int index, int reduction, int count) {
        return std::min(index * reduction + reduction / 2, count - 1);
    }
    /// A copy of `source`, of its depth, palette and resolution, keeping one pixel of each block of `reduction`
    /// across and down.
    static woxImgDIBPtr reducedCopy(const _woxImgDIB& source, int reduction);

    /// A position outside the bitmap reads as 0 and is not written.
    static uint8_t getPixelIndex(const _woxImgDIB* dib, int x, int y);
    static void setPixelIndex(_woxImgDIB* dib, int x, int y, uint8_t index);

    /// In pixels of three bytes.
    static void swapRedAndBlue(std::span<uint8_t> pixels);
    static void swapRedAndBlue(std::span<_woxRGBQuad> entries);
    /// Four bytes become three for each pixel. The rows may be the same.
    static void convertCMYKtoRGB(const uint8_t* cmyk, uint8_t* rgb, int pixelCount);
    /// Expands palette pixels to red, green, blue. An index beyond the palette gives black.
    static void changeDataAsRGB(const uint8_t* row, int bitCount, int pixelCount, woxImgPaletteSpan palette,
                                uint8_t* rgb);

    /// The first palette index of the colour, 0 when there is none, -1 for a bitmap without a palette area.
    static int getColorTableIndex(const _woxImgDIB* dib, unsigned long color);
    /// Whether every grey level below the palette's size is in it, in any order.
    static bool isColorTableGray(woxImgPaletteSpan palette);

    /// Writes the block as it is. Gives 1, or -1 on failure.
    static int writeDIB(const char* path, const _woxImgDIB* dib);
};
