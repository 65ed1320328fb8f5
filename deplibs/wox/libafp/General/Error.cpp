#include "deplibs/wox/libafp/General/Error.h"

#include <iterator>

#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libafp/General/Log.h"

namespace wox {
namespace {

constexpr const char* asErrorMsg[] = {
    "E000: Undefined Message",
    "E001: Error while writing file \"%s\"",
    "E002: Error while adding text/line to Page as PTOCA object. Msg: \"%s\"",
};

}  // namespace

Error::Error(const char*, int, int code, const char* detail)
    : code_(code), message_(formatText(getMessage(code), orNullText(detail)).substr(0, kLogBufferSize - 1)) {
    _ao_logErrorVA("%s", getErrorMsg());
}

const char* Error::getMessage(int code) {
    return asErrorMsg[code >= 0 && code < std::ssize(asErrorMsg) ? code : Undefined];
}

void throwError(Error::Code code, const char* detail) {
    throw new Error(__FILE__, __LINE__, code, detail);
}

}  // namespace wox
