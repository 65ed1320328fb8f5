#include <algorithm>
#include <memory>

#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/General/woxDiagnostics.h"
#include "core/Parser/LPDParser/woxDataParser.h"

// The record formats of line data.

namespace {

constexpr int64_t kDescriptorLength = 4;

}  // namespace

_woxDataLine* woxDataParser::readLine() {
    if (!pmIOStream || !line_) return nullptr;
    if (pmIOStream->isOpen() && pmIOStream->isEmpty()) return nullptr;
    try {
        readRecord(*line_);
    } catch (woxException* caught) {
        std::unique_ptr<woxException> failure(caught);
        if (failure->is(InfoId::EndOfSpool) || failure->is(InfoId::ReadBeyondBounds)) throw failure.release();
        reportReadFailure(std::move(failure));
    }
    if (!line_->hasData()) return nullptr;
    ++lineCount_;
    return line_.get();
}

void woxDataParser::readRecord(_woxDataLine& line) {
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
        // A descriptor that cannot hold itself would swallow the records after it.
        if (available < kDescriptorLength) reportReadFailure(nullptr);
        const int64_t stated = input.getShort();
        if (stated == 0) return;
        if (stated < kDescriptorLength) reportReadFailure(nullptr);
        input.skipBytes(2);
        length = std::min(stated - kDescriptorLength, available - kDescriptorLength);
        line.data.resize(length + 1);
        if (length > 0) input.getBytes(std::span(line.data.data(), static_cast<size_t>(length)));
        break;
    }
    case RecordFormat::VAR:
    case RecordFormat::CR:
    case RecordFormat::LF:
    case RecordFormat::CRLF:
        length = readDelimited(std::min<int64_t>(std::ssize(recordCache_), available));
        if (length < 0) return;
        line.data.assign(recordCache_.begin(), recordCache_.begin() + length);
        line.data.push_back(0);
        break;
    default: return;
    }
    line.data[length] = 0;
    line.length = length;
}

int64_t woxDataParser::readDelimited(int64_t limit) {
    if (limit <= 0) return -1;
    char* cache = reinterpret_cast<char*>(recordCache_.data());
    const int size = static_cast<int>(limit);
    switch (recordFormat_) {
    case RecordFormat::VAR: return pmIOStream->getASCIIChars(cache, size);
    case RecordFormat::CR: return pmIOStream->getASCIICharsUptoCR(cache, size);
    case RecordFormat::LF: return pmIOStream->getASCIICharsUptoLF(cache, size);
    default: return pmIOStream->getASCIICharsUptoCRLF(cache, size);
    }
}

void woxDataParser::reportReadFailure(std::unique_ptr<woxException> failure) const {
    const char* name = getFileName();
    if (!quiet_) printConsole("Warning! Unable to read LPD Input file %s\n", name ? name : "(null)");
    if (logWants(LogFlag::General)) {
        if (failure) theLog().logInfo("%s", failure->getExcMsg());
        theLog().logInfo("Warning! Unable to read LPD Input file %s", name ? name : "(null)");
    }
    if (failure) throw failure.release();
    throwMessage(ErrorId::Unknown);
}
