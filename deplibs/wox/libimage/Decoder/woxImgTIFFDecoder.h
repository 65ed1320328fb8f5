#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"
#include "deplibs/wox/libimage/General/woxImgErrorHandler.h"
#include "deplibs/wox/libimage/General/woxImgTIFFClient.h"

class woxImgTIFFPixelLayout;
class woxImgTIFFStream;

/// One entry of a classic TIFF directory, in the byte order of this machine.
struct TIFFDirEntry {
    uint16_t tdir_tag;
    uint16_t tdir_type;
    uint32_t tdir_count;
    uint32_t tdir_offset;  ///< The value itself where it fits.
};

struct woxTIFFTagValue {
    uint32_t tag;
    uint32_t value;
};

/// Reads the pages of a TIFF file through libtiff: as bitmaps, row by row, tile by tile, or still compressed.
///
/// Every constructor reads the directory of page 0 and decodes nothing. Data in memory must outlive the decoder.
/// A failed read closes the TIFF handle; after that the decoder raises TIL046.
///
/// Rows come out as stored, except that extra samples go to the mask, YCbCr becomes RGB, and palette and CMYK pages
/// become RGB when the parameter DecodePaletteAsRgb is on. The orientation is only recorded.
class woxImgTIFFDecoder final : public woxImgDecoder {
public:
    explicit woxImgTIFFDecoder(const char* path);
    explicit woxImgTIFFDecoder(woxByteSpan data);
    /// For bare coded data without any TIFF structure, which `info` describes.
    woxImgTIFFDecoder(const _woxImgInfo& info, woxByteSpan data, woxImgPaletteSpan palette = {});
    /// Always raises TIL026.
    explicit woxImgTIFFDecoder(int fileDescriptor);
    ~woxImgTIFFDecoder() override;

    woxImgDecoderKind getType() const override { return woxImgDecoderKind::Tiff; }
    const char* getTypeString() const override { return "TIFF Decoder"; }
    static bool isTIFF(woxByteSpan data);

    void initialize() override;
    void finalize() override;
    void reset() override { lines_.nextLine = 0; }

    int getPageCount() override { return pageCount_; }
    bool doesPageExist(int page) override;
    void setPageNumber(int page) override;
    void readHeader() override;
    void chkDecodable() override;
    bool hasMask() override;
    /// The width that the codes of the first fax row add up to; -1 without a handle.
    int getWidthFromData() override;

    int getDecodeBPS() override;
    size_t getScanLineSize() override;
    void decode(const woxImgParams* parameters) override;
    void decodeTileImage(const woxImgParams* parameters, int tile) override;
    woxImgRowStatus readNextLine(std::span<uint8_t> row) override;
    /// One row just as libtiff delivers it. A fax row inside which the data ends has failed.
    woxImgRowStatus decodeLine(unsigned long line, std::span<uint8_t> row);

    /// The strips joined, most significant bit first, or one complete JPEG stream. A tiled page has no strips.
    woxBytes getEncodedData() override;
    woxBytes getEncodedTileData(int tile) override;
    _woxImgBandData getEncodedBandData() override;

    static WOXIMG_COMPRESSION getImgLibCompression(uint16_t tiffCompression);
    static uint16_t getLibtiffCompression(WOXIMG_COMPRESSION compression);

    /// `directory` holds a 32-bit little-endian count and that many entries. Only a single LONG counts as a value.
    std::optional<woxTIFFTagValue> getTagValue(woxByteSpan directory, unsigned tag) const;
    static std::optional<woxTIFFTagValue> getValueFromDirEntry(TIFF* tiff, const TIFFDirEntry& entry);

private:
    static constexpr const char* kClass = "woxImgTIFFDecoder";

    /// Where one strip is decoded to. `mask` is empty when nobody wants the extra samples.
    struct Strip {
        uint32_t number;
        uint32_t firstRow;
        uint32_t rowCount;
        std::span<uint8_t> pixels;
        std::span<uint8_t> mask;
        /// Where the Group 3 run bits of the rows are added up, until a strip is read in another way.
        std::optional<uint64_t>* group3Bits = nullptr;
    };

    /// How far `readNextLine` has come.
    struct LineReading {
        uint32_t nextLine = 0;
        size_t rowSize = 0;
        woxBytes strip;
    };

    /// Raises the error that libtiff reported during `call`, if it did.
    template <typename Result>
    static Result checked(const char* call, Result result) {
        woxImgErrorHandler::checkLibTIFFCall(kClass, call, static_cast<int64_t>(result));
        return result;
    }

    template <typename T>
    std::optional<T> readTag(uint32_t tag, const char* call) {
        T value{};
        return checked(call, TIFFGetField(handle(), tag, &value)) == 1 ? std::optional(value) : std::nullopt;
    }

    /// A zeroed buffer. Raises TIL021, logged in the name of `caller`, for a size that no bitmap could have; memory
    /// that runs out passes as std::bad_alloc.
    static woxBytes allocate(uint64_t size, const char* caller);
    [[noreturn]] static void failAllocation(const char* caller);

    /// Both raise TIL046 once the handle is closed.
    void requireHandle() const;
    TIFF* handle() const;
    [[noreturn]] void failRead(const char* reason);
    /// Bytes of the file, fewer where it ends.
    woxBytes readFileBytes(uint64_t offset, uint64_t length) const;

    // Opening and describing
    void openFirstPage(TIFF* opened, const char* call, const char* sourceName);
    void findDirectories();
    void selectDirectory();
    uint16_t readDefaultedTag(uint32_t tag, const char* call, uint16_t fallback);
    int readSize(uint32_t tag, const char* call, const char* failure);
    void readGeometry(_woxImgInfo& page);
    void readResolution(_woxImgInfo& page);
    void readCoding(_woxImgInfo& page);
    void readTiling(_woxImgInfo& page);
    std::span<const uint16_t> readExtraSamples();
    void readColorTable();
    void logPage(std::span<const uint16_t> extraSamples) const;

    // Decoding
    woxImgTIFFPixelLayout pixelLayout(int width) const;
    _woxImgDIB& createBitmap(int width, int height);
    void decodeStrips();
    Strip stripAt(uint32_t firstRow, const char* call) const;
    void decodeStrip(const Strip& strip);
    void decodePaletteGrayStrip(const Strip& strip);
    void decodePaletteStripAsRGB(const Strip& strip);
    void decodeRGBStrip(const Strip& strip);
    void decodeCMYKContigStrip(const Strip& strip);
    bool readStrip(const Strip& strip, const char* routine, const char* call);
    /// Decodes a well-formed Group 4 strip into `stored` without libtiff, which is much slower at it, and makes what
    /// lies past its rows `blank`. Anything else gives false with `stored` partly written, for libtiff to decode.
    bool decodeG4Quickly(const Strip& strip, std::span<uint8_t> stored, uint8_t blank, uint64_t& group3Bits) const;
    /// Tells the partial image handler of JPEG data that ran out at row `endedAt` of the page, inside the strip.
    void tellOfCutJPEGData(const Strip& strip, int64_t endedAt) const;
    [[noreturn]] void failStrip(const char* reason);
    void decodeYCbCrArea(uint32_t left, uint32_t top, uint32_t width, std::span<uint8_t> pixels);
    void decodeJPEG();

    // Compressed data
    /// Nothing when the bytes are not all in the file.
    std::optional<woxBytes> readRawTile(uint32_t tile) const;
    std::optional<woxBytes> readRawStrip(uint32_t strip) const;
    /// Raises TIL020 when they are missing or add up to more than a buffer may hold.
    uint64_t sumStripByteCounts(const char* call);
    woxBytes getJoinedStrips();
    void appendRawStrip(woxBytes& data, int strip);
    woxByteSpan readJPEGTables(const char* call);
    woxBytes getRawJPEG();
    [[noreturn]] void failJPEGStrip(uint32_t strip);

    // Old-style JPEG
    woxBytes getRawOldJPEG();
    woxBytes readOldJPEGInterchange(uint64_t offset, uint64_t stripTotal);
    void appendOldJPEGStrips(woxBytes& stream);
    void appendOldJPEGRestartInterval(woxBytes& stream, const char* call);
    /// The JPEG header that the page's table tags describe; nothing, after an error line, when they do not.
    std::optional<woxBytes> processOJPEGTables();
    std::span<const uint64_t> readOldJPEGOffsets(uint32_t tag, const char* call);
    std::optional<uint16_t> readLosslessSetting(uint32_t tag, const char* call);
    bool appendQuantisationTables(woxBytes& header, std::span<const uint64_t> offsets, size_t count);
    bool appendHuffmanTables(woxBytes& header, std::span<const uint64_t> offsets, size_t count, uint8_t tableClass);

    // Only for bare data. The handle reads from these two, so it is declared after them.
    woxBytes syntheticHeader_;
    std::unique_ptr<woxImgTIFFStream> inputStream_;
    bool bareDataIsDifferenced_ = false;

    woxTIFFHandle tiff_;
    std::vector<uint64_t> directoryOffsets_;
    _woxImgInfo page_;  ///< What decoding goes by, since callers change `info_`.
    uint32_t rowsPerStrip_ = 0;
    uint16_t planarConfiguration_ = PLANARCONFIG_CONTIG;
    LineReading lines_;
};
