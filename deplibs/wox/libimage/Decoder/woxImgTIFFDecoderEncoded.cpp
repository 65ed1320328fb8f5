// Handing out the data of a page or tile without decoding it.

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/Decoder/woxImgJPEGStripJoiner.h"
#include "deplibs/wox/libimage/Decoder/woxImgTIFFDecoder.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

void writeDebugJPEG(const char* sourceName, int page, woxByteSpan stream) {
    if (!imgIsDebugging() || stream.empty()) return;
    const woxNullableText name = woxImgUtils::getFileNameOnly(sourceName, false);
    imgWriteDebugFile(formatText("til_%s_pg%04d.jpg", name.orElse("tiff"), page + 1), stream);
}

}  // namespace

woxBytes woxImgTIFFDecoder::getEncodedData() {
    imgTrace(kClass, "getEncodedData");
    const woxImgTIFFGuard guard;
    const bool oldStyle = page_.compression == WOXIMG_COMPRESSION::OldJpeg;
    if (!oldStyle && page_.compression != WOXIMG_COMPRESSION::Jpeg) return getJoinedStrips();

    if (page_.tiled) {
        throwImgError(woxImgMsg::UnsupportedDecompression, "TIFF",
                      formatText("%s (tiled)", woxImgUtils::getCompressionName(page_.compression)));
    }
    try {
        woxBytes stream = oldStyle ? getRawOldJPEG() : getRawJPEG();
        writeDebugJPEG(getName(), pageNumber_, stream);
        return stream;
    } catch (const std::bad_alloc&) {
        failRead(oldStyle ? "Unable to allocate buffer for raw Old JPEG data"
                          : "Unable to allocate buffer for reading JPEG data from TIFF");
    }
}

_woxImgBandData woxImgTIFFDecoder::getEncodedBandData() {
    throwImgError(woxImgMsg::NotImplemented, "getEncodedBandData()", getTypeString());
}

// TIFFReadRawStrip and TIFFReadRawTile refuse old-style JPEG pages.
std::optional<woxBytes> woxImgTIFFDecoder::readRawStrip(uint32_t strip) const {
    const uint64_t length = TIFFGetStrileByteCount(handle(), strip);
    woxBytes data = readFileBytes(TIFFGetStrileOffset(handle(), strip), length);
    if (length == 0 || data.size() != length) return std::nullopt;
    return data;
}

std::optional<woxBytes> woxImgTIFFDecoder::readRawTile(uint32_t tile) const {
    if (tile >= static_cast<uint32_t>(page_.tileCount)) return std::nullopt;
    return readRawStrip(tile);  // libtiff keeps both in one table
}

uint64_t woxImgTIFFDecoder::sumStripByteCounts(const char* call) {
    const uint64_t* counts = nullptr;
    if (checked(call, TIFFGetField(handle(), TIFFTAG_STRIPBYTECOUNTS, &counts)) != 1 || !counts) {
        failRead("Error while getting strip byte counts from the tiff handle");
    }
    // Strips may overlap, so the size of the file is no bound on their sum.
    uint64_t total = 0;
    for (const uint64_t count : std::span(counts, page_.stripCount)) {
        const std::optional<uint32_t> sum = checkedSum<uint32_t>(total, count);
        if (!sum) throwImgError(woxImgMsg::TiffLibraryError, "Integer overflow error");
        total = *sum;
    }
    return total;
}

woxBytes woxImgTIFFDecoder::getJoinedStrips() {
    const uint64_t total = sumStripByteCounts("getEncodedData()->TIFFGetField");
    woxBytes data;
    try {
        data.reserve(std::min(total, TIFFGetSizeProc(handle())(TIFFClientdata(handle()))));
        for (int strip = 0; strip < page_.stripCount; ++strip) appendRawStrip(data, strip);
    } catch (const std::bad_alloc&) {
        failAllocation("woxImgTIFFDecoder::getEncodedData()");
    }

    if (page_.fillOrder != WOXIMG_FILLORDER::MsbFirst) {
        TIFFReverseBits(data.data(), std::ssize(data));
        info_->fillOrder = WOXIMG_FILLORDER::MsbFirst;
        imgLogDebug("\t\tFillorder is MSB2LSB. Byte order reversed( to LSB2MSB)");
    }
    return data;
}

void woxImgTIFFDecoder::appendRawStrip(woxBytes& data, int strip) {
    const uint64_t length = TIFFGetStrileByteCount(handle(), strip);
    const woxBytes bytes = readFileBytes(TIFFGetStrileOffset(handle(), strip), length);
    checked("getEncodedData()->TIFFReadRawStrip", bytes.size());
    if (bytes.empty()) {
        failRead(formatText("Error while reading raw data for strip (%d) from the tiff handle", strip).c_str());
    }
    if (bytes.size() != length) {
        failRead(formatText("Error: Less number of bytes read(%zu) than actual count(%lu), "
                            "while reading raw data for strip (%d) from the tiff handle",
                            bytes.size(), length, strip)
                     .c_str());
    }
    appendBytes(data, bytes);
}

woxBytes woxImgTIFFDecoder::getRawJPEG() {
    imgTrace(kClass, "getRawJPEG");
    const woxByteSpan tables = readJPEGTables("getRawJPEG()->TIFFGetField(TIFFTAG_JPEGTABLES)");
    sumStripByteCounts("getRawJPEG()->TIFFGetField(TIFFTAG_STRIPBYTECOUNTS)");

    woxImgJPEGStripJoiner joiner(tables, page_.height, page_.stripCount);
    for (int strip = 0; strip < page_.stripCount; ++strip) {
        imgTrace(kClass, "processJPEGStrip");
        const std::optional<woxBytes> data = readRawStrip(strip);
        if (!data || !joiner.processJPEGStrip(*data)) failJPEGStrip(strip);
    }
    return std::move(joiner).finish();
}

woxByteSpan woxImgTIFFDecoder::readJPEGTables(const char* call) {
    uint32_t length = 0;
    const uint8_t* tables = nullptr;
    if (checked(call, TIFFGetField(handle(), TIFFTAG_JPEGTABLES, &length, &tables)) != 1 || !tables) return {};
    return {tables, length};
}

void woxImgTIFFDecoder::failJPEGStrip(uint32_t strip) {
    tiff_.reset();
    throwImgError(woxImgMsg::StripExtractionFailed, strip);
}

woxBytes woxImgTIFFDecoder::getEncodedTileData(int tile) {
    if (!info_) return {};
    setCurrentTileNumber(tile);
    const woxImgTIFFGuard guard;
    std::optional<woxBytes> data = readRawTile(tile);
    if (!data) failRead(formatText("Error while reading raw data from tile (%d) from the tiff handle", tile).c_str());
    if (page_.compression != WOXIMG_COMPRESSION::Jpeg) return std::move(*data);

    const woxByteSpan tables = readJPEGTables("getEncodedTileData()->TIFFGetField(TIFFTAG_JPEGTABLES)");
    if (tables.size() <= 2 * kJPEGMarkerLength) return std::move(*data);
    // The tables without their end marker, and the tile without its start marker.
    woxBytes stream(tables.begin(), tables.end() - kJPEGMarkerLength);
    appendBytes(stream, clampedSpan(*data, kJPEGMarkerLength));
    return stream;
}
