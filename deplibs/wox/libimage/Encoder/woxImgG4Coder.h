#pragma once

#include <cstdint>
#include <vector>

#include "deplibs/wox/common/woxBytes.h"

/// Codes bilevel rows as CCITT Group 4 (T.6) for a TIFF strip: a set bit is black, rows are packed from the most
/// significant bit, and each row is coded against the one before it. The modes are chosen as libtiff chooses them and
/// the strip ends in an end-of-facsimile block, so that the bytes are the ones libtiff writes for the same rows.
///
/// The changing elements of a row are found a 64-bit word at a time and kept for the next row, so a row costs in
/// proportion to its words and its changes rather than its pixels.
class woxImgG4Coder {
public:
    explicit woxImgG4Coder(uint32_t width);

    /// Codes one row; bits past the width are ignored, and a short row continues white.
    void addRow(woxByteSpan row);
    /// Ends the strip and hands its bytes over; the coder then starts a new strip.
    woxBytes finish();

    uint32_t width() const { return width_; }

private:
    void putBits(uint32_t code, int length);
    void putRun(uint32_t run, bool black);
    /// Where the row changes colour, starting from white, followed by copies of the width; `changes` has room for
    /// every pixel.
    void findChanges(woxByteSpan row, std::vector<uint32_t>& changes) const;

    uint32_t width_;
    size_t rowBytes_;
    std::vector<uint32_t> changes_;
    /// The changes of the row before; a strip starts below a white one.
    std::vector<uint32_t> referenceChanges_;
    woxBytes out_;
    uint64_t pending_ = 0;
    int pendingBits_ = 0;
};
