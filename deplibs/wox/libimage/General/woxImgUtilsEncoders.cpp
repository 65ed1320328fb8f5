#include "deplibs/wox/libimage/Encoder/woxImgAFPIOCAEncoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgAFPOlyEncoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgCCITTEncoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgCxEncoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgDIBEncoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgFlateEncoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgJPEGEncoder.h"
#include "deplibs/wox/libimage/Encoder/woxImgTIFFEncoder.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

std::unique_ptr<woxImgEncoder> makeEncoder(WOXIMG_ENCODETYPE type, woxImgIOStream* stream) {
    using enum WOXIMG_ENCODETYPE;
    switch (type) {
    case TiffUncompressed:
    case TiffG3_1D:
    case TiffG3_2D:
    case TiffG4:
    case TiffJpeg:
    case TiffLzw:
    case TiffPackBits: return std::make_unique<woxImgTIFFEncoder>(stream);
    case Jpeg: return std::make_unique<woxImgJPEGEncoder>(stream);
    case Dib: return std::make_unique<woxImgDIBEncoder>(stream);
    case CcittG3:
    case CcittG4: return std::make_unique<woxImgCCITTEncoder>(stream);
    case Ioca:
    case IocaG3Mh:
    case IocaG3Mr:
    case IocaG4:
    case IocaJpeg: return std::make_unique<woxImgAFPIOCAEncoder>(stream);
    case AfpOverlay: return std::make_unique<woxImgAFPOlyEncoder>(stream);
    case Bmp: return std::make_unique<woxImgCxEncoder>(stream, WOXIMG_IMGTYPE::Bmp);
    case Png: return std::make_unique<woxImgCxEncoder>(stream, WOXIMG_IMGTYPE::Png);
    case Gif: return std::make_unique<woxImgCxEncoder>(stream, WOXIMG_IMGTYPE::Gif);
    case Pcx: return std::make_unique<woxImgCxEncoder>(stream, WOXIMG_IMGTYPE::Pcx);
    case Flate: return std::make_unique<woxImgFlateEncoder>(stream);
    default: return nullptr;
    }
}

}  // namespace

std::unique_ptr<woxImgEncoder> woxImgUtils::findEncoder(WOXIMG_ENCODETYPE type, woxImgIOStream* stream) {
    std::unique_ptr<woxImgEncoder> encoder = makeEncoder(type, stream);
    if (encoder) encoder->setEncodeType(type);
    return encoder;
}

std::unique_ptr<woxImgEncoder> woxImgUtils::getEncoder(WOXIMG_ENCODETYPE type, woxImgIOStream* stream) {
    std::unique_ptr<woxImgEncoder> encoder = findEncoder(type, stream);
    if (!encoder) throwImgError(woxImgMsg::UnsupportedCompression, getEncodeTypeName(type));
    return encoder;
}
