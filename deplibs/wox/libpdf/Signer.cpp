#include "deplibs/wox/libpdf/Signer.h"

#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/pkcs7.h>

#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libpdf/Error.h"

namespace zpdf {
namespace {

constexpr int kFlags = PKCS7_DETACHED | PKCS7_BINARY | PKCS7_PARTIAL | PKCS7_NOSMIMECAP;
constexpr size_t kRoomForAttributes = 2048;

void freeChain(STACK_OF(X509) * chain) {
    sk_X509_pop_free(chain, X509_free);
}

void check(bool succeeded, const std::string& failure) {
    if (succeeded) return;
    const std::string reason = orEmpty(ERR_reason_error_string(ERR_peek_error()));
    ERR_clear_error();
    throw Error(reason.empty() ? failure : failure + ": " + reason);
}

}  // namespace

struct Signer::State {
    woxHandle<PKCS7, PKCS7_free> message;
    woxHandle<BIO, BIO_free_all> digest;
    size_t largestSize = kRoomForAttributes;
};

Signer::Signer(const Signature& signature) : state_(std::make_unique<State>()) {
    const woxHandle<BIO, BIO_free> file(BIO_new_file(signature.certificateFile.c_str(), "rb"));
    const woxHandle<PKCS12, PKCS12_free> store(file ? d2i_PKCS12_bio(file.get(), nullptr) : nullptr);
    check(store != nullptr, "Cannot read the certificate file " + signature.certificateFile);

    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* chain = nullptr;
    const bool opened = PKCS12_parse(store.get(), signature.password.c_str(), &key, &certificate, &chain);
    const woxHandle<EVP_PKEY, EVP_PKEY_free> keyOwner(key);
    const woxHandle<X509, X509_free> certificateOwner(certificate);
    const woxHandle<STACK_OF(X509), freeChain> chainOwner(chain);
    check(opened && key && certificate, "Cannot take a key and certificate from " + signature.certificateFile);

    state_->message.reset(PKCS7_sign(nullptr, nullptr, chain, nullptr, kFlags));
    check(state_->message && PKCS7_sign_add_signer(state_->message.get(), certificate, key, EVP_sha512(), kFlags),
          "Cannot sign with " + signature.certificateFile);
    state_->digest.reset(PKCS7_dataInit(state_->message.get(), nullptr));
    check(state_->digest != nullptr, "Cannot begin the signature");

    state_->largestSize += EVP_PKEY_get_size(key) + i2d_X509(certificate, nullptr);
    for (int i = 0; i < sk_X509_num(chain); ++i) state_->largestSize += i2d_X509(sk_X509_value(chain, i), nullptr);
}

Signer::~Signer() = default;

void Signer::update(std::string_view bytes) {
    size_t written = 0;
    check(bytes.empty() ||
              (BIO_write_ex(state_->digest.get(), bytes.data(), bytes.size(), &written) && written == bytes.size()),
          "Cannot digest the document");
}

size_t Signer::largestSize() const {
    return state_->largestSize;
}

std::string Signer::finish() {
    check(PKCS7_dataFinal(state_->message.get(), state_->digest.get()), "Cannot sign the document");
    const int size = i2d_PKCS7(state_->message.get(), nullptr);
    check(size > 0 && static_cast<size_t>(size) <= largestSize(), "Cannot encode the signature");
    std::string encoded(size, '\0');
    auto* out = reinterpret_cast<unsigned char*>(encoded.data());
    i2d_PKCS7(state_->message.get(), &out);
    return encoded;
}

}  // namespace zpdf
