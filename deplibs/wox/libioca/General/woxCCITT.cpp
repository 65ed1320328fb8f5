#include "deplibs/wox/libioca/General/woxCCITT.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libioca/General/woxBlackRun.h"
#include "deplibs/wox/libioca/General/woxIBMMMRDecoder.h"
#include "deplibs/wox/libioca/General/woxIOCATrace.h"

namespace zioca {
namespace {

constexpr int kEolZeros = 11;
constexpr int kEolZerosBeyondModeCode = 4;
constexpr int kEndOfBlockRestBits = 13;
constexpr uint32_t kEndOfBlockRest = 0x1001;  // The 1 that closes the first EOL, and a second EOL.

// Valid codes look at most this many runs past the end of the reference line.
constexpr size_t kReferenceSentinels = 4;

char sLastCCITTErrorMsg[256];

}  // namespace

_woxCCITT::_woxCCITT(woxByteSpan data, const char* name, int width, int height, int fillOrder, FaxDialect dialect)
    : bits_(data, fillOrder == kLeastSignificantBitFirst),
      name_(orEmpty(name)),
      width_(width),
      height_(height),
      dialect_(dialect) {}

const char* _woxCCITT::lastError() {
    return sLastCCITTErrorMsg;
}

int _woxCCITT::decompressG3Line(int row) {
    return decompressLine("decompressG3Line", row, &_woxCCITT::CCITTDecode1D);
}

int _woxCCITT::decompressG4Line(int row) {
    return decompressLine("decompressG4Line", row, &_woxCCITT::Fax4Decode);
}

int _woxCCITT::decompressLine(const char* operation, int row, int (_woxCCITT::*decode)()) {
    if (row >= height_) {
        std::snprintf(sLastCCITTErrorMsg, sizeof sLastCCITTErrorMsg,
                      "ImageName=%s, Row %d out of range, maximum rows:%d", name_, row, height_);
        trace("woxIBMMMRDecoder:%s() %s", operation, sLastCCITTErrorMsg);
        return ZIOCA_ROW_OUT_OF_RANGE;
    }
    row_ = row;
    try {
        return (this->*decode)();
    } catch (const std::bad_alloc&) {
        std::snprintf(sLastCCITTErrorMsg, sizeof sLastCCITTErrorMsg, "ImageName=%s, Memory allocation failed(1)",
                      name_);
        trace("woxIBMMMRDecoder:CCITTSetupState() %s", sLastCCITTErrorMsg);
        return ZIOCA_NO_MEMORY;
    }
}

int _woxCCITT::skipEOL() {
    if (synchronise()) return ZIOCA_DECODED;
    trace("woxIBMMMRDecoder:skipEOLF() ImageName=%s, Premature EOF while skipping EOL", name_);
    return ZIOCA_END_OF_DATA;
}

void _woxCCITT::fillRuns(uint8_t* row) const {
    std::fill_n(row, bytesPerRow(width_, 1), 0);
    int64_t position = 0;
    for (size_t white = 0; white + 1 < runs_.size(); white += 2) {
        const int64_t begin = position + runs_[white];
        position = begin + runs_[white + 1];
        paintBlackRun(row, begin, position);
    }
}

// One-dimensional rows

int _woxCCITT::CCITTDecode1D() {
    beginRow();
    const bool synchronised = synchronise();
    const Step step = synchronised ? readRunPairs() : Step::EndOfData;
    if (step == Step::BadCode) CCITTUnexpected();
    if (step == Step::EndOfData && synchronised) CCITTPrematureEOF();
    normaliseRuns();
    endedOnEol_ = step == Step::EndOfLine;

    if (step == Step::EndOfData) {
        trace("Premature EOF while applying CCITT G3 1D decompression ");
        return ZIOCA_END_OF_DATA;
    }
    return step == Step::BadCode ? ZIOCA_BAD_CODE_WORD : ZIOCA_DECODED;
}

bool _woxCCITT::synchronise() {
    for (; !endedOnEol_; bits_.drop(1)) {
        if (!bits_.need(kEolZeros)) return false;
        if (bits_.peek(kEolZeros) == 0) break;
    }
    for (;; bits_.drop(8)) {
        if (!bits_.need(8)) return false;
        if (bits_.peek(8) != 0) break;
    }
    while (bits_.peek(1) == 0) bits_.drop(1);
    bits_.drop(1);
    endedOnEol_ = false;

    if (dialect_ == FaxDialect::IbmMmr) {
        if (!bits_.need(1)) return false;
        bits_.drop(1);
    }
    return true;
}

_woxCCITT::Step _woxCCITT::readRunPairs() {
    for (;;) {
        if (const Step step = readRun(); step != Step::Done || a0_ >= width_) return step;
        if (const Step step = readRun(); step != Step::Done || a0_ >= width_) return step;
        if (runs_.end()[-1] == 0 && runs_.end()[-2] == 0) runs_.resize(runs_.size() - 2);
    }
}

_woxCCITT::Step _woxCCITT::readRun() {
    return runs_.size() % 2 == 0 ? readRun(kFaxWhiteTable, FaxKind::WhiteTerminating)
                                 : readRun(kFaxBlackTable, FaxKind::BlackTerminating);
}

template <int Bits>
_woxCCITT::Step _woxCCITT::readRun(const FaxTable<Bits>& table, FaxKind terminating) {
    while (const FaxCode* code = bits_.read(table)) {
        if (code->kind == terminating) return storeRun(code->value);
        if (code->kind == FaxKind::EndOfLine) return Step::EndOfLine;
        if (code->kind == FaxKind::Invalid) return Step::BadCode;
        a0_ += code->value;
        pending_ += code->value;
    }
    return Step::EndOfData;
}

// Two-dimensional rows

int _woxCCITT::Fax4Decode() {
    makeReferenceLine();
    beginRow();
    switch (readModes()) {
    case Step::Done: dialect_ == FaxDialect::IbmMmr ? cutRunsAtWidth() : normaliseRuns(); return ZIOCA_DECODED;
    case Step::EndOfLine:
        if (dialect_ == FaxDialect::Standard) normaliseRuns();
        return finishBlock();
    case Step::EndOfData:
        CCITTPrematureEOF();
        normaliseRuns();
        return finishBlock();
    case Step::Extension:
        CCITTExtension();
        normaliseRuns();
        return ZIOCA_UNCOMPRESSED_MODE;
    case Step::BadCode: break;
    }
    CCITTUnexpected();
    normaliseRuns();
    return ZIOCA_BAD_CODE_WORD;
}

_woxCCITT::Step _woxCCITT::readModes() {
    while (a0_ < width_) {
        const FaxCode* code = bits_.read(kFaxMainTable);
        if (!code) return Step::EndOfData;
        if (const Step step = readMode(*code); step != Step::Done) return step;
    }
    return Step::Done;
}

_woxCCITT::Step _woxCCITT::readMode(const FaxCode& code) {
    switch (code.kind) {
    case FaxKind::Pass: return readPass();
    case FaxKind::Horizontal: return readHorizontal();
    case FaxKind::Vertical0:
    case FaxKind::VerticalRight: return readVertical(code.value);
    case FaxKind::VerticalLeft: return readVertical(-code.value);
    case FaxKind::Extension: return Step::Extension;
    case FaxKind::EndOfLine:
        if (!bits_.need(kEolZerosBeyondModeCode)) return Step::EndOfData;
        if (bits_.peek(kEolZerosBeyondModeCode) != 0) return Step::BadCode;
        bits_.drop(kEolZerosBeyondModeCode);
        return Step::EndOfLine;
    default: return Step::BadCode;
    }
}

_woxCCITT::Step _woxCCITT::readPass() {
    if (!advanceB1() || !stepB1Forward()) return Step::BadCode;
    pending_ += b1_ - a0_;
    a0_ = b1_;
    return stepB1Forward() ? Step::Done : Step::BadCode;
}

_woxCCITT::Step _woxCCITT::readHorizontal() {
    Step step = readRun();
    if (step == Step::Done) step = readRun();
    if (step == Step::EndOfLine) return Step::BadCode;
    return step == Step::Done && !advanceB1() ? Step::BadCode : step;
}

_woxCCITT::Step _woxCCITT::readVertical(int offset) {
    if (!advanceB1() || b1_ + offset < a0_) return Step::BadCode;
    if (storeRun(b1_ + offset - a0_) != Step::Done) return Step::BadCode;
    if (offset >= 0) return stepB1Forward() ? Step::Done : Step::BadCode;

    if (nextReference_ == 0) return Step::BadCode;
    b1_ -= reference_[--nextReference_];
    return Step::Done;
}

int _woxCCITT::finishBlock() {
    if (!bits_.need(kEndOfBlockRestBits) || bits_.peek(kEndOfBlockRestBits) != kEndOfBlockRest) trace("Bad RTC\n");
    return ZIOCA_END_OF_DATA;
}

// The runs of a row

void _woxCCITT::beginRow() {
    runs_.clear();
    a0_ = 0;
    pending_ = 0;
}

// Empty runs get a row nowhere, so only a limit on their number ends one that consists of them.
_woxCCITT::Step _woxCCITT::storeRun(int64_t length) {
    if (static_cast<int64_t>(runs_.size()) >= 2 * width_ + 4) return Step::BadCode;
    runs_.push_back(pending_ + length);
    a0_ += length;
    pending_ = 0;
    return Step::Done;
}

// Moves b1 to the first change behind a0 that is to the opposite colour. A row may begin with a change at 0.
bool _woxCCITT::advanceB1() {
    while (!runs_.empty() && b1_ <= a0_ && b1_ < width_) {
        if (!stepB1Forward() || !stepB1Forward()) return false;
    }
    return true;
}

bool _woxCCITT::stepB1Forward() {
    if (nextReference_ == reference_.size()) return false;
    b1_ += reference_[nextReference_++];
    return true;
}

// Drops the runs that pass the width and fills up with white.
void _woxCCITT::normaliseRuns() {
    if (pending_ != 0) runs_.push_back(pending_);
    if (a0_ == width_) return;

    CCITTBadLength();
    for (; a0_ > width_ && !runs_.empty(); runs_.pop_back()) a0_ -= runs_.back();
    if (a0_ < width_) {
        if (runs_.size() % 2 != 0) runs_.push_back(0);
        runs_.push_back(width_ - a0_);
    }
}

void _woxCCITT::cutRunsAtWidth() {
    if (pending_ != 0) runs_.push_back(pending_);
    for (auto run = runs_.rbegin(); a0_ > width_; ++run) {
        const int64_t excess = std::min(*run, a0_ - width_);
        *run -= excess;
        a0_ -= excess;
    }
}

void _woxCCITT::makeReferenceLine() {
    reference_.swap(runs_);
    if (reference_.empty()) reference_.push_back(width_);
    reference_.insert(reference_.end(), kReferenceSentinels, 0);
    b1_ = reference_.front();
    nextReference_ = 1;
}

// Reports

void _woxCCITT::CCITTUnexpected() const {
    std::snprintf(sLastCCITTErrorMsg, sizeof sLastCCITTErrorMsg,
                  "ImageName=%s, Bad code word at scanline %d (XPos=%ld)", name_, row_, a0_);
    addMessageToTrace(sLastCCITTErrorMsg);
}

void _woxCCITT::CCITTExtension() const {
    std::snprintf(sLastCCITTErrorMsg, sizeof sLastCCITTErrorMsg,
                  "ImageName=%s, Uncompressed data (not supported) at scanline %d (XPos=%ld)", name_, row_, a0_);
    addMessageToTrace(sLastCCITTErrorMsg);
}

void _woxCCITT::CCITTBadLength() {
    const char* kind = a0_ < width_ ? "Premature EOL" : "Line length mismatch";
    if (actualWidth_) {
        *actualWidth_ = a0_;
        trace(" %s at scanline %d (ActualWidth:%ld, ByteAlignedWidth:%ld)", kind, row_, a0_, width_);
    } else {
        trace("woxIBMMMRDecoder:CCITTBadLength() ImageName=%s, %s at scanline %d (got %ld, expected %ld)", name_, kind,
              row_, a0_, width_);
    }
}

void _woxCCITT::CCITTPrematureEOF() const {
    trace("woxIBMMMRDecoder:CCITTPrematureEOF() ImageName=%s, Premature EOF at scanline %d (x %ld)", name_, row_, a0_);
}

}  // namespace zioca
