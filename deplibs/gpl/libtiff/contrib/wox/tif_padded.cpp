#include "deplibs/gpl/libtiff/contrib/wox/tif_padded.h"

#include <fcntl.h>

#include <cstdint>
#include <optional>

#include "deplibs/gpl/libtiff/contrib/wox/tif_scanline.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libioca/General/woxFaxCodes.h"

namespace {

using zioca::FaxCode;
using zioca::FaxKind;

constexpr int kEOLZeros = 11;

template <typename T>
T tagValue(TIFF* tiff, uint32_t tag) {
    T value = 0;
    TIFFGetField(tiff, tag, &value);
    return value;
}

/// Walks the codes at the start of one strip and reports faults as libtiff's codec does.
class StripWalker {
public:
    StripWalker(TIFF* tiff, uint32_t strip, woxByteSpan data, bool twoDimensional)
        : tiff_(tiff),
          strip_(strip),
          twoDimensional_(twoDimensional),
          module_(twoDimensional ? "Fax3DataPadded2D" : "Fax3DataPadded1D"),
          width_(tagValue<uint32_t>(tiff, TIFFTAG_IMAGEWIDTH)),
          bits_(data, tagValue<uint16_t>(tiff, TIFFTAG_FILLORDER) == FILLORDER_LSB2MSB) {}

    /// False when the data ends before the row does.
    bool readFirstRow() {
        if (!synchronise()) return false;
        bool oneDimensional = true;
        if (twoDimensional_) {
            if (!bits_.need(1)) return reportMissingRow();
            oneDimensional = bits_.peek(1) == 1;
            bits_.drop(1);
        }

        const Outcome outcome = oneDimensional ? readRuns() : readModes();
        reportFault(outcome);
        if (position_ != width_) reportLength();
        endedOnEOL_ = outcome == Outcome::EndOfLine;
        return outcome != Outcome::DataEnded;
    }

    bool skipsToReachNextRow() { return synchronise() && skipped_; }
    bool hasBytesLeft() const { return bits_.bytesLeft() > 0; }

private:
    enum class Outcome { Read, EndOfLine, BadCode, Extension, DataEnded };

    /// Moves behind the next EOL code.
    bool synchronise() {
        position_ = 0;
        skipped_ = false;
        while (!endedOnEOL_) {
            if (!bits_.need(kEOLZeros)) return reportMissingRow();
            if (bits_.peek(kEOLZeros) == 0) break;
            skip(1);
        }
        while (true) {
            if (!bits_.need(8)) return reportMissingRow();
            if (bits_.peek(8) != 0) break;
            skip(8);
        }
        while (bits_.peek(1) == 0) skip(1);
        bits_.drop(1);
        return true;
    }

    void skip(int count) {
        bits_.drop(count);
        skipped_ = true;
    }

    /// One run of the current colour with its make-up codes.
    Outcome readRun() {
        while (true) {
            const FaxCode* code = white_ ? bits_.read(zioca::kFaxWhiteTable) : bits_.read(zioca::kFaxBlackTable);
            if (!code) return Outcome::DataEnded;
            if (code->kind == FaxKind::EndOfLine) return Outcome::EndOfLine;
            if (code->kind == FaxKind::Invalid) return Outcome::BadCode;
            position_ += code->value;
            if (code->kind == FaxKind::WhiteTerminating || code->kind == FaxKind::BlackTerminating) {
                white_ = !white_;
                return Outcome::Read;
            }
        }
    }

    Outcome readRuns() {
        Outcome outcome = Outcome::Read;
        while (outcome == Outcome::Read && position_ < width_) outcome = readRun();
        return outcome;
    }

    Outcome readModes() {
        Outcome outcome = Outcome::Read;
        while (outcome == Outcome::Read && position_ < width_) outcome = readMode();
        return outcome;
    }

    // The reference row is all white, so its next change of colour always lies at the width.
    Outcome readMode() {
        const FaxCode* code = bits_.read(zioca::kFaxMainTable);
        if (!code) return Outcome::DataEnded;
        switch (code->kind) {
        case FaxKind::Pass:
        case FaxKind::Vertical0: position_ = width_; return Outcome::Read;
        case FaxKind::VerticalRight: position_ = width_ + code->value; return Outcome::Read;
        case FaxKind::VerticalLeft:
            if (position_ + code->value > width_) return Outcome::BadCode;
            position_ = width_ - code->value;
            white_ = !white_;
            return Outcome::Read;
        case FaxKind::Horizontal: return readHorizontalMode();
        case FaxKind::Extension: return Outcome::Extension;
        case FaxKind::EndOfLine: return readRestOfEOL(kEOLZeros - code->bits);
        default: return Outcome::BadCode;
        }
    }

    Outcome readHorizontalMode() {
        Outcome outcome = readRun();
        if (outcome == Outcome::Read) outcome = readRun();
        return outcome == Outcome::EndOfLine ? Outcome::BadCode : outcome;
    }

    Outcome readRestOfEOL(int zeros) {
        if (!bits_.need(zeros)) return Outcome::DataEnded;
        if (bits_.peek(zeros) != 0) reportFault(Outcome::BadCode);
        bits_.drop(zeros);
        return Outcome::EndOfLine;
    }

    void reportFault(Outcome outcome) const {
        const auto x = static_cast<uint32_t>(position_);
        if (outcome == Outcome::DataEnded) {
            TIFFWarningExtR(tiff_, module_, kTIFFPrematureEOFWarning, 0u, "strip", strip_, x);
        } else if (outcome == Outcome::BadCode || outcome == Outcome::Extension) {
            const char* fault = outcome == Outcome::BadCode ? "Bad code word" : "Uncompressed data (not supported)";
            TIFFErrorExtR(tiff_, module_, "%s at line 0 of strip %u (x %u)", fault, strip_, x);
        }
    }

    void reportLength() const {
        TIFFWarningExtR(tiff_, module_, kTIFFBadLengthWarning,
                        position_ < width_ ? "Premature EOL" : "Line length mismatch", 0u, "strip", strip_,
                        static_cast<uint32_t>(position_), static_cast<uint32_t>(width_));
    }

    bool reportMissingRow() const {
        reportLength();
        return false;
    }

    TIFF* tiff_;
    uint32_t strip_;
    bool twoDimensional_;
    const char* module_;
    uint64_t width_;
    zioca::FaxBitReader bits_;
    uint64_t position_ = 0;
    bool white_ = true;
    bool endedOnEOL_ = false;
    bool skipped_ = false;
};

/// The strip that begins with `row`, which is 0 or, with one row a strip, 1.
std::optional<woxBytes> loadStripOfRow(TIFF* tiff, uint32_t row) {
    const uint64_t length = TIFFGetStrileByteCount(tiff, row);
    if (length > 0 && length <= TIFFGetSizeProc(tiff)(TIFFClientdata(tiff))) {
        woxBytes data(length);
        if (TIFFReadRawStrip(tiff, row, data.data(), std::ssize(data)) == std::ssize(data)) return data;
    }
    TIFFErrorExtR(tiff, TIFFFileName(tiff), "could not read data from row %u ", row);
    return std::nullopt;
}

bool canReadScanlines(TIFF* tiff) {
    const char* refusal = nullptr;
    if (TIFFGetMode(tiff) == O_WRONLY) {
        refusal = "File not open for reading";
    } else if (TIFFIsTiled(tiff)) {
        refusal = "Can not read scanlines from a tiled image";
    }
    if (refusal) TIFFErrorExtR(tiff, TIFFFileName(tiff), "%s", refusal);
    return !refusal;
}

bool probe(TIFF* tiff, woxByteSpan firstStrip, bool twoDimensional) {
    StripWalker walker(tiff, 0, firstStrip, twoDimensional);
    if (!walker.readFirstRow()) return false;
    if (tagValue<uint32_t>(tiff, TIFFTAG_IMAGELENGTH) == 1) return walker.hasBytesLeft();
    if (tagValue<uint32_t>(tiff, TIFFTAG_ROWSPERSTRIP) != 1) return walker.skipsToReachNextRow();

    const std::optional<woxBytes> secondStrip = loadStripOfRow(tiff, 1);
    return secondStrip && StripWalker(tiff, 1, *secondStrip, twoDimensional).skipsToReachNextRow();
}

}  // namespace

int TIFFIsDataPadded(TIFF* tiff) {
    constexpr int kCannotTell = -1;
    if (!tiff || !canReadScanlines(tiff)) return kCannotTell;

    const auto compression = tagValue<uint16_t>(tiff, TIFFTAG_COMPRESSION);
    const bool group3 = compression == COMPRESSION_CCITTFAX3;
    if (!group3 && compression != COMPRESSION_CCITTRLE && compression != COMPRESSION_CCITTRLEW) return kCannotTell;

    const std::optional<woxBytes> firstStrip = loadStripOfRow(tiff, 0);
    if (!firstStrip) return kCannotTell;
    return probe(tiff, *firstStrip, group3 && tagValue<uint32_t>(tiff, TIFFTAG_GROUP3OPTIONS) & GROUP3OPT_2DENCODING);
}
