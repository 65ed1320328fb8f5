#include <functional>

#include <gmock/gmock.h>

#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Program/woxOpensslHandler.h"
#include "deplibs/wox/common/woxText.h"
#include "tests/support/PoolTest.h"
#include "tests/support/Process.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class Password : public test::PoolTest {};

std::string hex(std::string_view text) {
    return woxUtils::bin2hex(asBytes(text), false);
}

// Ini files written before the sealed form keep working.
TEST_F(Password, ReadsTheOlderFormAsEver) {
    EXPECT_STREQ(decryptConfiguredPassword("46D35E59-9254").get(), "secret");
    EXPECT_STREQ(decryptConfiguredPassword("56D94F59-9243CB33-17639164-CEA7B41D-93A4E85B-94").get(),
                 "correct horse battery");
    EXPECT_STREQ(decryptConfiguredPassword("46d3 5e59\n9254 7").get(), "secret");
    EXPECT_STREQ(decryptConfiguredPassword("--").get(), "");
    EXPECT_FALSE(woxOpensslHandler().decryptAES("12345678901234567890", "1234567890123456", "46"));
}

TEST_F(Password, ReadsTheOlderFormOfAnyKeyAsOpensslWritesIt) {
    const std::string password = "longer than one block of the cipher";
    const std::string iv = "fedcba9876543210";
    ASSERT_EQ(theIni().setAttribute("PasswordIV", iv.c_str(), true), 0);
    for (const size_t length : {16, 24, 32}) {
        const std::string key(length, 'k');
        theIni().setAttribute("PasswordKey", key.c_str(), true);
        const std::string older = test::outputOf(
            {"openssl", "enc", formatText("-aes-%zu-cfb", length * 8), "-K", hex(key), "-iv", hex(iv)}, password);
        EXPECT_EQ(decryptConfiguredPassword(woxUtils::bin2hex(asBytes(older), true).c_str()).view(), password);
        EXPECT_EQ(decryptConfiguredPassword(encryptConfiguredPassword(password.c_str()).get()).view(), password);
    }
}

/// The bytes of a stored form after its mark.
std::string sealedBytes(const woxNullableText& stored) {
    return std::string(asText(woxUtils::hex2bin(stored.view().substr(3))));
}

// One stored password that is known must tell nothing of another, and equal passwords must not look equal.
TEST_F(Password, WritesEachPasswordUnderAVectorOfItsOwn) {
    const std::string longest(255, 'p');
    for (const std::string& password : {std::string("a"), std::string("secret"), longest}) {
        SCOPED_TRACE(password.size());
        const woxNullableText first = encryptConfiguredPassword(password.c_str());
        const woxNullableText second = encryptConfiguredPassword(password.c_str());
        EXPECT_TRUE(first.view().starts_with("v2:")) << first.view();
        EXPECT_NE(first.view(), second.view());
        EXPECT_EQ(decryptConfiguredPassword(first.get()).view(), password);
        EXPECT_EQ(decryptConfiguredPassword(second.get()).view(), password);
    }
    // Passwords of one block of padding have stored forms of one length.
    EXPECT_EQ(encryptConfiguredPassword("a").view().size(), encryptConfiguredPassword("fifteen letters").view().size());
    EXPECT_STREQ(encryptConfiguredPassword("").get(), "");

    const std::string known = "known password!", other = "other password!";
    const std::string knownBytes = sealedBytes(encryptConfiguredPassword(known.c_str()));
    const std::string otherBytes = sealedBytes(encryptConfiguredPassword(other.c_str()));
    std::string recovered;
    for (size_t i = 0; i < known.size(); ++i) recovered += knownBytes[12 + i] ^ otherBytes[12 + i] ^ known[i];
    EXPECT_NE(recovered, other);
}

TEST_F(Password, FindsOutAWrongKeyOrAChangedText) {
    const woxNullableText stored = encryptConfiguredPassword("secret");
    std::string changed(stored.view());
    changed[5] = changed[5] == '0' ? '1' : '0';
    EXPECT_FALSE(decryptConfiguredPassword(changed.c_str()));
    EXPECT_FALSE(decryptConfiguredPassword(std::string(stored.view().substr(0, 30)).c_str()));
    EXPECT_FALSE(decryptConfiguredPassword("v2:"));

    ASSERT_EQ(theIni().setAttribute("PasswordKey", std::string(32, 'k').c_str(), true), 0);
    EXPECT_FALSE(decryptConfiguredPassword(stored.get()));
}

// A quiet console must not hide that the passwords would stay bound to the public default key, and a password
// must not be encrypted or decrypted with that key once the site has tried to set its own.
TEST_F(Password, AKeyOfTheWrongLengthIsRefusedAndNoKeyIsShown) {
    const woxNullableText stored = encryptConfiguredPassword("secret");
    for (const char* quiet : {"off", "on"}) {
        theIni().setQuiet(quiet);
        for (const char* key : {"PasswordKey", "PasswordIV"}) {
            theIni().setAttribute(key, "Secret", true);
            EXPECT_THAT(console.take(), AllOf(HasSubstr(key), Not(HasSubstr("Secret")))) << "quiet " << quiet;
            EXPECT_EQ(theIni().getAttribute(key), nullptr);
        }
    }
    for (const auto& call : {std::function([] { encryptConfiguredPassword("secret"); }),
                             std::function([&] { decryptConfiguredPassword(stored.get()); })}) {
        const std::string refusal = test::messageThrownBy(call);
        EXPECT_THAT(refusal, AllOf(HasSubstr("E048"), HasSubstr("PasswordKey"), HasSubstr("a key of 6 characters"),
                                   Not(HasSubstr("Secret"))));
    }

    ASSERT_EQ(theIni().setAttribute("PasswordKey", "Korv7TildeQ83X5nuvPlimHr6GatZe9K", true), 0);
    EXPECT_STREQ(decryptConfiguredPassword(stored.get()).get(), "secret");
    EXPECT_STREQ(decryptConfiguredPassword("46D35E59-9254").get(), "secret");
}

}  // namespace
