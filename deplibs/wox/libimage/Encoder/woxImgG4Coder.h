#pragma once

#include <cstdint>
#include <vector>

#include "deplibs/wox/common/woxBytes.h"

/// Codes bilevel rows in the two-dimensional coding of Group 4 fax (ITU-T T.6), one row at a time, bit for bit as
/// libtiff codes a strip: a 1 bit is a black pixel, the first row refers to a white one, and the data end with the
/// end-of-facsimile-block code and zero bits up to a whole byte. The bytes are in the order of the most significant
/// bit first.
///
/// It works on the positions where a row changes colour, found a word at a time, so that blank rows and rows like
/// the one above cost little.
class woxImgG4Coder {
public:
    explicit woxImgG4Coder(uint32_t width);

    /// A row of `width` pixels from the top bit of its first byte on. Bits beyond the width are no pixels, and a
    /// row too short for the width is continued with white.
    void codeRow(woxByteSpan row);
    /// The coded rows. The coder then starts again from a white row.
    woxBytes finish();

private:
    /// Makes the positions where `row` changes colour, a white pixel being before the first, followed by enough
    /// copies of the width that the coding never looks beyond the list.
    void findChanges(woxByteSpan row, std::vector<uint32_t>& changes) const;
    /// Whether the pixels are those of the row above, which are kept for this look.
    bool isLikeTheRowAbove(woxByteSpan row) const;
    void codeChanges();
    void putVerticalZeros(size_t count);
    void putRun(uint32_t run, bool black);
    void put(uint32_t code, int bits) {
        pending_ = pending_ << bits | code;
        pendingBits_ += bits;
        if (pendingBits_ >= 32) emitWord();
    }
    void emitWord();

    uint32_t width_;
    std::vector<uint32_t> changes_;
    std::vector<uint32_t> reference_;
    woxBytes above_;
    woxBytes coded_;
    uint64_t pending_ = 0;
    int pendingBits_ = 0;
};
