#pragma once

#include "deplibs/wox/common/woxNullableText.h"

/// Where a failure was raised and what it says: the thrower's source file (without its directories), line and
/// function, and the message, to which more may be appended. The exceptions of the core and of the image library
/// each keep theirs in one.
class woxFailurePlace {
public:
    int getLineOfException() const { return line_; }
    void setLineOfException(int line) { line_ = line; }
    const char* getFileOfException() const { return file_.get(); }
    /// Keeps the name without its directories.
    void setFileOfException(const char* path);
    const char* getFunctionOfException() const { return function_.get(); }
    void setFunctionOfException(const char* function) { function_ = function; }

    /// The message with its values and whatever was appended.
    const char* getExcMsg() const { return message_.get(); }
    void setExcMsg(const char* message) { message_ = message; }
    void appendExceptionMessage(const char* text);

protected:
    explicit woxFailurePlace(int line) : line_(line) {}
    ~woxFailurePlace() = default;

    int line_;
    woxNullableText file_;
    woxNullableText function_;
    woxNullableText message_;
};
