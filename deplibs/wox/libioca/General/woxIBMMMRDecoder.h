#pragma once

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libioca/General/woxIOCACodes.h"

struct _woxIOCA;

/// The library's own fax decoders. Each returns `ZIOCA_DECODED` or a failure, and writes rows of (width + 7) / 8
/// bytes, first pixel in the most significant bit, 1 for black. Damaged data is never skipped: the rows before it
/// stay in the output and the rest is untouched. The name appears in the messages.
namespace zioca {

/// Fill orders. Any other value reads as the first.
constexpr int kMostSignificantBitFirst = 1;
constexpr int kLeastSignificantBitFirst = 2;

/// IBM MMR: EOL and tag bit, a one-dimensional row, EOL and tag bit, then T.6 rows. After a failure the decoded
/// length is reported only with `ignoreErrors`; the row count always is.
int decodeIBMMMR(woxByteSpan data, const char* name, int width, int height, int fillOrder, uint8_t* out,
                 unsigned long* decodedLength, bool ignoreErrors, long* rowsDecoded);

/// ITU-T T.6.
int decodeG4MMR(woxByteSpan data, const char* name, int width, int height, int fillOrder, uint8_t* out,
                unsigned long* decodedLength);

/// ITU-T T.4, one-dimensional, with an EOL before every row.
int decodeG31D(woxByteSpan data, const char* name, int width, int height, int fillOrder, uint8_t* out,
               unsigned long* decodedLength);

/// Sets `ulActualWidth` of the handle's current tile to `width` and, while the handle is probing, on to where the
/// first row of the IBM MMR data really ends.
int findImageWidthFromMMRData(_woxIOCA* handle, woxByteSpan data, const char* name, int width, int height,
                              int fillOrder);

/// The text of the last failure of any of them; never cleared.
const char* getLastCCITTErrorMsg();

}  // namespace zioca
