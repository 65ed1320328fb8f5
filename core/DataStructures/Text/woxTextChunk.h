#pragma once

#include <string>

#include "deplibs/wox/common/woxBytes.h"

struct _cid_font_entity;

/// The stretch of a double-byte run that lies in one single-byte subset of a CID-keyed font.
struct _zul_text_chunk {
    woxBytes rawBytes;                         ///< the double-byte code points as they were read
    std::string codes;                         ///< the same characters as codes of the subset; may hold zero bytes
    int fontSubsetId = 0;                      ///< the number of the subset's range in the font's CID data
    const _cid_font_entity* entity = nullptr;  ///< the subset's font program, owned by the CID data
};
