#pragma once

#include <cstdint>
#include <vector>

#include "deplibs/wox/libioca/General/woxFaxCodes.h"

namespace zioca {

enum class FaxDialect {
    Standard,
    /// An EOL is followed by a tag bit, and a two-dimensional run that crosses the width is silently cut there.
    IbmMmr,
};

/// Decodes fax rows, one at a time, into run lengths that alternate white and black. The row operations return
/// `ZIOCA_DECODED` or a failure; after a failure the decoder is of no further use.
class _woxCCITT {
public:
    /// The data and the name must outlive the decoder. The width must not be negative.
    _woxCCITT(woxByteSpan data, const char* name, int width, int height, int fillOrder, FaxDialect dialect);

    /// A one-dimensional row with the EOL before it.
    int decompressG3Line(int row);
    /// A two-dimensional row. Its reference line is the row decoded last, or white.
    int decompressG4Line(int row);
    /// Passes the next EOL.
    int skipEOL();

    /// Writes all bytes of the row decoded last.
    void fillRuns(uint8_t* row) const;

    /// From now on a row of another width stores that width here.
    void reportWidthTo(uint64_t* actualWidth) { actualWidth_ = actualWidth; }

    static const char* lastError();

private:
    /// How reading a code word, a run or a row ended.
    enum class Step { Done, EndOfLine, EndOfData, BadCode, Extension };

    int decompressLine(const char* operation, int row, int (_woxCCITT::*decode)());
    int CCITTDecode1D();
    int Fax4Decode();

    bool synchronise();
    Step readRunPairs();
    Step readModes();
    Step readMode(const FaxCode& code);
    Step readPass();
    Step readHorizontal();
    Step readVertical(int offset);
    Step readRun();
    template <int Bits>
    Step readRun(const FaxTable<Bits>& table, FaxKind terminating);
    int finishBlock();

    void beginRow();
    Step storeRun(int64_t length);
    bool advanceB1();
    bool stepB1Forward();
    void normaliseRuns();
    void cutRunsAtWidth();
    void makeReferenceLine();

    void CCITTUnexpected() const;
    void CCITTExtension() const;
    void CCITTBadLength();
    void CCITTPrematureEOF() const;

    FaxBitReader bits_;
    const char* name_;
    int64_t width_;
    int height_;
    FaxDialect dialect_;
    uint64_t* actualWidth_ = nullptr;
    int row_ = -1;
    bool endedOnEol_ = false;  ///< The zeros of the next EOL have been read already.

    // The runs grow with the data, so a width from a header never sizes them.
    std::vector<int64_t> runs_;
    std::vector<int64_t> reference_;
    size_t nextReference_ = 0;  ///< The reference run that begins at `b1_`.
    int64_t a0_ = 0;            ///< The position reached in the row.
    int64_t b1_ = 0;            ///< A colour change of the reference line.
    int64_t pending_ = 0;       ///< The part of `a0_` that is in no run yet.
};

}  // namespace zioca
