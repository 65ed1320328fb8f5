#include "pdfext/ZULCCITTFaxStream.h"

#include <Dict.h>
#include <goo/GooString.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "pdfext/xpdfLibrary.h"

int ZULCCITTFaxStream::bCCITTFaxDecodeError = 0;
int ZULCCITTFaxStream::iCCITTFaxDecodeErrorCode = 0;
std::string ZULCCITTFaxStream::sCCITTFaxDecodeErrMsg;

namespace {

constexpr size_t kMessageBytes = 512;
constexpr size_t kLibraryMessageBytes = 1024;
constexpr int kTrialReadBlock = 65536;
constexpr int kFaxResolution = 200;

/// An integer from the stream dictionary under either of two keys, when one holds an integer.
std::optional<int> dictInt(Object* dict, const char* key, const char* shortKey) {
    if (!dict || !dict->isDict()) return std::nullopt;
    Object value = dict->dictLookup(key);
    if (!value.isInt()) value = dict->dictLookup(shortKey);
    if (!value.isInt()) return std::nullopt;
    return value.getInt();
}

template <typename... Arguments>
std::string formatted(const char* format, Arguments... arguments) {
    std::array<char, kMessageBytes> text{};
    std::snprintf(text.data(), text.size(), format, arguments...);
    return text.data();
}

size_t rowBytes(int width) {
    return (static_cast<size_t>(std::max(width, 0)) + 7) / 8;
}

}  // namespace

ZULCCITTFaxStream::ZULCCITTFaxStream(Stream* below, int K, int endOfLine, int byteAlign, int columns, int rows,
                                     int endOfBlock, int blackIs1)
    : woxFilterStream(below),
      k_(K),
      endOfLine_(endOfLine != 0),
      byteAlign_(byteAlign != 0),
      columns_(std::clamp(columns, 1, kMaxColumns)),
      rows_(rows),
      endOfBlock_(endOfBlock != 0),
      blackIs1_(blackIs1 != 0) {
    initialize();
    Object* dict = below_ ? below_->getDictObject() : nullptr;
    const std::optional<int> height = dictInt(dict, "Height", "H");
    if (height) {
        height_ = *height;
    } else {
        callError(static_cast<int>(below_ ? below_->getPos() : -1), "BadImageParameters: Image height is invalid");
    }
    const std::optional<int> width = dictInt(dict, "Width", "W");
    if (width) {
        width_ = *width;
    } else {
        callError(static_cast<int>(below_ ? below_->getPos() : -1), "BadImageParameters: Image width is invalid");
    }
    // An image without a valid size stays in error, also after `reset`.
    if (height && width && (width_ <= 0 || height_ <= 0)) callError(-1, "BadImageParameters: Image size is invalid");
    sizeValid_ = !error_;
}

ZULCCITTFaxStream::~ZULCCITTFaxStream() = default;

void ZULCCITTFaxStream::initialize() {
    cleanup();
    decodedByLibrary_ = true;
}

void ZULCCITTFaxStream::cleanup() {
    dropDecoded();
    encoded_ = {};
    encodedHeld_ = false;
    position_ = 0;
}

void ZULCCITTFaxStream::reset() {
    if (below_) below_->reset();
    position_ = 0;
    error_ = !sizeValid_;
}

void ZULCCITTFaxStream::dropDecoded() {
    decoded_ = {};
    decodedSize_ = 0;
}

bool ZULCCITTFaxStream::ensureDecoded() {
    if (error_) return false;
    if (decodedSize_ == 0 && (decodeImage() < 0 || error_)) return false;
    return true;
}

uint8_t ZULCCITTFaxStream::decodedByte(size_t at) const {
    return at < decoded_.size() ? deliver(decoded_[at]) : kWhiteRows;
}

int ZULCCITTFaxStream::getChar() {
    if (!ensureDecoded() || position_ >= decodedSize_) return EOF;
    return decodedByte(position_++);
}

int ZULCCITTFaxStream::lookChar() {
    if (!ensureDecoded() || position_ >= decodedSize_) return EOF;
    return decodedByte(position_);
}

int ZULCCITTFaxStream::getChars(int count, unsigned char* buffer) {
    if (count <= 0 || !ensureDecoded()) return 0;
    const size_t taken = std::min(static_cast<size_t>(count), decodedSize_ - std::min(position_, decodedSize_));
    const size_t held = std::min(taken, decoded_.size() - std::min(position_, decoded_.size()));
    for (size_t i = 0; i < held; ++i) buffer[i] = deliver(decoded_[position_ + i]);
    std::fill(buffer + held, buffer + taken, kWhiteRows);
    position_ += taken;
    return static_cast<int>(taken);
}

int ZULCCITTFaxStream::decodeImage() {
    if (encodedHeld_ || readImageBuffer() < 0 || error_) return -1;
    clearErrorRecord();
    decodedByLibrary_ = true;
    int result = decodeUsingXPDF();
    if (result < 0 || bCCITTFaxDecodeError) {
        error_ = false;
        dropDecoded();
        decodedByLibrary_ = false;
        result = decodeUsingTIL();
    }
    clearErrorRecord();
    return result < 0 || error_ ? -1 : 0;
}

int64_t ZULCCITTFaxStream::readImageBuffer() {
    if (error_) return -1;
    if (!below_) {
        callError(-1, "Stream is null in ZULCCITTFaxStream::readImageBuffer( 1 )");
        return -1;
    }
    if (dynamic_cast<EmbedStream*>(below_)) {
        callError(-2, "Inline image data is left to the library's decoder in ZULCCITTFaxStream::readImageBuffer( 2 )");
        return -2;
    }
    const auto rawSize = static_cast<int64_t>(rowBytes(width_)) * height_;
    int64_t capacity = rawSize;
    Object* dict = below_->getDictObject();
    Object length = dict && dict->isDict() ? dict->dictLookup("Length") : Object(objNull);
    if (length.isInt()) {
        if (length.getInt() > rawSize) capacity = length.getInt();
    } else {
        capacity = 2 * rawSize;
    }
    // The capacity comes from the dictionary and only bounds the read: the buffer grows with the bytes that are
    // there, so that a small stream that claims a huge image holds no more than its own bytes.
    int64_t got = 0;
    try {
        while (got < capacity) {
            const int block = static_cast<int>(std::min<int64_t>(capacity - got, kTrialReadBlock));
            encoded_.resize(static_cast<size_t>(got + block));
            const int read = below_->doGetChars(block, encoded_.data() + got);
            if (read <= 0) break;
            got += read;
        }
    } catch (const std::bad_alloc&) {
        encoded_ = {};
        callError(-3,
                  "Memory Allocation Error while creating buffer for XObject image at "
                  "ZULCCITTFaxStream::readImageBuffer( 3 )");
        return -3;
    }
    encoded_.resize(static_cast<size_t>(got));
    encodedHeld_ = true;
    return got;
}

int ZULCCITTFaxStream::decodeUsingXPDF() {
    Object parameters(new Dict(static_cast<XRef*>(nullptr)));
    parameters.dictAdd("K", Object(k_));
    parameters.dictAdd("EndOfLine", Object(endOfLine_));
    parameters.dictAdd("EncodedByteAlign", Object(byteAlign_));
    parameters.dictAdd("Columns", Object(columns_));
    parameters.dictAdd("Rows", Object(rows_));
    parameters.dictAdd("EndOfBlock", Object(endOfBlock_));
    parameters.dictAdd("BlackIs1", Object(blackIs1_));
    Object dict(new Dict(static_cast<XRef*>(nullptr)));
    dict.dictAdd("Filter", Object(objName, "CCITTFaxDecode"));
    dict.dictAdd("DecodeParms", std::move(parameters));

    // The decoder owns the memory stream below it; neither owns the bytes.
    auto* memory = new MemStream(reinterpret_cast<const char*>(encoded_.data()), 0,
                                 static_cast<Goffset>(encoded_.size()), dict.copy());
    std::unique_ptr<Stream> decoder(memory->addFilters(dict.getDict()));
    if (decoder.get() == memory) {
        callError(-2,
                  "Memory allocation error while creating CCITT Fax stream to decode image at "
                  "ZULCCITTFaxStream::decodeUsingXPDF(2)");
        return -2;
    }
    const size_t imageSize = rowBytes(width_) * static_cast<size_t>(height_);

    bool failed = false;
    {
        const XPDFErrorHandlerScope quiet(xpdf_CCITTFaxDecodeError, nullptr);
        decoder->reset();
        // Only the rows that the decoder delivers are held. The rows after them are white, as the decoder's own reads
        // past its end give 0xFF, and are delivered without being stored: a few bytes that claim a huge image take
        // memory for the rows they code, not for the image.
        decoded_.clear();
        try {
            while (decoded_.size() < imageSize && !bCCITTFaxDecodeError) {
                const size_t at = decoded_.size();
                const int block = static_cast<int>(std::min<size_t>(imageSize - at, kTrialReadBlock));
                decoded_.resize(at + static_cast<size_t>(block));
                const int read = decoder->doGetChars(block, decoded_.data() + at);
                decoded_.resize(at + static_cast<size_t>(std::max(read, 0)));
                if (read <= 0) break;
            }
        } catch (const std::bad_alloc&) {
            failed = true;
        }
    }
    if (failed) {
        dropDecoded();
        callError(-3,
                  "Memory allocation error while creating output buffer to store decompressed CCITT Fax image at "
                  "ZULCCITTFaxStream::decodeUsingXPDF(3)");
        return -3;
    }
    decodedSize_ = imageSize;
    return bCCITTFaxDecodeError ? -1 : 0;
}

int ZULCCITTFaxStream::decodeUsingTIL() {
    // The image library decodes into a bitmap of the whole stated size, however few rows the data codes.
    if (!boundedBitmapBytes(rowBytes(width_), height_)) {
        const std::string refusal = formatted("A bitmap of %d x %d pixels would exceed %llu bytes", width_, height_,
                                              static_cast<unsigned long long>(kMaxBitmapBytes));
        callError(-2, errorRecordText("Memory allocation error while creating output buffer to store decompressed "
                                      "CCITT Fax image at ZULCCITTFaxStream::decodeUsingTIL(2)",
                                      -1, refusal.c_str(), 200));
        return -2;
    }
    std::unique_ptr<woxImgProcessor> processor = getImgProcessorInstance();
    if (!processor) return error_ ? -1 : 0;
    try {
        _woxImgDIB* dib = processor->getDIBData();
        if (!dib) {
            callError(-1, errorRecordText("Tarn Image library returns a null for CCITT Fax image at "
                                          "ZULCCITTFaxStream::decodeUsingTIL(1)",
                                          -1, nullptr, 200));
            return -1;
        }
        const woxByteSpan pixels = dib->pixels();
        try {
            decoded_.assign(pixels.begin(), pixels.end());
            decodedSize_ = decoded_.size();
        } catch (const std::bad_alloc&) {
            callError(-2, errorRecordText("Memory allocation error while creating output buffer to store "
                                          "decompressed CCITT Fax image at ZULCCITTFaxStream::decodeUsingTIL(2)",
                                          -1, nullptr, 200));
            return -2;
        }
    } catch (woxImgException* caught) {
        const woxImgExceptionPtr failure(caught);
        cleanup();
        callError(static_cast<int>(failure->getErrorCode()),
                  errorRecordText("Error while getting DIB from Tarn Image library for CCITT Fax image at "
                                  "ZULCCITTFaxStream::decodeUsingTIL(3)",
                                  static_cast<int>(failure->getErrorCode()), failure->getExcMsg(), 225));
    } catch (const char* thrown) {
        cleanup();
        callError(-100, errorRecordText("Error while getting DIB from Tarn Image library for CCITT Fax image at "
                                        "ZULCCITTFaxStream::decodeUsingTIL(2)",
                                        -100, thrown, 200));
    }
    return error_ ? -1 : 0;
}

std::unique_ptr<woxImgProcessor> ZULCCITTFaxStream::getImgProcessorInstance() {
    _woxImgInfo info;
    info.imageType = WOXIMG_IMGTYPE::Tiff;
    info.width = width_;
    info.height = height_;
    info.compression = k_ == 0  ? WOXIMG_COMPRESSION::G3_1D
                       : k_ > 0 ? WOXIMG_COMPRESSION::G3_2D
                                : WOXIMG_COMPRESSION::G4;
    info.bitsPerPixel = 1;
    info.bitsPerSample = 1;
    info.samplesPerPixel = 1;
    info.xResolution = kFaxResolution;
    info.yResolution = kFaxResolution;
    info.colorCount = 2;
    info.photometric = WOXIMG_PHOTOMETRIC::WhiteIsZero;
    info.fillOrder = WOXIMG_FILLORDER::MsbFirst;
    info.dataPadded = byteAlign_;
    const char* leading =
        "Error while creating image processor instance in "
        "ZULCCITTFaxStream::getImgProcessorInstance(1)";
    try {
        return std::make_unique<woxImgProcessor>(&info, woxByteSpan(encoded_.data(), encoded_.size()));
    } catch (woxImgException* caught) {
        const woxImgExceptionPtr failure(caught);
        cleanup();
        callError(static_cast<int>(failure->getErrorCode()),
                  errorRecordText(leading, static_cast<int>(failure->getErrorCode()), failure->getExcMsg(), 225));
    } catch (const char* thrown) {
        cleanup();
        callError(-100, errorRecordText(leading, -100, thrown, 200));
    }
    return nullptr;
}

std::string ZULCCITTFaxStream::errorRecordText(const char* leading, int code, const char* message,
                                               int messagePrecision) {
    const std::string format = std::string(leading) + "\nXPDFDecoder=>RC=%d, Msg:%.200s\nTILDecoder=>RC=%d, Msg=%." +
                               std::to_string(messagePrecision) + "s";
    return formatted(format.c_str(), iCCITTFaxDecodeErrorCode, sCCITTFaxDecodeErrMsg.c_str(), code,
                     message ? message : "");
}

void ZULCCITTFaxStream::callError(int code, const std::string& message) {
    error_ = true;
    error(errSyntaxError, code, "{0:s}", message.c_str());
}

void ZULCCITTFaxStream::clearErrorRecord() {
    bCCITTFaxDecodeError = 0;
    iCCITTFaxDecodeErrorCode = 0;
    sCCITTFaxDecodeErrMsg.clear();
}

void ZULCCITTFaxStream::xpdf_CCITTFaxDecodeError(void*, ErrorCategory, int position, char* message) {
    if (bCCITTFaxDecodeError) return;
    bCCITTFaxDecodeError = 1;
    iCCITTFaxDecodeErrorCode = position;
    sCCITTFaxDecodeErrMsg.assign(message ? message : "", 0, kLibraryMessageBytes - 1);
}

GooString* ZULCCITTFaxStream::getPSFilter(int psLevel, const char* indent) {
    if (psLevel < 2) return nullptr;
    GooString* text = below_->getPSFilter(psLevel, indent);
    if (!text) return nullptr;
    text->append(indent);
    text->append("<< ");
    if (k_ != 0) text->append(formatted("/K %d ", k_));
    if (endOfLine_) text->append("/EndOfLine true ");
    if (byteAlign_) text->append("/EncodedByteAlign true ");
    text->append(formatted("/Columns %d ", columns_));
    if (rows_ != 0) text->append(formatted("/Rows %d ", rows_));
    if (!endOfBlock_) text->append("/EndOfBlock false ");
    if (blackIs1_) text->append("/BlackIs1 true ");
    text->append(">> /CCITTFaxDecode filter\n");
    return text;
}
