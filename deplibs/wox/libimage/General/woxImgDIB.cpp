#include "deplibs/wox/libimage/General/woxImgDIB.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgException.h"

namespace {

constexpr size_t kHeaderSize = sizeof(tagBITMAPINFOHEADER);

size_t pixelOffsetOf(const tagBITMAPINFOHEADER& header) {
    return header.biSize + sizeof(_woxRGBQuad) * woxImgDIBUtils::getDIBNumColors(header.biBitCount);
}

/// The header's image size, raised to what its rows take where it says less.
uint32_t imageSizeOf(const tagBITMAPINFOHEADER& header) {
    std::optional<uint32_t> size;
    if (header.biWidth >= 0) {
        size = checkedProduct<uint32_t>(bytesPerRow(header.biWidth, header.biBitCount), header.biHeight);
    }
    if (!size) throwImgError(woxImgMsg::OutOfMemory);
    return std::max(*size, header.biSizeImage);
}

void requireLength(const woxBytes& block, size_t length) {
    if (block.size() < length) throwImgError(woxImgMsg::InsufficientData, "DIB", length, block.size());
}

}  // namespace

_woxImgDIB::_woxImgDIB(const tagBITMAPINFOHEADER& header, uint8_t fill) {
    tagBITMAPINFOHEADER own = header;
    own.biSize = kHeaderSize;
    own.biSizeImage = imageSizeOf(header);
    pixelOffset_ = pixelOffsetOf(own);
    block_.assign(pixelOffset_ + own.biSizeImage, fill);
    std::fill_n(block_.begin(), pixelOffset_, 0);
    std::memcpy(block_.data(), &own, kHeaderSize);
}

_woxImgDIB::_woxImgDIB(const tagBITMAPINFOHEADER& header, uint8_t fill, const RowWriter& writeRow) {
    tagBITMAPINFOHEADER own = header;
    own.biSize = kHeaderSize;
    own.biSizeImage = imageSizeOf(header);
    pixelOffset_ = pixelOffsetOf(own);
    const size_t rowLength = bytesPerRow(own.biWidth, own.biBitCount);
    const size_t rows = own.biHeight > 0 ? static_cast<size_t>(own.biHeight) : 0;
    block_.reserve(pixelOffset_ + own.biSizeImage);
    const auto* headerBytes = reinterpret_cast<const uint8_t*>(&own);
    block_.insert(block_.end(), headerBytes, headerBytes + kHeaderSize);
    block_.resize(pixelOffset_, 0);
    woxBytes row(rowLength, fill);
    for (size_t y = 0; y < rows; ++y) {
        std::fill(row.begin(), row.end(), fill);
        writeRow(y, row);
        block_.insert(block_.end(), row.begin(), row.end());
    }
    block_.resize(pixelOffset_ + own.biSizeImage, fill);
}

_woxImgDIB::_woxImgDIB(woxBytes block) : block_(std::move(block)) {
    requireLength(block_, kHeaderSize);
    if (header().biSize < kHeaderSize) {
        throwImgError(woxImgMsg::InsufficientData, "DIB", kHeaderSize, header().biSize);
    }
    header().biSizeImage = imageSizeOf(header());
    pixelOffset_ = pixelOffsetOf(header());
    requireLength(block_, pixelOffset_ + header().biSizeImage);
    hasPalette_ = paletteSize() > 0;
}

void _woxImgDIB::setPalette(woxImgPaletteSpan colors) {
    const size_t count = std::min(colors.size(), paletteSize());
    if (count == 0) return;
    std::memmove(block_.data() + header().biSize, colors.data(), count * sizeof(_woxRGBQuad));
    hasPalette_ = true;
}

woxBytes _woxImgDIB::releaseBlock() && {
    block_.resize(block().size());
    pixelOffset_ = 0;
    hasPalette_ = false;
    return std::move(block_);
}

void _woxImgDIB::keepRows(int64_t count) {
    header().biHeight = static_cast<int32_t>(std::clamp<int64_t>(count, 0, height()));
    header().biSizeImage = static_cast<uint32_t>(rowLength() * height());
}

void _woxImgDIB::keepColumns(int64_t count) {
    const int64_t kept = std::clamp<int64_t>(count, 0, width());
    const size_t sourceLength = rowLength();
    const size_t length = bytesPerRow(kept, bitCount());
    const unsigned bitsInLastByte = static_cast<unsigned>(kept * bitCount() % 8);
    uint8_t* const first = block_.data() + pixelOffset_;
    // Rows only get shorter, so each lands at or before where it was.
    for (size_t y = 0; y < static_cast<size_t>(height()); ++y) {
        uint8_t* const row = first + y * length;
        std::memmove(row, first + y * sourceLength, length);
        if (bitsInLastByte != 0) row[length - 1] &= static_cast<uint8_t>(0xFF00 >> bitsInLastByte);
    }
    header().biWidth = static_cast<int32_t>(kept);
    header().biSizeImage = static_cast<uint32_t>(length * height());
}
