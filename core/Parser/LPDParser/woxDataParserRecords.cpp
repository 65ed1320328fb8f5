#include <algorithm>
#include <memory>

#include "core/Base/woxDiagnostics.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/Parser/LPDParser/woxDataParser.h"
#include "deplibs/wox/common/woxText.h"

// The record formats of line data, shared with mixed-mode data.

namespace {

constexpr int64_t kDescriptorLength = 4;

/// A descriptor that the records cannot be read past: the input ends, with its place and what is wrong.
[[noreturn]] void refuseDescriptor(int64_t offset, const char* problem, int64_t stated, int64_t available) {
    throwMessage(ErrorId::InvalidRecordFormat,
                 formatText("RDW record descriptor at offset 0x%llX %s: it states %lld bytes, %lld are left",
                            static_cast<unsigned long long>(offset), problem, static_cast<long long>(stated),
                            static_cast<long long>(available)));
}

}  // namespace

_woxDataLine* woxDataParser::readLine() {
    if (!pmIOStream || !line_) return nullptr;
    if (pmIOStream->isOpen() && pmIOStream->isEmpty()) return nullptr;
    try {
        readRecord(*line_, true);
    } catch (woxException* caught) {
        std::unique_ptr<woxException> failure(caught);
        if (failure->is(InfoId::EndOfSpool) || failure->is(InfoId::ReadBeyondBounds)) throw failure.release();
        reportReadFailure(std::move(failure));
    }
    if (!line_->hasData()) return nullptr;
    ++lineCount_;
    return line_.get();
}

void woxDataParser::readRecord(_woxDataLine& line, bool keepDelimiter) {
    woxIOStream& input = *pmIOStream;
    const int64_t available = input.getAvailableBytes();
    line.consume();

    int64_t length = 0;
    switch (recordFormat_) {
    case RecordFormat::FIXED:
        length = std::min<int64_t>(recordLength_, available);
        if (length <= 0) return;
        line.data.resize(length + 1);
        input.getBytes(std::span(line.data.data(), static_cast<size_t>(length)));
        break;
    case RecordFormat::RDW: {
        const int64_t offset = input.getOffset();
        // A descriptor that cannot hold itself would swallow the records after it.
        if (available < kDescriptorLength) refuseDescriptor(offset, "is cut short", kDescriptorLength, available);
        const int64_t stated = input.getShort();
        if (stated != 0 && stated < kDescriptorLength) {
            refuseDescriptor(offset, "is shorter than itself", stated, available);
        }
        input.skipBytes(2);
        // An empty descriptor ends the page; the next record starts after the whole of it.
        if (stated == 0) {
            if (!firstEmptyDescriptor_) firstEmptyDescriptor_ = offset;
            return;
        }
        // A record that the input cuts short has lost its end.
        if (stated > available) refuseDescriptor(offset, "runs past the end of the input", stated, available);
        length = stated - kDescriptorLength;
        line.data.resize(length + 1);
        if (length > 0) input.getBytes(std::span(line.data.data(), static_cast<size_t>(length)));
        break;
    }
    case RecordFormat::VAR:
    case RecordFormat::CR:
    case RecordFormat::LF:
    case RecordFormat::CRLF: return readDelimited(line, std::min<int64_t>(recordLength_, available), keepDelimiter);
    default: return;
    }
    line.data[length] = 0;
    line.length = length;
}

void woxDataParser::readDelimited(_woxDataLine& line, int64_t limit, bool keepDelimiter) {
    if (limit <= 0) return;
    woxStream& input = *pmIOStream->getStream();
    const bool pairWithLF = recordFormat_ == RecordFormat::CRLF;
    const uint8_t delimiter = pairWithLF || recordFormat_ == RecordFormat::CR ? '\r' : '\n';
    woxBytes& record = line.data;

    // The delimiter counts towards the limit; a longer record is cut there, and its rest is the next record.
    bool delimited = false;
    while (!delimited && std::ssize(record) < limit) {
        const woxByteSpan window = clampedSpan(input.peek(), 0, static_cast<uint64_t>(limit - std::ssize(record)));
        const auto end = std::ranges::find(window, delimiter);
        const size_t count = static_cast<size_t>(end - window.begin());
        appendBytes(record, window.first(count));
        input.skipBytes(static_cast<int>(count));
        if (end == window.end()) continue;
        input.getByte();
        if (!pairWithLF || (input.getAvailableBytes() > 0 && input.peek().front() == '\n')) {
            if (pairWithLF) input.getByte();
            delimited = true;
        } else {
            // A carriage return on its own is data.
            record.push_back(delimiter);
        }
    }
    // A record as long as the limit whose delimiter follows it has ended: no empty record stands after it.
    if (!delimited && recordFormat_ != RecordFormat::VAR) skipDelimiterAfterCut(input, delimiter, pairWithLF);

    if (recordFormat_ == RecordFormat::VAR) {
        if (!keepDelimiter && !record.empty() && record.back() == '\r') record.pop_back();
        std::ranges::replace(record, static_cast<uint8_t>('\r'), static_cast<uint8_t>(0));
    }
    if (delimited && keepDelimiter) record.push_back(0);
    line.length = std::ssize(record);
    record.push_back(0);
}

void woxDataParser::skipDelimiterAfterCut(woxStream& input, uint8_t delimiter, bool pairWithLF) {
    if (input.getAvailableBytes() <= 0) return;
    const woxByteSpan next = input.peek();
    if (next.empty() || next[0] != delimiter) return;
    if (!pairWithLF) return static_cast<void>(input.getByte());
    if (next.size() < 2 || next[1] != '\n') return;
    input.skipBytes(2);
}

void woxDataParser::reportReadFailure(std::unique_ptr<woxException> failure) const {
    const char* name = getFileName();
    if (!quiet_) printConsole("Warning! Unable to read LPD Input file %s\n", name ? name : "(null)");
    if (logWants(LogFlag::General)) {
        theLog().logInfo("%s", failure->getExcMsg());
        theLog().logInfo("Warning! Unable to read LPD Input file %s", name ? name : "(null)");
    }
    throw failure.release();
}
