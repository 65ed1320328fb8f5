#pragma once

#include "deplibs/wox/common/woxNullableText.h"

/// What every digest or cipher offers. A run is `initialize`, any number of `update` and `finalize`, each of which
/// gives 0 on success; `getKey` then gives its result as text.
class woxCrypter {
public:
    enum woxType : int { None = 0, MD5 = 2 };

    virtual ~woxCrypter() = default;

    virtual int getType() const = 0;
    virtual int initialize() = 0;
    virtual int update(const unsigned char* data, unsigned long length) = 0;
    virtual int finalize() = 0;
    virtual woxNullableText getKey() const = 0;

    virtual unsigned char* encrypt(unsigned char* data, unsigned long length) = 0;
    virtual unsigned char* decrypt(unsigned char* data, unsigned long length) = 0;

    /// One whole run. No text for null data, or when any flag is set: the result then waits in `getKey`.
    virtual woxNullableText generateKey(const unsigned char* data, unsigned long length, unsigned int flags) = 0;
    /// Whether `expected`, in either case, is the result of a run over the data.
    virtual bool verifyKey(const char* expected, const unsigned char* data, unsigned long length) = 0;

    static int charToHex(char character);
    /// Only the last four characters count.
    static long strToHex(const char* text);
};
