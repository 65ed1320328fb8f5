#pragma once

#include "core/Base/Config/woxPasswordCipher.h"
#include "deplibs/wox/common/woxNullableText.h"

/// Turns the passwords of the configuration into their stored form and back, written as hexadecimal digits in groups
/// of eight. The form it writes starts with "v2:" and seals the password, padded to whole blocks, with AES-GCM under
/// a random vector of its own, so that equal passwords give unequal texts and a wrong key or a changed text is found
/// out. The older form, AES in CFB-128 mode under the one vector of the settings, is still read. The service pool
/// makes one when it is first asked for its password cipher.
class woxOpensslHandler : public woxPasswordCipher {
public:
    woxOpensslHandler() { loadOpenssl(); }
    ~woxOpensslHandler() override { unloadOpenssl(); }

    // OpenSSL sets itself up on first use. It is never shut down, because an SDK caller may run again in this process.
    void loadOpenssl() { loaded_ = true; }
    void unloadOpenssl() { loaded_ = false; }
    bool isLoaded() const { return loaded_; }

    /// The older form. The key has 16, 24 or 32 characters and the vector 16. Otherwise, and for a null argument,
    /// there is no text.
    woxNullableText encryptAES(const char* key, const char* iv, const char* password) const;
    /// Reads either form; the vector serves the older one only. Skips whatever is no hexadecimal digit. No text when
    /// the key does not fit or, for the sealed form, is not the one it was sealed with.
    woxNullableText decryptAES(const char* key, const char* iv, const char* text) const;
    /// The form that is written: an empty password stays an empty text.
    woxNullableText sealAES(const char* key, const char* password) const;

    woxNullableText encrypt(const char* password) const override;
    woxNullableText decrypt(const char* text) const override;

private:
    bool loaded_ = false;
};

/// The same with the pool's password cipher.
woxNullableText encryptConfiguredPassword(const char* password);
woxNullableText decryptConfiguredPassword(const char* text);
