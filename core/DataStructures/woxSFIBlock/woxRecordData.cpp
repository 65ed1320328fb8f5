#include "core/DataStructures/woxSFIBlock/woxRecordData.h"

#include <algorithm>

#include "core/Base/woxDiagnostics.h"

uint16_t woxRecordData::getChars(char* buffer, int count) {
    requireData();
    if (count > 0 && !buffer) {
        printConsole("Warning! Buffer is NULL at woxStream::getChars\n");
    } else if (count > 0) {
        // The bytes that exist are stored even when the rest is missing.
        std::ranges::copy(clampedSpan(unreadBytes(), 0, count), buffer);
        skipBytes(count);
    }
    return static_cast<uint16_t>(count);
}

void woxRecordData::truncate(size_t length) {
    bytes_ = bytes_.first(std::min(length, bytes_.size()));
    setPosition(position_);
}

void woxRecordData::setPosition(size_t position) {
    position_ = std::min(position, bytes_.size());
    hasData_ = true;
}

void woxRecordData::raiseNoData() const {
    throwMessage(kind_ == Kind::Field ? ErrorId::NullFieldData : ErrorId::NullDataBuffer);
}

void woxRecordData::raiseEndOfData() {
    requireData();
    position_ = bytes_.size();
    throwMessage(InfoId::ReadBeyondBounds);
}
