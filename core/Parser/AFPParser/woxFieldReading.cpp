#include "core/Parser/AFPParser/woxFieldReading.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "deplibs/wox/common/woxText.h"

namespace {

/// Moves the stream to the field whose class byte comes next.
void resynchronise(woxIOStream& input) {
    constexpr long kSearchLimit = 4096;
    constexpr long kLengthAndClassSize = 3;

    const long start = input.getOffset();
    uint32_t lastFour = 0;
    for (long left = std::min(kSearchLimit, input.getAvailableBytes()); left > 0; --left) {
        const uint8_t byte = input.getByte();
        lastFour = lastFour << 8 | byte;
        if (byte != kFieldClassCode) continue;

        const bool hasCarriageControl = lastFour >> 24 == kFieldCarriageControl;
        const long fieldStart = input.getOffset() - kLengthAndClassSize - (hasCarriageControl ? 1 : 0);
        input.setOffset(fieldStart);
        input.setCurSFOffset(fieldStart);
        if (hasCarriageControl) input.set5A(true);
        return;
    }
    throwMessage(ErrorId::NoValidFieldFound, input.getStreamInfoMsg(), start);
}

woxStructuredField* readValidField(woxIOStream& input) {
    while (true) {
        try {
            return input.getSFIBlock();
        } catch (woxException* caught) {
            std::unique_ptr<woxException> error(caught);
            if (error->is(WarningId::InvalidField)) continue;
            if (!error->is(WarningId::InvalidModcaId) || input.getAvailableBytes() == 0) throw error.release();
        }
        resynchronise(input);
    }
}

bool handleUnless(auto discardedId, const std::function<void()>& handle) {
    try {
        handle();
        return true;
    } catch (woxException* caught) {
        std::unique_ptr<woxException> error(caught);
        if (!error->is(discardedId)) throw error.release();
        return false;
    }
}

}  // namespace

woxStructuredField* readNextField(woxIOStream& input, const std::function<void(woxStructuredField&)>& onNop) {
    while (true) {
        woxStructuredField* field = readValidField(input);
        dumpField(input.getSegmentDumper(), field);
        if (field->id() != FieldId::NoOperation) return field;
        onNop(*field);
    }
}

bool handleUnlessShort(const std::function<void()>& handle) {
    return handleUnless(InfoId::ReadBeyondBounds, handle);
}

bool handleIfClassified(const std::function<void()>& handle) {
    return handleUnless(WarningId::MissingMandatoryValue, handle);
}

std::string readFieldName(woxRecordData& data) {
    if (data.getAvailableBytes() < kFieldNameSize) return {};
    const std::string name = woxUtils::XlateData(data.getBytes(kFieldNameSize));
    return std::string(trimmed(name.c_str(), woxString::kWhiteSpace));
}

woxBytes encodeField(const woxStructuredField& field) {
    // The length comes last, from what is really held: the reader also delivers fields that state less than 8.
    woxBytes record = {kFieldCarriageControl, 0, 0};
    appendBigEndian<3>(record, toNumber(field.id()));
    appendBigEndian<1>(record, field.getFlag());
    appendBigEndian<2>(record, field.getSeqNo());
    if ((field.getFlag() & kFieldExtensionFlag) && field.getSFLength() > kFieldIntroducerSize) {
        appendBigEndian<1>(record, field.getExtLength() + 1);
        appendBytes(record, field.getExtensionData());
    }
    appendBytes(record, field.bytes());
    storeBigEndian<2>(&record[1], record.size() - 1);
    return record;
}

int dumpField(woxIOStream* dumper, const woxStructuredField* field) {
    if (!dumper || !field) return kNothingToDump;
    if (!dumper->getStream() || !dumper->isOpen()) return kDumperNotOpen;
    dumper->write(encodeField(*field));
    return 0;
}

void logHexLines(woxLogStream& log, woxByteSpan bytes) {
    constexpr size_t kBytesPerLine = 40;
    for (size_t start = 0; start < bytes.size(); start += kBytesPerLine) {
        std::string line;
        for (const uint8_t byte : clampedSpan(bytes, start, kBytesPerLine)) line += formatText("%02X ", byte);
        log.logInfo("%s", line.c_str());
    }
}
