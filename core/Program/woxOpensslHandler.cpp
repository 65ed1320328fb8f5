#include "core/Program/woxOpensslHandler.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxHandles.h"

woxPasswordCipher* woxGlobalDSPool::getPasswordCipher() {
    if (!slots_[DS_OPENSSL_HANDLER]) {
        store<woxPasswordCipher>(DS_OPENSSL_HANDLER, std::make_unique<woxOpensslHandler>());
    }
    return find<woxPasswordCipher>(DS_OPENSSL_HANDLER);
}

WOX_POOL_SETTER(woxPasswordCipher, PasswordCipher, DS_OPENSSL_HANDLER);

namespace {

enum class Direction { Decrypt = 0, Encrypt = 1 };

const EVP_CIPHER* cipherFor(std::string_view key) {
    switch (key.size()) {
    case 16: return EVP_aes_128_cfb128();
    case 24: return EVP_aes_192_cfb128();
    case 32: return EVP_aes_256_cfb128();
    default: return nullptr;
    }
}

std::optional<woxBytes> runCipher(Direction direction, std::string_view key, std::string_view iv, woxByteSpan input) {
    const EVP_CIPHER* cipher = cipherFor(key);
    if (!cipher || iv.size() < static_cast<size_t>(EVP_CIPHER_get_iv_length(cipher)) || input.size() > INT_MAX) {
        return std::nullopt;
    }
    woxBytes output(input.size());
    if (input.empty()) return output;

    const woxHandle<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> context(EVP_CIPHER_CTX_new());
    int length = 0;
    const bool done =
        context &&
        EVP_CipherInit_ex(context.get(), cipher, nullptr, asBytes(key).data(), asBytes(iv).data(),
                          toNumber(direction)) &&
        EVP_CipherUpdate(context.get(), output.data(), &length, input.data(), static_cast<int>(input.size()));
    if (!done) return std::nullopt;
    return output;
}

constexpr std::string_view kSealedPrefix = "v2:";
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
// The password is padded with zero bytes, which no password holds, to whole blocks: its length stays hidden.
constexpr size_t kPaddingBlock = 16;

const EVP_CIPHER* sealingCipherFor(std::string_view key) {
    switch (key.size()) {
    case 16: return EVP_aes_128_gcm();
    case 24: return EVP_aes_192_gcm();
    case 32: return EVP_aes_256_gcm();
    default: return nullptr;
    }
}

/// The vector, the sealed bytes and the tag.
std::optional<woxBytes> seal(std::string_view key, std::string_view password) {
    const EVP_CIPHER* cipher = sealingCipherFor(key);
    if (!cipher || password.size() > INT_MAX - kPaddingBlock) return std::nullopt;
    woxBytes plain(asBytes(password).begin(), asBytes(password).end());
    plain.resize((password.size() / kPaddingBlock + 1) * kPaddingBlock, 0);

    woxBytes sealed(kNonceSize + plain.size() + kTagSize);
    uint8_t* const nonce = sealed.data();
    uint8_t* const body = nonce + kNonceSize;
    uint8_t* const tag = body + plain.size();
    const woxHandle<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> context(EVP_CIPHER_CTX_new());
    int length = 0;
    const bool done = RAND_bytes(nonce, kNonceSize) == 1 && context &&
                      EVP_EncryptInit_ex(context.get(), cipher, nullptr, asBytes(key).data(), nonce) &&
                      EVP_EncryptUpdate(context.get(), body, &length, plain.data(), static_cast<int>(plain.size())) &&
                      EVP_EncryptFinal_ex(context.get(), body + length, &length) &&
                      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag);
    if (!done) return std::nullopt;
    return sealed;
}

std::optional<std::string> unseal(std::string_view key, woxByteSpan sealed) {
    const EVP_CIPHER* cipher = sealingCipherFor(key);
    if (!cipher || sealed.size() < kNonceSize + kTagSize || sealed.size() > INT_MAX) return std::nullopt;
    const woxByteSpan nonce = sealed.first(kNonceSize);
    const woxByteSpan body = sealed.subspan(kNonceSize, sealed.size() - kNonceSize - kTagSize);
    woxBytes tag(sealed.end() - kTagSize, sealed.end());

    woxBytes plain(body.size());
    const woxHandle<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> context(EVP_CIPHER_CTX_new());
    int length = 0;
    const bool opened =
        context && EVP_DecryptInit_ex(context.get(), cipher, nullptr, asBytes(key).data(), nonce.data()) &&
        EVP_DecryptUpdate(context.get(), plain.data(), &length, body.data(), static_cast<int>(body.size())) &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) &&
        EVP_DecryptFinal_ex(context.get(), plain.data() + length, &length) > 0;
    if (!opened) return std::nullopt;
    const std::string_view text = asText(plain);
    return std::string(text.substr(0, text.find('\0')));
}

/// The text after the mark of the sealed form, which may follow blanks; nothing for the older form.
std::optional<std::string_view> sealedPart(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || !text.substr(start).starts_with(kSealedPrefix)) return std::nullopt;
    return text.substr(start + kSealedPrefix.size());
}

const woxPasswordCipher& pooledCipher() {
    return *woxGlobalDSPool::getSingleton()->getPasswordCipher();
}

}  // namespace

woxNullableText woxOpensslHandler::encryptAES(const char* key, const char* iv, const char* password) const {
    if (!password) return {};
    const auto encrypted = runCipher(Direction::Encrypt, orEmpty(key), orEmpty(iv), asBytes(password));
    if (!encrypted) return {};
    return woxUtils::bin2hex(*encrypted, true);
}

woxNullableText woxOpensslHandler::sealAES(const char* key, const char* password) const {
    if (!password) return {};
    if (*password == '\0') return std::string();
    const auto sealed = seal(orEmpty(key), password);
    if (!sealed) return {};
    return std::string(kSealedPrefix) + woxUtils::bin2hex(*sealed, true);
}

woxNullableText woxOpensslHandler::decryptAES(const char* key, const char* iv, const char* text) const {
    if (!text) return {};
    if (const auto sealed = sealedPart(text)) {
        auto password = unseal(orEmpty(key), woxUtils::hex2bin(*sealed));
        if (!password) return {};
        return std::move(*password);
    }
    const auto password = runCipher(Direction::Decrypt, orEmpty(key), orEmpty(iv), woxUtils::hex2bin(text));
    if (!password) return {};
    return std::string(asText(*password));
}

woxNullableText woxOpensslHandler::encrypt(const char* password) const {
    return sealAES(theIni().getPasswordKey(), password);
}

woxNullableText woxOpensslHandler::decrypt(const char* text) const {
    return decryptAES(theIni().getPasswordKey(), theIni().getPasswordIV(), text);
}

woxNullableText encryptConfiguredPassword(const char* password) {
    return pooledCipher().encrypt(password);
}

woxNullableText decryptConfiguredPassword(const char* text) {
    return pooledCipher().decrypt(text);
}
