#include "core/Program/Driver/woxFailures.h"

#include <exception>

#include "core/Base/woxDiagnostics.h"
#include "core/Program/SDK/woxErrorHandler.h"
#include "deplibs/wox/libimage/General/woxImgException.h"

namespace {

constexpr const char* kOutOfMemory = "Out of memory";
constexpr char kUnknownAndLeaving[] = "Unknown exception occurred, leaving...";

/// The catalogue's texts for the unknown would hide the only clue.
void printReason(const char* reason) {
    printConsole("Error! %s\n", reason);
}

}  // namespace

woxFailure woxFailure::caught() {
    try {
        throw;
    } catch (woxException* message) {
        return woxFailure(message);
    } catch (const char* text) {
        return {Kind::Text, orEmpty(text)};
    } catch (const std::bad_alloc&) {
        return {Kind::Text, kOutOfMemory};
    } catch (woxImgException* caught) {
        return {Kind::Unknown, std::unique_ptr<woxImgException>(caught)->getExceptionMessage()};
    } catch (const std::exception& error) {
        return {Kind::Unknown, error.what()};
    } catch (...) {
        return {Kind::Unknown, ""};
    }
}

int woxFailure::status() const {
    if (!message_) return -toNumber(isText() ? ErrorId::MemoryAllocation : ErrorId::UnknownException);
    const woxException::Type type = message_->getExceptionType();
    const bool harmless = type == woxException::Type::Warning || type == woxException::Type::Information;
    return harmless ? 0 : -message_->getErrorCode();
}

void woxFailure::print() const {
    if (isError() && areErrorsHandledElsewhere()) return;
    if (isText()) printConsole("%s\n", reportText().c_str());
    if (kind_ != Kind::Unknown) return;
    if (!text_.empty()) printReason(text_.c_str());
    printConsole("E002: %s\n", kUnknownAndLeaving);
}

void woxFailure::log() const {
    if (isText()) logLine(LogFlag::Failures, "%s", reportText().c_str());
}

void woxFailure::tellErrorHandler() const {
    if (!isError()) return;
    if (message_) return woxExceptionError(message_.get());
    woxExceptionError(-status(), isText() ? text_.c_str() : kUnknownAndLeaving);
}

std::string woxFailure::reportText() const {
    if (message_) return orEmpty(message_->getExceptionMessage());
    return isText() ? formatMessage(achErrorMsg[toNumber(ErrorId::MemoryAllocation)], {text_}) : kUnknownText;
}

void rethrowAsMessage() {
    try {
        throw;
    } catch (woxException*) {
        throw;
    } catch (const char*) {
        throw;
    } catch (const std::bad_alloc&) {
        throw kOutOfMemory;
    } catch (woxImgException* caught) {
        const std::unique_ptr<woxImgException> error(caught);
        throwMessage(ErrorId::ImageLibraryMessage, error->getExceptionMessage());
    } catch (const std::exception& error) {
        printReason(error.what());
        throwMessage(ErrorId::Unknown);
    } catch (...) {
        throwMessage(ErrorId::Unknown);
    }
}
