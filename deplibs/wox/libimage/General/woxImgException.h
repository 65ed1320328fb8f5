#pragma once

#include <concepts>
#include <initializer_list>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>

#include "deplibs/wox/common/woxFailurePlace.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libimage/General/woxImgEnums.h"
#include "deplibs/wox/libimage/General/woxImgMessages.h"

/// What fills one placeholder of a message: a text (null counts as empty) or an integer of any width.
struct woxImgMessageArgument {
    woxImgMessageArgument(const char* value) : text(orEmpty(value)) {}
    woxImgMessageArgument(std::string_view value) : text(value) {}
    woxImgMessageArgument(std::string value) : text(std::move(value)) {}
    woxImgMessageArgument(std::integral auto value) : text(std::to_string(value)) {}

    std::string text;
};

/// A failure of the image library. It is thrown by pointer (see `throwImgError`) and owned by whoever catches it:
///
///     } catch (woxImgException* caught) {
///         woxImgExceptionPtr error(caught);
class woxImgException : public woxFailurePlace {
public:
    enum class WOXIMG_SEVERITY : int { Error = 0, Warning = 1 };
    /// Decides how the exception logs itself; information goes out as a debug line.
    enum class WOXIMG_EXCP_TYPE : int { Error = 0, Warning = 1, Information = 2 };

    template <typename... Arguments>
    woxImgException(const char* file, int line, woxImgMsg message, WOXIMG_SEVERITY severity, bool log,
                    const Arguments&... arguments)
        : woxImgException(file, line, WOXIMG_EXCP_TYPE::Error, message, severity, log, arguments...) {}

    template <typename... Arguments>
    woxImgException(const char* file, int line, WOXIMG_EXCP_TYPE type, woxImgMsg message, WOXIMG_SEVERITY severity,
                    bool log, const Arguments&... arguments)
        : woxFailurePlace(line), severity_(severity), type_(type), errorCode_(message) {
        compose(file, {woxImgMessageArgument(arguments)...}, log);
    }

    WOXIMG_SEVERITY getSeverity() const { return severity_; }
    void setSeverity(WOXIMG_SEVERITY severity) { severity_ = severity; }
    WOXIMG_EXCP_TYPE getExceptionType() const { return type_; }
    void setExceptionType(WOXIMG_EXCP_TYPE type) { type_ = type; }
    woxImgMsg getErrorCode() const { return errorCode_; }
    void setErrorCode(woxImgMsg code) { errorCode_ = code; }

    /// The final text, in the form that `ellLogLevel` asks. It is fixed by the first call, which logging makes.
    const char* getExceptionMessage();

    /// The text of the message table, placeholders unfilled.
    static const char* getMessage(woxImgMsg message);

    static WOXIMG_EXCEP_LOGLEVEL getLogLevel() { return ellLogLevel; }
    static void setLogLevel(WOXIMG_EXCEP_LOGLEVEL level) { ellLogLevel = level; }

private:
    void compose(const char* file, std::initializer_list<woxImgMessageArgument> arguments, bool log);

    static inline WOXIMG_EXCEP_LOGLEVEL ellLogLevel = WOXIMG_EXCEP_LOGLEVEL::Message;

    WOXIMG_SEVERITY severity_;
    WOXIMG_EXCP_TYPE type_;
    woxImgMsg errorCode_;
    std::string formattedText_;
};

using woxImgExceptionPtr = std::unique_ptr<woxImgException>;

/// A message together with the place in the source that names it.
struct woxImgMessageAt {
    woxImgMessageAt(woxImgMsg id, std::source_location place = std::source_location::current())
        : message(id), where(place) {}

    woxImgMsg message;
    std::source_location where;
};

/// An error that has logged itself and is yet to be thrown.
template <typename... Arguments>
woxImgExceptionPtr makeImgError(woxImgMessageAt at, const Arguments&... arguments) {
    return std::make_unique<woxImgException>(at.where.file_name(), static_cast<int>(at.where.line()), at.message,
                                             woxImgException::WOXIMG_SEVERITY::Error, true, arguments...);
}

/// `throwImgError(woxImgMsg::WriteFailed, name)`
template <typename... Arguments>
[[noreturn]] void throwImgError(woxImgMessageAt at, const Arguments&... arguments) {
    throw makeImgError(at, arguments...).release();
}
