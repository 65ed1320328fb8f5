#include "deplibs/wox/libioca/General/woxG4Decoder.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <new>

#include "deplibs/gpl/libtiff/contrib/wox/tif_scanline.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxTempFile.h"
#include "deplibs/wox/libioca/General/woxIOCATrace.h"

namespace zioca {
namespace {

constexpr uint32_t kDirectoryOffset = 8;
constexpr uint32_t kXResolutionOffset = 178;
constexpr uint32_t kYResolutionOffset = 186;
constexpr uint32_t kHeaderLength = 194;
constexpr uint32_t kUnitsPerBase = 10;

struct DirectoryEntry {
    uint16_t tag;
    TIFFDataType type;
    uint32_t value;
};

DirectoryEntry sizeEntry(uint16_t tag, uint32_t size) {
    return {tag, size > UINT16_MAX ? TIFF_LONG : TIFF_SHORT, size};
}

/// The header that makes the data the only strip of a little-endian TIFF file.
woxBytes prepareTiff(const tagBITMAPINFOHEADER& bitmap, uint16_t compression, uint16_t fillOrder, int xResolution,
                     int yResolution, size_t dataLength) {
    const DirectoryEntry entries[] = {
        {TIFFTAG_OSUBFILETYPE, TIFF_SHORT, OFILETYPE_IMAGE},
        sizeEntry(TIFFTAG_IMAGEWIDTH, bitmap.biWidth),
        sizeEntry(TIFFTAG_IMAGELENGTH, bitmap.biHeight),
        {TIFFTAG_BITSPERSAMPLE, TIFF_SHORT, 1},
        {TIFFTAG_COMPRESSION, TIFF_SHORT, compression},
        {TIFFTAG_PHOTOMETRIC, TIFF_SHORT, PHOTOMETRIC_MINISWHITE},
        {TIFFTAG_FILLORDER, TIFF_SHORT, fillOrder},
        {TIFFTAG_STRIPOFFSETS, TIFF_LONG, kHeaderLength},
        {TIFFTAG_SAMPLESPERPIXEL, TIFF_SHORT, 1},
        {TIFFTAG_ROWSPERSTRIP, TIFF_LONG, static_cast<uint32_t>(bitmap.biHeight)},
        {TIFFTAG_STRIPBYTECOUNTS, TIFF_LONG, static_cast<uint32_t>(dataLength)},
        {TIFFTAG_XRESOLUTION, TIFF_RATIONAL, kXResolutionOffset},
        {TIFFTAG_YRESOLUTION, TIFF_RATIONAL, kYResolutionOffset},
    };

    woxBytes header;
    appendLittleEndian<2>(header, TIFF_LITTLEENDIAN);
    appendLittleEndian<2>(header, TIFF_VERSION_CLASSIC);
    appendLittleEndian<4>(header, kDirectoryOffset);
    appendLittleEndian<2>(header, std::size(entries));
    for (const DirectoryEntry& entry : entries) {
        appendLittleEndian<2>(header, entry.tag);
        appendLittleEndian<2>(header, entry.type);
        appendLittleEndian<4>(header, 1);
        appendLittleEndian<4>(header, entry.value);
    }
    appendLittleEndian<4>(header, 0);              // No further directory.
    appendLittleEndian<8>(header, kHeaderLength);  // Filler.
    for (const int resolution : {xResolution, yResolution}) {
        appendLittleEndian<4>(header, resolution);
        appendLittleEndian<4>(header, kUnitsPerBase);
    }
    return header;
}

/// The header and the data, which libtiff reads as one file.
struct MemoryFile {
    uint64_t size() const { return header.size() + data.size(); }

    woxBytes header;
    woxByteSpan data;
    uint64_t position = 0;
    bool sawError = false;
};

MemoryFile& fileOf(void* handle) {
    return *static_cast<MemoryFile*>(handle);
}

tmsize_t MemReadProc(thandle_t handle, void* buffer, tmsize_t count) {
    MemoryFile& file = fileOf(handle);
    const woxByteSpan fromHeader = clampedSpan(file.header, file.position, count);
    const uint64_t dataOffset = std::max<uint64_t>(file.position, kHeaderLength) - kHeaderLength;
    const woxByteSpan fromData = clampedSpan(file.data, dataOffset, count - fromHeader.size());
    std::ranges::copy(fromData, std::ranges::copy(fromHeader, static_cast<uint8_t*>(buffer)).out);
    const size_t copied = fromHeader.size() + fromData.size();
    file.position += copied;
    return static_cast<tmsize_t>(copied);
}

tmsize_t DummyWriteProc(thandle_t, void*, tmsize_t count) {
    return count;
}

toff_t MemSeekProc(thandle_t handle, toff_t offset, int whence) {
    MemoryFile& file = fileOf(handle);
    switch (whence) {
    case SEEK_CUR: return file.position += offset;
    case SEEK_END: return file.position = file.size() + offset;
    default: return file.position = offset;
    }
}

int MemCloseProc(thandle_t) {
    return 0;
}

toff_t MemSizeProc(thandle_t handle) {
    return fileOf(handle).size();
}

int MemMapFileProc(thandle_t, void**, toff_t*) {
    return 0;
}

void MemUnmapFileProc(thandle_t, void*, toff_t) {}

// libtiff reports a bad code word but still counts the strip as read.
int noteError(TIFF*, void* handle, const char*, const char*, va_list) {
    fileOf(handle).sawError = true;
    constexpr int kPassToGlobalHandler = 0;
    return kPassToGlobalHandler;
}

// An end-of-line code inside a row ends the strip there, which libtiff also counts as read.
int noteCutRow(TIFF*, void* handle, const char* module, const char* format, va_list values) {
    if (isEndOfLineInsideGroup4Row(module, format, values)) fileOf(handle).sawError = true;
    constexpr int kPassToGlobalHandler = 0;
    return kPassToGlobalHandler;
}

woxHandle<TIFF, TIFFClose> openTiff(MemoryFile& file) {
    const woxHandle<TIFFOpenOptions, TIFFOpenOptionsFree> options(TIFFOpenOptionsAlloc());
    if (!options) throw std::bad_alloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), noteError, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), noteCutRow, &file);
    return woxHandle<TIFF, TIFFClose>(TIFFClientOpenExt("(woxMemoryInput)", "r", &file, MemReadProc, DummyWriteProc,
                                                        MemSeekProc, MemCloseProc, MemSizeProc, MemMapFileProc,
                                                        MemUnmapFileProc, options.get()));
}

void dumpTiff(const MemoryFile& file) {
    const woxFileHandle dump = createFileNoFollow("ioca.tif");
    if (!dump) return;
    std::fwrite(file.header.data(), 1, file.header.size(), dump.get());
    if (!file.data.empty()) std::fwrite(file.data.data(), 1, file.data.size(), dump.get());
}

}  // namespace

int decodeG4(const tagBITMAPINFOHEADER* header, BitOrder bitOrder, int xResolution, int yResolution, woxByteSpan data,
             uint8_t* pixels) {
    const uint16_t fillOrder = bitOrder == BitOrder::LeftToRight ? FILLORDER_MSB2LSB : FILLORDER_LSB2MSB;
    MemoryFile file{prepareTiff(*header, COMPRESSION_CCITTFAX4, fillOrder, xResolution, yResolution, data.size()),
                    data};
    if (isTracing()) dumpTiff(file);

    const auto tiff = openTiff(file);
    if (!tiff) {
        trace("woxG4Decoder:decodeG4() TIFFClient open using memory stream failed.");
        return ZIOCA_TIFF_OPEN_FAILED;
    }
    if (TIFFReadEncodedStrip(tiff.get(), 0, pixels, header->biSizeImage) == -1 || file.sawError) {
        trace("woxG4Decoder:decodeG4() Decompression G4 image data failed.");
        return ZIOCA_G4_FAILED;
    }
    return ZIOCA_OK;
}

}  // namespace zioca
