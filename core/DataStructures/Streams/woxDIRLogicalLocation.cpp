#include "core/DataStructures/Streams/woxDIRLogicalLocation.h"

#include "core/Base/woxUtils.h"

void woxDIRLogicalLocation::setPathSuffixPattern(const char* pattern) {
    if (!pattern) return pathSuffixPattern_.reset();
    std::string converted = pattern;
    pathSuffixPattern_ = woxUtils::convertPath(converted);
}

std::string woxDIRLogicalLocation::describe() const {
    std::string text = "Type=DIR";
    appendSetting(text, "Name", getName());
    appendSetting(text, "DirectoryName", getDirectoryName());
    appendSetting(text, "PathSuffixPattern", getPathSuffixPattern());
    if (fileCount_ != kNoFileCount) text += " FileCount=" + std::to_string(fileCount_);
    return text;
}
