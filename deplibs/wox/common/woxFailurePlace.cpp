#include "deplibs/wox/common/woxFailurePlace.h"

#include <string>
#include <string_view>

void woxFailurePlace::setFileOfException(const char* path) {
    const size_t slash = std::string_view(orEmpty(path)).rfind('/');
    file_ = slash == std::string_view::npos ? path : path + slash + 1;
}

void woxFailurePlace::appendExceptionMessage(const char* text) {
    if (text) message_ = std::string(message_.view()) + text;
}
