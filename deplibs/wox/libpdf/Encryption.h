#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "deplibs/wox/libpdf/Syntax.h"
#include "deplibs/wox/libpdf/Types.h"

namespace zpdf {

struct Security {
    std::string ownerPassword;
    std::string userPassword;
    int keyBits = 256;  ///< 256, 128 or 40.
    /// The standard handler's bits for what a user may do (4 print, 8 modify, ...), without the reserved ones.
    uint32_t permissions = 0;
};

/// Whether the standard handler has a cipher for that key length.
bool isKnownKeyLength(int keyBits);

/// The standard security handler: AES-256 (revision 6) for 256-bit keys, AES-128 (revision 4) for 128-bit keys, and
/// RC4 (revision 2) for 40-bit keys, which only the oldest readers need and which protects little. Any other key
/// length is refused with an `Error`. Each string and stream of an AES file has an initialisation vector of its own.
class Encryption {
public:
    Encryption(const Security& security, std::string_view fileId);

    const Dict& dictionary() const { return dictionary_; }
    std::string encrypt(Ref object, std::string_view bytes) const;
    /// The notation of a value with each of its strings encrypted.
    std::string encryptStrings(Ref object, std::string_view notation) const;

    /// The oldest version of the format that knows the cipher.
    static Version versionFor(const Security& security);
    /// The catalogue's developer extensions that the cipher needs, if any.
    static std::optional<Dict> extensionsFor(const Security& security);

private:
    enum class Cipher { RC4, AES128, AES256 };

    void setUpRevision6(const Security& security);
    void setUpRevision2Or4(const Security& security, std::string_view fileId);

    Cipher cipher_ = Cipher::AES256;
    std::string key_;
    Dict dictionary_;
};

std::string md5(std::string_view bytes);

}  // namespace zpdf
