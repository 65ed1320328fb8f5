#include "pdfext/woxImageDecoderRoute.h"

#include "pdfext/ZULCCITTFaxStream.h"
#include "pdfext/ZlibFlateStream.h"
#include "pdfext/woxPDFStream.h"
#include "pdfext/woxXPDFParams.h"

std::unique_ptr<Stream> routeImageDecoder(Stream* decoder, bool inlineImage, int objectId, size_t decodedSize) {
    const woxXPDFParams* params = woxXPDFParams::current();
    if (!decoder || inlineImage || !params) return nullptr;
    Stream* below = decoder->getNextStream();
    // The system's own decoders report the library's kinds too; they are not routed again.
    if (!below || dynamic_cast<ZULCCITTFaxStream*>(decoder) || dynamic_cast<ZlibFlateStream*>(decoder)) {
        return nullptr;
    }
    const woxPDFStream view(decoder, objectId);
    const woxDecodeParameters& p = view.parameters();
    if (decoder->getKind() == strCCITTFax && params->routes(CustomFilterStream::kCCITT)) {
        return std::make_unique<ZULCCITTFaxStream>(below, p.k, p.endOfLine, p.encodedByteAlign, p.ccittColumns, p.rows,
                                                   p.endOfBlock, p.blackIs1);
    }
    if (decoder->getKind() == strFlate && params->routes(CustomFilterStream::kFlate)) {
        auto flate = std::make_unique<ZlibFlateStream>(below, p.predictor, p.columns, p.colors, p.bitsPerComponent,
                                                       ZlibFlateStream::kMaxInputChunk, ZlibFlateStream::kMaxOutputSize,
                                                       objectId);
        flate->expectDecodedSize(decodedSize);
        return flate;
    }
    return nullptr;
}
