#pragma once

#include "deplibs/wox/common/woxNullableText.h"

namespace wox {

class Utils {
public:
    /// The copy that the library keeps of a caller's text: `length` bytes, or with 0 all up to the terminator.
    /// No text for a null source or a negative length.
    static woxNullableText setMutator(const char* source, int length = 0);
    /// As the `setName` operations take one: traced as "Name=%s", or as `missingTrace` for null.
    static woxNullableText copyName(const char* name, const char* missingTrace = "Name=(null)");
    static bool deleteFile(const char* path);
};

class String {
public:
    /// Points into `text`; null when the pattern is not there or the text is empty.
    static const char* subString(const char* text, const char* pattern, bool caseSensitive);
};

}  // namespace wox
