#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/DataStructures/Crypter/woxCrypter.h"

/// The running state of one MD5 digest.
struct MD5Context {
    std::array<uint32_t, 4> state{};
    uint64_t byteCount = 0;
    std::array<uint8_t, 64> block{};  ///< The bytes of the block that is not yet complete.
};

/// The MD5 digest of RFC 1321, by which images are recognised. It protects nothing.
class woxMD5Crypter : public woxCrypter {
public:
    int getType() const override { return MD5; }
    bool isInitialized() const { return initialized_; }
    void setInitialized(bool initialized) { initialized_ = initialized; }

    /// Drops an unfinished run and the last digest.
    int initialize() override;
    /// These two give -1 outside a run.
    int update(const unsigned char* data, unsigned long length) override;
    int finalize() override;
    /// 32 upper-case hexadecimal digits, all '0' until a run has finished.
    woxNullableText getKey() const override;

    /// A digest transforms nothing.
    unsigned char* encrypt(unsigned char* data, unsigned long) override { return data; }
    unsigned char* decrypt(unsigned char* data, unsigned long) override { return data; }

    woxNullableText generateKey(const unsigned char* data, unsigned long length, unsigned int flags) override;
    bool verifyKey(const char* expected, const unsigned char* data, unsigned long length) override;

    static void MD5Init(MD5Context* context);
    static void MD5Update(MD5Context* context, const unsigned char* data, size_t length);
    /// Writes 16 bytes.
    static void MD5Final(unsigned char* digest, MD5Context* context);
    /// Folds a block of 16 words into the 4 chaining words.
    static void MD5Transform(uint32_t* state, const uint32_t* block);
    /// Between the host's byte order and the digest's, which is little-endian.
    static void byteSwap(uint32_t* words, unsigned int count);
    /// No text for no bytes.
    static woxNullableText convertKeyToHexString(const unsigned char* data, unsigned int length);

private:
    bool initialized_ = false;
    std::array<uint8_t, 16> digest_{};
    std::optional<MD5Context> context_;
};
