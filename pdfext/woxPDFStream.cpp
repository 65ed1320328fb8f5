#include "pdfext/woxPDFStream.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "deplibs/wox/common/woxText.h"
#include "pdfext/ZULCCITTFaxStream.h"
#include "pdfext/ZlibFlateStream.h"
#include "pdfext/woxStreamPredictor.h"

namespace {

constexpr int kMaxCCITTColumns = ZULCCITTFaxStream::kMaxColumns;
/// Enough of a JPEG file to reach its frame header in all but the most bloated files.
constexpr int kJPEGScanLimit = 1 << 20;

bool isDecoder(Stream* stream) {
    return stream->getNextStream() != nullptr && stream->getKind() != strCrypt;
}

/// The library's kinds in the system's numbering.
woxStreamKind ourKind(StreamKind kind) {
    switch (kind) {
    case strFile:
    case strCachedFile: return woxStreamKind::File;
    case strASCIIHex: return woxStreamKind::ASCIIHex;
    case strASCII85: return woxStreamKind::ASCII85;
    case strLZW: return woxStreamKind::LZW;
    case strRunLength: return woxStreamKind::RunLength;
    case strCCITTFax: return woxStreamKind::CCITTFax;
    case strDCT: return woxStreamKind::DCT;
    case strFlate: return woxStreamKind::Flate;
    case strJBIG2: return woxStreamKind::JBIG2;
    case strJPX: return woxStreamKind::JPX;
    case strWeird:
    case strCrypt: break;
    }
    return woxStreamKind::Weird;
}

/// The decode parameters that belong to the decoder at `index` of the stream's filter list.
Object decodeParmsAt(Stream* stream, int index) {
    Object* dict = stream->getDictObject();
    if (!dict || !dict->isDict() || index < 0) return Object(objNull);
    Object filter = dict->dictLookup("Filter");
    if (filter.isNull()) filter = dict->dictLookup("F");
    Object parms = dict->dictLookup("DecodeParms");
    if (parms.isNull()) parms = dict->dictLookup("DP");
    if (filter.isName()) return index == 0 ? std::move(parms) : Object(objNull);
    if (filter.isArray() && parms.isArray() && index < parms.arrayGetLength()) return parms.arrayGet(index);
    return Object(objNull);
}

/// Reads one parameter into `value` when it has the accepted type, and records whether it did.
struct ParameterReader {
    const Object& parms;
    woxDecodeParameters& out;

    void integer(const char* key, DecodeParms parameter, int& value) const {
        Object item = parms.dictLookup(key);
        const bool found = item.isInt();
        if (found) value = item.getInt();
        out.found[static_cast<size_t>(parameter)] = found;
    }
    void flag(const char* key, DecodeParms parameter, bool& value) const {
        Object item = parms.dictLookup(key);
        const bool found = item.isBool();
        if (found) value = item.getBool();
        out.found[static_cast<size_t>(parameter)] = found;
    }
};

}  // namespace

woxDecodeParameters woxDecodeParameters::read(StreamKind kind, const Object& decodeParms) {
    woxDecodeParameters out;
    if (!decodeParms.isDict()) return out;
    const ParameterReader reader{decodeParms, out};
    switch (kind) {
    case strLZW:
    case strFlate:
        reader.integer("Predictor", DecodeParms::Predictor, out.predictor);
        reader.integer("Columns", DecodeParms::Columns, out.columns);
        reader.integer("Colors", DecodeParms::Colors, out.colors);
        reader.integer("BitsPerComponent", DecodeParms::BitsPerComponent, out.bitsPerComponent);
        if (kind == strLZW) reader.integer("EarlyChange", DecodeParms::EarlyChange, out.earlyChange);
        break;
    case strCCITTFax:
        reader.integer("K", DecodeParms::K, out.k);
        reader.flag("EndOfLine", DecodeParms::EndOfLine, out.endOfLine);
        reader.flag("EncodedByteAlign", DecodeParms::EncodedByteAlign, out.encodedByteAlign);
        reader.integer("Columns", DecodeParms::Columns, out.ccittColumns);
        reader.integer("Rows", DecodeParms::Rows, out.rows);
        reader.flag("EndOfBlock", DecodeParms::EndOfBlock, out.endOfBlock);
        reader.flag("BlackIs1", DecodeParms::BlackIs1, out.blackIs1);
        out.ccittColumns = std::clamp(out.ccittColumns, 1, kMaxCCITTColumns);
        break;
    case strDCT: reader.integer("ColorTransform", DecodeParms::ColorTransform, out.colorTransform); break;
    case strJBIG2: out.found[static_cast<size_t>(DecodeParms::JBIG2Globals)] = true; break;
    default: break;
    }
    return out;
}

int filterIndex(Stream* stream) {
    int decoders = 0;
    for (Stream* at = stream; at; at = at->getNextStream()) {
        if (isDecoder(at)) ++decoders;
    }
    return stream && isDecoder(stream) ? decoders - 1 : -1;
}

woxPDFStream::woxPDFStream(Stream* stream, int objectId) : stream_(stream), objectId_(objectId) {
    if (stream_ && isDecoder(stream_)) {
        parameters_ = woxDecodeParameters::read(stream_->getKind(), decodeParmsAt(stream_, filterIndex(stream_)));
    }
}

int woxPDFStream::getKind() const {
    if (!stream_) return -1;
    if (dynamic_cast<ZULCCITTFaxStream*>(stream_)) return static_cast<int>(woxStreamKind::OwnCCITTFax);
    return static_cast<int>(ourKind(stream_->getKind()));
}

int woxPDFStream::getActualKind() const {
    if (!stream_) return -1;
    if (dynamic_cast<EmbedStream*>(stream_)) return static_cast<int>(woxStreamKind::Embedded);
    if (dynamic_cast<ZULCCITTFaxStream*>(stream_) || dynamic_cast<ZlibFlateStream*>(stream_)) {
        return static_cast<int>(woxStreamKind::FilterDefault);
    }
    const StreamKind kind = stream_->getKind();
    if (kind == strFile || kind == strCachedFile) return static_cast<int>(woxStreamKind::File);
    const bool base = stream_->getNextStream() == nullptr;
    if (kind == strWeird && base) return static_cast<int>(woxStreamKind::Memory);
    if (base) return static_cast<int>(woxStreamKind::BaseDefault);
    switch (kind) {
    case strASCIIHex:
    case strASCII85:
    case strLZW:
    case strRunLength:
    case strCCITTFax:
    case strDCT:
    case strFlate: return static_cast<int>(ourKind(kind));
    default: return static_cast<int>(woxStreamKind::FilterDefault);
    }
}

int64_t woxPDFStream::getLength() const {
    if (!stream_) return -1;
    if (stream_->getKind() == strCrypt) {
        Stream* below = stream_->getNextStream();
        return below ? woxPDFStream(below).getLength() : -1;
    }
    if (stream_->getNextStream()) return -1;
    return stream_->getBaseStream()->getLength();
}

woxPDFStream woxPDFStream::next() const {
    return woxPDFStream(stream_ ? stream_->getNextStream() : nullptr, objectId_);
}

bool woxPDFStream::hasPredictor() const {
    const woxDecodeParameters& p = parameters_;
    return woxStreamPredictor::isValid(p.predictor, p.columns, p.colors, p.bitsPerComponent);
}

int woxPDFStream::getIntProperty(const char* name) const {
    if (!stream_ || !name || !isDecoder(stream_)) return -1;
    const woxDecodeParameters& p = parameters_;
    switch (stream_->getKind()) {
    case strLZW:
        if (equalsIgnoringCase(name, "early")) return p.earlyChange;
        [[fallthrough]];
    case strFlate:
        if (!hasPredictor()) return -1;
        if (equalsIgnoringCase(name, "predictor")) return p.predictor;
        if (equalsIgnoringCase(name, "columns")) return p.columns;
        if (equalsIgnoringCase(name, "colors")) return p.colors;
        if (equalsIgnoringCase(name, "bitspercomponent")) return p.bitsPerComponent;
        return -1;
    case strCCITTFax:
        if (equalsIgnoringCase(name, "encoding") || equalsIgnoringCase(name, "k")) return p.k;
        if (equalsIgnoringCase(name, "columns")) return p.ccittColumns;
        if (equalsIgnoringCase(name, "rows")) return p.rows;
        return -1;
    case strDCT:
        if (equalsIgnoringCase(name, "width")) return jpegHeader().width;
        if (equalsIgnoringCase(name, "height")) return jpegHeader().height;
        if (equalsIgnoringCase(name, "numcomps")) return jpegHeader().components;
        if (equalsIgnoringCase(name, "colorxform")) return p.colorTransform;
        return -1;
    default: return -1;
    }
}

unsigned woxPDFStream::getUnsignedIntProperty(const char*) const {
    return 0;
}

int woxPDFStream::getBoolProperty(const char* name) const {
    if (!stream_ || !name || !isDecoder(stream_)) return 0;
    const woxDecodeParameters& p = parameters_;
    switch (stream_->getKind()) {
    case strCCITTFax:
        if (equalsIgnoringCase(name, "endOfLine")) return p.endOfLine;
        if (equalsIgnoringCase(name, "byteAlign") || equalsIgnoringCase(name, "encodedbytealign")) {
            return p.encodedByteAlign;
        }
        if (equalsIgnoringCase(name, "endOfBlock")) return p.endOfBlock;
        if (equalsIgnoringCase(name, "blackis1")) return p.blackIs1;
        return 0;
    case strDCT:
        if (equalsIgnoringCase(name, "progressive")) return jpegHeader().progressive;
        if (equalsIgnoringCase(name, "interleaved")) return jpegHeader().interleaved;
        return 0;
    default: return 0;
    }
}

void woxPDFStream::setDecodeParmFound(DecodeParms parameter, int found) {
    const auto index = static_cast<size_t>(parameter);
    if (index < parameters_.found.size()) parameters_.found[index] = found == 1;
}

int woxPDFStream::isDecodeParmFound(DecodeParms parameter) const {
    const auto index = static_cast<size_t>(parameter);
    return index < parameters_.found.size() && parameters_.found[index] ? 1 : 0;
}

// The frame header is read from a stream of its own over the stored bytes, so that the decoder's position stays.
const woxPDFStream::JPEGHeader& woxPDFStream::jpegHeader() const {
    if (jpeg_.read) return jpeg_;
    jpeg_.read = true;
    Stream* below = stream_->getNextStream();
    if (!below || below->getNextStream() || dynamic_cast<EmbedStream*>(below)) return jpeg_;
    BaseStream* base = below->getBaseStream();
    std::unique_ptr<Stream> copy(
        base->makeSubStream(base->getStart(), base->getLength() > 0, base->getLength(), Object(objNull)));
    if (!copy) return jpeg_;
    copy->reset();
    const auto next = [&] { return copy->getChar(); };
    int read = 0;
    const auto word = [&] {
        const int high = next();
        const int low = next();
        read += 2;
        return high < 0 || low < 0 ? -1 : (high << 8) | low;
    };
    if (word() != 0xFFD8) return jpeg_;
    int frameComponents = 0;
    while (read < kJPEGScanLimit) {
        int marker = next();
        ++read;
        if (marker != 0xFF) return jpeg_;
        while ((marker = next()) == 0xFF) ++read;
        ++read;
        if (marker < 0 || marker == 0xD9) return jpeg_;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        const int length = word();
        if (length < 2) return jpeg_;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && length >= 8) {
            next();  // sample precision
            jpeg_.height = word();
            jpeg_.width = word();
            frameComponents = next();
            jpeg_.components = frameComponents;
            jpeg_.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            read += 2;
            copy->discardChars(static_cast<unsigned>(length - 8));
            read += length - 8;
            continue;
        }
        if (marker == 0xDA) {
            jpeg_.interleaved = next() == frameComponents && frameComponents > 0;
            return jpeg_;
        }
        copy->discardChars(static_cast<unsigned>(length - 2));
        read += length - 2;
    }
    return jpeg_;
}

namespace {

/// Hands `take` the decoded data, a piece at a time, until they are over or more than `bound` bytes have come.
template <typename Take>
bool readWithin(Stream& stream, size_t bound, Take take) {
    constexpr int kChunk = 1 << 16;
    std::array<unsigned char, kChunk> chunk;
    size_t total = 0;
    stream.reset();
    for (int read = 0; total <= bound && (read = stream.doGetChars(kChunk, chunk.data())) > 0;) {
        total += static_cast<size_t>(read);
        take(chunk.data(), static_cast<size_t>(read));
    }
    stream.close();
    return total <= bound;
}

}  // namespace

std::optional<std::string> decodedWithin(Stream& stream, size_t bound) {
    std::string data;
    const bool within = readWithin(stream, bound, [&](const unsigned char* bytes, size_t count) {
        data.append(reinterpret_cast<const char*>(bytes), count);
    });
    if (!within) return std::nullopt;
    return data;
}

bool decodesWithin(Stream& stream, size_t bound) {
    return readWithin(stream, bound, [](const unsigned char*, size_t) {});
}
