#include <algorithm>
#include <initializer_list>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"

namespace {

bool assignIfLengthIsOneOf(std::initializer_list<size_t> lengths, std::string& setting, const char* text) {
    const woxNullableText value = woxIni::setMutator(text);
    if (std::ranges::find(lengths, value.view().size()) == lengths.end()) return false;
    setting = value.view();
    return true;
}

}  // namespace

// As for every refused value of a key, the warning shows on a quiet console too.
void woxIni::setPasswordKey(const char* text) {
    if (assignIfLengthIsOneOf({16, 24, 32}, passwordKey_, text)) return;
    printConsole("Warning! PasswordKey must have 16, 24 or 32 characters, Keeping the previous one\n");
}

void woxIni::setPasswordIV(const char* text) {
    if (assignIfLengthIsOneOf({16}, passwordIV_, text)) return;
    printConsole("Warning! PasswordIV must have 16 characters, Keeping the previous one\n");
}
