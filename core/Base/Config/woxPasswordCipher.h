#pragma once

#include "deplibs/wox/common/woxNullableText.h"

/// Turns the passwords of the configuration into their stored form and back, with the settings "PasswordKey" and
/// "PasswordIV". The service pool holds the one in use. A null argument, or a key or vector that does not fit, gives
/// no text.
class woxPasswordCipher {
public:
    virtual ~woxPasswordCipher() = default;

    virtual woxNullableText encrypt(const char* password) const = 0;
    /// Skips whatever is no hexadecimal digit.
    virtual woxNullableText decrypt(const char* text) const = 0;
};
