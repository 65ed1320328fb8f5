#include "core/Base/woxException.h"

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <span>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "deplibs/wox/common/woxText.h"

namespace {

/// The "ExceptionLoggingLevel" at which a message names the place that raised it.
constexpr int kLevelWithSourceLine = 2;

const char* missingText() {
    return achErrorMsg[toNumber(ErrorId::MessageMissing)];
}

const char* entryOf(std::span<const char* const> table, int number) {
    return number >= 0 && static_cast<size_t>(number) < table.size() ? table[number] : missingText();
}

}  // namespace

std::string woxMessageValue::format(char conversion) const {
    if (kind_ == Kind::Text) return std::string(text_);
    const auto signedNumber = static_cast<int64_t>(number_);
    if (conversion != 'x' && conversion != 'X') {
        return kind_ == Kind::Signed ? std::to_string(signedNumber) : std::to_string(number_);
    }
    const bool negativeInt = kind_ == Kind::Signed && signedNumber < 0 && signedNumber >= INT32_MIN;
    return formatText(conversion == 'x' ? "%" PRIx64 : "%" PRIX64, negativeInt ? number_ & UINT32_MAX : number_);
}

std::string formatMessage(std::string_view text, woxMessageValues values) {
    std::string result;
    const woxMessageValue* value = values.begin();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 1 == text.size()) {
            result += text[i];
            continue;
        }
        const char conversion = text[++i];
        result += value == values.end() ? "?" : (value++)->format(conversion);
    }
    return result;
}

woxException::woxException(const woxMessage& message, woxMessageValues values)
    : woxFailurePlace(static_cast<int>(message.where_.line())), severity_(message.severity_), type_(message.type_) {
    compose(message.where_.file_name(), message.number_, values);
    announce(message.log_, message.print_);
}

void woxException::compose(const char* file, int number, woxMessageValues values) {
    setFileOfException(file);
    code_ = number >= 0 ? number : number == INT32_MIN ? INT32_MAX : -number;
    const char* text = number < 0 ? getRMILMessage(code_) : getMessage(number);
    const bool askedForMissingText = isError() && number == toNumber(ErrorId::MessageMissing);
    message_ =
        text == missingText() && !askedForMissingText ? formatMessage(text, {code_}) : formatMessage(text, values);
}

namespace {
thread_local woxReportedErrors* innermostReport = nullptr;
}  // namespace

woxReportedErrors::woxReportedErrors(std::span<const ErrorId> ids) : ids_(ids), outer_(innermostReport) {
    innermostReport = this;
}

woxReportedErrors::~woxReportedErrors() {
    innermostReport = outer_;
}

bool woxReportedErrors::covers(int code) {
    for (const woxReportedErrors* report = innermostReport; report; report = report->outer_) {
        for (const ErrorId id : report->ids_) {
            if (toNumber(id) == code) return true;
        }
    }
    return false;
}

void woxException::announce(bool log, bool print) const {
    if (isError() && (woxReportedErrors::covers(code_) || areErrorsHandledElsewhere())) print = false;
    if (print && belongsOnConsole()) std::fputs(getExceptionMessage(), pSTDERR);
    if (!log || !logWants(LogFlag::Exceptions)) return;
    try {
        theLog().logInfo("%s", getExceptionMessage());
    } catch (woxException* caught) {
        // The failed write has printed itself, and must not take the place of the failure being raised.
        const std::unique_ptr<woxException> logFailure(caught);
    }
}

// Quiet means errors only.
bool woxException::belongsOnConsole() const {
    if (type_ == Type::Error) return true;
    if (theIni().isQuiet() || theIni().isQuiet2()) return false;
    return type_ == Type::Warning || (!is(InfoId::ProcessCompleted) && !isEndOfInput());
}

const char* woxException::getExceptionMessage() const {
    if (function_) return message_.get();
    if (!completeMessage_) {
        std::string text;
        if (theIni().getExceptionLogLevel() == kLevelWithSourceLine) {
            text = formatText("Exception occurred: File:%s Line:%02d Msg:", file_.orElse(""), line_);
        }
        completeMessage_ = text.append(message_.view()).append("\r\n");
    }
    return completeMessage_.get();
}

const char* woxException::getMessage(int number) const {
    switch (type_) {
    case Type::Error: return entryOf(achErrorMsg, number);
    case Type::Warning: return entryOf(achWarnMsg, number);
    case Type::Information: return entryOf(achInfoMsg, number);
    }
    return "";
}

const char* woxException::getRMILMessage(int number) {
    return number == 0 ? missingText() : entryOf(RMILErrorMsg, number);
}
