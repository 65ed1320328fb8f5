#include "core/Parser/LPDParser/woxShippedScript.h"

#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "core/Base/woxUtils.h"

namespace {

// The build writes in the digest of the script it installs.
constexpr std::string_view kShippedScriptDigest = SKARVEL_SHIPPED_SCRIPT_SHA256;

std::string sha256Hex(const woxBytes& bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) return {};
    std::string hex;
    hex.reserve(2 * size);
    for (unsigned int index = 0; index < size; ++index) {
        std::array<char, 3> pair{};
        std::snprintf(pair.data(), pair.size(), "%02x", digest[index]);
        hex += pair.data();
    }
    return hex;
}

}  // namespace

bool isShippedPageScript(const char* path) {
    if (!path) return false;
    const std::optional<woxBytes> script = woxUtils::readFile(path);
    return script && sha256Hex(*script) == kShippedScriptDigest;
}
