#include "core/Parser/PDFParser/woxPDFImageFacts.h"

#include <algorithm>
#include <cstring>
#include <iterator>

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

namespace {

/// How far into the coded data the codestream may begin: a JP2 file puts its header boxes, with any profile, before.
constexpr int kCodestreamSearch = 1 << 20;

struct CodestreamSize {
    uint64_t width = 0;
    uint64_t height = 0;
    uint64_t rowBytes = 0;
};

uint64_t bigEndian(woxByteSpan bytes, size_t at, size_t count) {
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i) value = value << 8 | bytes[at + i];
    return value;
}

/// The image size of the SIZ segment that follows the start of a codestream (X'FF4F FF51').
std::optional<CodestreamSize> codestreamSize(woxByteSpan data) {
    static constexpr uint8_t kStart[] = {0xFF, 0x4F, 0xFF, 0x51};
    const auto found = std::search(data.begin(), data.end(), std::begin(kStart), std::end(kStart));
    // The marker, Lsiz, Rsiz, the sizes and offsets of the image and of the tiles, and Csiz.
    constexpr size_t kFixedBytes = 4 + 2 + 2 + 8 * 4 + 2;
    const auto at = static_cast<size_t>(found - data.begin());
    if (found == data.end() || data.size() - at < kFixedBytes) return std::nullopt;
    const uint64_t width = bigEndian(data, at + 8, 4), height = bigEndian(data, at + 12, 4);
    const uint64_t x = bigEndian(data, at + 16, 4), y = bigEndian(data, at + 20, 4);
    const uint64_t components = bigEndian(data, at + 40, 2);
    if (x >= width || y >= height) return std::nullopt;
    // Samples of more than 8 bits are decoded into 16.
    uint64_t sampleBytes = 1;
    for (uint64_t component = 0; component < components && at + kFixedBytes + 3 * component < data.size();
         ++component) {
        if ((data[at + kFixedBytes + 3 * component] & 0x7F) >= 8) sampleBytes = 2;
    }
    return CodestreamSize{width - x, height - y, (width - x) * std::max<uint64_t>(components, 1) * sampleBytes};
}

}  // namespace

bool admitsCodestream(Stream* str, const std::string& what, const char* leftOutOf) {
    if (!str || str->getKind() != strJPX || !str->getNextStream()) return true;
    Stream* coded = str->getNextStream();
    woxBytes head(kCodestreamSearch);
    coded->reset();
    const int read = coded->doGetChars(kCodestreamSearch, head.data());
    coded->close();
    head.resize(static_cast<size_t>(std::max(read, 0)));
    const std::optional<CodestreamSize> size = codestreamSize(head);
    if (!size || boundedBitmapBytes(size->rowBytes, size->height)) return true;
    return admitsBitmap(what + " (as its codestream states)", saturatingCast<int>(size->width),
                        saturatingCast<int>(size->height), size->rowBytes, leftOutOf);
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
