#include <algorithm>
#include <bitset>
#include <utility>

#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

using enum WOXIMG_ENCODETYPE;

namespace {

int depthOf(WOXIMG_COLORSPACE colorSpace) {
    switch (colorSpace) {
    case WOXIMG_COLORSPACE::GrayScale: return 8;
    case WOXIMG_COLORSPACE::Cmyk: return 32;
    case WOXIMG_COLORSPACE::Rgb:
    case WOXIMG_COLORSPACE::YCbCr:
    case WOXIMG_COLORSPACE::YCrCb: return 24;
    default: return 1;
    }
}

}  // namespace

bool woxImgProcessor::isEncodingCompatible(WOXIMG_ENCODETYPE type, int bitsPerPixel) {
    const bool deep = bitsPerPixel == 8 || bitsPerPixel == 24 || bitsPerPixel == 32;
    switch (type) {
    case Png:
    case Gif:
    case Pcx: return false;
    case CcittG3:
    case CcittG4: return bitsPerPixel == 1;
    case TiffJpeg:
    case Jpeg:
    case IocaAbic:
    case IocaAbicConcat:
    case IocaOs2Color:
    case IocaReserved:
    case IocaJpeg: return deep;
    default: return type >= TiffUncompressed && type <= Flate && (deep || bitsPerPixel == 1 || bitsPerPixel == 4);
    }
}

WOXIMG_COMPRESSION woxImgProcessor::getCompression(WOXIMG_ENCODETYPE type) {
    using Compression = WOXIMG_COMPRESSION;
    switch (type) {
    case TiffUncompressed:
    case Dib:
    case IocaUncompressed: return Compression::Uncompressed;
    case TiffCcittRle: return Compression::CcittRle;
    case TiffG3_1D:
    case CcittG3:
    case IocaG3Mh: return Compression::G3_1D;
    case TiffG3_2D:
    case IocaG3Mr: return Compression::G3_2D;
    case TiffG4:
    case CcittG4:
    case IocaG4: return Compression::G4;
    case TiffJpeg:
    case Jpeg:
    case IocaJpeg: return Compression::Jpeg;
    case TiffLzw:
    case IocaTiffLzw: return Compression::Lzw;
    case TiffPackBits: return Compression::PackBits;
    case IocaIbmMmr: return Compression::IbmMmr;
    case IocaRl4: return Compression::IocaRl4;
    case IocaAbic: return Compression::IocaAbic;
    case IocaAbicConcat: return Compression::IocaAbicConcat;
    case IocaOs2Color: return Compression::IocaOs2Color;
    case Bmp: return Compression::Bmp;
    case Png: return Compression::Png;
    case Gif: return Compression::Gif;
    case Pcx: return Compression::Pcx;
    case Flate: return Compression::AdobeDeflate;
    default: return Compression::None;
    }
}

woxImgEncoding woxImgProcessor::encode(std::span<WOXIMG_ENCODETYPE> types, WOXIMG_BEST_COMP_ALG_FACTOR) {
    imgTrace(kClass,
             "encode( woxByte**, unsigned long*, WOXIMG_ENCODETYPE[], int, WOXIMG_ENCODETYPE*, "
             "WOXIMG_BEST_COMP_ALG_FACTOR )");
    if (!decoder_) return {};
    if (types.empty()) {
        imgLogInfo("Warning! Empty best match algorithm search list, returning input AS IS");
        return {};
    }

    const WOXIMG_COMPRESSION sourceCompression = decoder_->getInfo()->compression;
    const _woxImgDIB* dib = getDIBData();
    if (!dib) throwImgError(woxImgMsg::DibIsNull);
    const _woxImgInfo decoded = woxImgUtils::getImgInfo(dib->header());
    const bool canKeepSource = canKeepSourceData(decoded.bitsPerPixel);
    // The log tells the size of every whole encoding, so only a search that nobody watches may stop one early.
    const bool mayStopEarly = !imgWants(WOXIMG_LOGLEVEL::Info);
    std::optional<KeptSource> kept;
    if (mayStopEarly && canKeepSource) kept = findKeptSource(types, sourceCompression, decoded.bitsPerPixel);

    woxImgEncoding best;
    std::bitset<toNumber(None)> seen;
    for (size_t index = 0; index < types.size(); ++index) {
        WOXIMG_ENCODETYPE& type = types[index];
        if (type < TiffUncompressed || type >= None) continue;
        if (seen[toNumber(type)]) {
            type = None;
            continue;
        }
        seen.set(toNumber(type));

        const char* name = woxImgUtils::getEncodeTypeName(type);
        if (!isEncodingCompatible(type, decoded.bitsPerPixel)) {
            imgLogInfo(
                "Warning! Encoding %s is not compatible for image bits per pixel %d, Ignoring from best match "
                "algorithm ..",
                name, decoded.bitsPerPixel);
            continue;
        }
        const bool sameAsSource = canKeepSource && getCompression(type) == sourceCompression;
        std::optional<woxImgEncoding> candidate;
        if (sameAsSource) {
            const bool fetched = kept && kept->index == index;
            candidate = sourceAsCandidate(type, decoded, fetched ? std::move(kept->data) : getEncodedData());
        } else {
            candidate = encodeCandidate(type, mayStopEarly ? sizeLimit(best, kept, index) : kNoSizeLimit);
        }
        if (!candidate) continue;
        imgLogInfo("BMA: Encode=%s Size=%zu", name, candidate->data.size());
        const bool smaller = !candidate->data.empty() && candidate->data.size() < best.data.size();
        if (best.data.empty() || smaller) best = std::move(*candidate);
    }
    imgLogInfo("BMA: Optimized Encode: %s Size=%zu", woxImgUtils::getEncodeTypeName(best.type), best.data.size());
    return best;
}

std::optional<woxImgProcessor::KeptSource> woxImgProcessor::findKeptSource(std::span<const WOXIMG_ENCODETYPE> types,
                                                                           WOXIMG_COMPRESSION sourceCompression,
                                                                           int decodedDepth) {
    std::bitset<toNumber(None)> seen;
    for (size_t index = 0; index < types.size(); ++index) {
        const WOXIMG_ENCODETYPE type = types[index];
        if (type < TiffUncompressed || type >= None || seen[toNumber(type)]) continue;
        seen.set(toNumber(type));
        if (!isEncodingCompatible(type, decodedDepth) || getCompression(type) != sourceCompression) continue;
        woxBytes data = getEncodedData();
        const uint64_t size = data.size();
        return KeptSource{index, std::move(data), size};
    }
    return std::nullopt;
}

uint64_t woxImgProcessor::sizeLimit(const woxImgEncoding& best, const std::optional<KeptSource>& kept, size_t index) {
    uint64_t limit = best.data.empty() ? kNoSizeLimit : best.data.size();
    if (kept && index < kept->index && kept->size > 0) limit = std::min(limit, kept->size + 1);
    return limit;
}

bool woxImgProcessor::canKeepSourceData(int decodedDepth) {
    const _woxImgInfo& source = *decoder_->getInfo();
    const bool bandedTile = source.imageType == WOXIMG_IMGTYPE::Ioca && source.isPositionedTile() &&
                            (decodedDepth == 32 || decodedDepth == 4);
    const bool keepsDepth = source.bitsPerPixel == decodedDepth && depthOf(parameters_.colorSpace()) == decodedDepth;
    // The encoded data of an image in planes is its first plane only.
    const bool paddedRows = source.codedWidth != 0;
    return keepsDepth && source.bandCount <= 1 && !bandedTile && !paddedRows && !wantsFlip() && !wantsResize();
}

woxImgEncoding woxImgProcessor::sourceAsCandidate(WOXIMG_ENCODETYPE type, const _woxImgInfo& decoded, woxBytes data) {
    imgLogInfo("Warning! Encoding %s is same as input image, Ignoring from best match algorithm ..",
               woxImgUtils::getEncodeTypeName(type));
    return {type, std::move(data), decoded, true};
}

bool woxImgProcessor::group3ReachesLimit(uint64_t sizeLimit) const {
    if (sizeLimit == kNoSizeLimit || sizeLimit > UINT64_MAX / 8 || wantsResize() || wantsFlip()) return false;
    const std::optional<uint64_t> bits = decoder_->getGroup3Bits();
    return bits && *bits >= sizeLimit * 8;
}

std::optional<woxImgEncoding> woxImgProcessor::encodeCandidate(WOXIMG_ENCODETYPE type, uint64_t sizeLimit) {
    if (type == CcittG3 && group3ReachesLimit(sizeLimit)) return std::nullopt;
    // The bare data of TiffLzw is smaller than the file that the TIFF encoder writes, so the file has no limit.
    if (sizeLimit != kNoSizeLimit && type != TiffLzw) {
        woxImgEncoding candidate = encodeToMemory(type, sizeLimit);
        if (candidate.type == None) return std::nullopt;
        return candidate;
    }
    woxImgEncoding candidate;
    candidate.type = type;
    candidate.data = encode(candidate.info, type);
    if (type == TiffLzw) {
        const woxBytes tiffFile = std::move(candidate.data);
        candidate.data = woxImgProcessor(tiffFile).getEncodedData();
    }
    return candidate;
}
