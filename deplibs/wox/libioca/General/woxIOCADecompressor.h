#pragma once

#include "deplibs/wox/libioca/General/woxIOCARecords.h"

/// Decodes the assembled data of a bilevel tile or mask into a new bitmap, which is handed out only on success.
namespace zioca {

int decodeData(_woxIOCA* handle, _woxTile* tile, _woxDIB** dib);
int decodeMaskData(_woxIOCA* handle, _woxTile* tile, _woxDIB** dib);

}  // namespace zioca
