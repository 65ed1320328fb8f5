#pragma once

#include <cstdint>

/// What the functions of the IOCA library return. `zioca_getErrorMessage` has the texts.
enum ZIOCA_RESULT : int {
    ZIOCA_DECODED = 1,  ///< Success of the fax decoders; everything else succeeds with `ZIOCA_OK`.
    ZIOCA_OK = 0,
    ZIOCA_NOT_AN_IMAGE = -1,
    ZIOCA_END_OF_DATA = -1,  ///< From the fax decoders and the RL4 line reader only.
    ZIOCA_BAD_G31D_ARGUMENTS = -2,
    ZIOCA_NO_MEMORY = -3,
    ZIOCA_BAD_RL4_ARGUMENTS = -4,
    ZIOCA_TIFF_OPEN_FAILED = -5,
    ZIOCA_BAD_MMR_ARGUMENTS = -6,
    ZIOCA_BAD_G4_ARGUMENTS = -7,
    ZIOCA_BEYOND_BUFFER = -8,
    ZIOCA_UNKNOWN_COMPRESSION = -9,
    ZIOCA_NO_PROPERTIES = -10,
    ZIOCA_BAD_TOC_LENGTH = -11,
    ZIOCA_NO_CONTENT = -12,
    ZIOCA_NO_TILE = -13,
    ZIOCA_BAND_MISSING = -14,
    ZIOCA_NULL_HANDLE = -15,
    ZIOCA_NULL_TILE = -16,
    ZIOCA_SEVERAL_BANDS = -17,
    ZIOCA_NO_TILE_DATA = -18,
    ZIOCA_BAD_BAND_COUNT = -19,
    ZIOCA_NOT_JPEG = -20,
    ZIOCA_JPEG_FAILED = -21,
    ZIOCA_NO_MORE_TILES = -22,
    ZIOCA_BAD_CODE_WORD = -23,
    ZIOCA_UNCOMPRESSED_MODE = -24,
    ZIOCA_ROW_OUT_OF_RANGE = -25,
    ZIOCA_G4_FAILED = -26,
    ZIOCA_RL4_BEYOND_BUFFER = -27,
    ZIOCA_NOT_DECODED_HERE = -28,
    ZIOCA_MMR_FAILED = -29,
};

/// The vocabulary of IOCA image segments. A value read from a segment may be none of the enumerators.
namespace zioca {

/// Self-defining fields. Those of two bytes have a two-byte length, the others a one-byte length.
enum class Field : uint16_t {
    BeginSegment = 0x70,
    EndSegment = 0x71,
    BeginTile = 0x8C,
    EndTile = 0x8D,
    BeginTransparencyMask = 0x8E,
    EndTransparencyMask = 0x8F,
    BeginImageContent = 0x91,
    EndImageContent = 0x93,
    ImageSize = 0x94,
    ImageEncoding = 0x95,
    IdeSize = 0x96,
    ImageLutId = 0x97,
    BandImage = 0x98,
    IdeStructure = 0x9B,
    ExternalAlgorithm = 0x9F,
    TilePosition = 0xB5,
    TileSize = 0xB6,
    TileSetColor = 0xB7,
    /// Image Subsampling under a one-byte id, as some producers write it, with either length.
    ShortImageSubsampling = 0xCE,
    FunctionSet = 0xF7,
    ImageData = 0xFE92,
    BandImageData = 0xFE9C,
    IncludeTile = 0xFEB8,
    TileToc = 0xFEBB,
    ImageSubsampling = 0xFECE,
};

constexpr uint8_t kExtendedFieldPrefix = 0xFE;
constexpr uint8_t kImageObjectType = 0xFF;

constexpr bool isExtended(Field field) {
    return static_cast<uint16_t>(field) >> 8 == kExtendedFieldPrefix;
}

enum class Compression : uint8_t {
    IbmMmr = 0x01,
    None = 0x03,
    Rl4 = 0x06,
    Abic = 0x08,
    ConcatenatedAbic = 0x0A,
    Os2Color = 0x0B,
    TiffLzw = 0x0D,
    SolidFill = 0x20,
    G3Huffman = 0x80,
    G3Read = 0x81,
    G4 = 0x82,
    Jpeg = 0x83,
};

enum class Recording : uint8_t { Unset = 0, Ridic = 1, BottomToTop = 3, UnpaddedRidic = 4, External = 0xFE };

enum class BitOrder : uint8_t { LeftToRight = 0, RightToLeft = 1 };

/// Any other unit base is logical.
enum class UnitBase : uint8_t { TenInches = 0, TenCentimeters = 1 };

enum class ColorSpace : uint8_t { Unset = 0, Rgb = 0x01, YCrCb = 0x02, Cmyk = 0x04, CieLab = 0x08, YCbCr = 0x12 };

enum class FunctionSet : uint8_t { Fs10 = 10, Fs11 = 11, Fs20 = 20, Fs40 = 40, Fs42 = 42, Fs45 = 45, NotGiven = 255 };

}  // namespace zioca
