#pragma once

#include <cstdint>
#include <span>

#include "deplibs/wox/common/woxBytes.h"

/// Decodes a strip of well-formed Group 4 fax data (ITU-T T.6) into `rows` rows of `width` pixels, each of whole
/// bytes, a 1 bit for a black pixel and the first pixel in the top bit, as libtiff decodes it; bits beyond the width
/// are white. It works on the positions where the rows change colour, which makes it several times faster than
/// libtiff's decoder.
///
/// Anything but plain coding makes it give false, with `pixels` left half written: a code that the tables lack, a row
/// that does not end exactly at the width, runs of no pixels, uncompressed mode, an end of line before the last row,
/// or data that end inside a code. The caller then has libtiff decode the strip, which has its own ways with such
/// data and reports them. Data after the last row are not read.
///
/// Given `group3Bits`, it adds what the runs of the rows take in one-dimensional Group 3 codes (`woxImgGroup3Bits`),
/// found on the way at little cost, and stops adding once the count has reached `enough`; on false the count is of no
/// use.
bool decodeG4Strip(woxByteSpan data, bool leastSignificantBitFirst, uint32_t width, uint32_t rows,
                   std::span<uint8_t> pixels, uint64_t* group3Bits = nullptr, uint64_t enough = UINT64_MAX);
