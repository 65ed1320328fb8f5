// Turning a TIFF directory into the description of a page.

#include <algorithm>
#include <climits>
#include <cmath>

#include "deplibs/gpl/libtiff/contrib/wox/tif_padded.h"
#include "deplibs/wox/libimage/Decoder/woxImgInputResolution.h"
#include "deplibs/wox/libimage/Decoder/woxImgTIFFDecoder.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"

namespace {

constexpr int kMaxColorTableBits = 16;
constexpr float kInchesPerCentimeter = 0.39370078F;

/// libtiff knows the Predictor tag only on pages of these codecs.
bool hasPredictor(WOXIMG_COMPRESSION compression) {
    using enum WOXIMG_COMPRESSION;
    return compression == Lzw || compression == AdobeDeflate || compression == PixarLog || compression == Deflate;
}

bool isAlpha(uint16_t kind) {
    return kind == EXTRASAMPLE_ASSOCALPHA || kind == EXTRASAMPLE_UNASSALPHA;
}

void describeExtraSamples(_woxImgInfo& page, std::span<const uint16_t> kinds) {
    page.extraSamples = static_cast<int>(kinds.size());
    page.associatedAlpha = std::ranges::count(kinds, EXTRASAMPLE_ASSOCALPHA) == page.extraSamples;
    page.unspecifiedExtraSamples =
        static_cast<int>(std::find_if(kinds.rbegin(), kinds.rend(), isAlpha) - kinds.rbegin());
    page.alphaBitsPerSample = page.bitsPerSample;
    page.alphaBitsPerPixel = checkedProduct<int>(page.extraSamples, page.bitsPerSample).value_or(INT_MAX);
    page.transparent = true;
    page.transparencyType = page.associatedAlpha ? WOXIMG_TRANSPARENCY_TYPE::Alpha : WOXIMG_TRANSPARENCY_TYPE::Mask;
}

_woxImgInfo describeMask(const _woxImgInfo& page) {
    _woxImgInfo mask;
    mask.imageType = WOXIMG_IMGTYPE::Tiff;
    mask.width = page.width;
    mask.height = page.height;
    mask.samplesPerPixel = page.extraSamples;
    mask.bitsPerSample = page.alphaBitsPerSample;
    mask.bitsPerPixel = page.alphaBitsPerPixel;
    mask.xResolution = page.xResolution;
    mask.yResolution = page.yResolution;
    return mask;
}

void logExtraSample(int index, uint16_t kind) {
    switch (kind) {
    case EXTRASAMPLE_UNSPECIFIED: return imgLogInfo("\t\t% 4d    0 (Unspecified data)", index);
    case EXTRASAMPLE_ASSOCALPHA:
        return imgLogInfo("\t\t% 4d    1 (Associated alpha data with pre-multiplied color)", index);
    case EXTRASAMPLE_UNASSALPHA: return imgLogInfo("\t\t% 4d    2 (Unassociated alpha data)", index);
    default: return imgLogInfo("\t\t% 4d    %d (Invalid value)", index, kind);
    }
}

}  // namespace

uint16_t woxImgTIFFDecoder::readDefaultedTag(uint32_t tag, const char* call, uint16_t fallback) {
    uint16_t value = 0;
    return checked(call, TIFFGetFieldDefaulted(handle(), tag, &value)) == 1 ? value : fallback;
}

int woxImgTIFFDecoder::readSize(uint32_t tag, const char* call, const char* failure) {
    const std::optional<uint32_t> size = readTag<uint32_t>(tag, call);
    if (!size) failRead(failure);
    if (*size > INT_MAX) throwImgError(woxImgMsg::OutOfMemory);
    return static_cast<int>(*size);
}

void woxImgTIFFDecoder::readHeader() {
    imgTrace(kClass, "readHeader");
    const woxImgTIFFGuard guard;
    // libtiff has left the last page, so a failure from here on must not leave that page's description in force.
    woxScopeExit closeOnFailure([this] { tiff_.reset(); });
    selectDirectory();

    _woxImgInfo page;
    page.imageType = WOXIMG_IMGTYPE::Tiff;
    readGeometry(page);
    readResolution(page);
    readCoding(page);
    readTiling(page);
    const std::span<const uint16_t> extraSamples = readExtraSamples();
    page.samplesPerPixel -= static_cast<int>(extraSamples.size());
    page.bitsPerPixel = checkedProduct<int>(page.bitsPerSample, page.samplesPerPixel).value_or(INT_MAX);
    page.colorCount = woxImgDIBUtils::getDIBNumColors(page.bitsPerPixel);

    maskInfo_.reset();
    if (!extraSamples.empty()) {
        describeExtraSamples(page, extraSamples);
        maskInfo_ = describeMask(page);
    }
    info_ = page_ = page;
    readColorTable();
    closeOnFailure.dismiss();
    logPage(extraSamples);

    if (page.compression == WOXIMG_COMPRESSION::Jpeg && page.photometric == WOXIMG_PHOTOMETRIC::YCbCr) {
        TIFFSetField(handle(), TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    }
}

void woxImgTIFFDecoder::readGeometry(_woxImgInfo& page) {
    page.height = readSize(TIFFTAG_IMAGELENGTH, "readHeader()->TIFFGetField(3) ",
                           "Error while getting image height from the tiff handle");
    planarConfiguration_ =
        readDefaultedTag(TIFFTAG_PLANARCONFIG, "readHeader()->TIFFGetField(12) ", PLANARCONFIG_CONTIG);

    const std::optional<uint32_t> rows = readTag<uint32_t>(TIFFTAG_ROWSPERSTRIP, "readHeader()->TIFFGetField(1) ");
    if (!rows && TIFFNumberOfStrips(handle()) != 1 && planarConfiguration_ == PLANARCONFIG_CONTIG) {
        failRead("Error while getting RowsPerStrip from the tiff handle");
    }
    rowsPerStrip_ = std::min<uint32_t>(rows.value_or(UINT32_MAX), page.height);

    page.width = readSize(TIFFTAG_IMAGEWIDTH, "readHeader()->TIFFGetField(2) ",
                          "Error while getting image width from the tiff handle");
    const int orientation =
        readDefaultedTag(TIFFTAG_ORIENTATION, "readHeader()->TIFFGetFieldDefaulted(TIFFTAG_ORIENTATION) ", 0);
    const bool known = orientation >= ORIENTATION_TOPLEFT && orientation <= ORIENTATION_LEFTBOT;
    page.orientation = known ? orientation : ORIENTATION_TOPLEFT;
}

void woxImgTIFFDecoder::readResolution(_woxImgInfo& page) {
    const std::optional<float> x = readTag<float>(TIFFTAG_XRESOLUTION, "readHeader()->TIFFGetField(5) ");
    const std::optional<float> y = readTag<float>(TIFFTAG_YRESOLUTION, "readHeader()->TIFFGetField(6) ");
    const uint16_t unit = readDefaultedTag(TIFFTAG_RESOLUTIONUNIT, "readHeader()->TIFFGetField(7) ", RESUNIT_INCH);

    if (!x && !y) {
        page.xResolution = page.yResolution = guessInputResolution(page.width, page.height);
    } else if (unit == RESUNIT_INCH || unit == RESUNIT_CENTIMETER) {
        const double inchesPerUnit = unit == RESUNIT_INCH ? 1 : kInchesPerCentimeter;
        // To the nearest dot: 39.37 dots per centimetre are 100 per inch, not 99.
        page.xResolution = saturatingCast<int>(std::round(x.value_or(0) / inchesPerUnit));
        page.yResolution = saturatingCast<int>(std::round(y.value_or(0) / inchesPerUnit));
    }

    if (page.xResolution < 1) {
        page.xResolution = page.yResolution = saturatingCast<int>(woxImgProcessor::getDefaultInputImageResolution());
    }
    if (page.yResolution < 1) page.yResolution = page.xResolution;
}

void woxImgTIFFDecoder::readCoding(_woxImgInfo& page) {
    const uint16_t fillOrder = readDefaultedTag(TIFFTAG_FILLORDER, "readHeader()->TIFFGetField(4) ", FILLORDER_MSB2LSB);
    page.fillOrder = fillOrder == FILLORDER_MSB2LSB ? WOXIMG_FILLORDER::MsbFirst : WOXIMG_FILLORDER::LsbFirst;
    page.samplesPerPixel = readDefaultedTag(TIFFTAG_SAMPLESPERPIXEL, "readHeader()->TIFFGetField(8) ", 1);
    page.compression =
        getImgLibCompression(readDefaultedTag(TIFFTAG_COMPRESSION, "readHeader()->TIFFGetField(9) ", COMPRESSION_NONE));
    page.bitsPerSample = readDefaultedTag(TIFFTAG_BITSPERSAMPLE, "readHeader()->TIFFGetField(10) ", 1);
    page.photometric = WOXIMG_PHOTOMETRIC{
        readDefaultedTag(TIFFTAG_PHOTOMETRIC, "readHeader()->TIFFGetFieldDefaulted(1) ", PHOTOMETRIC_MINISWHITE)};

    // A synthetic header has no room for the tag.
    if (bareDataIsDifferenced_) TIFFSetField(handle(), TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    page.predictor = hasPredictor(page.compression)
                         ? readDefaultedTag(TIFFTAG_PREDICTOR, "readHeader()->TIFFGetField(11) ", PREDICTOR_NONE)
                         : PREDICTOR_NONE;

    if (page.compression != WOXIMG_COMPRESSION::G3_1D) return;
    if (!TIFFIsTiled(handle())) {
        const int padded = checked("readHeader()->TIFFIsDataPadded()", TIFFIsDataPadded(handle()));
        if (padded < 0) failRead("Error while getting data padded information from the tiff handle");
        page.dataPadded = padded != 0;
    }
    const uint32_t options = readTag<uint32_t>(TIFFTAG_GROUP3OPTIONS, "readHeader()->TIFFGetField(13) ").value_or(0);
    if (options & GROUP3OPT_2DENCODING) page.compression = WOXIMG_COMPRESSION::G3_2D;
}

void woxImgTIFFDecoder::readTiling(_woxImgInfo& page) {
    page.tiled = TIFFIsTiled(handle());
    if (!page.tiled) {
        page.stripCount = saturatingCast<int>(TIFFNumberOfStrips(handle()));
        return;
    }

    // libtiff opens no page whose tiles are empty.
    page.tileWidth = readSize(TIFFTAG_TILEWIDTH, "readHeader()->TIFFGetField(14) ",
                              "Error while getting image tile width from the tiff handle");
    page.tileHeight = readSize(TIFFTAG_TILELENGTH, "readHeader()->TIFFGetField(15) ",
                               "Error while getting image tile height from the tiff handle");
    page.tileCount = saturatingCast<int>(TIFFNumberOfTiles(handle()));
    page.edgeTileWidth = page.width % page.tileWidth;
    page.edgeTileHeight = page.height % page.tileHeight;
    page.tilesAcross = page.width / page.tileWidth + (page.edgeTileWidth > 0);
    page.tilesDown = page.height / page.tileHeight + (page.edgeTileHeight > 0);
}

std::span<const uint16_t> woxImgTIFFDecoder::readExtraSamples() {
    uint16_t count = 0;
    const uint16_t* kinds = nullptr;
    const int result = TIFFGetField(handle(), TIFFTAG_EXTRASAMPLES, &count, &kinds);
    if (checked("readHeader()->TIFFGetField(EXTRASAMPLES)", result) != 1 || !kinds) return {};
    return {kinds, count};
}

void woxImgTIFFDecoder::readColorTable() {
    using enum WOXIMG_PHOTOMETRIC;
    imgTrace(kClass, "readColorTable");
    colorTable_.clear();
    const bool grey = page_.photometric == BlackIsZero || page_.photometric == WhiteIsZero;
    // Grey samples of 16 bits are decoded to their high byte.
    constexpr int kWideSampleBits = 16;
    if (grey && page_.bitsPerSample == kWideSampleBits) {
        colorTable_ = woxImgDIBUtils::getGrayColorTable(1 << CHAR_BIT, page_.photometric == BlackIsZero);
        return;
    }
    if (page_.bitsPerSample < 1 || page_.bitsPerSample > kMaxColorTableBits) return;
    const int count = 1 << page_.bitsPerSample;

    if (grey) colorTable_ = woxImgDIBUtils::getGrayColorTable(count, page_.photometric == BlackIsZero);
    if (page_.photometric != Palette) return;

    const uint16_t* red = nullptr;
    const uint16_t* green = nullptr;
    const uint16_t* blue = nullptr;
    const int result = TIFFGetField(handle(), TIFFTAG_COLORMAP, &red, &green, &blue);
    if (checked("readColorTable()->TIFFGetField()", result) != 1 || !red || !green || !blue) {
        failRead("Error while getting color table from the tiff handle");
    }

    // Some writers store 8-bit values where the format wants 16.
    int shift = 0;
    for (int i = 0; i < count; ++i) {
        if ((red[i] | green[i] | blue[i]) > UINT8_MAX) shift = 8;
    }
    const auto toByte = [shift](uint16_t value) { return static_cast<uint8_t>(value >> shift); };
    for (int i = 0; i < count; ++i) colorTable_.push_back({toByte(blue[i]), toByte(green[i]), toByte(red[i])});
}

void woxImgTIFFDecoder::logPage(std::span<const uint16_t> extraSamples) const {
    imgLogDebug("\t\tPageNumber=>%d", pageNumber_);
    logImageInfo();
    imgLogInfo("\t\tRowsPerStrip=>%u", rowsPerStrip_);
    imgLogInfo("\t\tPlanarConfiguration=>%d(%s)", planarConfiguration_,
               planarConfiguration_ == PLANARCONFIG_CONTIG ? "Single Plane" : "Separate Planes");
    imgLogInfo("\t\tScanLine Size=>%ld", TIFFScanlineSize(handle()));
    if (page_.compression == WOXIMG_COMPRESSION::G3_1D || page_.compression == WOXIMG_COMPRESSION::G3_2D) {
        imgLogInfo("\t\tDataPadded=>%s", page_.dataPadded ? "yes" : "no");
    }

    if (extraSamples.empty()) return;
    imgLogInfo("\t\tExtraSamples: Count=>%d<", page_.extraSamples);
    imgLogInfo("\t\tByte    Alpha Data");
    for (int i = 0; i < page_.extraSamples; ++i) logExtraSample(i, extraSamples[i]);
}
