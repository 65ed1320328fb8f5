#include "deplibs/wox/libpdf/Encryption.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>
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
constexpr Revision kRevision4{4, 4, 16, 50, 20, 0xF3C};
constexpr uint32_t kRevision6PermissionBits = 0xF3C;

constexpr size_t kAESBlock = 16;
constexpr size_t kAES256Key = 32;
constexpr size_t kSaltSize = 8;
constexpr size_t kHashSize = 32;
// The longest password that revision 6 takes, in bytes of UTF-8.
constexpr size_t kLongestPassword = 127;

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

std::string randomBytes(size_t size) {
    std::string bytes(size, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(size)) != 1) {
        throw Error("No random numbers for the encryption");
    }
    return bytes;
}

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

/// Encrypts with AES in the mode that the cipher names; without padding the bytes must fill whole blocks.
std::string aes(const EVP_CIPHER* cipher, std::string_view key, std::string_view iv, std::string_view bytes,
                bool padded) {
    const std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
    std::string result(bytes.size() + kAESBlock, '\0');
    auto* out = reinterpret_cast<unsigned char*>(result.data());
    int written = 0, last = 0;
    if (!context ||
        EVP_EncryptInit_ex(context.get(), cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                           iv.empty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.data())) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), padded ? 1 : 0) != 1 ||
        EVP_EncryptUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out + written, &last) != 1) {
        throw Error("AES is unavailable");
    }
    result.resize(static_cast<size_t>(written + last));
    return result;
}

std::string digest(const EVP_MD* kind, std::string_view bytes) {
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), value, &size, kind, nullptr)) throw Error("SHA-2 is unavailable");
    return std::string(asText({value, size}));
}

/// The hash of revision 6 that makes a password costly to guess: rounds of AES-128 and SHA-2, at least 64.
std::string hardenedHash(std::string_view password, std::string_view salt, std::string_view userEntry) {
    std::string hash = digest(EVP_sha256(), std::string(password).append(salt).append(userEntry));
    std::string round;
    for (int number = 0;; ++number) {
        std::string once = std::string(password).append(hash).append(userEntry);
        round.clear();
        for (int copy = 0; copy < 64; ++copy) round += once;
        const std::string encrypted = aes(EVP_aes_128_cbc(), hash.substr(0, kAESBlock),
                                          std::string_view(hash).substr(kAESBlock, kAESBlock), round, false);
        unsigned sum = 0;
        for (size_t i = 0; i < kAESBlock; ++i) sum += static_cast<uint8_t>(encrypted[i]);
        constexpr const EVP_MD* (*kDigests[])() = {EVP_sha256, EVP_sha384, EVP_sha512};
        hash = digest(kDigests[sum % 3](), encrypted);
        if (number >= 63 && static_cast<uint8_t>(encrypted.back()) <= number + 1 - 32) break;
    }
    return hash.substr(0, kHashSize);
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

uint32_t permissionsOf(const Security& security, uint32_t revisionBits) {
    constexpr uint32_t kAlwaysClear = 0x3;
    return (security.permissions | ~revisionBits) & ~kAlwaysClear;
}

Dict cryptFilter(const char* method, size_t keySize) {
    return Dict().set("StdCF", Dict().setName("CFM", method).setName("AuthEvent", "DocOpen").set("Length", keySize));
}

}  // namespace

std::string md5(std::string_view bytes) {
    uint8_t digest[kDigestSize];
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, nullptr, EVP_md5(), nullptr)) throw Error("MD5 is unavailable");
    return std::string(asText(digest));
}

bool isKnownKeyLength(int keyBits) {
    return keyBits == 40 || keyBits == 128 || keyBits == 256;
}

Version Encryption::versionFor(const Security& security) {
    if (security.keyBits == 256) return Version::v1_7;
    return security.keyBits == 128 ? Version::v1_6 : Version::v1_4;
}

std::optional<Dict> Encryption::extensionsFor(const Security& security) {
    // Revision 6 came to PDF 1.7 as the eighth extension level of its developer.
    constexpr int kRevision6Level = 8;
    if (security.keyBits != 256) return std::nullopt;
    return Dict().set("ADBE", Dict().setName("BaseVersion", "1.7").set("ExtensionLevel", kRevision6Level));
}

Encryption::Encryption(const Security& security, std::string_view fileId) {
    if (!isKnownKeyLength(security.keyBits)) {
        throw Error("No cipher has a key of " + std::to_string(security.keyBits) + " bits: give 256, 128 or 40");
    }
    if (security.keyBits == 256) {
        setUpRevision6(security);
    } else {
        setUpRevision2Or4(security, fileId);
    }
}

// The file's key is random; each password unlocks a copy of it.
void Encryption::setUpRevision6(const Security& security) {
    cipher_ = Cipher::AES256;
    const uint32_t permissions = permissionsOf(security, kRevision6PermissionBits);
    const std::string user = security.userPassword.substr(0, kLongestPassword);
    const std::string owner =
        (security.ownerPassword.empty() ? security.userPassword : security.ownerPassword).substr(0, kLongestPassword);
    key_ = randomBytes(kAES256Key);
    const std::string zeroIV(kAESBlock, '\0');

    const std::string userSalts = randomBytes(2 * kSaltSize);
    const std::string userEntry = hardenedHash(user, userSalts.substr(0, kSaltSize), {}) + userSalts;
    const std::string userKey =
        aes(EVP_aes_256_cbc(), hardenedHash(user, userSalts.substr(kSaltSize), {}), zeroIV, key_, false);
    const std::string ownerSalts = randomBytes(2 * kSaltSize);
    const std::string ownerEntry = hardenedHash(owner, ownerSalts.substr(0, kSaltSize), userEntry) + ownerSalts;
    const std::string ownerKey =
        aes(EVP_aes_256_cbc(), hardenedHash(owner, ownerSalts.substr(kSaltSize), userEntry), zeroIV, key_, false);
    // The permissions again, sealed with the key so that a changed /P is found out.
    const std::string sealed = littleEndian(permissions, 4) + std::string(4, '\xFF') + "Tadb" + randomBytes(4);
    dictionary_.setName("Filter", "Standard")
        .set("V", 5)
        .set("R", 6)
        .set("Length", kAES256Key * 8)
        .set("CF", cryptFilter("AESV3", kAES256Key))
        .setName("StmF", "StdCF")
        .setName("StrF", "StdCF")
        .set("O", Value::clearBytes(ownerEntry))
        .set("U", Value::clearBytes(userEntry))
        .set("OE", Value::clearBytes(ownerKey))
        .set("UE", Value::clearBytes(userKey))
        .set("Perms", Value::clearBytes(aes(EVP_aes_256_ecb(), key_, {}, sealed, false)))
        .set("P", static_cast<int32_t>(permissions));
}

// The file's key comes from the user password and the file's identifier, through MD5.
void Encryption::setUpRevision2Or4(const Security& security, std::string_view fileId) {
    const Revision& revision = security.keyBits == 128 ? kRevision4 : kRevision2;
    cipher_ = security.keyBits == 128 ? Cipher::AES128 : Cipher::RC4;
    const uint32_t permissions = permissionsOf(security, revision.permissionBits);
    const std::string user = padded(security.userPassword);
    const std::string owner = security.ownerPassword.empty() ? user : padded(security.ownerPassword);
    const std::string ownerEntry = encryptInRounds(revision, deriveKey(revision, owner), user);
    key_ = deriveKey(revision, (user + ownerEntry + littleEndian(permissions, 4)).append(fileId));
    const std::string known = revision.number == 2 ? std::string(kPadding) : md5(std::string(kPadding).append(fileId));

    dictionary_.setName("Filter", "Standard").set("V", revision.algorithm).set("R", revision.number);
    dictionary_.set("Length", revision.keySize * 8);
    if (cipher_ == Cipher::AES128) {
        dictionary_.set("CF", cryptFilter("AESV2", revision.keySize)).setName("StmF", "StdCF").setName("StrF", "StdCF");
    }
    dictionary_.set("O", Value::clearBytes(ownerEntry))
        .set("U", Value::clearBytes(padded(encryptInRounds(revision, key_, known))))
        .set("P", static_cast<int32_t>(permissions));
}

std::string Encryption::encrypt(Ref object, std::string_view bytes) const {
    if (cipher_ == Cipher::AES256) {
        const std::string iv = randomBytes(kAESBlock);
        return iv + aes(EVP_aes_256_cbc(), key_, iv, bytes, true);
    }
    std::string material = key_ + littleEndian(object.number, 3) + littleEndian(0, 2);
    if (cipher_ == Cipher::RC4) return rc4(md5(material).substr(0, material.size()), bytes);
    const std::string objectKey = md5(material.append("sAlT")).substr(0, kAESBlock);
    const std::string iv = randomBytes(kAESBlock);
    return iv + aes(EVP_aes_128_cbc(), objectKey, iv, bytes, true);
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
