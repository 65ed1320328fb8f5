#pragma once

#include <cstddef>

#include "deplibs/wox/common/woxBytes.h"

namespace zpdf {

/// The bytes that the filter LZWDecode reads from `data` with its default EarlyChange of 1, which is also how TIFF
/// codes LZW: codes of 9 to 12 bits, most significant bit first, each longer code length taken one code early.
///
/// Decoding ends at the end-of-data code, at the end of the data, or once `limit` bytes are out, so that no data can
/// make more than the caller expects. Raises `Error` for a code that the table does not hold yet.
woxBytes decodeLZW(woxByteSpan data, size_t limit);

/// The data as a zlib stream, which the filter FlateDecode reads.
woxBytes deflate(woxByteSpan data);

}  // namespace zpdf
