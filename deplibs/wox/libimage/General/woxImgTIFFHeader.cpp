#include "deplibs/wox/libimage/General/woxImgTIFFHeader.h"

#include <tiff.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>

#include "deplibs/wox/libimage/General/woxImgPixels.h"

namespace {

constexpr uint32_t kFileHeaderLength = 8;
constexpr uint32_t kEntryLength = 12;
constexpr uint32_t kRationalLength = 8;
constexpr uint32_t kPlainEntryCount = 13;
constexpr uint32_t kExtendedHeaderLength = kPlainTIFFHeaderLength + kEntryLength;
constexpr uint32_t kResolutionDenominator = 10;

// Where entries and values lie in every header.
constexpr size_t kWidthEntry = 22;
constexpr size_t kHeightEntry = 34;
constexpr size_t kRowsPerStripEntry = 118;
constexpr size_t kByteCountEntry = 130;
constexpr size_t kTypeInEntry = 2;
constexpr size_t kValueInEntry = 8;

struct Entry {
    uint16_t tag;
    TIFFDataType type;
    uint32_t value;
    uint32_t count = 1;
};

struct Layout {
    std::optional<Entry> lastEntry = std::nullopt;
    uint32_t trailerLength = 0;  ///< Bytes that the caller puts between the header and the data.
    uint32_t spareWord = kExtendedHeaderLength;
    uint32_t denominator = kResolutionDenominator;
};

TIFFDataType typeForSize(uint32_t size) {
    return size > UINT16_MAX ? TIFF_LONG : TIFF_SHORT;
}

woxBytes buildHeader(const woxTIFFHeaderFields& fields, int compression, const Layout& layout) {
    const uint32_t length = layout.lastEntry ? kExtendedHeaderLength : kPlainTIFFHeaderLength;
    const auto width = static_cast<uint32_t>(fields.width);
    const auto height = static_cast<uint32_t>(fields.height);
    const Entry entries[kPlainEntryCount] = {
        {TIFFTAG_OSUBFILETYPE, TIFF_SHORT, OFILETYPE_IMAGE},
        {TIFFTAG_IMAGEWIDTH, typeForSize(width), width},
        {TIFFTAG_IMAGELENGTH, typeForSize(height), height},
        {TIFFTAG_BITSPERSAMPLE, TIFF_SHORT, static_cast<uint8_t>(fields.bitsPerSample)},
        {TIFFTAG_COMPRESSION, TIFF_SHORT, static_cast<uint16_t>(compression)},
        {TIFFTAG_PHOTOMETRIC, TIFF_SHORT, static_cast<uint8_t>(fields.photometric)},
        {TIFFTAG_FILLORDER, TIFF_SHORT, static_cast<uint8_t>(fields.fillOrder)},
        {TIFFTAG_STRIPOFFSETS, TIFF_LONG, length + layout.trailerLength},
        {TIFFTAG_SAMPLESPERPIXEL, TIFF_SHORT, static_cast<uint8_t>(fields.samplesPerPixel)},
        {TIFFTAG_ROWSPERSTRIP, TIFF_LONG, height},
        {TIFFTAG_STRIPBYTECOUNTS, TIFF_LONG, static_cast<uint32_t>(fields.dataLength)},
        {TIFFTAG_XRESOLUTION, TIFF_RATIONAL, length - 2 * kRationalLength},
        {TIFFTAG_YRESOLUTION, TIFF_RATIONAL, length - kRationalLength},
    };

    woxBytes header;
    header.reserve(length + layout.trailerLength);
    const auto appendEntry = [&header](const Entry& entry) {
        appendLittleEndian<2>(header, entry.tag);
        appendLittleEndian<2>(header, entry.type);
        appendLittleEndian<4>(header, entry.count);
        appendLittleEndian<4>(header, entry.value);
    };
    appendLittleEndian<2>(header, TIFF_LITTLEENDIAN);
    appendLittleEndian<2>(header, TIFF_VERSION_CLASSIC);
    appendLittleEndian<4>(header, kFileHeaderLength);
    appendLittleEndian<2>(header, kPlainEntryCount + (layout.lastEntry ? 1 : 0));
    std::ranges::for_each(entries, appendEntry);
    if (layout.lastEntry) appendEntry(*layout.lastEntry);
    appendLittleEndian<4>(header, 0);                 // no further directory
    appendLittleEndian<8>(header, layout.spareWord);  // nothing refers to it
    for (const int resolution : {fields.xResolution, fields.yResolution}) {
        appendLittleEndian<4>(header, static_cast<uint32_t>(resolution) * layout.denominator);
        appendLittleEndian<4>(header, layout.denominator);
    }
    return header;
}

int handOut(const woxBytes& bytes, unsigned char** header, int* headerLength, const char* noMemory) {
    std::unique_ptr<unsigned char[]> copy(new (std::nothrow) unsigned char[bytes.size()]);
    if (!copy) throw noMemory;
    std::ranges::copy(bytes, copy.get());
    *header = copy.release();
    *headerLength = static_cast<int>(bytes.size());
    return 0;
}

}  // namespace

woxBytes makeTIFFHeader(const woxTIFFHeaderFields& fields, int compression, const _woxRGBQuad* palette) {
    // libtiff refuses a palette page without its colour map, so a 1-bit one gets the map as well.
    const int lowestBits = fields.photometric == PHOTOMETRIC_PALETTE ? 1 : 2;
    if (!palette || fields.bitsPerSample < lowestBits || fields.bitsPerSample > 23) {
        return buildHeader(fields, compression, {});
    }

    const woxImgPaletteSpan colors(palette, size_t{1} << fields.bitsPerSample);
    const auto valueCount = static_cast<uint32_t>(3 * colors.size());
    woxBytes header = buildHeader(fields, compression,
                                  {.lastEntry = Entry{TIFFTAG_COLORMAP, TIFF_SHORT, kExtendedHeaderLength, valueCount},
                                   .trailerLength = 2 * valueCount});
    for (const auto component : {&_woxRGBQuad::red, &_woxRGBQuad::green, &_woxRGBQuad::blue}) {
        for (const _woxRGBQuad& color : colors) appendLittleEndian<2>(header, color.*component * 257);
    }
    return header;
}

woxBytes makeTIFFG3Header(const woxTIFFHeaderFields& fields, bool twoDimensional, bool fillBits) {
    const uint32_t options = (twoDimensional ? GROUP3OPT_2DENCODING : 0) | (fillBits ? GROUP3OPT_FILLBITS : 0);
    return buildHeader(fields, COMPRESSION_CCITTFAX3, {.lastEntry = Entry{TIFFTAG_GROUP3OPTIONS, TIFF_LONG, options}});
}

void setTIFFHeaderSize(woxBytes& header, uint32_t width, uint32_t height, uint32_t dataLength) {
    const auto setValue = [&header](size_t entry, uint32_t value) {
        if (value > UINT16_MAX) storeLittleEndian<2>(&header[entry + kTypeInEntry], TIFF_LONG);
        storeLittleEndian<4>(&header[entry + kValueInEntry], value);
    };
    setValue(kWidthEntry, width);
    setValue(kHeightEntry, height);
    setValue(kRowsPerStripEntry, height);
    setValue(kByteCountEntry, dataLength);
}

size_t readBehindTIFFHeader(woxByteSpan header, woxByteSpan data, uint64_t offset, std::span<uint8_t> buffer) {
    const woxByteSpan first = clampedSpan(header, offset, buffer.size());
    const uint64_t offsetInData = offset > header.size() ? offset - header.size() : 0;
    const woxByteSpan second = clampedSpan(data, offsetInData, buffer.size() - first.size());
    std::copy(second.begin(), second.end(), std::copy(first.begin(), first.end(), buffer.begin()));
    return first.size() + second.size();
}

int woxImg_getTIFFHeader(int width, int height, int bitsPerSample, int compression, int photometric, int fillOrder,
                         int samplesPerPixel, int xResolution, int yResolution, unsigned long dataLength,
                         unsigned char** header, int* headerLength, const _woxRGBQuad* palette) {
    const woxTIFFHeaderFields fields{width,           height,      bitsPerSample, photometric, fillOrder,
                                     samplesPerPixel, xResolution, yResolution,   dataLength};
    return handOut(makeTIFFHeader(fields, compression, palette), header, headerLength,
                   "Memory allocation failure while creating buffer to store TIFF Header");
}

int woxImg_getTIFFG3Header(int width, int height, int bitsPerSample, bool twoDimensional, bool fillBits,
                           int photometric, int fillOrder, int samplesPerPixel, int xResolution, int yResolution,
                           unsigned long dataLength, unsigned char** header, int* headerLength) {
    const woxTIFFHeaderFields fields{width,           height,      bitsPerSample, photometric, fillOrder,
                                     samplesPerPixel, xResolution, yResolution,   dataLength};
    return handOut(makeTIFFG3Header(fields, twoDimensional, fillBits), header, headerLength,
                   "Memory allocation error occured while allocating buffer for TIFF G3 header in TIFFProcessor class");
}

unsigned char* woxImg_getG4Header_notused() {
    constexpr woxTIFFHeaderFields kPlaceholders{
        .width = UINT16_MAX, .height = UINT16_MAX, .xResolution = 3000, .yResolution = 3000, .dataLength = 174};
    constexpr uint32_t kPlaceholderRowsPerStrip = 1650;

    woxBytes header =
        buildHeader(kPlaceholders, COMPRESSION_CCITTFAX4, {.spareWord = kPlainTIFFHeaderLength, .denominator = 1});
    storeLittleEndian<4>(&header[kRowsPerStripEntry + kValueInEntry], kPlaceholderRowsPerStrip);
    auto* copy = static_cast<unsigned char*>(std::malloc(header.size()));
    if (copy) std::ranges::copy(header, copy);
    return copy;
}
