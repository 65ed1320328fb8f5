#include "deplibs/wox/libimage/General/woxImgException.h"

#include <iterator>

#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"

namespace {

/// The message table has only "%s" and "%d", and every argument is a text by now.
std::string fillPlaceholders(std::string_view format, std::initializer_list<woxImgMessageArgument> arguments) {
    std::string text;
    const woxImgMessageArgument* next = arguments.begin();
    for (size_t at = format.find('%'); at != std::string_view::npos; at = format.find('%')) {
        text += format.substr(0, at);
        if (next != arguments.end()) text += next++->text;
        format.remove_prefix(at + 2);
    }
    return text += format;
}

}  // namespace

void woxImgException::compose(const char* file, std::initializer_list<woxImgMessageArgument> arguments, bool log) {
    setFileOfException(file);
    message_ = fillPlaceholders(getMessage(errorCode_), arguments);
    if (!log || !imgHasLogger()) return;

    switch (type_) {
    case WOXIMG_EXCP_TYPE::Warning: return imgLogWarn("%s", getExceptionMessage());
    case WOXIMG_EXCP_TYPE::Information: return imgLogDebug("%s", getExceptionMessage());
    default: return imgLogError("%s", getExceptionMessage());
    }
}

const char* woxImgException::getExceptionMessage() {
    if (!formattedText_.empty()) return formattedText_.c_str();

    const char* file = file_.orElse("");
    const char* message = message_.orElse("");
    switch (ellLogLevel) {
    case WOXIMG_EXCEP_LOGLEVEL::Message: formattedText_ = formatText("%s\r\n", message); break;
    case WOXIMG_EXCEP_LOGLEVEL::WithFile:
        formattedText_ = formatText("Exception occured: File: %s\r\nMsg : %s\r\n", file, message);
        break;
    case WOXIMG_EXCEP_LOGLEVEL::WithFileAndLine:
        formattedText_ = formatText("Exception occured: File: %s Line: %d\r\nMsg : %s\r\n", file, line_, message);
        break;
    }
    return formattedText_.c_str();
}

const char* woxImgException::getMessage(woxImgMsg message) {
    const bool known = toNumber(message) >= 0 && toNumber(message) < std::ssize(achImgLibErrorMsg);
    return achImgLibErrorMsg[toNumber(known ? message : woxImgMsg::MessageMissing)];
}
