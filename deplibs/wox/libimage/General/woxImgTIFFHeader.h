#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "deplibs/wox/common/woxBytes.h"

struct _woxRGBQuad;

// Synthetic TIFF headers. Followed by bare image data, each makes a little-endian TIFF file of one page and one strip.

/// The bare data, in the values of the TIFF tags.
struct woxTIFFHeaderFields {
    int width = 0;
    int height = 0;
    int bitsPerSample = 1;
    int photometric = 0;
    int fillOrder = 1;
    int samplesPerPixel = 1;
    int xResolution = 0;  ///< Dots per inch.
    int yResolution = 0;
    uint64_t dataLength = 0;
};

/// The length of a header without colour map or fax options.
constexpr size_t kPlainTIFFHeaderLength = 194;

/// `compression` is the tag's value. A palette counts for 2 to 23 bits per sample (from 1 bit for a palette page)
/// and must hold 2^bits entries.
woxBytes makeTIFFHeader(const woxTIFFHeaderFields& fields, int compression, const _woxRGBQuad* palette = nullptr);

/// For T.4 data. With `fillBits` every EOL code ends on a byte boundary.
woxBytes makeTIFFG3Header(const woxTIFFHeaderFields& fields, bool twoDimensional, bool fillBits);

/// Writes the size of an image and of its data into a plain header.
void setTIFFHeaderSize(woxBytes& header, uint32_t width, uint32_t height, uint32_t dataLength);

/// Reads from a header and its data as if they were one file, and gives the number of bytes read.
size_t readBehindTIFFHeader(woxByteSpan header, woxByteSpan data, uint64_t offset, std::span<uint8_t> buffer);

extern "C" {

/// The same headers for outside callers, who release them with `delete[]`. Both return 0.
int woxImg_getTIFFHeader(int width, int height, int bitsPerSample, int compression, int photometric, int fillOrder,
                         int samplesPerPixel, int xResolution, int yResolution, unsigned long dataLength,
                         unsigned char** header, int* headerLength, const _woxRGBQuad* palette);
int woxImg_getTIFFG3Header(int width, int height, int bitsPerSample, bool twoDimensional, bool fillBits,
                           int photometric, int fillOrder, int samplesPerPixel, int xResolution, int yResolution,
                           unsigned long dataLength, unsigned char** header, int* headerLength);

/// A plain Group 4 header for `woxImg_openTIFFHdrSepMemoryToRead` to fill in. The caller releases it with `free`.
unsigned char* woxImg_getG4Header_notused();

}  // extern "C"
