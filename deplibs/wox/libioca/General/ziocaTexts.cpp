#include <cstdint>

#include "deplibs/wox/libioca/General/woxIBMMMRDecoder.h"
#include "deplibs/wox/libioca/General/woxJpegProcess.h"
#include "deplibs/wox/libioca/General/zioca.h"

const char* zioca_getVersion() {
    return "1.8";
}

const char* zioca_getErrorMessage(int code) {
    switch (code) {
    case ZIOCA_OK: return "";
    case ZIOCA_NOT_AN_IMAGE: return "Object type is not an IOCA Image.";
    case ZIOCA_BAD_G31D_ARGUMENTS: return "Invalid parameters passed to G31D decompression";
    case ZIOCA_NO_MEMORY: return "Memory allocation failure";
    case ZIOCA_BAD_RL4_ARGUMENTS: return "Invalid parameters passed to RL4 decompression.";
    case ZIOCA_TIFF_OPEN_FAILED: return "TIFFClient open using memory stream failed.";
    case ZIOCA_BAD_MMR_ARGUMENTS: return "Invalid parameters passed to IBM MMR decompression.";
    case ZIOCA_BAD_G4_ARGUMENTS: return "Invalid parameters passed to G4 decompression.";
    case ZIOCA_BEYOND_BUFFER: return "Reading beyond boundary from buffer";
    case ZIOCA_UNKNOWN_COMPRESSION: return "Invalid/Unknown compression type";
    case ZIOCA_NO_PROPERTIES: return "Image Properties object is null";
    case ZIOCA_BAD_TOC_LENGTH: return "Tile TOC repeating group length invalid";
    case ZIOCA_NO_TILE: return "Tile object is null";
    case ZIOCA_BAND_MISSING: return "Band Image Data offset is null";
    case ZIOCA_NULL_HANDLE: return "IOCA handle passed is null";
    case ZIOCA_NULL_TILE: return "Tile handled passed is null";
    case ZIOCA_SEVERAL_BANDS:
        return "CMYK Band image data decompression not handled for G4/IBMMMR/NoCompression/RL4 compression types";
    case ZIOCA_NO_TILE_DATA: return "Tile image data is null";
    case ZIOCA_BAD_BAND_COUNT: return "Band count is invalid";
    case ZIOCA_NOT_JPEG: return "IOCA compression type is not JPEG";
    case ZIOCA_JPEG_FAILED: return zioca::getLastJpegErrorMsg();
    case ZIOCA_NO_MORE_TILES: return "No tiles available";
    case ZIOCA_BAD_CODE_WORD:
    case ZIOCA_UNCOMPRESSED_MODE:
    case ZIOCA_ROW_OUT_OF_RANGE: return zioca::getLastCCITTErrorMsg();
    case ZIOCA_G4_FAILED: return "Decompression of G4 image data failed.";
    case ZIOCA_RL4_BEYOND_BUFFER: return "RL4 Decompression:Reading beyond boundary from buffer";
    case ZIOCA_MMR_FAILED: return "Decompression of IBM MMR image data failed.";
    default: return "Unknown error";
    }
}

const char* zioca_getCompressionName(int id) {
    using enum zioca::Compression;
    switch (zioca::Compression{static_cast<uint8_t>(id)}) {
    case IbmMmr: return "IBM Modified Modified Read";
    case None: return "Uncompressed";
    case Rl4: return "RL4 (Run Length 4)";
    case Abic: return "ABIC (Bilevel Q-Coder)";
    case ConcatenatedAbic: return "Concatenated ABIC";
    case Os2Color: return "OS/2 Color compression";
    case TiffLzw: return "TIFF LZW";
    case SolidFill: return "Solid fill rectangle";
    case G3Huffman: return "G3 Modified Huffman";
    case G3Read: return "G3 Modified Read";
    case G4: return "G4 Modified Modified Read";
    case Jpeg: return "JPEG";
    }
    return "Unknown";
}

const char* zioca_getColorSpaceName(int id) {
    using enum zioca::ColorSpace;
    switch (zioca::ColorSpace{static_cast<uint8_t>(id)}) {
    case Rgb: return "RGB color space";
    case YCrCb: return "YCrCb color space";
    case Cmyk: return "CMYK color space";
    case CieLab: return "CIELAB color space";
    case YCbCr: return "YCbCr color space";
    case Unset: break;
    }
    return "Unknown color space";
}
