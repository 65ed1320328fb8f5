#include "core/Parser/LPDParser/woxCarriageControlParsers.h"

#include <algorithm>

#include "core/DataStructures/Script/woxSFMethodsFactory.h"

using Table = woxCarriageControlTable;

bool woxDataParser::isNewPageByASA(const _woxDataLine* line) const {
    return line && line->hasBytes() && translated(line->data[0]) == ccValues_[Table::kSkipBefore];
}

bool woxDataParser::isNewPageByMachineCode(const _woxDataLine* line) {
    if (!line || !line->hasBytes()) return false;
    const uint8_t code = line->data[0];
    const bool begins = newPageAfterLine_ || code == ccValues_[Table::kSkipBefore];
    newPageAfterLine_ = code == ccValues_[Table::kSkipAfter];
    return begins;
}

void woxASADataParser::initCarriageControlValueArray() {
    ccValues_ = Table::asa();
}

bool woxASADataParser::isNewPage(_woxDataLine* line) {
    return isNewPageByASA(line);
}

void woxMachineCodeDataParser::initCarriageControlValueArray() {
    ccValues_ = Table::machineCode();
}

bool woxMachineCodeDataParser::isNewPage(_woxDataLine* line) {
    return isNewPageByMachineCode(line);
}

bool woxHexIDDataParser::isNewPage(_woxDataLine* line) {
    if (!line || !line->hasBytes() || hexId_.empty() || line->length < static_cast<int64_t>(hexId_.size()))
        return false;
    return std::equal(hexId_.begin(), hexId_.end(), line->data.begin());
}

bool woxSFDataParser::isNewPage(_woxDataLine* line) {
    if (!line || !line->hasBytes()) return false;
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
