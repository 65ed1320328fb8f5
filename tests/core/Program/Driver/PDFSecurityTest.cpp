#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Converter.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

struct Cipher {
    const char* security;
    const char* revision;
    const char* method;
};

// Without a key length the output has the strongest cipher; each reader opens it with the user password only.
TEST(PDFSecurity, EncryptsWithAESUnlessRC4IsAskedForAndReadsItsOwnOutputBack) {
    const Cipher ciphers[] = {
        {"-ps:boss,clerk", "R = 6", "AESv3"},
        {"-ps:boss,clerk,256", "R = 6", "AESv3"},
        {"-ps:boss,clerk,128", "R = 4", "AESv2"},
        {"-ps:boss,clerk,40", "R = 2", nullptr},
    };
    for (const Cipher& cipher : ciphers) {
        SCOPED_TRACE(cipher.security);
        test::Converter converter;
        const test::ProcessResult result = converter.run({"-PDF", cipher.security, test::samplePath("letter.afp")});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ((result.out + result.err).find("which is weak") != std::string::npos, cipher.method == nullptr);
        const std::string pdf = converter.onlyOutput();

        const std::string shown = test::outputOf({"qpdf", "--show-encryption", "--password=clerk", pdf});
        EXPECT_THAT(shown, AllOf(HasSubstr(cipher.revision), HasSubstr("is user password")));
        if (cipher.method) {
            EXPECT_THAT(shown, HasSubstr("stream encryption method: " + std::string(cipher.method)));
        }
        EXPECT_THAT(test::outputOf({"qpdf", "--show-encryption", pdf}), HasSubstr("Incorrect password supplied"));
        EXPECT_THAT(test::outputOf({"qpdf", "--check", "--password=clerk", pdf}),
                    HasSubstr("No syntax or stream encoding errors"));
        EXPECT_THAT(test::outputOf({"pdftotext", "-upw", "clerk", pdf, "-"}), HasSubstr("Annual notice"));
        EXPECT_NE(test::run({"pdftotext", pdf, "-"}).status, 0);
        EXPECT_THAT(test::outputOf({"mutool", "draw", "-p", "clerk", "-F", "txt", pdf}), HasSubstr("Annual"));
        EXPECT_NE(test::run({"mutool", "draw", "-F", "txt", pdf}).status, 0);

        test::Converter reader;
        const std::string copy = reader.dir.write("encrypted.pdf", test::readFile(pdf));
        EXPECT_EQ(reader.run({"-ASCII", copy}).status, 25);
        const test::ProcessResult read = reader.run({"-ASCII", "-ps:,clerk", copy});
        ASSERT_EQ(read.status, 0) << read.err;
        EXPECT_THAT(test::readFile(reader.onlyOutput()), HasSubstr("Annual notice"));
    }
}

// PDF/UA claims its text for screen readers, which must then be let in, whatever else the flags keep out.
TEST(PDFSecurity, LetsAssistiveTechnologyIntoEncryptedPDFUA) {
    const std::pair<const char*, bool> cases[] = {{"-ps:boss,clerk", false}, {"-ps:boss,clerk,256,1", true}};
    for (const auto& [security, warned] : cases) {
        SCOPED_TRACE(security);
        test::Converter converter;
        const test::ProcessResult result =
            converter.run({"-PDFUA", "-olang:en-US", security, test::samplePath("letter.afp")});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(test::toldOnce(result, "granting that permission"), warned) << result.err;
        const std::string shown =
            test::outputOf({"qpdf", "--show-encryption", "--password=clerk", converter.onlyOutput()});
        EXPECT_THAT(shown, AllOf(HasSubstr("extract for accessibility: allowed"),
                                 HasSubstr("extract for any purpose: not allowed")));
        EXPECT_THAT(shown, HasSubstr(warned ? "print low resolution: allowed" : "print low resolution: not allowed"));
    }
    // Plain PDF keeps what the flags say.
    test::Converter converter;
    ASSERT_EQ(converter.run({"-PDF", "-ps:boss,clerk", test::samplePath("letter.afp")}).status, 0);
    EXPECT_THAT(test::outputOf({"qpdf", "--show-encryption", "--password=clerk", converter.onlyOutput()}),
                HasSubstr("extract for accessibility: not allowed"));
}

// RC4 with a 40-bit key has no permission for assistive technology apart from copying, so PDF/UA refuses it.
TEST(PDFSecurity, RefusesEncryptedPDFUAThatCannotLetAssistiveTechnologyIn) {
    test::Converter converter;
    const test::ProcessResult result =
        converter.run({"-PDFUA", "-olang:en-US", "-ps:boss,clerk,40", test::samplePath("letter.afp")});
    EXPECT_EQ(result.status, 256 - 50) << result.err;
    EXPECT_TRUE(test::toldOnce(result, "not allowed for PDF/UA output")) << result.err;
    EXPECT_THAT(result.out + result.err, Not(HasSubstr("clerk")));
    EXPECT_TRUE(converter.outputs().empty());
}

TEST(PDFSecurity, RefusesAKeyLengthThatNoCipherHasAndWritesNothing) {
    test::Converter converter;
    const test::ProcessResult result = converter.run({"-PDF", "-ps:boss,clerk,64", test::samplePath("letter.afp")});
    EXPECT_EQ(result.status, 256 - 48);
    EXPECT_THAT(result.out + result.err,
                AllOf(HasSubstr("Parameter Name: PDFSecurity, Value: <64>"), Not(HasSubstr("clerk"))));
    EXPECT_TRUE(converter.outputs().empty());
}

}  // namespace
