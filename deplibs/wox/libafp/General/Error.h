#pragma once

#include "deplibs/wox/common/woxNullableText.h"

namespace wox {

/// The root of what the library throws by pointer. The catcher owns it.
class Throwable {
public:
    virtual ~Throwable() = default;
};

/// A refusal with a catalogue text, which is logged when the error is made.
class Error : public Throwable {
public:
    enum Code : int { Undefined = 0, WritingFile = 1, AddingText = 2 };

    Error(const char* sourceFile, int line, int code, const char* detail = "");

    static const char* getMessage(int code);
    int getCode() const { return code_; }
    void setErrorMsg(const char* message) { message_ = message; }
    const char* getErrorMsg() const { return message_.get(); }

private:
    int code_;
    woxNullableText message_;
};

/// Throws a `wox::Error*`.
[[noreturn]] void throwError(Error::Code code, const char* detail);

}  // namespace wox
