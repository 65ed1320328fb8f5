#pragma once

#include <memory>

#include "core/DataStructures/Crypter/woxCrypter.h"
#include "deplibs/wox/common/woxBytes.h"

/// The crypter of a given type, as an object for the stack: `woxDataCrypter digest(woxCrypter::MD5)`.
/// For a type that has no crypter, every operation answers 0, null or false.
class woxDataCrypter {
public:
    explicit woxDataCrypter(woxCrypter::woxType type);

    int initialize() { return crypter_ ? crypter_->initialize() : 0; }
    int update(const unsigned char* data, unsigned long length) {
        return crypter_ ? crypter_->update(data, length) : 0;
    }
    int update(woxByteSpan data) { return update(data.data(), data.size()); }
    int finalize() { return crypter_ ? crypter_->finalize() : 0; }
    woxNullableText getKey() const { return crypter_ ? crypter_->getKey() : woxNullableText(); }

    unsigned char* encrypt(unsigned char* data, unsigned long length) {
        return crypter_ ? crypter_->encrypt(data, length) : nullptr;
    }
    unsigned char* decrypt(unsigned char* data, unsigned long length) {
        return crypter_ ? crypter_->decrypt(data, length) : nullptr;
    }
    woxNullableText generateKey(const unsigned char* data, unsigned long length) {
        return crypter_ ? crypter_->generateKey(data, length, 0) : woxNullableText();
    }
    bool verifyKey(const char* expected, const unsigned char* data, unsigned long length) {
        return crypter_ && crypter_->verifyKey(expected, data, length);
    }

private:
    std::unique_ptr<woxCrypter> crypter_;
};
