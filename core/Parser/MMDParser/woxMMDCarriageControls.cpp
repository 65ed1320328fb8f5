#include <utility>

#include "core/Parser/MMDParser/woxMMDDataParser.h"
#include "deplibs/wox/libafp/PageDef/DataMap.h"

// The three carriage-control conventions: where a record begins a page, and where its descriptor ends one.

namespace afp = wox::afp;
using Table = woxCarriageControlTable;

namespace {

constexpr int kChannelOne = Table::kSkipBefore;
constexpr int kChannelOneAfter = Table::kSkipAfter;

bool hasBytes(const _woxDataLine* line) {
    return line && line->hasData() && line->length > 0;
}

/// Entries `first` on get `start`, `start + step` and so on, up to `count` of them.
void fill(Table& table, int first, int count, int start, int step) {
    for (int index = 0; index < count; ++index) {
        table[first + index] = static_cast<uint8_t>(start + index * step);
    }
}

/// Shared by the conventions: 1 when the page ends before the record, 2 when the record stays on it.
int endPageOn(const woxCarriageControl& control, const afp::LineDescriptor& descriptor, woxMMDFormatter& formatter,
              bool endsAlways) {
    const int result = endsAlways || control.immediate ? 1 : 2;
    if (control.skip && descriptor.isFlagTurnedOn(afp::LineDescriptor::SkipFlag)) {
        const afp::DataMap* map = formatter.getActiveDataMap();
        const afp::LineDescriptor* target =
            map ? map->getSkipLineDescriptorByChannelCode(control.channel, descriptor.getLineNumber(), true) : nullptr;
        formatter.setNextLineDescriptorNr(target ? target->getLineNumber() : 1);
        return result;
    }
    if (control.space && descriptor.isFlagTurnedOn(afp::LineDescriptor::SpaceFlag)) {
        formatter.setNextLineDescriptorNr(1);
        return result;
    }
    return 0;
}

}  // namespace

// ASA

void woxMMDASADataParser::initCarriageControlValueArray() {
    ccValues_ = {};
    for (const auto& [index, value] : {std::pair{0, '+'}, {1, ' '}, {2, '0'}, {3, '-'}}) {
        ccValues_[index] = static_cast<uint8_t>(value);
    }
    fill(ccValues_, kChannelOne, 9, '1', 1);
    fill(ccValues_, kChannelOne + 9, 3, 'A', 1);
}

bool woxMMDASADataParser::isNewPage(_woxDataLine* line) {
    return hasBytes(line) && translated(line->data[0]) == ccValues_[kChannelOne];
}

int woxMMDASADataParser::isEndPage(_woxDataLine* line, const afp::LineDescriptor* descriptor) {
    if (!hasBytes(line) || !descriptor || !getFormatter()) return -1;
    return endPageOn(getFormatter()->getSkipSpaceChannelCode(line->data[0]), *descriptor, *getFormatter(), true);
}

// Machine code

void woxMMDMachineCodeDataParser::initCarriageControlValueArray() {
    ccValues_ = {};
    fill(ccValues_, 0, 4, 0x03, 8);
    fill(ccValues_, kChannelOne, 12, 0x8B, 8);
    ccValues_.values[Table::kSpaceAfter] = 0x01;
    fill(ccValues_, Table::kSpaceAfter + 1, 3, 0x09, 8);
    fill(ccValues_, kChannelOneAfter, 12, 0x89, 8);
}

bool woxMMDMachineCodeDataParser::isNewPage(_woxDataLine* line) {
    if (!hasBytes(line)) return false;
    const uint8_t code = line->data[0];
    // A record that skips to channel 1 after printing makes the next one begin a page, whatever that one says.
    const bool pending = std::exchange(newPageAfterLine_, code == ccValues_[kChannelOneAfter]);
    return pending || code == ccValues_[kChannelOne];
}

int woxMMDMachineCodeDataParser::isEndPage(_woxDataLine* line, const afp::LineDescriptor* descriptor) {
    if (!hasBytes(line) || !descriptor || !getFormatter()) return -1;
    return endPageOn(getFormatter()->getSkipSpaceChannelCode(line->data[0]), *descriptor, *getFormatter(), false);
}

// Siemens machine code

void woxMMDSiemensMachineCodeDataParser::initCarriageControlValueArray() {
    ccValues_ = {};
    fill(ccValues_, 0, 16, 0x40, 1);
    fill(ccValues_, kChannelOne, 12, 0xC1, 1);
    fill(ccValues_, Table::kSpaceAfter, 16, 0x00, 1);
    fill(ccValues_, kChannelOneAfter, 12, 0x81, 1);
}
