// Opening a source and moving between its pages.

#include "deplibs/wox/libimage/Decoder/woxImgTIFFDecoder.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "deplibs/gpl/libtiff/contrib/wox/tif_scanline.h"
#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/libimage/Decoder/woxImgTIFFStream.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgSignatures.h"
#include "deplibs/wox/libimage/General/woxImgTIFFHeader.h"
#include "deplibs/wox/libimage/General/woxImgTIFFIOStreamProcessor.h"
#include "deplibs/wox/libimage/General/woxImgTIFFProcessor.h"

namespace {

using enum WOXIMG_COMPRESSION;

constexpr const char* kMemorySource = "memory stream";

struct CompressionCodes {
    uint16_t tiff;
    WOXIMG_COMPRESSION library;
};

constexpr CompressionCodes kCompressions[] = {
    {COMPRESSION_NONE, Uncompressed},
    {COMPRESSION_CCITTRLE, CcittRle},
    {COMPRESSION_CCITTFAX3, G3_1D},
    {COMPRESSION_CCITTFAX3, G3_2D},
    {COMPRESSION_CCITTFAX4, G4},
    {COMPRESSION_LZW, Lzw},
    {COMPRESSION_OJPEG, OldJpeg},
    {COMPRESSION_JPEG, Jpeg},
    {COMPRESSION_ADOBE_DEFLATE, AdobeDeflate},
    {COMPRESSION_NEXT, Next},
    {COMPRESSION_CCITTRLEW, CcittRleW},
    {COMPRESSION_PACKBITS, PackBits},
    {COMPRESSION_THUNDERSCAN, ThunderScan},
    {COMPRESSION_IT8CTPAD, It8CtPad},
    {COMPRESSION_IT8LW, It8Lw},
    {COMPRESSION_IT8MP, It8Mp},
    {COMPRESSION_IT8BL, It8Bl},
    {COMPRESSION_PIXARFILM, PixarFilm},
    {COMPRESSION_PIXARLOG, PixarLog},
    {COMPRESSION_DEFLATE, Deflate},
    {COMPRESSION_DCS, Dcs},
    {COMPRESSION_JBIG, Jbig},
    {COMPRESSION_SGILOG, SgiLog},
    {COMPRESSION_SGILOG24, SgiLog24},
    {COMPRESSION_JP2000, Jp2000},
};

woxBytes makeSyntheticHeader(const _woxImgInfo& info, size_t dataLength, woxImgPaletteSpan palette) {
    constexpr int kMaxPaletteBits = 8;
    woxTIFFHeaderFields fields{
        .width = info.width,
        .height = info.height,
        .bitsPerSample = info.bitsPerSample,
        .photometric = toNumber(info.photometric),
        .fillOrder = info.fillOrder == WOXIMG_FILLORDER::MsbFirst ? FILLORDER_MSB2LSB : FILLORDER_LSB2MSB,
        .xResolution = info.xResolution,
        .yResolution = info.yResolution,
        .dataLength = dataLength,
    };
    if (info.compression == G3_1D || info.compression == G3_2D) {
        return makeTIFFG3Header(fields, info.compression == G3_2D, info.dataPadded);
    }

    fields.samplesPerPixel = info.samplesPerPixel;
    const int compression =
        woxImgTIFFDecoder::getLibtiffCompression(info.compression == OldJpeg ? Jpeg : info.compression);
    if (palette.empty() || info.bitsPerSample > kMaxPaletteBits) return makeTIFFHeader(fields, compression);
    woxImgPalette fullPalette(palette.begin(), palette.end());
    fullPalette.resize(1 << kMaxPaletteBits);
    return makeTIFFHeader(fields, compression, fullPalette.data());
}

}  // namespace

woxImgTIFFDecoder::woxImgTIFFDecoder(const char* path) : woxImgDecoder(path) {
    imgTrace(kClass, kClass);
    if (isNullOrEmpty(path)) throwImgError(woxImgMsg::FileNameEmpty);
    initialize();
    setSrcType(WOXIMG_SRCDEST_TYPE::File);
    const woxImgTIFFGuard guard;
    // Read, not mapped: the pages of a mapped file stay resident beside the pixels decoded from them.
    openFirstPage(TIFFOpenExt(path, "rm", makeTIFFOpenOptions().get()), "woxImgTIFFDecoder::woxImgTIFFDecoder(1) ",
                  path);
}

woxImgTIFFDecoder::woxImgTIFFDecoder(woxByteSpan data) {
    imgTrace(kClass, kClass);
    if (data.empty()) throwImgError(woxImgMsg::SourceBufferEmpty);
    initialize();
    const woxImgTIFFGuard guard;
    openFirstPage(woxImg_openTIFFMemoryToRead(data.data(), std::ssize(data)),
                  "woxImgTIFFDecoder::woxImgTIFFDecoder(2) ", kMemorySource);
}

woxImgTIFFDecoder::woxImgTIFFDecoder(const _woxImgInfo& info, woxByteSpan data, woxImgPaletteSpan palette) {
    initialize();
    syntheticHeader_ = makeSyntheticHeader(info, data.size(), palette);
    bareDataIsDifferenced_ = info.compression == Lzw && info.predictor == PREDICTOR_HORIZONTAL;
    if (imgIsDebugging()) {
        woxBytes file = syntheticHeader_;
        appendBytes(file, data);
        imgWriteDebugFile("newtif.tif", file);
    }

    inputStream_ =
        std::make_unique<woxImgTIFFStream>("TIFFInputSteam", WOXIMG_SRM_OPRN_TYPE::Read, syntheticHeader_, data);
    const woxImgTIFFGuard guard;
    openFirstPage(woxImg_iosrm_openTIFFIOStreamToRead(inputStream_.get()), "woxImgTIFFDecoder::woxImgTIFFDecoder(3) ",
                  kMemorySource);
}

woxImgTIFFDecoder::woxImgTIFFDecoder(int fileDescriptor) : woxImgDecoder(fileDescriptor) {}

woxImgTIFFDecoder::~woxImgTIFFDecoder() = default;

void woxImgTIFFDecoder::initialize() {
    imgTrace(kClass, "initialize");
    tiff_.reset();
    inputStream_.reset();
    syntheticHeader_.clear();
    directoryOffsets_.clear();
    rowsPerStrip_ = 0;
    planarConfiguration_ = PLANARCONFIG_CONTIG;
    lines_ = {};
}

void woxImgTIFFDecoder::finalize() {
    imgTrace(kClass, "finalize");
}

bool woxImgTIFFDecoder::isTIFF(woxByteSpan data) {
    return woxImgSignatures::isTIFF(data);
}

void woxImgTIFFDecoder::openFirstPage(TIFF* opened, const char* call, const char* sourceName) {
    tiff_.reset(opened);
    checked(call, 0);
    if (!tiff_) throwImgError(woxImgMsg::TiffHandleNotCreated, sourceName);
    findDirectories();
    pageNumber_ = 0;
    readHeader();
}

// libtiff finds a page by its number only by walking from the first, which is quadratic over a long file.
void woxImgTIFFDecoder::findDirectories() {
    TIFF* tiff = handle();
    const size_t count = checked("woxImgTIFFDecoder->TIFFNumberOfDirectories(1)", TIFFNumberOfDirectories(tiff));
    pageCount_ = static_cast<int>(count);

    const bool bigTiff = TIFFIsBigTIFF(tiff);
    const uint64_t countLength = bigTiff ? 8 : 2;
    const uint64_t entryLength = bigTiff ? 20 : sizeof(TIFFDirEntry);
    const uint64_t linkLength = bigTiff ? 8 : 4;
    const auto numberAt = [&](uint64_t offset, uint64_t length) {
        woxBytes bytes = readFileBytes(offset, length);
        if (TIFFIsBigEndian(tiff)) std::ranges::reverse(bytes);
        bytes.resize(sizeof(uint64_t));
        return loadLittleEndian<uint64_t>(bytes.data());
    };

    directoryOffsets_ = {TIFFCurrentDirOffset(tiff)};
    while (directoryOffsets_.size() < count) {
        const uint64_t last = directoryOffsets_.back();
        directoryOffsets_.push_back(
            numberAt(last + countLength + numberAt(last, countLength) * entryLength, linkLength));
    }
}

void woxImgTIFFDecoder::selectDirectory() {
    TIFF* tiff = handle();
    const bool exists = pageNumber_ >= 0 && pageNumber_ < std::ssize(directoryOffsets_);
    const int result = exists ? TIFFSetSubDirectory(tiff, directoryOffsets_[pageNumber_]) : 0;
    if (checked("readHeader()->TIFFSetDirectory() ", result) != 1) failRead("TIFFSetDirectory failed");
}

bool woxImgTIFFDecoder::doesPageExist(int page) {
    return page == 0 || (tiff_ && page > 0 && page < pageCount_);
}

void woxImgTIFFDecoder::setPageNumber(int page) {
    imgTrace(kClass, "setPageNumber");
    rowsPerStrip_ = 0;
    lines_ = {};
    info_.reset();
    colorTable_.clear();
    dib_.reset();
    group3Bits_.reset();
    maskDib_.reset();
    pageNumber_ = page;
    readHeader();
}

bool woxImgTIFFDecoder::hasMask() {
    imgTrace(kClass, "hasMask");
    return maskInfo_.has_value();
}

int woxImgTIFFDecoder::getWidthFromData() {
    imgTrace(kClass, "getWidthFromData");
    if (!tiff_) return -1;

    const woxImgTIFFGuard guard;
    woxBytes row = allocate(TIFFScanlineSize64(handle()), "woxImgTIFFDecoder::getWidthFromData()");
    // The bad-length hook leaves the width that it sees in the handle, where it must not stay.
    woxImgErrorHandler::setMeasuringWidth(true);
    const woxScopeExit restoreWidth([this] {
        woxImgErrorHandler::setMeasuringWidth(false);
        if (tiff_) TIFFSetField(tiff_.get(), TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(page_.width));
    });
    if (checked("getWidthFromData->TIFFReadScanline() ", TIFFReadScanline(handle(), row.data(), 0, 0)) == -1) {
        throwImgError(woxImgMsg::DecodeFailedAtLine, "TIFF", 0);
    }
    return readSize(TIFFTAG_IMAGEWIDTH, "getWidthFromData->TIFFGetField() ",
                    "Error while getting image width from the tiff handle");
}

WOXIMG_COMPRESSION woxImgTIFFDecoder::getImgLibCompression(uint16_t tiffCompression) {
    const auto* codes = std::ranges::find(kCompressions, tiffCompression, &CompressionCodes::tiff);
    return codes == std::end(kCompressions) ? Unknown : codes->library;
}

uint16_t woxImgTIFFDecoder::getLibtiffCompression(WOXIMG_COMPRESSION compression) {
    const auto* codes = std::ranges::find(kCompressions, compression, &CompressionCodes::library);
    return codes == std::end(kCompressions) ? static_cast<uint16_t>(Unknown) : codes->tiff;
}

std::optional<woxTIFFTagValue> woxImgTIFFDecoder::getTagValue(woxByteSpan directory, unsigned tag) const {
    woxByteReader reader(directory);
    for (auto left = reader.littleEndian<uint32_t>(); left > 0; --left) {
        const woxByteSpan bytes = reader.take(sizeof(TIFFDirEntry));
        if (bytes.empty()) break;
        TIFFDirEntry entry;
        std::memcpy(&entry, bytes.data(), sizeof entry);
        if (entry.tdir_tag != 0 && entry.tdir_tag == tag) return getValueFromDirEntry(tiff_.get(), entry);
    }
    return std::nullopt;
}

std::optional<woxTIFFTagValue> woxImgTIFFDecoder::getValueFromDirEntry(TIFF* tiff, const TIFFDirEntry& entry) {
    if (!tiff || entry.tdir_type != TIFF_LONG || entry.tdir_count != 1) return std::nullopt;
    return woxTIFFTagValue{entry.tdir_tag, entry.tdir_offset};
}

void woxImgTIFFDecoder::requireHandle() const {
    if (!tiff_) throwImgError(woxImgMsg::TiffHandleIsNull);
}

TIFF* woxImgTIFFDecoder::handle() const {
    requireHandle();
    return tiff_.get();
}

void woxImgTIFFDecoder::failRead(const char* reason) {
    tiff_.reset();
    throwImgError(woxImgMsg::TiffLibraryError, reason);
}

woxBytes woxImgTIFFDecoder::allocate(uint64_t size, const char* caller) {
    if (size > UINT32_MAX) failAllocation(caller);
    return woxBytes(size);
}

void woxImgTIFFDecoder::failAllocation(const char* caller) {
    imgLogDebug("%s: Memory allocation failure", caller);
    throwImgError(woxImgMsg::OutOfMemory);
}

woxBytes woxImgTIFFDecoder::readFileBytes(uint64_t offset, uint64_t length) const {
    TIFF* tiff = handle();
    thandle_t file = TIFFClientdata(tiff);
    const uint64_t fileSize = TIFFGetSizeProc(tiff)(file);
    if (offset >= fileSize || length == 0) return {};

    woxBytes bytes(std::min(length, fileSize - offset));
    const TIFFSeekProc seek = TIFFGetSeekProc(tiff);
    const toff_t position = seek(file, 0, SEEK_CUR);
    const bool found = seek(file, offset, SEEK_SET) == offset;
    const tmsize_t count = found ? TIFFGetReadProc(tiff)(file, bytes.data(), std::ssize(bytes)) : 0;
    seek(file, position, SEEK_SET);
    bytes.resize(std::max<tmsize_t>(count, 0));
    return bytes;
}
