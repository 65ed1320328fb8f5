// Decoding a page to pixels: whole, by tile and by row.

#include <algorithm>
#include <initializer_list>
#include <string>

#include "deplibs/gpl/libtiff/contrib/wox/tif_scanline.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/Decoder/woxImgG4Decoding.h"
#include "deplibs/wox/libimage/Decoder/woxImgJPEGDecoder.h"
#include "deplibs/wox/libimage/Decoder/woxImgTIFFDecoder.h"
#include "deplibs/wox/libimage/Decoder/woxImgTIFFPixelLayout.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

using Colors = woxImgTIFFPixelLayout::Colors;

template <typename T>
bool isOneOf(T value, std::initializer_list<T> choices) {
    return std::ranges::find(choices, value) != choices.end();
}

/// Raises TIL038 for a compression that no TIFF page has.
bool codecTakesDepth(WOXIMG_COMPRESSION compression, int bitsPerPixel) {
    using enum WOXIMG_COMPRESSION;
    if (isG3OrG4(compression)) return bitsPerPixel == 1;
    if (compression == Jpeg || compression == OldJpeg) return isOneOf(bitsPerPixel, {8, 24, 32});
    if (isOneOf(compression, {Uncompressed, Lzw, PackBits}) || (compression >= CcittRle && compression <= Jp2000)) {
        return isOneOf(bitsPerPixel, {1, 4, 8, 16, 24, 32, 48, 64});
    }
    throwImgError(woxImgMsg::UnsupportedDecompression, "TIFF", woxImgUtils::getCompressionName(compression));
}

/// libjpeg converts YCbCr by itself; for any other codec libtiff's RGBA reader has to.
bool needsYCbCrConversion(const _woxImgInfo& page) {
    return page.photometric == WOXIMG_PHOTOMETRIC::YCbCr && page.samplesPerPixel > 1 &&
           page.compression != WOXIMG_COMPRESSION::Jpeg;
}

/// Runs one of libtiff's decoding calls, and gives -1 also where it passes cut fax data as a success.
tmsize_t decodeCompletely(auto call) {
    TIFFTakePrematureEOF();
    const tmsize_t result = call();
    return TIFFTakePrematureEOF() ? -1 : result;
}

/// Has `read` fill as many stored rows as `pixels` holds, in place where they need no conversion. What `read` leaves
/// untouched must already be blank.
bool readRows(const woxImgTIFFPixelLayout& layout, std::span<uint8_t> pixels, std::span<uint8_t> mask, auto allocate,
              auto read) {
    woxBytes buffer;
    if (!layout.keepsRows()) buffer = allocate(pixels.size() / layout.rowSize() * layout.storedRowSize());
    const std::span<uint8_t> stored = layout.keepsRows() ? pixels : buffer;
    if (read(stored) == -1) return false;

    if (!layout.keepsRows()) layout.convert(stored, pixels, mask);
    layout.blankPadding(pixels);
    return true;
}

}  // namespace

woxImgTIFFPixelLayout woxImgTIFFDecoder::pixelLayout(int width) const {
    return {page_, width, colorTable_, parameters_ && parameters_->isOn(WOXIMG_PARAM::DecodePaletteAsRgb)};
}

void woxImgTIFFDecoder::chkDecodable() {
    using enum WOXIMG_PHOTOMETRIC;
    if (planarConfiguration_ != PLANARCONFIG_CONTIG) throwImgError(woxImgMsg::PlanarTiffNotSupported);
    if (!codecTakesDepth(page_.compression, page_.bitsPerPixel)) {
        throwImgError(woxImgMsg::UnsupportedDepth, page_.bitsPerPixel, "TIFF");
    }
    if (!isOneOf(page_.photometric, {WhiteIsZero, BlackIsZero, Rgb, Palette, Cmyk, YCbCr})) {
        throwImgError(woxImgMsg::UnsupportedPhotometric, "TIFF", woxImgUtils::getPhotometricName(page_.photometric));
    }
    if (!pixelLayout(std::max(page_.width, page_.tileWidth)).isSupported()) {
        throwImgError(woxImgMsg::UnsupportedDepth, page_.bitsPerPixel, "TIFF");
    }
}

int woxImgTIFFDecoder::getDecodeBPS() {
    imgTrace(kClass, "getDecodeBPP");
    const int bitsPerPixel = pixelLayout(page_.width).bitsPerPixel();
    imgLogDebug("\t\tDecode BPP=>%d", bitsPerPixel);
    return bitsPerPixel;
}

size_t woxImgTIFFDecoder::getScanLineSize() {
    imgTrace(kClass, "getScanLineSize");
    if (!info_) throwImgError(woxImgMsg::InfoIsNull);
    const uint64_t size = bytesPerRow(page_.width, getDecodeBPS());
    if (size > UINT32_MAX) throwImgError(woxImgMsg::OutOfMemory);
    imgLogDebug("\t\tScanLineSizeTmp=>%lu", size);
    return size;
}

void woxImgTIFFDecoder::decode(const woxImgParams* parameters) {
    imgTrace(kClass, "decode");
    if (dib_) return imgLogDebug("Image is already decoded");
    setParameters(parameters);
    chkDecodable();
    if (page_.compression == WOXIMG_COMPRESSION::OldJpeg) return decodeJPEG();

    try {
        decodeStrips();
    } catch (woxImgException* caught) {
        woxImgExceptionPtr error(caught);
        if (page_.compression != WOXIMG_COMPRESSION::Jpeg) throw error.release();
        imgLogInfo("Libtiff gives error on decoding JPEG data on page %d. Trying to decode with JPEG library",
                   pageNumber_);
        decodeJPEG();
    } catch (const char* text) {
        if (page_.compression != WOXIMG_COMPRESSION::Jpeg) throw;
        imgLogInfo("Libtiff gives error on decoding JPEG data on page %d. Msg:%s. Trying to decode with JPEG library",
                   pageNumber_, text);
        decodeJPEG();
    }
    imgLogDebug("\t\tDecoded successfully");
    imgWriteDebugFile("tifdecoded.dib", dib_->block());
}

_woxImgDIB& woxImgTIFFDecoder::createBitmap(int width, int height) {
    _woxImgDIB& dib = createDIB(createDIBHeader(width, height, getDecodeBPS(), page_.xResolution, page_.yResolution));
    // A new 1-bit bitmap is black and white, but a palette page has two colours of its own.
    if (dib.bitCount() == 1 && page_.photometric == WOXIMG_PHOTOMETRIC::Palette) dib.setPalette(colorTable_);
    return dib;
}

void woxImgTIFFDecoder::decodeStrips() {
    const woxImgTIFFGuard guard;
    requireHandle();
    _woxImgDIB& dib = createBitmap(page_.width, page_.height);
    maskDib_ = page_.extraSamples > 0 ? woxImgDIBUtils::createAlphaData(&page_) : nullptr;
    if (page_.extraSamples > 0 && !page_.associatedAlpha && !maskDib_) {
        failAllocation("woxImgTIFFDecoder::decode()");
    }

    // Counted as the rows are decoded, the bits tell a best-match search that Group 3 cannot win before it codes.
    std::optional<uint64_t> group3Bits = page_.bitsPerPixel == 1 ? std::optional<uint64_t>(0) : std::nullopt;
    for (uint32_t row = 0; row < static_cast<uint32_t>(page_.height); row += rowsPerStrip_) {
        Strip strip = stripAt(row, "decode()->TIFFComputeStrip(1) ");
        strip.group3Bits = &group3Bits;
        const auto rowsOf = [&strip](_woxImgDIB& bitmap) {
            return bitmap.pixels().subspan(strip.firstRow * bitmap.rowLength(), strip.rowCount * bitmap.rowLength());
        };
        strip.pixels = rowsOf(dib);
        if (maskDib_) strip.mask = rowsOf(*maskDib_);
        decodeStrip(strip);
    }
    if (group3Bits) group3Bits_ = Group3Bits{&dib, dib.height(), *group3Bits};
}

woxImgTIFFDecoder::Strip woxImgTIFFDecoder::stripAt(uint32_t firstRow, const char* call) const {
    const uint32_t number = checked(call, TIFFComputeStrip(handle(), firstRow, 0));
    return {number, firstRow, std::min(rowsPerStrip_, page_.height - firstRow), {}, {}};
}

void woxImgTIFFDecoder::decodeStrip(const Strip& strip) {
    imgTrace(kClass, "decodeStrip");
    imgLogDebug("\t\tStrip Number=>%u", strip.number);
    if (needsYCbCrConversion(page_)) {
        if (strip.group3Bits) strip.group3Bits->reset();
        return decodeYCbCrArea(0, strip.firstRow, page_.width, strip.pixels);
    }

    const woxImgTIFFPixelLayout layout = pixelLayout(page_.width);
    switch (layout.colors()) {
    case Colors::Indexes:
        return layout.convertsToRGB() ? decodePaletteStripAsRGB(strip) : decodePaletteGrayStrip(strip);
    case Colors::Rgb: return decodeRGBStrip(strip);
    case Colors::Cmyk: return decodeCMYKContigStrip(strip);
    }
}

void woxImgTIFFDecoder::decodePaletteGrayStrip(const Strip& strip) {
    if (readStrip(strip, "decodePaletteGrayStrip", "decodePaletteGrayStrip()->TIFFReadEncodedStrip()")) return;
    imgLogDebug("\t\tError at line %u, Width: Actual=%u Expected=%u", woxImgErrorHandler::getLine(),
                woxImgErrorHandler::getActualWidth(), woxImgErrorHandler::getExpected());
    failStrip("TIFFReadEncodedStrip() Failed. Error while decompressing data strip from the tiff handle");
}

void woxImgTIFFDecoder::decodePaletteStripAsRGB(const Strip& strip) {
    if (readStrip(strip, "decodePaletteStripAsRGB", "decodePaletteStripAsRGB->TIFFGetField(1)")) return;
    failStrip("TIFFReadRGBAStrip() Failed. Error while decompressing data strip from the tiff handle");
}

void woxImgTIFFDecoder::decodeRGBStrip(const Strip& strip) {
    if (readStrip(strip, "decodeRGBStrip", "decodeRGBStrip()->TIFFReadEncodedStrip()")) return;
    failStrip(formatText("Error while decompressing RGB strip %u from the tiff handle. "
                         "Reason: TIFFReadEncodedStrip failed with -1.",
                         strip.number)
                  .c_str());
}

void woxImgTIFFDecoder::decodeCMYKContigStrip(const Strip& strip) {
    if (readStrip(strip, "decodeCMYKContigStrip", "decodeCMYKContigStrip()->TIFFReadEncodedStrip()")) return;
    failStrip("TIFFReadEncodedStrip() Failed. Error while decompressing CMYK data strip from the tiff handle");
}

bool woxImgTIFFDecoder::readStrip(const Strip& strip, const char* routine, const char* call) {
    const woxImgTIFFPixelLayout layout = pixelLayout(page_.width);
    imgTrace(kClass, routine);
    imgLogDebug("\t\tRowsToRead=>%u", strip.rowCount);
    imgLogDebug("\t\tScanLineSize=>%zu", layout.rowSize());

    const auto allocateStrip = [routine](uint64_t size) {
        return allocate(size, formatText("%s::%s( strip buffer )", kClass, routine).c_str());
    };
    TIFFTakeJPEGDataEnd();
    const bool read = readRows(layout, strip.pixels, strip.mask, allocateStrip, [&](std::span<uint8_t> stored) {
        uint64_t group3Bits = 0;
        if (decodeG4Quickly(strip, stored, layout.blankByte(), group3Bits)) {
            if (strip.group3Bits && *strip.group3Bits && layout.keepsRows()) {
                **strip.group3Bits += group3Bits;
            } else if (strip.group3Bits) {
                strip.group3Bits->reset();
            }
            return static_cast<tmsize_t>(stored.size());
        }
        if (strip.group3Bits) strip.group3Bits->reset();
        std::ranges::fill(stored, layout.blankByte());
        return checked(call, decodeCompletely([&] {
                           return TIFFReadEncodedStrip(handle(), strip.number, stored.data(), std::ssize(stored));
                       }));
    });
    if (read) tellOfCutJPEGData(strip, TIFFTakeJPEGDataEnd());
    return read;
}

void woxImgTIFFDecoder::tellOfCutJPEGData(const Strip& strip, int64_t endedAt) const {
    // libjpeg reads ahead into the last band of a strip's rows, where a missing end marker is all that is missing;
    // a band is at most twice eight rows high.
    constexpr int64_t kLastBand = 16;
    const int64_t end = int64_t{strip.firstRow} + strip.rowCount;
    if (endedAt < 0 || endedAt + kLastBand >= end) return;
    if (const auto handler = woxImgProcessor::getPartialImageHandler()) {
        handler(formatText("The JPEG data of page %d end at row %lld of %d; the rows after it are left grey",
                           pageNumber_ + 1, static_cast<long long>(endedAt), page_.height)
                    .c_str());
    }
}

bool woxImgTIFFDecoder::decodeG4Quickly(const Strip& strip, std::span<uint8_t> stored, uint8_t blank,
                                        uint64_t& group3Bits) const {
    if (page_.compression != WOXIMG_COMPRESSION::G4 || page_.bitsPerPixel != 1 || page_.samplesPerPixel != 1 ||
        page_.extraSamples != 0 || page_.width <= 0) {
        return false;
    }
    // Group 4 data of any page are far smaller than this; a larger count is left to libtiff's checks.
    const uint64_t size = TIFFGetStrileByteCount(handle(), strip.number);
    if (size == 0 || size > 4 * uint64_t{stored.size()} + 4096 || woxImgErrorHandler::getCurrentException()) {
        return false;
    }
    // A Group 3 coding larger than the Group 4 data loses to them in a best-match search, so counting stops there;
    // a count that stopped still tells no more than the truth.
    const uint64_t enoughGroup3Bits = 8 * (size + 1);
    woxBytes data(size);
    if (TIFFReadRawStrip(handle(), strip.number, data.data(), std::ssize(data)) != std::ssize(data)) {
        // libtiff meets the same fault again, and reports it in its own words.
        woxImgErrorHandler::resetCurrentException();
    } else if (decodeG4Strip(data, page_.fillOrder == WOXIMG_FILLORDER::LsbFirst, static_cast<uint32_t>(page_.width),
                             strip.rowCount, stored, &group3Bits, enoughGroup3Bits)) {
        const uint64_t decoded = bytesPerRow(static_cast<uint64_t>(page_.width), 1) * strip.rowCount;
        std::fill(stored.begin() + static_cast<std::ptrdiff_t>(decoded), stored.end(), blank);
        return true;
    }
    return false;
}

void woxImgTIFFDecoder::failStrip(const char* reason) {
    // The JPEG decoder still gets its turn, through this handle.
    if (page_.compression == WOXIMG_COMPRESSION::Jpeg) throwImgError(woxImgMsg::TiffLibraryError, reason);
    failRead(reason);
}

/// Fills rows of `width` RGB pixels as far as they lie on the page.
void woxImgTIFFDecoder::decodeYCbCrArea(uint32_t left, uint32_t top, uint32_t width, std::span<uint8_t> pixels) {
    constexpr size_t kRgbBytes = 3;
    constexpr int kStopOnError = 1;
    const auto columns = std::min<uint32_t>(width, page_.width - left);
    const auto rows = static_cast<uint32_t>(std::min<size_t>(pixels.size() / kRgbBytes / width, page_.height - top));

    TIFFRGBAImage reader;
    char refusal[1024] = "";
    if (!TIFFRGBAImageBegin(&reader, handle(), kStopOnError, refusal)) failRead(refusal);
    const woxScopeExit endReading([&reader] { TIFFRGBAImageEnd(&reader); });
    reader.req_orientation = reader.orientation;
    reader.col_offset = static_cast<int>(left);
    reader.row_offset = static_cast<int>(top);

    std::vector<uint32_t> raster(size_t{columns} * rows);
    if (!checked("decodeYCbCrArea()->TIFFRGBAImageGet()", TIFFRGBAImageGet(&reader, raster.data(), columns, rows))) {
        failRead("TIFFReadRGBAStrip() Failed. Error while decompressing data strip from the tiff handle");
    }
    for (size_t y = 0; y < rows; ++y) {
        uint8_t* pixel = &pixels[y * width * kRgbBytes];
        for (size_t x = 0; x < columns; ++x, pixel += kRgbBytes)
            storeLittleEndian<kRgbBytes>(pixel, raster[y * columns + x]);
    }
}

void woxImgTIFFDecoder::decodeJPEG() {
    imgTrace(kClass, "decodeJPEG");
    const woxBytes stream = getEncodedData();
    woxImgJPEGDecoder decoder(stream);
    decoder.decode(parameters_);
    dib_ = decoder.takeDIB();
}

void woxImgTIFFDecoder::decodeTileImage(const woxImgParams* parameters, int tile) {
    imgTrace(kClass, "decodeTileImage");
    setParameters(parameters);
    chkDecodable();
    setCurrentTileNumber(tile);

    const woxImgTIFFGuard guard;
    requireHandle();
    woxScopeExit dropOnFailure([this] { dib_.reset(); });
    const std::string failure = formatText("Error while decompressing tile %d from the tiff handle", tile);
    if (tile < 0 || tile >= page_.tileCount) throwImgError(woxImgMsg::TiffLibraryError, failure);
    const std::span<uint8_t> pixels = createBitmap(page_.tileWidth, page_.tileHeight).pixels();
    // The tile's alpha, as the strips of a page have theirs.
    _woxImgInfo tileArea = page_;
    tileArea.width = page_.tileWidth;
    tileArea.height = page_.tileHeight;
    maskDib_ = page_.extraSamples > 0 ? woxImgDIBUtils::createAlphaData(&tileArea) : nullptr;

    const auto allocateTile = [](uint64_t size) { return allocate(size, "woxImgTIFFDecoder::decodeTileImage()"); };
    const auto readTile = [&](std::span<uint8_t> stored) {
        std::ranges::fill(stored, pixelLayout(page_.tileWidth).blankByte());
        return checked("decode()->TIFFReadEncodedTile(1) ", decodeCompletely([&] {
                           return TIFFReadEncodedTile(handle(), tile, stored.data(), std::ssize(stored));
                       }));
    };
    if (needsYCbCrConversion(page_)) {
        const uint32_t column = tile % page_.tilesAcross;
        const uint32_t row = tile / page_.tilesAcross % page_.tilesDown;
        decodeYCbCrArea(column * page_.tileWidth, row * page_.tileHeight, page_.tileWidth, pixels);
    } else if (!readRows(pixelLayout(page_.tileWidth), pixels, maskDib_ ? maskDib_->pixels() : std::span<uint8_t>(),
                         allocateTile, readTile)) {
        failRead(failure.c_str());
    }
    dropOnFailure.dismiss();
    imgLogDebug("\t\tDecoded Tile Image successfully");
}

woxImgRowStatus woxImgTIFFDecoder::readNextLine(std::span<uint8_t> row) {
    if (row.empty()) return woxImgRowStatus::Failed;
    const uint32_t line = lines_.nextLine;
    if (line >= static_cast<uint32_t>(page_.height)) return woxImgRowStatus::End;
    requireHandle();
    imgLogDebug("\twoxImgTIFFDecoder::readNextLine.LineNr=>%u", line);

    const uint32_t lineInStrip = line % rowsPerStrip_;
    if (lineInStrip == 0) {
        chkDecodable();
        const woxImgTIFFGuard guard;
        Strip strip = stripAt(line, "readNextLine()->TIFFComputeStrip");
        woxImgDIBUtils::requireBoundedSize(page_.width, strip.rowCount, getDecodeBPS());
        lines_.rowSize = pixelLayout(page_.width).rowSize();
        lines_.strip = woxBytes();
        lines_.strip = allocate(checkedProduct(lines_.rowSize, strip.rowCount).value_or(UINT64_MAX),
                                "woxImgTIFFDecoder::readNextLine()");
        strip.pixels = lines_.strip;
        decodeStrip(strip);
    }

    if (row.size() < lines_.rowSize) return woxImgRowStatus::Failed;
    std::copy_n(&lines_.strip[lineInStrip * lines_.rowSize], lines_.rowSize, row.data());
    ++lines_.nextLine;
    return woxImgRowStatus::Delivered;
}

woxImgRowStatus woxImgTIFFDecoder::decodeLine(unsigned long line, std::span<uint8_t> row) {
    imgTrace(kClass, "decodeLine");
    if (row.empty() || !tiff_) return woxImgRowStatus::Failed;
    if (line >= static_cast<unsigned long>(page_.height)) return woxImgRowStatus::End;
    imgLogDebug("\twoxImgTIFFDecoder::decodeLine.LineNr=>%lu", line);

    const woxImgTIFFGuard guard;
    if (row.size() < TIFFScanlineSize64(handle())) return woxImgRowStatus::Failed;
    const tmsize_t result =
        decodeCompletely([&] { return TIFFReadScanline(handle(), row.data(), static_cast<uint32_t>(line), 0); });
    return checked("decodeLine()->TIFFReadScanline() ", result) == 1 ? woxImgRowStatus::Delivered
                                                                     : woxImgRowStatus::Failed;
}
