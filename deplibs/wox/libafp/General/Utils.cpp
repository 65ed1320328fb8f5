#include "deplibs/wox/libafp/General/Utils.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libafp/General/Log.h"

namespace wox {

woxNullableText Utils::setMutator(const char* source, int length) {
    _ao_logDebugInfo("wox::Utils::setMutator");
    if (length < 0 || !source) {
        _ao_logDebugInfo(length < 0 ? "\tLength=(null)" : "\tSrc=(null)");
        return {};
    }
    return length == 0 ? std::string(source) : std::string(source, length);
}

woxNullableText Utils::copyName(const char* name, const char* missingTrace) {
    if (!name) {
        _ao_logDebugInfo(missingTrace);
        return {};
    }
    _ao_logDebugInfoVA("Name=%s", name);
    return setMutator(name);
}

bool Utils::deleteFile(const char* path) {
    return path && std::remove(path) == 0;
}

const char* String::subString(const char* text, const char* pattern, bool caseSensitive) {
    if (isNullOrEmpty(text) || !pattern) return nullptr;
    return caseSensitive ? std::strstr(text, pattern) : findIgnoringCase(text, pattern);
}

}  // namespace wox
