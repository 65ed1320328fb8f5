#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/Base/woxMessageCatalogue.h"
#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/common/woxFailurePlace.h"
#include "deplibs/wox/common/woxNullableText.h"

/// A value for a placeholder of a catalogue text. It knows its own type, so a value of the wrong type is still shown
/// as what it is. It only refers to a text, and lives no longer than the call it is made for.
class woxMessageValue {
public:
    woxMessageValue(const char* text) : text_(text ? text : "(null)") {}
    woxMessageValue(std::string_view text) : text_(text) {}
    woxMessageValue(const std::string& text) : text_(text) {}
    woxMessageValue(const woxNullableText& text) : woxMessageValue(text.get()) {}
    template <std::integral Number>
    woxMessageValue(Number number) : kind_(std::is_signed_v<Number> ? Kind::Signed : Kind::Unsigned), number_(number) {}
    template <typename Enum>
    requires std::is_enum_v<Enum> woxMessageValue(Enum value) : woxMessageValue(toNumber(value)) {}

    /// The value as the printf conversion 's', 'd', 'x' or 'X' shows it.
    std::string format(char conversion) const;

private:
    enum class Kind { Text, Signed, Unsigned };

    Kind kind_ = Kind::Text;
    std::string_view text_;
    uint64_t number_ = 0;
};

using woxMessageValues = std::initializer_list<woxMessageValue>;

/// Fills the placeholders of a catalogue text in order. One without a value shows "?".
std::string formatMessage(std::string_view text, woxMessageValues values);

class woxMessage;

/// While one lives on this thread, the errors it lists are not printed when they are raised: its owner catches them
/// and names them in its own warning, or has a reason to pass over them. They are still logged.
class woxReportedErrors {
public:
    explicit woxReportedErrors(std::span<const ErrorId> ids);
    ~woxReportedErrors();
    woxReportedErrors(const woxReportedErrors&) = delete;
    woxReportedErrors& operator=(const woxReportedErrors&) = delete;

    static bool covers(int code);

private:
    std::span<const ErrorId> ids_;
    woxReportedErrors* outer_;
};

/// An error, warning or information from the message catalogue. It prints and logs itself when it is constructed.
///
/// It is thrown by pointer, normally by `throwMessage` (woxDiagnostics.h), and the catcher owns it:
///
///     } catch (woxException* caught) {
///         std::unique_ptr<woxException> error(caught);
///         if (!error->isEndOfInput()) throw error.release();
///     }
class woxException : public woxFailurePlace {
public:
    enum class Type { Error = 0, Warning = 1, Information = 2 };
    /// The thrower's opinion. Nothing acts on it.
    enum class Severity { Fatal = 0, Recoverable = 1 };
    using ErrorCode = ErrorId;

    woxException(const woxMessage& message, woxMessageValues values);

    // By number. A negative number names a return code of the image library, and takes no values.

    template <typename... Values>
    woxException(const char* file, int line, int number, Severity severity, bool log, const Values&... values)
        : woxException(file, line, Type::Error, number, log, true, severity, values...) {}

    template <typename... Values>
    woxException(const char* file, int line, Type type, int number, Severity severity, bool log,
                 const Values&... values)
        : woxException(file, line, type, number, log, true, severity, values...) {}

    template <typename... Values>
    woxException(const char* file, int line, Type type, int number, bool log, bool print, Severity severity,
                 const Values&... values)
        : woxFailurePlace(line), severity_(severity), type_(type) {
        compose(file, number, {values...});
        announce(log, print);
    }

    bool isError() const { return type_ == Type::Error; }
    bool is(ErrorId id) const { return isError() && code_ == toNumber(id); }
    bool is(WarningId id) const { return type_ == Type::Warning && code_ == toNumber(id); }
    bool is(InfoId id) const { return type_ == Type::Information && code_ == toNumber(id); }
    bool isEndOfInput() const { return is(InfoId::EndOfSpool); }

    Severity getSeverity() const { return severity_; }
    void setSeverity(Severity severity) { severity_ = severity; }
    Type getExceptionType() const { return type_; }
    void setExceptionType(Type type) { type_ = type; }
    int getErrorCode() const { return code_; }
    void setErrorCode(int code) { code_ = code; }

    /// The printable form, ending in CR LF. It is built once, and does not follow later changes of the message.
    /// While a function name is set it is `getExcMsg`.
    const char* getExceptionMessage() const;

    /// The unformatted text of a number for this exception's type. Both give E017 for a number without a text.
    const char* getMessage(int number) const;
    static const char* getRMILMessage(int number);

private:
    void compose(const char* file, int number, woxMessageValues values);
    void announce(bool log, bool print) const;
    bool belongsOnConsole() const;

    Severity severity_;
    Type type_;
    int code_ = 0;
    mutable woxNullableText completeMessage_;
};

/// A catalogue message with the place that raises it. A bare id converts to one that is printed and logged, and is
/// fatal if it is an error. Anything else is spelt out: `woxMessage(InfoId::EndOfSpool).unlogged()`.
class woxMessage {
public:
    woxMessage(ErrorId id, std::source_location where = std::source_location::current())
        : type_(Type::Error), number_(toNumber(id)), severity_(Severity::Fatal), where_(where) {}
    woxMessage(WarningId id, std::source_location where = std::source_location::current())
        : type_(Type::Warning), number_(toNumber(id)), where_(where) {}
    woxMessage(InfoId id, std::source_location where = std::source_location::current())
        : type_(Type::Information), number_(toNumber(id)), where_(where) {}

    woxMessage fatal() const { return with(&woxMessage::severity_, Severity::Fatal); }
    woxMessage recoverable() const { return with(&woxMessage::severity_, Severity::Recoverable); }
    woxMessage unlogged() const { return with(&woxMessage::log_, false); }
    woxMessage unprinted() const { return with(&woxMessage::print_, false); }

private:
    friend class woxException;
    using Type = woxException::Type;
    using Severity = woxException::Severity;

    template <typename Field>
    woxMessage with(Field woxMessage::*field, Field value) const {
        woxMessage changed = *this;
        changed.*field = value;
        return changed;
    }

    Type type_;
    int number_;
    Severity severity_ = Severity::Recoverable;
    bool log_ = true;
    bool print_ = true;
    std::source_location where_;
};
