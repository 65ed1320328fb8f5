#pragma once

#include <string_view>

struct _woxIOCA;

/// The trace: every step of a library call, recorded in the list of the handle that the call works on.
namespace zioca {

/// Makes the handle's list, or none if it has none, the current one, at the outermost indent.
void setTrace(const _woxIOCA* handle);
void clearTrace();
bool isTracing();

/// Lines are dropped while no list is current.
void addMessageToTrace(std::string_view text);
[[gnu::format(printf, 1, 2)]] void trace(const char* format, ...);
/// The title of a field. The lines after it are indented as its parameters.
[[gnu::format(printf, 1, 2)]] void traceTitle(const char* format, ...);

}  // namespace zioca
