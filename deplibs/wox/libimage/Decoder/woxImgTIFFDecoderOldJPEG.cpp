// Making a JPEG stream of a page with TIFF 6.0's original JPEG compression, which spreads the headers over tags.

#include <algorithm>
#include <numeric>
#include <utility>

#include "deplibs/wox/libimage/Decoder/woxImgJPEGMarkers.h"
#include "deplibs/wox/libimage/Decoder/woxImgTIFFDecoder.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"

namespace {

constexpr const char* kSubsamplingCall = "processOJPEGTables()->TIFFGetField(TIFFTAG_YCBCRSUBSAMPLING)";
constexpr size_t kMaxComponents = 4;
constexpr size_t kMaxBaselineTables = 2;
constexpr uint8_t kDCTableClass = 0x00;
constexpr uint8_t kACTableClass = 0x10;

struct Subsampling {
    uint16_t horizontal = 1;
    uint16_t vertical = 1;
};

/// What the scan header says behind its components.
struct ScanParameters {
    uint8_t spectralStart = 0;
    uint8_t spectralEnd = kJPEGQuantisationValues - 1;
    uint8_t approximation = 0;
};

Subsampling readSubsampling(TIFF* tiff, const char* call) {
    Subsampling factors;
    const int result = TIFFGetField(tiff, TIFFTAG_YCBCRSUBSAMPLING, &factors.horizontal, &factors.vertical);
    woxImgErrorHandler::checkLibTIFFCall("woxImgTIFFDecoder", call, result);
    return {std::max<uint16_t>(factors.horizontal, 1), std::max<uint16_t>(factors.vertical, 1)};
}

std::nullopt_t refuseTables(const char* reason) {
    imgLogError("%s while processing Old JPEG tables\n", reason);
    return std::nullopt;
}

void appendFrameHeader(woxBytes& header, const _woxImgInfo& page, bool baseline, Subsampling factors) {
    woxBytes frame;
    appendBigEndian<1>(frame, page.bitsPerSample);
    appendBigEndian<2>(frame, page.height);
    appendBigEndian<2>(frame, page.width);
    appendBigEndian<1>(frame, page.samplesPerPixel);
    for (int component = 0; component < page.samplesPerPixel; ++component) {
        appendBigEndian<1>(frame, component);
        appendBigEndian<1>(frame, factors.horizontal << 4 | factors.vertical);
        appendBigEndian<1>(frame, component);  // its quantisation table
        factors = {};                          // only the first component is ever larger
    }
    appendJPEGSegment(header, baseline ? JPEGMarker::BaselineFrame : JPEGMarker::LosslessFrame, frame);
}

void appendScanHeader(woxBytes& header, size_t components, bool baseline, ScanParameters parameters) {
    woxBytes scan;
    appendBigEndian<1>(scan, components);
    for (size_t component = 0; component < components; ++component) {
        const size_t sharedTable = std::min(component, kMaxBaselineTables - 1);
        appendBigEndian<1>(scan, component);
        appendBigEndian<1>(scan, baseline ? sharedTable << 4 | sharedTable : component << 4);
    }
    scan.insert(scan.end(), {parameters.spectralStart, parameters.spectralEnd, parameters.approximation});
    appendJPEGSegment(header, JPEGMarker::StartOfScan, scan);
}

}  // namespace

woxBytes woxImgTIFFDecoder::getRawOldJPEG() {
    imgTrace(kClass, "getRawOldJPEG");
    const uint64_t stripTotal = sumStripByteCounts("getRawOldJPEG()->TIFFGetField(TIFFTAG_STRIPBYTECOUNTS)");
    const uint64_t offset =
        readTag<uint64_t>(TIFFTAG_JPEGIFOFFSET, "getRawOldJPEG()->TIFFGetField(TIFFTAG_JPEGIFOFFSET)").value_or(0);
    if (offset != 0) return readOldJPEGInterchange(offset, stripTotal);

    std::optional<woxBytes> stream = processOJPEGTables();
    if (!stream) {
        tiff_.reset();
        throwImgError(woxImgMsg::OldJpegHeaderFailed);
    }
    appendOldJPEGStrips(*stream);
    closeJPEGStream(*stream);
    return std::move(*stream);
}

woxBytes woxImgTIFFDecoder::readOldJPEGInterchange(uint64_t offset, uint64_t stripTotal) {
    const std::optional<uint64_t> length =
        readTag<uint64_t>(TIFFTAG_JPEGIFBYTECOUNT, "getRawOldJPEG()->TIFFGetField(TIFFTAG_JPEGIFBYTECOUNT)");
    if (length && *length < stripTotal) {
        imgLogWarn("JPEG interchange file byte count (%lu) is less than total data length of strips (%lu)", *length,
                   stripTotal);
    }
    if (length.value_or(0) == 0) return readFileBytes(offset, stripTotal);

    woxBytes stream = readFileBytes(offset, *length);
    appendOldJPEGRestartInterval(stream, "getRawOldJPEG()->TIFFGetField(TIFFTAG_YCBCRSUBSAMPLING)");
    appendOldJPEGStrips(stream);
    return stream;
}

void woxImgTIFFDecoder::appendOldJPEGRestartInterval(woxBytes& stream, const char* call) {
    if (page_.stripCount <= 1) return;
    const Subsampling factors = readSubsampling(handle(), call);
    appendJPEGRestartInterval(stream, countJPEGUnits(page_.width, rowsPerStrip_, factors.horizontal, factors.vertical));
}

void woxImgTIFFDecoder::appendOldJPEGStrips(woxBytes& stream) {
    for (int strip = 0; strip < page_.stripCount; ++strip) {
        const std::optional<woxBytes> data = readRawStrip(strip);
        if (!data) failJPEGStrip(strip);
        if (strip > 0) appendJPEGRestart(stream, strip);
        appendBytes(stream, *data);
    }
}

std::optional<woxBytes> woxImgTIFFDecoder::processOJPEGTables() {
    imgTrace(kClass, "processOJPEGTables");
    const auto components = static_cast<size_t>(page_.samplesPerPixel);
    if (!tiff_ || components < 1 || components > kMaxComponents) {
        imgLogError("Invalid TIFF handle or Image info or JPEG buffer\n");
        return std::nullopt;
    }
    const auto process = readTag<uint16_t>(TIFFTAG_JPEGPROC, "processOJPEGTables()->TIFFGetField(TIFFTAG_JPEGPROC)");
    if (!process) return refuseTables("Missing JPEGPROC tag");
    const bool baseline = process == JPEGPROC_BASELINE;
    if (!baseline && process != JPEGPROC_LOSSLESS) return refuseTables("Bad JPEGProc tag");

    woxBytes header;
    appendJPEGMarker(header, JPEGMarker::StartOfImage);
    appendFrameHeader(header, page_, baseline, readSubsampling(handle(), kSubsamplingCall));

    const auto quantisation =
        readOldJPEGOffsets(TIFFTAG_JPEGQTABLES, "processOJPEGTables()->TIFFGetField(TIFFTAG_JPEGQTABLES)");
    if (quantisation.empty()) return refuseTables("Missing JPEGQTABLES tag");
    if (!appendQuantisationTables(header, quantisation, components)) return refuseTables("Bad JPEGQTABLES tag");

    const size_t tableCount = baseline ? std::min(components, kMaxBaselineTables) : components;
    const auto dc =
        readOldJPEGOffsets(TIFFTAG_JPEGDCTABLES, "processOJPEGTables()->TIFFGetField(TIFFTAG_JPEGDCTABLES)");
    if (!appendHuffmanTables(header, dc, tableCount, kDCTableClass))
        return refuseTables("Missing TIFFTAG_JPEGDCTABLES tag");

    ScanParameters scan;
    if (baseline) {
        const auto ac =
            readOldJPEGOffsets(TIFFTAG_JPEGACTABLES, "processOJPEGTables()->TIFFGetField(TIFFTAG_JPEGACTABLES)");
        if (!appendHuffmanTables(header, ac, tableCount, kACTableClass))
            return refuseTables("Missing TIFFTAG_JPEGACTABLES tag");
    } else {
        const auto predictor = readLosslessSetting(
            TIFFTAG_JPEGLOSSLESSPREDICTORS, "processOJPEGTables()->TIFFGetField(TIFFTAG_JPEGLOSSLESSPREDICTORS)");
        if (!predictor) return refuseTables("Missing TIFFTAG_JPEGLOSSLESSPREDICTORS tag");
        const auto transform = readLosslessSetting(TIFFTAG_JPEGPOINTTRANSFORM,
                                                   "processOJPEGTables()->TIFFGetField(TIFFTAG_JPEGPOINTTRANSFORM)");
        if (!transform) return refuseTables("Missing TIFFTAG_JPEGPOINTTRANSFORM tag");
        scan = {static_cast<uint8_t>(*predictor), 0, static_cast<uint8_t>(*transform & 0x0F)};
    }
    appendOldJPEGRestartInterval(header, kSubsamplingCall);
    appendScanHeader(header, components, baseline, scan);
    return header;
}

std::span<const uint64_t> woxImgTIFFDecoder::readOldJPEGOffsets(uint32_t tag, const char* call) {
    uint32_t count = 0;
    const uint64_t* offsets = nullptr;
    if (checked(call, TIFFGetField(handle(), tag, &count, &offsets)) != 1 || !offsets) return {};
    return {offsets, count};
}

// libtiff does not know these tags, and keeps them as lists of whatever type the file gives them.
std::optional<uint16_t> woxImgTIFFDecoder::readLosslessSetting(uint32_t tag, const char* call) {
    const TIFFField* field = TIFFFindField(handle(), tag, TIFF_ANY);
    if (!field || !TIFFFieldIsAnonymous(field) || TIFFFieldDataType(field) != TIFF_SHORT) return std::nullopt;
    uint32_t count = 0;
    const uint16_t* values = nullptr;
    if (checked(call, TIFFGetField(handle(), tag, &count, &values)) != 1 || count == 0 || !values) return std::nullopt;
    return values[0];
}

bool woxImgTIFFDecoder::appendQuantisationTables(woxBytes& header, std::span<const uint64_t> offsets, size_t count) {
    if (offsets.size() < count) return false;
    for (size_t index = 0; index < count; ++index) {
        woxBytes table = readFileBytes(offsets[index], kJPEGQuantisationValues);
        if (table.size() != kJPEGQuantisationValues) return false;
        table.insert(table.begin(), static_cast<uint8_t>(index));
        appendJPEGSegment(header, JPEGMarker::QuantisationTables, table);
    }
    return true;
}

bool woxImgTIFFDecoder::appendHuffmanTables(woxBytes& header, std::span<const uint64_t> offsets, size_t count,
                                            uint8_t tableClass) {
    if (offsets.size() < count) return false;
    for (size_t index = 0; index < count; ++index) {
        const woxBytes counts = readFileBytes(offsets[index], kJPEGHuffmanCounts);
        const size_t length = std::accumulate(counts.begin(), counts.end(), kJPEGHuffmanCounts);
        woxBytes table = readFileBytes(offsets[index], length);
        if (table.size() != length) return false;
        table.insert(table.begin(), static_cast<uint8_t>(tableClass | index));
        appendJPEGSegment(header, JPEGMarker::HuffmanTables, table);
    }
    return true;
}
