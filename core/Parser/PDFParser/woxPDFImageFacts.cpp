#include "core/Parser/PDFParser/woxPDFImageFacts.h"

#include <cstring>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxMessageCatalogue.h"
#include "deplibs/wox/common/woxText.h"

namespace pdfimage {

std::string imageLabel(int objectId) {
    return objectId >= 0 ? formatText("Image object %d", objectId) : std::string("Inline image");
}

bool admitsBitmap(const std::string& what, int width, int height, uint64_t rowBytes, const char* leftOutOf) {
    if (boundedBitmapBytes(rowBytes, static_cast<uint64_t>(std::max(height, 0)))) return true;
    // The size comes from the image dictionary, and a few bytes of data can claim any size: such an image is not
    // worth gigabytes of memory and minutes of decoding.
    constexpr auto kMiB = static_cast<double>(kBytesPerMiB);
    const double needed = static_cast<double>(rowBytes) * std::max(height, 0) / kMiB;
    reportMessage(
        woxMessage(ErrorId::MemoryAllocation).recoverable(),
        formatText("%s of %d x %d pixels needs %.0f MiB, more than the %.0f MiB that one image may take, and "
                   "is left out of %s",
                   what.c_str(), width, height, needed, static_cast<double>(kMaxBitmapBytes) / kMiB, leftOutOf));
    return false;
}

std::optional<woxBytes> transposedRows(woxByteSpan rows, int width, int height, int bitsPerPixel) {
    if (width < 1 || height < 1) return std::nullopt;
    const uint64_t fromRowBytes = sampleRowBytes(width, bitsPerPixel);
    const uint64_t toRowBytes = sampleRowBytes(height, bitsPerPixel);
    const std::optional<uint64_t> fromBytes = checkedProduct(fromRowBytes, static_cast<uint64_t>(height));
    const std::optional<uint64_t> toBytes = boundedBitmapBytes(toRowBytes, static_cast<uint64_t>(width));
    if (!fromBytes || !toBytes || *fromBytes > rows.size()) return std::nullopt;
    woxBytes turned(static_cast<size_t>(*toBytes), 0);
    const auto rowAt = [&](int y) { return rows.data() + static_cast<size_t>(fromRowBytes) * static_cast<size_t>(y); };
    if (bitsPerPixel >= 8) {
        const size_t pixelBytes = static_cast<size_t>(bitsPerPixel / 8);
        for (int y = 0; y < width; ++y) {
            uint8_t* out = turned.data() + static_cast<size_t>(toRowBytes) * static_cast<size_t>(y);
            const size_t column = static_cast<size_t>(width - 1 - y) * pixelBytes;
            for (int x = 0; x < height; ++x) {
                std::memcpy(out + static_cast<size_t>(x) * pixelBytes, rowAt(height - 1 - x) + column, pixelBytes);
            }
        }
        return turned;
    }
    // Pixels of 1 or 4 bits, the first in the high bits of a byte.
    const int perByte = 8 / bitsPerPixel;
    const int mask = (1 << bitsPerPixel) - 1;
    for (int y = 0; y < width; ++y) {
        uint8_t* out = turned.data() + static_cast<size_t>(toRowBytes) * static_cast<size_t>(y);
        const int column = width - 1 - y;
        const int fromShift = 8 - bitsPerPixel * (column % perByte + 1);
        for (int x = 0; x < height; ++x) {
            const int pixel = (rowAt(height - 1 - x)[column / perByte] >> fromShift) & mask;
            out[x / perByte] |= static_cast<uint8_t>(pixel << (8 - bitsPerPixel * (x % perByte + 1)));
        }
    }
    return turned;
}

std::optional<woxBytes> transposedBitmap(woxByteSpan dib, size_t paletteBytes, int width, int height, int planes,
                                         int bitsPerPixel, int32_t pelsPerMetre) {
    const size_t prefix = kHeaderBytes + paletteBytes;
    if (dib.size() < prefix) return std::nullopt;
    std::optional<woxBytes> rows = transposedRows(dib.subspan(prefix), width, height, bitsPerPixel);
    if (!rows) return std::nullopt;
    woxBytes turned(prefix + rows->size());
    writeHeader(turned.data(), height, width, planes, bitsPerPixel, rows->size(), pelsPerMetre);
    std::memcpy(turned.data() + kHeaderBytes, dib.data() + kHeaderBytes, paletteBytes);
    std::memcpy(turned.data() + prefix, rows->data(), rows->size());
    return turned;
}

}  // namespace pdfimage
