#include "core/Parser/LPDParser/woxCarriageControlParsers.h"

#include <algorithm>

#include "core/DataStructures/Script/woxSFMethodsFactory.h"

namespace {

bool hasBytes(const _woxDataLine* line) {
    return line && line->hasData() && line->length > 0;
}

using Table = woxCarriageControlTable;

/// Twelve channel codes from `first` on, `step` apart.
void fillChannels(Table& values, int index, int first, int step) {
    for (int channel = 0; channel < 12; ++channel)
        values[index + channel] = static_cast<uint8_t>(first + channel * step);
}

}  // namespace

void woxASADataParser::initCarriageControlValueArray() {
    ccValues_ = {};
    ccValues_[Table::kSpaceBefore] = '+';
    ccValues_[1] = ' ';
    ccValues_[2] = '0';
    ccValues_[3] = '-';
    constexpr char kChannels[] = "123456789ABC";
    for (int channel = 0; channel < 12; ++channel) ccValues_[Table::kSkipBefore + channel] = kChannels[channel];
}

bool woxASADataParser::isNewPage(_woxDataLine* line) {
    return hasBytes(line) && translated(line->data[0]) == ccValues_[Table::kSkipBefore];
}

void woxMachineCodeDataParser::initCarriageControlValueArray() {
    ccValues_ = {};
    ccValues_[Table::kSpaceBefore] = 0x03;
    ccValues_[1] = 0x0B;
    ccValues_[2] = 0x13;
    ccValues_[3] = 0x1B;
    fillChannels(ccValues_, Table::kSkipBefore, 0x8B, 8);
    ccValues_[Table::kSpaceAfter] = 0x01;
    ccValues_[29] = 0x09;
    ccValues_[30] = 0x11;
    ccValues_[31] = 0x19;
    fillChannels(ccValues_, Table::kSkipAfter, 0x89, 8);
}

bool woxMachineCodeDataParser::isNewPage(_woxDataLine* line) {
    if (!hasBytes(line)) return false;
    const uint8_t code = line->data[0];
    // A record that begins a page because of the one before may itself end its page after printing.
    const bool begins = newPageAfterLine_ || code == ccValues_[Table::kSkipBefore];
    newPageAfterLine_ = code == ccValues_[Table::kSkipAfter];
    return begins;
}

bool woxHexIDDataParser::isNewPage(_woxDataLine* line) {
    if (!hasBytes(line) || hexId_.empty() || line->length < static_cast<int64_t>(hexId_.size())) return false;
    return std::equal(hexId_.begin(), hexId_.end(), line->data.begin());
}

bool woxSFDataParser::isNewPage(_woxDataLine* line) {
    if (!hasBytes(line)) return false;
    if (newPageAfterLine_) {
        newPageAfterLine_ = false;
        return true;
    }
    woxSFMethodsFactory* script = getSFMethodsFactory();
    if (!script) return false;

    const int answer = script->isNewPage(line->data.data(), static_cast<long>(line->length));
    if (answer <= 0) return false;
    if (answer & woxLineAnswer::kDrop) line->consume();
    if (answer & woxLineAnswer::kNextBeginsPage) newPageAfterLine_ = true;
    return (answer & woxLineAnswer::kBeginsPage) != 0;
}
