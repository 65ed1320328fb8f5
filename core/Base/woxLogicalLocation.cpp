#include "core/Base/woxLogicalLocation.h"

std::string woxLogicalLocation::toString() {
    const std::string text = describe();
    displayText_ = text;
    return text + "\r\n";
}

const char* woxLogicalLocation::getToString() {
    if (!displayText_) displayText_ = describe();
    return displayText_.get();
}

void woxLogicalLocation::appendSetting(std::string& text, const char* label, const char* value) {
    if (value) text.append(" ").append(label).append("=").append(value);
}
