#include "deplibs/wox/libpdf/Encryption.h"

#include <openssl/evp.h>

#include <array>
#include <numeric>
#include <utility>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libpdf/Error.h"

namespace zpdf {
namespace {

constexpr size_t kDigestSize = 16;
constexpr std::string_view kPadding{
    "\x28\xBF\x4E\x5E\x4E\x75\x8A\x41\x64\x00\x4E\x56\xFF\xFA\x01\x08"
    "\x2E\x2E\x00\xB6\xD0\x68\x3E\x80\x2F\x0C\xA9\xFE\x64\x53\x69\x7A",
    32};

struct Revision {
    int number;
    int algorithm;
    size_t keySize;
    int extraDigests;
    int cipherRounds;
    uint32_t permissionBits;
};
constexpr Revision kRevision2{2, 1, 5, 0, 1, 0x03C};
constexpr Revision kRevision3{3, 2, 16, 50, 20, 0xF3C};

// OpenSSL 3 has RC4 only in a provider that is not loaded by default.
std::string rc4(std::string_view key, std::string_view bytes) {
    std::array<uint8_t, 256> state;
    std::iota(state.begin(), state.end(), 0);
    uint8_t i = 0, j = 0;
    for (size_t n = 0; n < state.size(); ++n) {
        j += state[n] + key[n % key.size()];
        std::swap(state[n], state[j]);
    }
    j = 0;
    std::string result(bytes);
    for (char& c : result) {
        j += state[++i];
        std::swap(state[i], state[j]);
        c ^= state[static_cast<uint8_t>(state[i] + state[j])];
    }
    return result;
}

std::string littleEndian(uint32_t value, size_t size) {
    uint8_t bytes[4];
    storeLittleEndian<4>(bytes, value);
    return std::string(asText({bytes, size}));
}

std::string padded(const std::string& password) {
    return std::string(password).append(kPadding).substr(0, kPadding.size());
}

std::string deriveKey(const Revision& revision, std::string_view material) {
    std::string digest = md5(material);
    for (int i = 0; i < revision.extraDigests; ++i) digest = md5(digest);
    return digest.substr(0, revision.keySize);
}

std::string encryptInRounds(const Revision& revision, const std::string& key, std::string bytes) {
    for (int round = 0; round < revision.cipherRounds; ++round) {
        std::string roundKey = key;
        for (char& c : roundKey) c ^= round;
        bytes = rc4(roundKey, bytes);
    }
    return bytes;
}

}  // namespace

std::string md5(std::string_view bytes) {
    uint8_t digest[kDigestSize];
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, nullptr, EVP_md5(), nullptr)) throw Error("MD5 is unavailable");
    return std::string(asText(digest));
}

Encryption::Encryption(const Security& security, std::string_view fileId) {
    const Revision& revision = security.keyBits > 40 ? kRevision3 : kRevision2;
    constexpr uint32_t kAlwaysClear = 0x3;
    const uint32_t permissions = (security.permissions | ~revision.permissionBits) & ~kAlwaysClear;

    const std::string user = padded(security.userPassword);
    const std::string owner = security.ownerPassword.empty() ? user : padded(security.ownerPassword);
    const std::string ownerEntry = encryptInRounds(revision, deriveKey(revision, owner), user);
    key_ = deriveKey(revision, (user + ownerEntry + littleEndian(permissions, 4)).append(fileId));
    const std::string known = revision.number == 2 ? std::string(kPadding) : md5(std::string(kPadding).append(fileId));

    dictionary_.setName("Filter", "Standard")
        .set("V", revision.algorithm)
        .set("R", revision.number)
        .set("Length", revision.keySize * 8)
        .set("O", Value::clearBytes(ownerEntry))
        .set("U", Value::clearBytes(padded(encryptInRounds(revision, key_, known))))
        .set("P", static_cast<int32_t>(permissions));
}

std::string Encryption::encrypt(Ref object, std::string_view bytes) const {
    const std::string material = key_ + littleEndian(object.number, 3) + littleEndian(0, 2);
    return rc4(md5(material).substr(0, material.size()), bytes);
}

std::string Encryption::encryptStrings(Ref object, std::string_view notation) const {
    std::string result;
    for (size_t i = 0; i < notation.size(); ++i) {
        if (notation[i] != '(') {
            result += notation[i];
            continue;
        }
        std::string bytes;
        while (notation[++i] != ')') {
            const bool escaped = notation[i] == '\\';
            i += escaped;
            bytes += !escaped ? notation[i] : notation[i] == 'r' ? '\r' : notation[i] == 'n' ? '\n' : notation[i];
        }
        result += Value::clearBytes(encrypt(object, bytes)).notation();
    }
    return result;
}

}  // namespace zpdf
