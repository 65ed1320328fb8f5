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

TEST_F(Password, StoredFormsStayReadable) {
    EXPECT_STREQ(encryptConfiguredPassword("secret").get(), "46D35E59-9254");
    EXPECT_STREQ(encryptConfiguredPassword("correct horse battery").get(),
                 "56D94F59-9243CB33-17639164-CEA7B41D-93A4E85B-94");
    EXPECT_STREQ(decryptConfiguredPassword("46d3 5e59\n9254 7").get(), "secret");
    EXPECT_STREQ(encryptConfiguredPassword("").get(), "");
    EXPECT_STREQ(decryptConfiguredPassword("--").get(), "");
    EXPECT_FALSE(woxOpensslHandler().decryptAES("12345678901234567890", "1234567890123456", "46"));
}

TEST_F(Password, AnotherKeyGivesWhatOpensslGives) {
    const std::string password = "longer than one block of the cipher";
    const std::string iv = "fedcba9876543210";
    ASSERT_EQ(theIni().setAttribute("PasswordIV", iv.c_str(), true), 0);
    for (const size_t length : {16, 24, 32}) {
        const std::string key(length, 'k');
        theIni().setAttribute("PasswordKey", key.c_str(), true);
        const std::string expected = test::outputOf(
            {"openssl", "enc", formatText("-aes-%zu-cfb", length * 8), "-K", hex(key), "-iv", hex(iv)}, password);
        const woxNullableText encrypted = encryptConfiguredPassword(password.c_str());
        EXPECT_EQ(asText(woxUtils::hex2bin(encrypted.view())), expected);
        EXPECT_EQ(decryptConfiguredPassword(encrypted.get()).view(), password);
    }
}

// A quiet console must not hide that the passwords stay bound to the public default key.
TEST_F(Password, AKeyOfTheWrongLengthIsRefusedAndNoKeyIsShown) {
    for (const char* quiet : {"off", "on"}) {
        theIni().setQuiet(quiet);
        for (const char* key : {"PasswordKey", "PasswordIV"}) {
            theIni().setAttribute(key, "Secret", true);
            EXPECT_THAT(console.take(), AllOf(HasSubstr(key), Not(HasSubstr("Secret")))) << "quiet " << quiet;
            EXPECT_EQ(theIni().getAttribute(key), nullptr);
        }
    }
    EXPECT_STREQ(encryptConfiguredPassword("secret").get(), "46D35E59-9254");
}

}  // namespace
