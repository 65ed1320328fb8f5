#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/Base/woxException.h"

// Whatever is thrown in a run comes down to one of three things: a catalogue message, a plain text, or the unknown.

/// A failure that has reached the program entry or a function of the SDK.
class woxFailure {
public:
    static constexpr char kUnknownText[] = "Unknown exception occurred";

    /// Takes over what is being handled: call it inside a `catch`.
    static woxFailure caught();

    /// The negated number of the message. A warning or an information gives 0.
    int status() const;
    /// Whether it deserves a report and a call of the SDK's error handler.
    bool isError() const { return !message_ || message_->isError(); }
    bool isText() const { return kind_ == Kind::Text; }

    /// Prints the failures that have not printed themselves.
    void print() const;
    void log() const;
    void tellErrorHandler() const;
    std::string reportText() const;

private:
    enum class Kind { Message, Text, Unknown };

    explicit woxFailure(woxException* message) : kind_(Kind::Message), message_(message) {}
    woxFailure(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

    Kind kind_;
    std::unique_ptr<woxException> message_;
    std::string text_;
};

/// Inside a `catch`: throws a catalogue message or a text on as it is, a failure of the image library as E013, and
/// anything else as E001.
[[noreturn]] void rethrowAsMessage();

/// For tidying up after a failure, whose place no second one may take.
template <typename Action>
void despiteFailures(Action&& action) {
    try {
        action();
    } catch (...) {
        woxFailure::caught().print();
    }
}
