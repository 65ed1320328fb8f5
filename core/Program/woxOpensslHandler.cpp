#include "core/Program/woxOpensslHandler.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

woxNullableText woxOpensslHandler::decryptAES(const char* key, const char* iv, const char* text) const {
    if (!text) return {};
    const auto password = runCipher(Direction::Decrypt, orEmpty(key), orEmpty(iv), woxUtils::hex2bin(text));
    if (!password) return {};
    return std::string(asText(*password));
}

woxNullableText woxOpensslHandler::encrypt(const char* password) const {
    return encryptAES(theIni().getPasswordKey(), theIni().getPasswordIV(), password);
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
