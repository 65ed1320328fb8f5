#pragma once

/// The library's messages: number N has the text "TILnnn" of `achImgLibErrorMsg`. The comments name the arguments.
enum class woxImgMsg : int {
    Reserved = 0,
    UnknownError = 1,
    MessageMissing = 2,  ///< number
    NotUsed = 3,
    NegativeAllocation = 4,  ///< size
    InfoIsNull = 5,
    DibIsNull = 6,
    ReadFailed = 7,  ///< file, errno, text
    FileNameEmpty = 8,
    UnsupportedImageType = 9,     ///< type
    UnsupportedDepthOfKind = 10,  ///< bits per pixel, two texts
    ResizeFailed = 11,            ///< name, width, height, filter
    SourceBufferEmpty = 12,
    InvalidParameterId = 13,  ///< id
    IocaHandleIsNull = 14,
    IocaLibraryError = 15,            ///< code, text
    UnsupportedSamplesPerPixel = 16,  ///< samples, text
    KitError = 17,                    ///< text
    OpenFailed = 18,                  ///< file, errno, text
    TiffHandleNotCreated = 19,        ///< name
    TiffLibraryError = 20,            ///< text
    OutOfMemory = 21,
    CompressionNotSupportedFor = 22,  ///< compression, target
    EncoderIsNull = 23,               ///< text
    DecoderIsNull = 24,               ///< text
    JpegCompressionFailed = 25,       ///< text
    NotImplemented = 26,              ///< operation, class
    JpegHandleIsNull = 27,
    ParametersAreNull = 28,
    CannotConvertPlanes = 29,  ///< planes, colour space
    CmykBufferIsNull = 30,
    RgbPlaneIsNull = 31,
    UnsupportedFileFormat = 32,       ///< number
    UnsupportedGrayscaleDepth = 33,   ///< bits per pixel
    UnsupportedBlackWhiteDepth = 34,  ///< bits per pixel
    ZlibError = 35,                   ///< text
    TiffTilesNotSupported = 36,
    IocaResolutionUnit = 37,
    UnsupportedDecompression = 38,  ///< two texts
    WriteFailed = 39,               ///< file
    IncorrectBufferAccess = 40,
    RotationFailed = 41,
    OldJpegHeaderFailed = 42,
    StripExtractionFailed = 43,  ///< strip
    JpegLibraryError = 44,       ///< text
    CannotConvertDepth = 45,     ///< bits per pixel, target
    TiffHandleIsNull = 46,
    SfiWriteFailed = 47,  ///< field
    ImageDataIsNull = 48,
    DecodeFailedAtLine = 49,       ///< name, line
    UnsupportedCompression = 50,   ///< compression
    IocaDecompressionFailed = 51,  ///< compression
    UnsupportedDepth = 52,         ///< bits per pixel, text
    UnsupportedPhotometric = 53,   ///< text, photometric
    XImageFailed = 54,
    InsufficientData = 55,  ///< name, bytes expected, bytes read
    HeaderReadFailed = 56,  ///< name
    PlanarTiffNotSupported = 57,
    UnsupportedCropDepth = 58,        ///< bits per pixel
    UnsupportedMixDepth = 59,         ///< bits per pixel
    EncodingFailed = 60,              ///< encoding, text
    UnsupportedMaskDepth = 61,        ///< bits per pixel
    UnsupportedMaskCompression = 62,  ///< two texts
    ContextLimitReached = 63,         ///< two texts
    EncoderNotInitialized = 64,       ///< encoder
    EndOfMessages = 65,
};

extern const char* const achImgLibErrorMsg[static_cast<int>(woxImgMsg::EndOfMessages) + 1];
