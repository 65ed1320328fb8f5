#pragma once

#include "deplibs/wox/libimage/General/woxImgTIFFClient.h"

struct _woxImgInfo;

// libtiff handles over memory. At most 256 are open at a time; one more raises TIL063. Each open function gives null
// for unusable arguments or when libtiff refuses the data. Data is never copied and must outlive the handle.

extern "C" {

TIFF* woxImg_openTIFFMemoryToRead(const unsigned char* data, long length);

/// What is written can be read back through the handle, and is gone with it.
TIFF* woxImg_openTIFFMemoryToWrite();

/// Reads a copy of the 194-byte `header`, filled in with the image's size and `length`, and then the data.
TIFF* woxImg_openTIFFHdrSepMemoryToRead(const unsigned char* header, const _woxImgInfo* info, const unsigned char* data,
                                        long length);

/// Frees every slot, and complains of each that was taken. The open handles stay usable.
void resetTIFFContextArray();

WOX_DECLARE_TIFF_PROCEDURES(woxImg_TIFF_MEM_R_);
WOX_DECLARE_TIFF_PROCEDURES(woxImg_TIFF_MEM_W_);
WOX_DECLARE_TIFF_PROCEDURES(woxImg_TIFF_MEM_R_HDR_SEP_);

}  // extern "C"
