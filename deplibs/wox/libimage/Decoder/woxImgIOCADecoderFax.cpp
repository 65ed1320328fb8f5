#include <tiffio.h>

#include <cstdio>
#include <string>

#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/common/woxTempFile.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/Decoder/woxImgIOCADecoder.h"
#include "deplibs/wox/libimage/Decoder/woxImgJPEGDecoder.h"
#include "deplibs/wox/libimage/Decoder/woxImgTIFFDecoder.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgErrorHandler.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgTIFFHeader.h"
#include "deplibs/wox/libioca/General/zioca.h"

// G3 and G4 data, which the TIFF decoder reads behind a synthetic header, and the measuring of coded widths.

namespace {

constexpr size_t kMaxWarningLength = 1030;
// libtiff clears 16 bytes for each pixel of a row before it reads any data. This is 22 metres at 1200 dpi.
constexpr int kMaxFaxWidth = 1 << 20;

woxBytes wrapInTIFF(const _woxImgInfo& info, woxByteSpan data) {
    if (info.width < 0 || info.width > kMaxFaxWidth || info.height < 0) throwImgError(woxImgMsg::OutOfMemory);
    const woxTIFFHeaderFields fields{.width = info.width,
                                     .height = info.height,
                                     .bitsPerSample = info.bitsPerSample,
                                     .photometric = toNumber(info.photometric),
                                     .fillOrder = toNumber(info.fillOrder),
                                     .xResolution = info.xResolution,
                                     .yResolution = info.yResolution,
                                     .dataLength = data.size()};
    woxBytes file = info.compression == WOXIMG_COMPRESSION::G4
                        ? makeTIFFHeader(fields, COMPRESSION_CCITTFAX4)
                        : makeTIFFG3Header(fields, info.compression == WOXIMG_COMPRESSION::G3_2D, false);
    appendBytes(file, data);
    return file;
}

/// Fills the bitmap from the top and counts the good rows. When a row fails after the first and errors are to be
/// ignored, gives the warning about it; else that row raises.
std::string decodeRows(woxImgTIFFDecoder& decoder, const _woxImgInfo& info, bool ignoreErrors, _woxImgDIB& bitmap,
                       long& rows) {
    const woxImgTIFFGuard guard;
    try {
        while (rows < bitmap.height() && decoder.decodeLine(rows, bitmap.row(rows)) == woxImgRowStatus::Delivered) {
            ++rows;
        }
    } catch (woxImgException* caught) {
        woxImgExceptionPtr error(caught);
        if (!ignoreErrors || rows == 0) throw error.release();
        return formatText(
            "Warning! Error occurred while decoding IOCA image. Image Height=%d, Rows decoded=%ld Error:900%s",
            info.height, rows, orEmpty(error->getExcMsg()));
    }
    if (rows == bitmap.height()) return {};

    if (ignoreErrors && rows > 0) {
        return formatText("Warning! Error occurred while decoding IOCA image. Image Height=%d. Rows decoded=%ld",
                          info.height, rows);
    }
    woxImgErrorHandler::checkLibTIFFCall("woxImgTIFFDecoder", "decodeLine()->TIFFReadScanline() ", -1);
    throwImgError(woxImgMsg::TiffLibraryError,
                  formatText("Error while decompressing line %ld of IOCA Image Mask with %s compression", rows,
                             info.compression == WOXIMG_COMPRESSION::G4 ? "G4" : "G3"));
}

}  // namespace

woxImgDIBPtr woxImgIOCADecoder::decodeG3G4(const _woxImgInfo& info, woxByteSpan data, bool ignoreErrors,
                                           _woxDecodeResults& results) {
    imgTrace(kClass, "decodeG3G4");
    const woxBytes file = wrapInTIFF(info, data);
    woxImgTIFFDecoder decoder(file);
    const _woxImgInfo& page = *decoder.getInfo();
    woxImgDIBPtr bitmap = woxImgDIBUtils::createDIB(
        createDIBHeader(page.width, page.height, decoder.getDecodeBPS(), page.xResolution, page.yResolution), {},
        info.photometric);

    results.ulDecodedWidth = bitmap->width();
    results.bDataPadded = info.dataPadded;
    results.szWarning =
        decodeRows(decoder, info, ignoreErrors, *bitmap, results.lRowsDecoded).substr(0, kMaxWarningLength);
    using enum _woxDecodeResults::Status;
    results.iStatus = results.szWarning.empty() ? Complete : Partial;
    bitmap->keepRows(results.lRowsDecoded);

    if (imgIsDebugging()) {
        const std::string name = getName() ? getName() : "noname";
        imgWriteDebugFile(name + ".tif", file);
        imgWriteDebugFile(name + ".dib", bitmap->block());
    }
    return bitmap;
}

bool woxImgIOCADecoder::isDataPadded() {
    imgTrace(kClass, "isDataPadded");
    const woxByteSpan data = readBand();
    const woxBytes file = wrapInTIFF(*info_, data);
    return woxImgTIFFDecoder(file).getInfo()->dataPadded;
}

int woxImgIOCADecoder::getWidthFromData() {
    imgTrace(kClass, "getWidthFromData");
    if (!info_) return -1;
    int width = info_->atCodedWidth().width;
    if (isG3OrG4(info_->compression)) {
        // Handing out the data may change the fill order of the description.
        const woxByteSpan data = readBand();
        width = getWidthFromDataForG3G4(info_->atCodedWidth(), data);
    } else if (info_->compression == WOXIMG_COMPRESSION::IbmMmr) {
        width = getWidthFromDataForMMR();
    } else if (info_->compression == WOXIMG_COMPRESSION::Jpeg) {
        width = getWidthFromDataForJPEG(readBand());
    }
    if (imgIsDebugging()) imgLogInfo("\t\tWidth from Data=>%d<", width);
    return width;
}

int woxImgIOCADecoder::getWidthFromDataForMMR() {
    readBand();
    const int width = zioca_getWidthFromData(handle_.get());
    if (width > 0) return width;
    logIOCATrace();
    fail(width, zioca_getErrorMessage(width));
}

int woxImgIOCADecoder::getWidthFromDataForG3G4(const _woxImgInfo& info, woxByteSpan data) {
    imgTrace(kClass, "getWidthFromDataForG3G4()");
    const woxBytes file = wrapInTIFF(info, data);
    if (imgIsDebugging()) {
        const woxFileHandle dump = createFileNoFollow("iocag3g4d.tif");
        if (dump) std::fwrite(file.data(), 1, file.size(), dump.get());
    }
    return woxImgTIFFDecoder(file).getWidthFromData();
}

int woxImgIOCADecoder::getWidthFromDataForJPEG(woxByteSpan data) {
    imgTrace(kClass, "getWidthFromDataForJPEG()");
    return data.empty() ? -1 : woxImgJPEGDecoder(data).getWidthFromData();
}
