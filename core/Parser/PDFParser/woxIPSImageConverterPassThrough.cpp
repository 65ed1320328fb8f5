// The still encoded bytes of a PDF image, handed to its image object so that an output can write a JPEG, CCITT,
// Flate, LZW or JBIG2 image as the file stores it instead of encoding the bitmap again.

#include "core/Parser/PDFParser/woxIPSImageConverter.h"

#include <Object.h>
#include <Stream.h>

#include <algorithm>
#include <optional>
#include <string>

#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/Parser/PDFParser/woxIPSOutputDev.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"
#include "pdfext/woxPDFStream.h"

namespace {

using Compression = WOXIMG_COMPRESSION;

enum class Filter { None, CCITT, LZW, DCT, Flate, JBIG2 };

Filter filterOf(const std::string& name) {
    static constexpr struct {
        const char* name;
        Filter filter;
    } kPassable[] = {
        {"CCITTFaxDecode", Filter::CCITT}, {"LZWDecode", Filter::LZW},     {"DCTDecode", Filter::DCT},
        {"FlateDecode", Filter::Flate},    {"JBIG2Decode", Filter::JBIG2},
    };
    for (const auto& known : kPassable) {
        if (equalsIgnoringCase(name, known.name)) return known.filter;
    }
    return Filter::None;
}

/// The image's data as the file stores it: the stream right below the decoder when that is a stored stream of its
/// own, not a further decoder, a decryption or the content stream around an inline image.
Stream* storedStreamBelow(Stream* decoder) {
    Stream* next = decoder->getNextStream();
    if (!next || next->getBaseStream() != next || dynamic_cast<EmbedStream*>(next)) return nullptr;
    return next;
}

/// A JBIG2 image that needs its globals cannot be decoded from its own bytes.
bool hasJBIG2Globals(Stream* decoder) {
    Dict* dict = decoder->getDict();
    if (!dict) return false;
    Object parms = dict->lookup("DecodeParms");
    if (parms.isNull()) parms = dict->lookup("DP");
    if (parms.isArray() && parms.arrayGetLength() > 0) parms = parms.arrayGet(0);
    return parms.isDict() && !parms.dictLookupNF("JBIG2Globals").isNull();
}

struct Parameter {
    DecodeParms presence;
    const char* property;
    bool flag;
    WOXIMG_PARAM parameter;
};

constexpr Parameter kCCITTParameters[] = {
    {DecodeParms::K, "k", false, WOXIMG_PARAM::DecodeK},
    {DecodeParms::EndOfLine, "endOfLine", true, WOXIMG_PARAM::DecodeEndOfLine},
    {DecodeParms::EncodedByteAlign, "byteAlign", true, WOXIMG_PARAM::DecodeEncodedByteAlign},
    {DecodeParms::Columns, "columns", false, WOXIMG_PARAM::DecodeColumns},
    {DecodeParms::Rows, "rows", false, WOXIMG_PARAM::DecodeRows},
    {DecodeParms::EndOfBlock, "endOfBlock", true, WOXIMG_PARAM::DecodeEndOfBlock},
    {DecodeParms::BlackIs1, "blackis1", true, WOXIMG_PARAM::DecodeBlackIs1},
};

constexpr Parameter kPredictorParameters[] = {
    {DecodeParms::Predictor, "predictor", false, WOXIMG_PARAM::DecodePredictor},
    {DecodeParms::Columns, "columns", false, WOXIMG_PARAM::DecodeColumns},
    {DecodeParms::Colors, "colors", false, WOXIMG_PARAM::DecodeColors},
    {DecodeParms::BitsPerComponent, "bitspercomponent", false, WOXIMG_PARAM::DecodeBitsPerComponent},
};

constexpr Parameter kEarlyChange = {DecodeParms::EarlyChange, "early", false, WOXIMG_PARAM::DecodeEarlyChange};
constexpr Parameter kColorTransform = {DecodeParms::ColorTransform, "colorxform", false,
                                       WOXIMG_PARAM::DecodeColorTransform};

/// Only the parameters that the file gave.
void addParameter(_woxImgInfo& info, const woxPDFStream& decoder, const Parameter& p) {
    if (decoder.isDecodeParmFound(p.presence) != 1) return;
    const int value = p.flag ? (decoder.getBoolProperty(p.property) == 1 ? 1 : 0) : decoder.getIntProperty(p.property);
    info.addDecodeParm(p.parameter, value);
}

template <size_t N>
void addParameters(_woxImgInfo& info, const woxPDFStream& decoder, const Parameter (&parameters)[N]) {
    for (const Parameter& p : parameters) addParameter(info, decoder, p);
}

Compression ccittCompression(int k) {
    if (k == 0) return Compression::G3_1D;
    return k > 0 ? Compression::G3_2D : Compression::G4;
}

/// The bytes of a stored stream, read from its start; nothing where the file holds fewer than it states.
std::optional<woxBytes> storedBytes(Stream* stored) {
    const int64_t length = woxPDFStream(stored).getLength();
    if (length <= 0) return std::nullopt;
    woxBytes bytes(static_cast<size_t>(length));
    stored->reset();
    size_t done = 0;
    while (done < bytes.size()) {
        const int got =
            stored->doGetChars(static_cast<int>(std::min<size_t>(bytes.size() - done, 1u << 20)), bytes.data() + done);
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    if (done < bytes.size()) return std::nullopt;
    return bytes;
}

/// How the encoded bytes are to be decoded: the compression, the photometric value and the parameters the file gave.
void describeEncoding(_woxImgInfo& info, Filter kind, const woxPDFStream& parameters, bool invert) {
    switch (kind) {
    case Filter::CCITT: {
        info.compression = ccittCompression(parameters.getIntProperty("k"));
        // Black-is-1 and an inverted decode each turn the image round; both together leave it as it is.
        const bool blackIs1 = parameters.getBoolProperty("blackis1") != 0;
        info.photometric = blackIs1 != invert ? WOXIMG_PHOTOMETRIC::BlackIsZero : WOXIMG_PHOTOMETRIC::WhiteIsZero;
        addParameters(info, parameters, kCCITTParameters);
        break;
    }
    case Filter::LZW:
        info.compression = Compression::Lzw;
        info.predictor = parameters.getIntProperty("predictor");
        addParameters(info, parameters, kPredictorParameters);
        addParameter(info, parameters, kEarlyChange);
        break;
    case Filter::DCT:
        info.compression = Compression::Jpeg;
        if (parameters.isDecodeParmFound(DecodeParms::ColorTransform) == 1) {
            info.predictor = parameters.getIntProperty("colorxform");
            addParameter(info, parameters, kColorTransform);
        }
        break;
    case Filter::Flate:
        info.compression = Compression::AdobeDeflate;
        if (info.bitsPerPixel == 1) {
            info.photometric = invert ? WOXIMG_PHOTOMETRIC::BlackIsZero : WOXIMG_PHOTOMETRIC::WhiteIsZero;
        }
        addParameters(info, parameters, kPredictorParameters);
        break;
    case Filter::JBIG2: info.compression = Compression::Jbig; break;
    case Filter::None: break;
    }
}

}  // namespace

void woxIPSImageConverter::passEncodedData(Stream* decoder, const std::string& filter, int width, int height,
                                           bool invert, woxImageObject& image, bool handOverBytes) {
    if (filter.empty()) return;
    image.setInputCompression(filter.c_str());
    const Filter kind = filterOf(filter);
    if (!handOverBytes || kind == Filter::None || !decoder) return;
    if (kind == Filter::JBIG2 && hasJBIG2Globals(decoder)) return;
    Stream* stored = storedStreamBelow(decoder);
    if (!stored) return;
    // Bytes missing from the file would be passed on as a broken image; the bitmap alone is sound.
    std::optional<woxBytes> bytes = storedBytes(stored);
    if (!bytes) return;

    image.setCompressedData(std::move(*bytes));
    image.setCompressedDataInfo(image.getIPImgInfo());
    if (_woxImgInfo* info = image.getCompressedDataInfo()) {
        info->width = width;
        info->height = height;
        describeEncoding(*info, kind, woxPDFStream(decoder), invert);
    }
    writeEncodedDump(image);
}

void woxIPSImageConverter::writeEncodedDump(const woxImageObject& image) const {
    if (!settings_.isDevTest() || !settings_.getOutputFilePath()) return;
    const std::string path = formatText("%s/pg%04d_%s.dat", settings_.getOutputFilePath(),
                                        static_cast<int>(device_.getPageReference()->getParseId()),
                                        pdfimage::safeForFileName(orEmpty(image.getImgName())).c_str());
    // A dump that cannot be written is left out.
    (void)woxUtils::writeFile(path.c_str(), image.getCompressedData());
}
