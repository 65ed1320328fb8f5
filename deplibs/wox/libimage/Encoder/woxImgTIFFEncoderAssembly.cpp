// The tags of a directory, and putting the kept pages together into a file.

#include <algorithm>
#include <ctime>
#include <optional>
#include <string>

#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/Decoder/woxImgJPEGMarkers.h"
#include "deplibs/wox/libimage/Encoder/woxImgTIFFEncoder.h"
#include "deplibs/wox/libimage/General/woxImgIOStream.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "deplibs/wox/libimage/General/woxImgTIFFIOStreamProcessor.h"

namespace {

/// A document property. Readers know no private tags, so the title is the document name and the others, labelled,
/// make up the image description.
struct DocumentProperty {
    const char* label;
    WOXIMG_PARAM parameter;
    const char* (*libraryText)();
};

constexpr DocumentProperty kTitle = {"Title", WOXIMG_PARAM::Title, woxImgProcessor::getTitle};
constexpr DocumentProperty kDescribingProperties[] = {
    {"Subject", WOXIMG_PARAM::Subject, woxImgProcessor::getSubject},
    {"Keywords", WOXIMG_PARAM::Keywords, woxImgProcessor::getKeywords},
    {"Author", WOXIMG_PARAM::Author, woxImgProcessor::getAuthor},
};

std::string currentDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[sizeof "YYYY:MM:DD HH:MM:SS"];
    return {text, std::strftime(text, sizeof text, "%Y:%m:%d %H:%M:%S", &local)};
}

/// Sets one image tag. `number` tells the calls apart in error messages.
void setTag(TIFF* tiff, int number, uint32_t tag, auto... values) {
    const int result = TIFFSetField(tiff, tag, values...);
    if (!woxImgErrorHandler::getCurrentException()) return;
    const std::string call = formatText(" setProperties()->TIFFSetField():(%d)", number);
    woxImgErrorHandler::checkLibTIFFCall("woxImgTIFFEncoder", call.c_str(), result);
}

/// The sampling factors of the first component, if the JPEG stream is in YCbCr.
std::optional<uint8_t> luminanceSampling(woxByteSpan stream) {
    using enum JPEGMarker;
    constexpr size_t kAdobeTransformOffset = 11;
    constexpr size_t kComponentCountOffset = 5;

    woxByteReader reader(stream);
    while (const std::optional<JPEGSegment> segment = readJPEGSegment(reader)) {
        const JPEGMarker marker = segment->marker;
        if (marker == Adobe && readBigEndian<uint8_t>(segment->content, kAdobeTransformOffset) == 0) break;
        if (marker != BaselineFrame && marker != ExtendedFrame && marker != ProgressiveFrame) continue;

        woxByteReader frame(segment->content);
        frame.seek(kComponentCountOffset);
        if (frame.u8() != 3 || frame.u8() == 'R') break;
        return frame.u8();
    }
    return std::nullopt;
}

}  // namespace

void woxImgTIFFEncoder::finalize() {
    imgTrace(kClass, "finalize");
    if (pages_->pageCount() == 0 || !stream_) return;

    const woxImgTIFFGuard guard;
    stream_->open();
    woxTIFFHandle tiff(woxImg_iosrm_openTIFFIOStreamToWrite(stream_));
    checked("woxImgTIFFEncoder::finalize()->TIFFClientOpen(openTIFFIOStreamToWrite )", 0);
    if (!tiff) throwImgError(woxImgMsg::TiffHandleIsNull);

    pages_->forEach([this, &tiff](const woxImgTIFF& page, woxByteSpan data) { writePage(tiff.get(), page, data); });
    tiff.reset();  // closes the stream too
    checked("finalize()->TIFFClose()", 0);
}

void woxImgTIFFEncoder::writePage(TIFF* tiff, const woxImgTIFF& page, woxByteSpan data) const {
    setDocProperties(tiff);
    setProperties(tiff, page);
    if (getEncodeType() == WOXIMG_ENCODETYPE::TiffJpeg) describeJPEGData(tiff, page.getJPEGTableData(), data);

    checked("finalize()->TIFFWriteRawStrip()",
            TIFFWriteRawStrip(tiff, 0, const_cast<uint8_t*>(data.data()), std::ssize(data)));
    checked("finalize()->TIFFWriteDirectory():(1)", TIFFWriteDirectory(tiff));
    TIFFFlush(tiff);
    checked("finalize()->TIFFFlush()", 0);
}

void woxImgTIFFEncoder::describeJPEGData(TIFF* tiff, woxByteSpan tables, woxByteSpan data) {
    // Our own pages are RGB, but data that arrived coded is mostly YCbCr, and readers go by the tags.
    if (const std::optional<uint8_t> sampling = luminanceSampling(data)) {
        setTag(tiff, 22, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
        setTag(tiff, 22, TIFFTAG_YCBCRSUBSAMPLING, *sampling >> 4, *sampling & 0x0F);
    }
    if (tables.empty()) return;
    const int result = TIFFSetField(tiff, TIFFTAG_JPEGTABLES, static_cast<uint32_t>(tables.size()), tables.data());
    if (checked(" Finalize()->TIFFSetField(TIFFTAG_JPEGTABLES):(1)", result) != 1) {
        throwImgError(woxImgMsg::TiffLibraryError, "Error while setting TIFFTAG_JPEGTABLES on tiff output");
    }
}

void woxImgTIFFEncoder::setProperties(TIFF* tiff, const woxImgTIFF& page) const {
    using enum WOXIMG_ENCODETYPE;
    imgTrace(kClass, "setProperties");
    const _woxImgInfo& info = *page.getInfo();
    setTag(tiff, 1, TIFFTAG_IMAGEWIDTH, info.width);
    setTag(tiff, 2, TIFFTAG_IMAGELENGTH, info.height);
    setTag(tiff, 3, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    setTag(tiff, 4, TIFFTAG_SAMPLESPERPIXEL, info.bitsPerPixel / info.bitsPerSample);
    setTag(tiff, 5, TIFFTAG_BITSPERSAMPLE, info.bitsPerSample);
    setTag(tiff, 6, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    setTag(tiff, 7, TIFFTAG_XRESOLUTION, static_cast<double>(info.xResolution));
    setTag(tiff, 8, TIFFTAG_YRESOLUTION, static_cast<double>(info.yResolution));
    setTag(tiff, 9, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    setTag(tiff, 10, TIFFTAG_PHOTOMETRIC, toNumber(info.photometric));
    setTag(tiff, 11, TIFFTAG_FILLORDER, toNumber(info.fillOrder));
    setTag(tiff, 12, TIFFTAG_ROWSPERSTRIP, info.height);
    if (!page.getRed().empty() && info.bitsPerSample == info.bitsPerPixel && getEncodeType() != TiffJpeg) {
        setTag(tiff, 13, TIFFTAG_COLORMAP, page.getRed().data(), page.getGreen().data(), page.getBlue().data());
    }

    switch (getEncodeType()) {
    case TiffUncompressed: return setTag(tiff, 14, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    case TiffCcittRle: return setTag(tiff, 15, TIFFTAG_COMPRESSION, COMPRESSION_CCITTRLE);
    case TiffG3_1D: return setTag(tiff, 16, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX3);
    case TiffG3_2D:
        setTag(tiff, 17, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX3);
        return setTag(tiff, 17, TIFFTAG_GROUP3OPTIONS, GROUP3OPT_2DENCODING);
    case TiffJpeg: return setJPEGProperties(tiff, info);
    case TiffLzw:
        setTag(tiff, 24, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        if (page.getPredictor() == PREDICTOR_HORIZONTAL) setTag(tiff, 24, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        return;
    case TiffPackBits: return setTag(tiff, 25, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
    default: return setTag(tiff, 26, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    }
}

void woxImgTIFFEncoder::setJPEGProperties(TIFF* tiff, const _woxImgInfo& info) const {
    if (info.bitsPerPixel == 24) {
        setTag(tiff, 18, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    } else if (info.photometric == WOXIMG_PHOTOMETRIC::Palette) {
        setTag(tiff, 19, TIFFTAG_PHOTOMETRIC, parameter(WOXIMG_PARAM::Photometric));
    }
    setTag(tiff, 20, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
    setTag(tiff, 21, TIFFTAG_JPEGTABLESMODE, JPEGTABLESMODE_QUANT | JPEGTABLESMODE_HUFF);
    if (info.bitsPerPixel == 3 * info.bitsPerSample) {
        setTag(tiff, 22, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        setTag(tiff, 22, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RAW);
    }
    setTag(tiff, 23, TIFFTAG_JPEGQUALITY, parameter(WOXIMG_PARAM::JpegQuality));
}

void woxImgTIFFEncoder::setDocProperties(TIFF* tiff) const {
    imgTrace(kClass, "setDocProperties");
    const auto set = [tiff](uint32_t tag, const char* text) {
        if (!isNullOrEmpty(text)) checked("setDocProperties()->TIFFSetField()", TIFFSetField(tiff, tag, text));
    };
    const auto ownTextOr = [this](WOXIMG_PARAM id, const char* libraryText) {
        const char* own = parameters_ ? parameters_->getText(id) : nullptr;
        return isNullOrEmpty(own) ? libraryText : own;
    };

    const char* producer = ownTextOr(WOXIMG_PARAM::Producer, woxImgProcessor::getProducer());
    set(TIFFTAG_SOFTWARE, producer);
    set(TIFFTAG_ARTIST, ownTextOr(WOXIMG_PARAM::Creator, woxImgProcessor::getCreator()));
    const auto textOf = [this](const DocumentProperty& property) {
        return parameters_ ? parameters_->getText(property.parameter) : property.libraryText();
    };
    set(TIFFTAG_DOCUMENTNAME, textOf(kTitle));
    std::string description;
    for (const DocumentProperty& property : kDescribingProperties) {
        const char* text = textOf(property);
        if (isNullOrEmpty(text)) continue;
        description.append(description.empty() ? "" : "; ").append(property.label).append("=").append(text);
    }
    set(TIFFTAG_IMAGEDESCRIPTION, description.c_str());

    // Such output is compared between runs, so nothing in it may depend on the date.
    if (isNullOrEmpty(producer) || equalsIgnoringCase(producer, "devtest")) return;
    set(TIFFTAG_DATETIME, currentDateTime().c_str());
    set(TIFFTAG_COPYRIGHT, ownTextOr(WOXIMG_PARAM::Copyright, nullptr));
}
