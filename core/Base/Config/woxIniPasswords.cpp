#include <algorithm>
#include <initializer_list>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "deplibs/wox/common/woxText.h"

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
    passwordKeyRefused_ = !assignIfLengthIsOneOf({16, 24, 32}, passwordKey_, text);
    if (!passwordKeyRefused_) return;
    refusedPasswordKeyLength_ = setMutator(text).view().size();
    printConsole("Warning! PasswordKey must have 16, 24 or 32 characters: a password that needs the key is refused\n");
}

const char* woxIni::getPasswordKey() const {
    if (passwordKeyRefused_) {
        // The key is a secret: the message gives only its length.
        throwMessage(
            ErrorId::InvalidParameter, "Settings", "PasswordKey",
            formatText("a key of %zu characters, where it must have 16, 24 or 32", refusedPasswordKeyLength_).c_str());
    }
    return passwordKey_.c_str();
}

void woxIni::setPasswordIV(const char* text) {
    if (assignIfLengthIsOneOf({16}, passwordIV_, text)) return;
    printConsole("Warning! PasswordIV must have 16 characters, Keeping the previous one\n");
}
