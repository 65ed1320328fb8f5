#include "core/Parser/MMDParser/woxMMDDataParser.h"
#include "deplibs/wox/libafp/PageDef/DataMap.h"

// The three carriage-control conventions: where a record begins a page, and where its descriptor ends one.

namespace afp = wox::afp;
using Table = woxCarriageControlTable;

namespace {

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
    ccValues_ = Table::asa();
}

bool woxMMDASADataParser::isNewPage(_woxDataLine* line) {
    return isNewPageByASA(line);
}

int woxMMDASADataParser::isEndPage(_woxDataLine* line, const afp::LineDescriptor* descriptor) {
    if (!line || !line->hasBytes() || !descriptor || !getFormatter()) return -1;
    return endPageOn(getFormatter()->getSkipSpaceChannelCode(line->data[0]), *descriptor, *getFormatter(), true);
}

// Machine code

void woxMMDMachineCodeDataParser::initCarriageControlValueArray() {
    ccValues_ = Table::machineCode();
}

bool woxMMDMachineCodeDataParser::isNewPage(_woxDataLine* line) {
    return isNewPageByMachineCode(line);
}

int woxMMDMachineCodeDataParser::isEndPage(_woxDataLine* line, const afp::LineDescriptor* descriptor) {
    if (!line || !line->hasBytes() || !descriptor || !getFormatter()) return -1;
    return endPageOn(getFormatter()->getSkipSpaceChannelCode(line->data[0]), *descriptor, *getFormatter(), false);
}

// Siemens machine code

void woxMMDSiemensMachineCodeDataParser::initCarriageControlValueArray() {
    ccValues_ = Table::siemensMachineCode();
}
