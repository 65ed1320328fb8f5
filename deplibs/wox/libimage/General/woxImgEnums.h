#pragma once

// The vocabularies of the image library. Their numbers are fixed: settings, scripts and messages carry them.
// A variable may hold a number that has no name here.

enum class WOXIMG_IMGTYPE : int {
    Im = 0,  ///< This and the next are kinds of page content, which the library cannot open.
    Goca = 1,
    Jpeg = 2,
    Tiff = 3,
    Ioca = 4,
    Dib = 5,
    Bmp = 6,
    CcittG4 = 8,  ///< Only marks an output image.
    Raw = 9,
    Png = 10,
    Pcx = 12,
    Gif = 13,
    Unknown = 14,
};

/// The output asked of an encoder.
enum class WOXIMG_ENCODETYPE : int {
    TiffUncompressed = 0,
    TiffCcittRle = 1,
    TiffG3_1D = 2,
    TiffG3_2D = 3,
    TiffG4 = 4,
    TiffJpeg = 5,
    TiffLzw = 6,
    TiffPackBits = 7,
    Jpeg = 8,
    Bmp = 9,
    Dib = 10,
    CcittG3 = 11,
    CcittG4 = 12,
    Ioca = 13,  ///< The encoder chooses the compression.
    IocaIbmMmr = 14,
    IocaUncompressed = 15,
    IocaRl4 = 16,
    IocaAbic = 17,
    IocaAbicConcat = 18,
    IocaOs2Color = 19,
    IocaReserved = 20,
    IocaTiffLzw = 21,
    IocaG3Mh = 22,
    IocaG3Mr = 23,
    IocaG4 = 24,
    IocaJpeg = 25,
    AfpOverlay = 26,
    Png = 27,
    Gif = 28,
    Pcx = 29,
    Flate = 30,
    Unknown = 31,
    None = 32,  ///< No type chosen yet, or an entry struck from a list.
};

/// How source data is compressed.
enum class WOXIMG_COMPRESSION : int {
    Uncompressed = 0,
    G3_1D = 1,
    G3_2D = 2,
    G4 = 3,
    IbmMmr = 4,
    IocaRl4 = 5,
    IocaAbic = 6,
    IocaAbicConcat = 7,
    IocaOs2Color = 8,
    Jpeg = 9,
    OldJpeg = 10,
    Lzw = 11,
    PackBits = 12,
    Png = 13,
    Rle8 = 14,
    Gif = 15,
    Pcx = 16,
    Bmp = 17,
    Rle4 = 18,
    Unknown = 19,
    CcittRle = 20,
    CcittRleW = 21,
    It8CtPad = 22,
    It8Lw = 23,
    It8Mp = 24,
    It8Bl = 25,
    PixarFilm = 26,
    PixarLog = 27,
    Deflate = 28,
    AdobeDeflate = 29,
    ThunderScan = 30,
    Next = 31,
    Dcs = 32,
    Jbig = 33,
    SgiLog = 34,
    SgiLog24 = 35,
    Jp2000 = 36,
    None = 37,  ///< No compression code applies, which is not the same as uncompressed.
};

constexpr bool isG3OrG4(WOXIMG_COMPRESSION compression) {
    using enum WOXIMG_COMPRESSION;
    return compression == G3_1D || compression == G3_2D || compression == G4;
}

/// The values of TIFF's PhotometricInterpretation.
enum class WOXIMG_PHOTOMETRIC : int {
    WhiteIsZero = 0,
    BlackIsZero = 1,
    Rgb = 2,
    Palette = 3,
    Mask = 4,
    Cmyk = 5,
    YCbCr = 6,
    CieLab = 8,
    IccLab = 9,
    ItuLab = 10,
    LogL = 32844,
    LogLuv = 32845,
};

/// The values of TIFF's FillOrder.
enum class WOXIMG_FILLORDER : int { MsbFirst = 1, LsbFirst = 2 };

/// The colour space asked of converters and encoders.
enum class WOXIMG_COLORSPACE : int {
    GrayScale = 0,
    Rgb = 1,
    Cmyk = 2,
    YCbCr = 3,
    YCrCb = 4,
    CieLab = 5,
    BlackWhite = 6,
    Unknown = 7,
};

/// The interpolation filter for rotating and resizing.
enum class WOXIMG_IPM : int {
    None = 0,
    NearestNeighbour = 1,
    Bilinear = 2,
    BSpline = 3,
    Bicubic = 4,
    Bicubic2 = 5,
    Lanczos = 6,
    Box = 7,
    Hermite = 8,
    Hamming = 9,
    Sinc = 10,
    Blackman = 11,
    Bessel = 12,
    Gaussian = 13,
    Quadratic = 14,
    Mitchell = 15,
    Catrom = 16,
    NearestPixel = 17,
    End = 18,
};

inline constexpr const char* WOXIMG_IPM_Names[] = {
    "None",      "Nearest Neighbour", "Bilinear", "Bspline",      "Bicubic",  "Bicubic2", "Lanczos",
    "Box",       "Hermite",           "Hamming",  "Sinc",         "Blackman", "Bessel",   "Gaussian",
    "Quadratic", "Mitchell",          "Catrom",   "NearestPixel", "End"};

enum class WOXIMG_TRANSPARENCY_TYPE : int {
    None = 0,
    Binary = 1,  ///< One palette index is transparent.
    Alpha = 2,   ///< Associated alpha samples.
    Mask = 3,    ///< Unassociated alpha, kept as a mask image of its own.
};

/// The values of the parameter FlipImage.
enum class woxImgFlip : int {
    None = 0,
    Vertical = 1,
    Horizontal = 2,
    VerticalThenHorizontal = 3,
    HorizontalThenVertical = 4,
};

enum class WOXIMG_ROTATION : int { Degrees90 = 90, Degrees180 = 180, Degrees270 = 270 };

/// Every value but FloydSteinberg and Bayer selects the clustered dot.
enum class WOXIMG_DITHER : int { ClusteredDot = 1, FloydSteinberg = 2, Bayer = 3, Default = 4 };

/// Where intermediate data such as TIFF strips is kept.
enum class WOXIMG_MEM_USAGE : int { Memory = 0, TempFiles = 1 };

enum class WOXIMG_SRCDEST_TYPE : int { File = 0, FileDescriptor = 1, Memory = 2 };

/// What a stream is meant for. No stream acts on it.
enum class WOXIMG_SRM_OPRN_TYPE : int { None = 0, Read = 1, Write = 2 };

/// Each level adds its lines to those of the levels below it.
enum class WOXIMG_LOGLEVEL : int { Error = 0, Info = 1, Warn = 2, Debug = 3 };

/// What the final text of an exception shows.
enum class WOXIMG_EXCEP_LOGLEVEL : int { Message = 1, WithFile = 2, WithFileAndLine = 3 };

/// What makes an encoding the best of a list.
enum class WOXIMG_BEST_COMP_ALG_FACTOR : int { Size = 0 };

enum class WOXIMG_PARAM : int {
    DecodePaletteAsRgb = 0,
    FillOrder = 1,
    ColorSpace = 2,
    JpegQuality = 3,
    XResolution = 4,
    YResolution = 5,
    SfiWith5A = 6,
    IocaWithWrapperSfis = 7,
    Copyright = 8,
    Producer = 9,
    Creator = 10,
    Keywords = 11,
    Subject = 12,
    Author = 13,
    Title = 14,
    OutputWidth = 15,
    Photometric = 16,
    OutputHeight = 17,
    ByteAlignData = 18,
    ZlibLevel = 19,
    ZlibMethod = 20,
    ZlibStrategy = 21,
    ZlibWindowBits = 22,
    ZlibMemLevel = 23,
    DitherMethod = 24,
    Threshold = 25,
    SkipGrayscaleForDither = 26,
    SwapRgbToBgr = 27,
    ConvertCmykToRgb = 28,
    IgnoreDecompressionError = 29,
    FlipImage = 30,
    ResizeFilter = 31,
    Transparent = 32,
    TransparentColorIndex = 33,
    TransparentColor = 34,
    FillDataWithGrayscaleValue = 35,
    ResizeWidth = 36,
    ResizeHeight = 37,

    // PDF filter parameters of data that is passed through unchanged. They are kept in _woxImgInfo.
    DecodePredictor = 38,
    DecodeColumns = 39,
    DecodeRows = 40,
    DecodeColors = 41,
    DecodeBitsPerComponent = 42,
    DecodeEarlyChange = 43,
    DecodeK = 44,
    DecodeEndOfBlock = 45,
    DecodeEndOfLine = 46,
    DecodeEncodedByteAlign = 47,
    DecodeBlackIs1 = 48,
    DecodeColorTransform = 49,
    DecodeUnused = 50,
};

enum class woxImgDecoderKind : int { Tiff = 0, Jpeg = 1, Ioca = 2, RawData = 3, Dib = 4 };  // The kit decoder is a Dib.

enum class woxImgEncoderKind : int {
    Dib = 0,
    Jpeg = 1,
    Ccitt = 2,
    Afp = 3,
    AfpOverlay = 4,
    Tiff = 5,
    AfpIoca = 6,
    Flate = 7,
    Kit = 8,
};

enum class woxImgStreamKind : int { ReadOnlyBuffer = 0, Memory = 1, File = 2, Tiff = 3 };

/// The outcome of reading one row.
enum class woxImgRowStatus : int { Failed = -1, End = 0, Delivered = 1 };
