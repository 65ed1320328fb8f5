#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "deplibs/wox/common/woxBitmapHeader.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/libimage/General/woxImgPixels.h"

/// A bitmap that owns its one block: header, palette (2, 16 or 256 entries up to 8 bits per pixel), rows.
///
/// Unlike in BMP files, rows are padded to whole bytes only, the producer's first row comes first, and 24-bit pixels
/// are red, green, blue. The leftmost pixel of a byte is in its high bits. Construction makes sure that the block holds
/// every row that the header announces. Make one with woxImgDIBUtils::createDIB; copying copies the block.
class _woxImgDIB {
public:
    /// A zeroed palette area and pixels of the byte `fill`. Raises TIL021 for a size that no block could have; memory
    /// that runs out passes as std::bad_alloc, which ends the conversion rather than the one image.
    explicit _woxImgDIB(const tagBITMAPINFOHEADER& header, uint8_t fill = 0);
    /// Takes over a finished block. Raises TIL055 when it is shorter than its header says.
    explicit _woxImgDIB(woxBytes block);
    /// Fills one row after another, from the first, with `writeRow`, which gets a row of the byte `fill` to write
    /// over; the palette area is zeroed. The block is written once, not cleared first. Raises TIL021 as above.
    using RowWriter = std::function<void(size_t y, std::span<uint8_t> row)>;
    _woxImgDIB(const tagBITMAPINFOHEADER& header, uint8_t fill, const RowWriter& writeRow);

    const tagBITMAPINFOHEADER& header() const { return *reinterpret_cast<const tagBITMAPINFOHEADER*>(block_.data()); }
    /// For the resolutions and colour counts. The geometry changes only through `keepRows`.
    tagBITMAPINFOHEADER& header() { return *reinterpret_cast<tagBITMAPINFOHEADER*>(block_.data()); }

    int width() const { return header().biWidth; }
    int height() const { return header().biHeight; }
    int bitCount() const { return header().biBitCount; }
    size_t rowLength() const { return bytesPerRow(width(), bitCount()); }

    /// False above 8 bits per pixel, and while nobody has given the palette area its colours.
    bool hasPalette() const { return hasPalette_; }
    /// The whole palette area, also when `hasPalette()` is false; empty above 8 bits per pixel.
    woxImgPaletteSpan palette() const {
        return {reinterpret_cast<const _woxRGBQuad*>(block_.data() + header().biSize), paletteSize()};
    }
    /// Copies as many entries as fit. An empty span changes nothing.
    void setPalette(woxImgPaletteSpan colors);

    woxByteSpan pixels() const { return {block_.data() + pixelOffset_, header().biSizeImage}; }
    std::span<uint8_t> pixels() { return {block_.data() + pixelOffset_, header().biSizeImage}; }
    woxByteSpan row(size_t y) const { return pixels().subspan(y * rowLength(), rowLength()); }
    std::span<uint8_t> row(size_t y) { return pixels().subspan(y * rowLength(), rowLength()); }

    /// Header, palette and pixels.
    woxByteSpan block() const { return {block_.data(), pixelOffset_ + header().biSizeImage}; }
    /// Hands the block over, as `block` shows it, without copying it; the bitmap is left empty, only to be destroyed.
    woxBytes releaseBlock() &&;

    /// Cuts the bitmap to its first rows; it never grows.
    void keepRows(int64_t count);
    /// Cuts the bitmap to its first columns and clears the bits after them in the last byte of each row; it never
    /// grows.
    void keepColumns(int64_t count);

private:
    size_t paletteSize() const { return (pixelOffset_ - header().biSize) / sizeof(_woxRGBQuad); }

    woxBytes block_;
    size_t pixelOffset_ = 0;
    bool hasPalette_ = false;
};

using woxImgDIBPtr = std::unique_ptr<_woxImgDIB>;
