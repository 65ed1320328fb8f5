#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "deplibs/wox/libpdf/Syntax.h"

namespace zpdf {

struct Security {
    std::string ownerPassword;
    std::string userPassword;
    int keyBits = 40;  ///< Anything above 40 gives 128.
    /// The standard handler's bits for what a user may do (4 print, 8 modify, ...), without the reserved ones.
    uint32_t permissions = 0;
};

/// The standard security handler with RC4: revision 2 for 40-bit keys, revision 3 for 128-bit keys.
class Encryption {
public:
    Encryption(const Security& security, std::string_view fileId);

    const Dict& dictionary() const { return dictionary_; }
    std::string encrypt(Ref object, std::string_view bytes) const;
    /// The notation of a value with each of its strings encrypted.
    std::string encryptStrings(Ref object, std::string_view notation) const;

private:
    std::string key_;
    Dict dictionary_;
};

std::string md5(std::string_view bytes);

}  // namespace zpdf
