#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/Parser/MMDParser/woxMMDDataParser.h"
#include "deplibs/wox/libafp/PageDef/DataMap.h"

// The three carriage-control conventions: where a record begins a page, and where its descriptor ends one.

namespace afp = wox::afp;
using Table = woxCarriageControlTable;

namespace {

constexpr int kChannelOne = Table::kSkipBefore;
constexpr int kChannelOneAfter = Table::kSkipAfter;

/// Entries `first` on get `start`, `start + step` and so on, up to `count` of them.
void fill(Table& table, int first, int count, int start, int step) {
    for (int index = 0; index < count; ++index) {
        table.values[static_cast<size_t>(first + index)] = static_cast<uint8_t>(start + index * step);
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
        ccValues_.values[static_cast<size_t>(index)] = static_cast<uint8_t>(value);
    }
    fill(ccValues_, kChannelOne, 9, '1', 1);
    fill(ccValues_, kChannelOne + 9, 3, 'A', 1);
}

bool woxMMDASADataParser::isNewPage(woxByteSpan record) {
    if (record.empty()) return false;
    uint8_t byte = record[0];
    if (!isASCII() && getCodePage()) getCodePage()->mapData(record.first(1), &byte);
    return byte == ccValues_.values[kChannelOne];
}

int woxMMDASADataParser::isEndPage(woxByteSpan record, const afp::LineDescriptor* descriptor) {
    if (record.empty() || !descriptor || !getFormatter()) return -1;
    return endPageOn(getFormatter()->getSkipSpaceChannelCode(record[0]), *descriptor, *getFormatter(), true);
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

bool woxMMDMachineCodeDataParser::isNewPage(woxByteSpan record) {
    if (record.empty()) return false;
    // A record that skips to channel 1 after printing makes the next one begin a page, whatever that one says.
    const bool pending = std::exchange(newPageAfterLine_, record[0] == ccValues_.values[kChannelOneAfter]);
    return pending || record[0] == ccValues_.values[kChannelOne];
}

int woxMMDMachineCodeDataParser::isEndPage(woxByteSpan record, const afp::LineDescriptor* descriptor) {
    if (record.empty() || !descriptor || !getFormatter()) return -1;
    return endPageOn(getFormatter()->getSkipSpaceChannelCode(record[0]), *descriptor, *getFormatter(), false);
}

// Siemens machine code

void woxMMDSiemensMachineCodeDataParser::initCarriageControlValueArray() {
    ccValues_ = {};
    fill(ccValues_, 0, 16, 0x40, 1);
    fill(ccValues_, kChannelOne, 12, 0xC1, 1);
    fill(ccValues_, Table::kSpaceAfter, 16, 0x00, 1);
    fill(ccValues_, kChannelOneAfter, 12, 0x81, 1);
}
