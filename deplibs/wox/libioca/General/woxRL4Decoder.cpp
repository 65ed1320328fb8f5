#include "deplibs/wox/libioca/General/woxRL4Decoder.h"

#include <algorithm>
#include <optional>
#include <string>

#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libioca/General/woxBlackRun.h"
#include "deplibs/wox/libioca/General/woxIOCACodes.h"
#include "deplibs/wox/libioca/General/woxIOCATrace.h"

namespace zioca {
namespace {

constexpr uint16_t kLineHeaderLength = 4;
constexpr int kRunsPerTraceLine = 30;

constexpr uint32_t kEscape = 0b1111;
constexpr uint32_t kEscapedEmptyRun = 0b1110;
constexpr uint32_t kEscapedEndOfLine = 0b1111;

/// One line of RL4 data: runs of alternating colour, white first, in code words of one to five nibbles.
class _woxRL4ScanLine {
public:
    _woxRL4ScanLine() = default;
    _woxRL4ScanLine(uint16_t number, woxByteSpan data) : number_(number), data_(data) {}

    uint16_t number() const { return number_; }
    size_t length() const { return kLineHeaderLength + data_.size(); }

    /// Nothing at the end of the line, which an incomplete code word is too.
    std::optional<uint32_t> nextRun() {
        while (hasNibbles(1)) {
            const uint32_t first = nextNibble();
            if (first < 0b1000) return first + 1;
            if (first < 0b1100) return complete(first & 0b11, 1, 9);
            if (first < 0b1110) return complete(first & 0b1, 2, 73);
            if (first != kEscape) return complete(0, 3, 585);

            const uint32_t second = hasNibbles(1) ? nextNibble() : kEscapedEndOfLine;
            if (second < 0b1000) return complete(second, 3, 4681);
            if (second == kEscapedEmptyRun) return 0;
            if (second == kEscapedEndOfLine) break;
        }
        return std::nullopt;
    }

private:
    bool hasNibbles(size_t count) const { return nibble_ + count <= 2 * data_.size(); }

    uint32_t nextNibble() {
        const uint8_t byte = data_[nibble_ / 2];
        return nibble_++ % 2 == 0 ? byte >> 4 : byte & 0x0F;
    }

    std::optional<uint32_t> complete(uint32_t leadingBits, size_t nibbles, uint32_t shortestRun) {
        if (!hasNibbles(nibbles)) return std::nullopt;
        while (nibbles-- > 0) leadingBits = leadingBits << 4 | nextNibble();
        return shortestRun + leadingBits;
    }

    uint16_t number_ = 0;
    woxByteSpan data_;
    size_t nibble_ = 0;
};

int readScanLine(woxByteReader& reader, _woxRL4ScanLine& line) {
    if (reader.atEnd()) return ZIOCA_END_OF_DATA;
    const uint16_t number = reader.u16();
    const uint16_t length = reader.u16();
    if (reader.overran()) {
        trace("woxRL4Decoder:readScanLine() LineNr:%d Reading beyond boundary from buffer(1)", number);
        return ZIOCA_RL4_BEYOND_BUFFER;
    }
    if (length < kLineHeaderLength || length > kLineHeaderLength + reader.remaining()) {
        trace("woxRL4Decoder:readScanLine() LineNr:%d Reading beyond boundary from buffer(3)", number);
        return ZIOCA_RL4_BEYOND_BUFFER;
    }
    line = {number, reader.take(length - kLineHeaderLength)};
    return ZIOCA_OK;
}

void paintLine(_woxRL4ScanLine line, uint8_t* row, uint64_t width) {
    uint64_t position = 0;
    for (bool black = false; const auto run = line.nextRun(); black = !black) {
        if (black) paintBlackRun(row, position, std::min(position + *run, width));
        position += *run;
    }
}

void traceLine(_woxRL4ScanLine line) {
    trace("LineNumber=%d Length=%zu Run data", line.number(), line.length());
    std::string runs;
    for (int count = 1; const auto run = line.nextRun(); ++count) {
        runs += formatText(count % 2 ? " W%06u" : " B%06u", *run);
        if (count % kRunsPerTraceLine == 0) {
            addMessageToTrace(runs);
            runs.clear();
        }
    }
    if (!runs.empty()) addMessageToTrace(runs);
}

}  // namespace

int decodeRL4(const tagBITMAPINFOHEADER* header, woxByteSpan data, uint8_t* pixels) {
    if (!header || header->biWidth < 0 || data.empty() || !pixels) {
        trace("woxRL4Decoder:decodeRL4() Invalid parameters passed to RL4 decompression.");
        return ZIOCA_BAD_RL4_ARGUMENTS;
    }
    const uint64_t rowBytes = bytesPerRow(header->biWidth, 1);
    woxByteReader reader(data);
    for (_woxRL4ScanLine line; readScanLine(reader, line) == ZIOCA_OK;) {
        if (line.number() < header->biHeight) paintLine(line, pixels + line.number() * rowBytes, header->biWidth);
        if (isTracing()) traceLine(line);
    }
    return ZIOCA_OK;
}

}  // namespace zioca
