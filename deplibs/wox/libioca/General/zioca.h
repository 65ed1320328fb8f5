#pragma once

#include "deplibs/wox/libioca/General/woxIOCARecords.h"

/// The IOCA library: parses an image segment in memory and decodes its bilevel tiles and masks.
///
/// Call `zioca_initialize` and `zioca_readHeader`, walk the contents or tiles, assemble a tile's data with
/// `zioca_readTileImageData` (its mask's with `zioca_readTileTMImageData`) before decoding it, and end with
/// `zioca_finalize`. Functions return a `ZIOCA_RESULT` unless they say otherwise, and never throw. The records they
/// yield stay the handle's. The trace and the last error texts are process-wide: one call at a time.
extern "C" {

const char* zioca_getVersion();
/// Never null.
const char* zioca_getErrorMessage(int code);
/// Only the low byte of an id counts.
const char* zioca_getCompressionName(int id);
const char* zioca_getColorSpaceName(int id);

/// The bytes are not copied: the caller keeps them until `zioca_finalize`.
int zioca_initialize(const unsigned char* segment, unsigned long length, int trace, _woxIOCA** handle);
/// Releases the handle with all its records and nulls the pointer.
int zioca_finalize(_woxIOCA** handle);

/// With the flag set, IBM MMR data that fails after its first row gives an image of the good rows.
void zioca_setIgnoreDecompError(_woxIOCA* handle, int ignore);

/// Parses the segment, once. After a failure the records built so far stay in the handle.
int zioca_readHeader(_woxIOCA* handle);

int zioca_getImageContentCount(_woxIOCA* handle, int* count);
/// Both yield null, and succeed, when there is no such content.
int zioca_getFirstImageContent(_woxIOCA* handle, _woxImageContent** content);
int zioca_getNextImageContent(_woxIOCA* handle, _woxImageContent** content);

/// The walk runs over the tiles of all contents and ends with null and `ZIOCA_NO_MORE_TILES`.
int zioca_getFirstTile(_woxIOCA* handle, _woxTile** tile);
int zioca_getNextTile(_woxIOCA* handle, _woxTile** tile);

int zioca_getTileProperties(_woxIOCA* handle, _woxTile* tile, _woxImageProps** properties);
/// Yields null for a tile without a mask.
int zioca_getTileTMImageProperties(_woxIOCA* handle, _woxTile* tile, _woxImageProps** properties);

/// Joins the pieces of each band, and turns right-to-left bit order into left-to-right.
int zioca_readTileImageData(_woxIOCA* handle, _woxTile* tile);
int zioca_readTileTMImageData(_woxIOCA* handle, _woxTile* tile);

/// Decodes a one-band uncompressed, RL4, G4 or IBM MMR tile. The caller deletes the bitmap.
int zioca_decompress(_woxIOCA* handle, _woxTile* tile, _woxDIB** dib);
/// For a tile without a mask it succeeds and leaves `*dib` as it was.
int zioca_decompressMask(_woxIOCA* handle, _woxTile* tile, _woxDIB** dib);

/// Turns the four JPEG bands of a CMYK tile into one RGB JPEG, which the caller releases with `free`.
int zioca_getRGBJpeg(_woxIOCA* handle, _woxTile* tile, int resolution, int quality, unsigned char** bytes,
                     unsigned long* length);

/// The width to decode the walk's current tile with, or a negative result; 0 for a null handle. IBM MMR data is
/// measured, since it does not always have the width that its header states.
int zioca_getWidthFromData(_woxIOCA* handle);

/// Each stores the handler, which the library never calls, and returns the one it replaces.
_woxIOCA::Handler zioca_setErrorHandler(_woxIOCA* handle, _woxIOCA::Handler handler);
_woxIOCA::Handler zioca_setWarningHandler(_woxIOCA* handle, _woxIOCA::Handler handler);
_woxIOCA::Handler zioca_setInfoHandler(_woxIOCA* handle, _woxIOCA::Handler handler);
}
