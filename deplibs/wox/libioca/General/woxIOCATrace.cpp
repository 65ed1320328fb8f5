#include "deplibs/wox/libioca/General/woxIOCATrace.h"

#include <cstdarg>
#include <new>
#include <string>

#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libioca/General/woxIOCARecords.h"

namespace zioca {
namespace {

constexpr size_t kCallIndent = 1;
constexpr size_t kTitleIndent = 2;
constexpr size_t kParameterIndent = 3;

_woxTraceList* pmTraceList = nullptr;
size_t iTraceIndent = kCallIndent;

[[gnu::format(printf, 1, 0)]] void addFormatted(const char* format, va_list values) {
    try {
        pmTraceList->push_back(std::string(iTraceIndent, '\t') + formatTextList(format, values));
    } catch (const std::bad_alloc&) {
        // A lost trace line is no reason to fail the call, which must not throw.
    }
}

}  // namespace

void setTrace(const _woxIOCA* handle) {
    pmTraceList = handle->pmTrace.get();
    iTraceIndent = kCallIndent;
}

void clearTrace() {
    pmTraceList = nullptr;
}

bool isTracing() {
    return pmTraceList != nullptr;
}

void addMessageToTrace(std::string_view text) {
    trace("%.*s", static_cast<int>(text.size()), text.data());
}

void trace(const char* format, ...) {
    if (!isTracing()) return;
    va_list values;
    va_start(values, format);
    addFormatted(format, values);
    va_end(values);
}

void traceTitle(const char* format, ...) {
    if (!isTracing()) return;
    iTraceIndent = kTitleIndent;
    va_list values;
    va_start(values, format);
    addFormatted(format, values);
    va_end(values);
    iTraceIndent = kParameterIndent;
}

}  // namespace zioca
