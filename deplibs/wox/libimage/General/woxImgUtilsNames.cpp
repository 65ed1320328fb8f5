#include <iterator>

#include "deplibs/wox/libimage/General/woxImgUtils.h"

const char* woxImgUtils::getImageTypeName(WOXIMG_IMGTYPE type) {
    using enum WOXIMG_IMGTYPE;
    switch (type) {
    case Jpeg: return "JPEG";
    case Tiff: return "TIFF";
    case Ioca: return "IOCA";
    case Dib: return "DIB";
    case Bmp: return "BMP";
    case Raw: return "Raw";
    case Png: return "PNG";
    case Pcx: return "PCX";
    case Gif: return "GIF";
    default: return "Unhandled";
    }
}

const char* woxImgUtils::getEncodeTypeName(WOXIMG_ENCODETYPE type) {
    using enum WOXIMG_ENCODETYPE;
    switch (type) {
    case TiffUncompressed: return "TIFF UNCOMPRESSED";
    case TiffG3_1D: return "TIFF G3 1D";
    case TiffG3_2D: return "TIFF G3 2D";
    case TiffG4: return "TIFF G4";
    case TiffJpeg: return "TIFF JPEG";
    case TiffLzw: return "TIFF LZW";
    case TiffPackBits: return "TIFF PACKBITS";
    case Jpeg: return "JPEG";
    case Bmp: return "BMP";
    case Dib: return "DIB";
    case CcittG3: return "CCITT G3";
    case CcittG4: return "CCITT G4";
    case Ioca: return "ICOA";
    case IocaIbmMmr: return "IOCA IBM MMR";
    case IocaUncompressed: return "IOCA UNCOMPRESSED";
    case IocaRl4: return "ICOA RL4";
    case IocaTiffLzw: return "IOCA TIFF LZW";
    case IocaG3Mh: return "ICOA G3MH";
    case IocaG3Mr: return "IOCA G3MR";
    case IocaG4: return "IOCA G4";
    case IocaJpeg: return "IOCA JPEG";
    case AfpOverlay: return "AFP OLY";
    case Png: return "PNG";
    case Gif: return "GIF";
    case Pcx: return "PCX";
    case Flate: return "Flate";
    case Unknown: return "Unknown";
    default: return "Unhandled";
    }
}

const char* woxImgUtils::getCompressionName(WOXIMG_COMPRESSION compression) {
    using enum WOXIMG_COMPRESSION;
    switch (compression) {
    case Uncompressed: return "Uncompressed";
    case G3_1D: return "G3 1D";
    case G3_2D: return "G3 2D";
    case G4: return "G4";
    case IbmMmr: return "IBM MMR";
    case IocaRl4: return "IOCA RL4";
    case IocaAbic: return "IOCA  ABIC";
    case IocaAbicConcat: return "IOCA  ABIC CONCAT";
    case IocaOs2Color: return "IOCA  OS2 COLOR";
    case Jpeg: return "JPEG";
    case OldJpeg: return "OLD JPEG";
    case Lzw: return "LZW";
    case PackBits: return "PACK BITS";
    case Png: return "PNG";
    case Rle8: return "RLE8";
    case Gif: return "GIF";
    case Pcx: return "PCX";
    case Bmp: return "BMP";
    case Rle4: return "RLE4";
    case CcittRle: return "CCITTRLE";
    case CcittRleW: return "CCITTRLEW";
    case It8CtPad: return "IT8CTPAD";
    case It8Lw: return "IT8LW";
    case It8Mp: return "IT8MP";
    case It8Bl: return "IT8BL";
    case PixarFilm: return "PIXARFILM";
    case PixarLog: return "PIXARLOG";
    case Deflate: return "DEFLATE";
    case AdobeDeflate: return "ADOBE_DEFLATE";
    case ThunderScan: return "THUNDERSCAN";
    case Next: return "NEXT";
    case Dcs: return "DCS";
    case Jbig: return "JBIG";
    case SgiLog: return "SGILOG";
    case SgiLog24: return "SGILOG24";
    case Jp2000: return "JP2000";
    default: return "Unhandled";
    }
}

const char* woxImgUtils::getPhotometricName(WOXIMG_PHOTOMETRIC photometric) {
    using enum WOXIMG_PHOTOMETRIC;
    switch (photometric) {
    case WhiteIsZero: return "White is Zero";
    case BlackIsZero: return "Black is Zero";
    case Rgb: return "RGB";
    case Palette: return "Palette";
    case Mask: return "Mask";
    case Cmyk: return "CMYK";
    case YCbCr: return "YCbCr";
    case CieLab: return "CIELAB";
    case IccLab: return "ICCLAB";
    case ItuLab: return "ITULAB";
    case LogL: return "LOGL";
    case LogLuv: return "LOGLUV";
    default: return "Unknown";
    }
}

const char* woxImgUtils::getColorSpaceName(WOXIMG_COLORSPACE colorSpace) {
    using enum WOXIMG_COLORSPACE;
    switch (colorSpace) {
    case GrayScale: return "GrayScale";
    case Rgb: return "RGB";
    case Cmyk: return "CMYK";
    case YCbCr: return "YCbCr";
    case YCrCb: return "YCrCb";
    case CieLab: return "CIELab";
    case BlackWhite: return "B/W";
    default: return "Unknown";
    }
}

const char* woxImgUtils::getParameterName(WOXIMG_PARAM id) {
    using enum WOXIMG_PARAM;
    switch (id) {
    case DecodePaletteAsRgb: return "DecodePaletteAsRGB";
    case FillOrder: return "FillOrder";
    case ColorSpace: return "ColorSpace";
    case JpegQuality: return "JPEGQuality";
    case XResolution: return "XResolution";
    case YResolution: return "YResolution";
    case SfiWith5A: return "SFIWith5A";
    case IocaWithWrapperSfis: return "Write IOCA Image With Wrapper SFIs";
    case Creator: return "Creator";
    case OutputWidth: return "Output Width";
    case Photometric: return "Photometric information";
    case OutputHeight: return "Output Height";
    case ByteAlignData: return "Byte Align Data";
    case ZlibLevel: return "Zlib Compression Level";
    case ZlibMethod: return "Zlib Compression Method";
    case ZlibStrategy: return "Zlib Strategy";
    case ZlibWindowBits: return "Zlib Window Bits";
    case ZlibMemLevel: return "Zlib Mem Level";
    case DitherMethod: return "DITHER Method";
    case Threshold: return "Threshold value";
    case SkipGrayscaleForDither: return "Skip Grayscaling for dither";
    case SwapRgbToBgr: return "Swap RGB2BGR";
    case ConvertCmykToRgb: return "ConvertCMYKToRGB";
    case IgnoreDecompressionError: return "Ignore Decompression Error";
    case FlipImage: return "FlipImage";
    case ResizeFilter: return "Resize Filter";
    case Transparent: return "Transparent";
    case TransparentColorIndex: return "Transparent Color Index";
    case TransparentColor: return "Transparent Color";
    case FillDataWithGrayscaleValue: return "Fill Data with Grayscale Value";
    case ResizeWidth: return "Resize Width";
    case ResizeHeight: return "Resize Height";
    default: return "Unknown parameter";
    }
}

const char* woxImgUtils::getFilterName(WOXIMG_IPM filter) {
    using enum WOXIMG_IPM;
    switch (filter) {
    case None: return "NONE";
    case NearestNeighbour: return "NEAREST_NEIGHBOUR";
    case Bilinear: return "BILINEAR";
    case BSpline: return "BSPLINE";
    case Bicubic: return "BICUBIC";
    case Bicubic2: return "BICUBIC2";
    case Lanczos: return "LANCZOS";
    case Box: return "BOX";
    case Hermite: return "HERMITE";
    case Hamming: return "HAMMING";
    case Sinc: return "SINC";
    case Blackman: return "BLACKMAN";
    case Bessel: return "BESSEL";
    case Gaussian: return "GAUSSIAN";
    case Quadratic: return "QUADRATIC";
    case Mitchell: return "MITCHELL";
    case Catrom: return "CATROM";
    case NearestPixel: return "NEARESTPIXEL";
    default: return "";
    }
}

const char* woxImgUtils::getTransparencyName(WOXIMG_TRANSPARENCY_TYPE type) {
    using enum WOXIMG_TRANSPARENCY_TYPE;
    switch (type) {
    case Binary: return "Binary";
    case Alpha: return "Alpha";
    case Mask: return "Mask";
    default: return "none";
    }
}

const char* woxImgUtils::getResizeFilterName(WOXIMG_IPM filter) {
    const int index = static_cast<int>(filter);
    return index >= 0 && index < std::ssize(WOXIMG_IPM_Names) ? WOXIMG_IPM_Names[index] : "";
}
