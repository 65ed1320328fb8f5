#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace zpdf {

struct Signature {
    std::string certificateFile;  ///< PKCS#12
    std::string password;
    std::string name;
    std::string reason;
    std::string location;
};

/// Makes a detached PKCS#7 signature with SHA-512 over bytes that pass by once, so even a pipe can be signed.
class Signer {
public:
    explicit Signer(const Signature& signature);
    ~Signer();

    void update(std::string_view bytes);
    /// What to reserve for the result of `finish`.
    size_t largestSize() const;
    std::string finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace zpdf
