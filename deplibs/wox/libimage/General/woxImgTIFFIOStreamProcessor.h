#pragma once

#include "deplibs/wox/libimage/General/woxImgTIFFClient.h"

class woxImgIOStream;

// libtiff handles over the image library's streams. At most 256 are open at a time; one more raises TIL063.

extern "C" {

/// Null for a null stream or when libtiff refuses it. The stream must outlive the handle; `TIFFClose` closes it.
TIFF* woxImg_iosrm_openTIFFIOStreamToRead(woxImgIOStream* stream);
TIFF* woxImg_iosrm_openTIFFIOStreamToWrite(woxImgIOStream* stream);

/// Frees every slot, and complains of each that was taken. The open handles stay usable.
void resetTIFFStreamContextArray();

WOX_DECLARE_TIFF_PROCEDURES(woxImg_iosrm_TIFF_IOSRM_R_);
WOX_DECLARE_TIFF_PROCEDURES(woxImg_iosrm_TIFF_IOSRM_W_);

}  // extern "C"
