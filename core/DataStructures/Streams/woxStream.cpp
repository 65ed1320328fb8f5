#include "core/DataStructures/Streams/woxStream.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/Base/woxDiagnostics.h"

namespace {

bool canHoldLine(const char* buffer, int size, const char* operation) {
    if (size <= 0) return false;
    if (!buffer) printConsole("Warning! Buffer is NULL at woxStream::%s", operation);
    return buffer != nullptr;
}

}  // namespace

void woxStream::setOffset(long offset) {
    dropWindow();
    offset_ = offset;
}

void woxStream::getBytes(std::span<uint8_t> buffer) {
    while (!buffer.empty()) {
        const size_t count = std::min(buffer.size(), peek().size());
        std::memcpy(buffer.data(), window_.data(), count);
        consume(count);
        buffer = buffer.subspan(count);
    }
}

woxBytes woxStream::getBytes(int count) {
    // The count may come from a damaged file, so memory is only taken for bytes that are there.
    const size_t wanted = std::max(count, 0);
    woxBytes bytes;
    while (bytes.size() < wanted) {
        const woxByteSpan piece = clampedSpan(peek(), 0, wanted - bytes.size());
        appendBytes(bytes, piece);
        consume(piece.size());
    }
    return bytes;
}

void woxStream::getChars(char* buffer, int count) {
    if (count <= 0) return;
    if (!buffer) return printConsole("Warning! Buffer is NULL at woxStream::getChars\n");
    getBytes({reinterpret_cast<uint8_t*>(buffer), static_cast<size_t>(count)});
}

void woxStream::skipBytes(int count) {
    for (size_t left = std::max(count, 0); left > 0;) {
        const size_t piece = std::min(left, peek().size());
        consume(piece);
        left -= piece;
    }
}

int woxStream::copyThrough(char terminator, char* buffer, int limit) {
    const std::string_view text = asText(peek()).substr(0, limit);
    const size_t count = std::min(text.find(terminator), text.size() - 1) + 1;
    text.copy(buffer, count);
    consume(count);
    return static_cast<int>(count);
}

int woxStream::getLine(char terminator, char* buffer, int size, bool blankCarriageReturns) {
    int stored = 0;
    while (stored < size) {
        char* const piece = buffer + stored;
        stored += copyThrough(terminator, piece, size - stored);
        if (blankCarriageReturns) std::replace(piece, buffer + stored, '\r', '\0');
        if (buffer[stored - 1] == terminator) {
            buffer[stored - 1] = '\0';
            break;
        }
    }
    return stored;
}

int woxStream::getASCIIChars(char* buffer, int size) {
    return canHoldLine(buffer, size, "getASCIIChars") ? getLine('\n', buffer, size, true) : -1;
}

int woxStream::getASCIICharsUptoCR(char* buffer, int size) {
    return canHoldLine(buffer, size, "getASCIICharsUptoCR") ? getLine('\r', buffer, size, false) : -1;
}

int woxStream::getASCIICharsUptoLF(char* buffer, int size) {
    return canHoldLine(buffer, size, "getASCIICharsUptoLF") ? getLine('\n', buffer, size, false) : -1;
}

int woxStream::getASCIICharsUptoCRLF(char* buffer, int size) {
    if (!canHoldLine(buffer, size, "getASCIICharsUptoCRLF")) return -1;
    int stored = 0;
    while (stored < size) {
        if (stored > 0 && buffer[stored - 1] == '\r' && peek().front() == '\n') {
            consume(1);
            buffer[stored - 1] = '\0';
            break;
        }
        stored += copyThrough('\r', buffer + stored, size - stored);
    }
    return stored;
}
