#pragma once

#include "deplibs/wox/libioca/General/woxIOCARecords.h"

/// The walk over the tiles of a parsed segment, and the joining of their data pieces.
namespace zioca {

int getFirstTile(_woxIOCA* handle, _woxTile** tile);
int getNextTile(_woxIOCA* handle, _woxTile** tile);

/// A second call for the same tile or mask does nothing.
int readTileImageData(_woxIOCA* handle, _woxTile* tile);
int readTileTMImageData(_woxIOCA* handle, _woxTile* tile);

}  // namespace zioca
