#include <GlobalParams.h>
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "pdfext/woxXPDFParams.h"
#include "pdfext/xpdfLibrary.h"
#include "tests/support/Paths.h"
#include "tests/support/Process.h"

namespace {

struct Received {
    ErrorCategory category;
    int position;
    std::string message;
};

std::vector<Received> receivedByA;
std::vector<Received> receivedByB;

void handlerA(void*, ErrorCategory category, int position, char* message) {
    receivedByA.push_back({category, position, message});
}

void handlerB(void*, ErrorCategory category, int position, char* message) {
    receivedByB.push_back({category, position, message});
}

class Library : public ::testing::Test {
protected:
    Library() {
        receivedByA.clear();
        receivedByB.clear();
    }
    ~Library() override {
        xpdf_setErrorHandler(nullptr, nullptr);
        xpdf_finalizeLibrary();
    }
};

TEST_F(Library, NamesTheCategoriesAndNothingElse) {
    EXPECT_STREQ(xpdf_getErrorCategoryName(errSyntaxWarning), "Syntax Warning");
    EXPECT_STREQ(xpdf_getErrorCategoryName(errIO), "I/O Error");
    EXPECT_STREQ(xpdf_getErrorCategoryName(errInternal), "Internal Error");
    EXPECT_STREQ(xpdf_getErrorCategoryName(static_cast<ErrorCategory>(8)), "");
    EXPECT_STREQ(xpdf_getErrorCategoryName(static_cast<ErrorCategory>(-1)), "");
    // The version of the library that is linked.
    EXPECT_EQ(xpdf_getVersion() + std::string("\n"), test::outputOf({"pkg-config", "--modversion", "poppler"}));
}

TEST_F(Library, SwapsHandlersAndGivesTheLastOneBack) {
    xpdf_initializeLibrary();
    EXPECT_EQ(xpdf_setErrorHandler(handlerA, nullptr), nullptr);
    EXPECT_EQ(xpdf_setErrorHandler(handlerB, nullptr), handlerA);
    error(errSyntaxError, 12, "to {0:s}", "B");
    EXPECT_EQ(xpdf_setErrorHandler(handlerA, nullptr), handlerB);
    // A second initialisation keeps what is installed.
    xpdf_initializeLibrary();
    EXPECT_EQ(xpdf_getErrorHandler(), handlerA);
    error(errIO, -1, "to A\x01");
    ASSERT_EQ(receivedByB.size(), 1U);
    EXPECT_EQ(receivedByB[0].message, "to B");
    EXPECT_EQ(receivedByB[0].position, 12);
    ASSERT_EQ(receivedByA.size(), 1U);
    EXPECT_EQ(receivedByA[0].message, "to A<01>");
    EXPECT_EQ(receivedByA[0].category, errIO);
}

TEST_F(Library, AScopeGivesBackTheHandlerAndDataItFound) {
    int data = 0;
    xpdf_setErrorHandler(handlerA, &data);
    {
        const XPDFErrorHandlerScope outer(handlerB, nullptr);
        {
            const XPDFErrorHandlerScope inner(handlerA, nullptr);
            error(errIO, -1, "inner");
        }
        error(errIO, -1, "outer");
    }
    EXPECT_EQ(xpdf_getErrorHandler(), handlerA);
    EXPECT_EQ(xpdf_getErrorHandlerData(), &data);
    ASSERT_EQ(receivedByA.size(), 1U);
    EXPECT_EQ(receivedByA[0].message, "inner");
    ASSERT_EQ(receivedByB.size(), 1U);
    EXPECT_EQ(receivedByB[0].message, "outer");

    // One that ends while another covers it leaves the covering one in place.
    auto first = std::make_unique<XPDFErrorHandlerScope>(handlerB, nullptr);
    const XPDFErrorHandlerScope second(handlerA, nullptr);
    first.reset();
    EXPECT_EQ(xpdf_getErrorHandler(), handlerA);
    EXPECT_EQ(xpdf_getErrorHandlerData(), nullptr);
}

TEST_F(Library, CountsRepairsAsSyntaxErrorsAndMissingFontsAsFailures) {
    xpdf_setErrorHandler(handlerA, nullptr);
    error(errInternal, -1, "xref num 7 not found but needed, try to reconstruct");
    error(errSyntaxError, -1, "Couldn't create a font for 'Foo'");
    error(errSyntaxWarning, -1, "Couldn't find a font for 'Foo'");
    error(errInternal, -1, "something else");
    ASSERT_EQ(receivedByA.size(), 4U);
    EXPECT_EQ(receivedByA[0].category, errSyntaxError);
    EXPECT_EQ(receivedByA[1].category, errInternal);
    EXPECT_EQ(receivedByA[2].category, errInternal);
    EXPECT_EQ(receivedByA[3].category, errInternal);
}

TEST_F(Library, RebasesRelativePathsWithoutASeparator) {
    struct Case {
        const char* baseDir;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"/opt/conf/", "/usr/share/fonts", "/usr/share/fonts"},
        {"/opt/conf/", "fonts/a.pfb", "/opt/conf/fonts/a.pfb"},
        {"/opt/conf", "fonts", "/opt/conffonts"},
        {"/opt/conf/", "", ""},
    };
    for (const Case& c : cases) {
        const woxXPDFParams params(nullptr, c.baseDir);
        GooString path(c.path);
        updatePath(&params, &path);
        EXPECT_EQ(path.toStr(), c.expected);
    }
    GooString untouched("a");
    updatePath(nullptr, &untouched);
    EXPECT_EQ(untouched.toStr(), "a");
}

TEST_F(Library, ReadsOnlyTheNamedConfigurationWithItsIncludes) {
    const test::TempDir dir;
    const std::string base = dir.path() + "/";
    test::writeFile(dir / "other.cfg", "textEncoding UTF-8\n");
    test::writeFile(dir / "main.cfg", "# a comment\ninclude other.cfg\nfontDir\ninclude missing.cfg\n");
    xpdf_setErrorHandler(handlerA, nullptr);
    woxXPDFParams& params = woxXPDFParams::create((dir / "main.cfg").c_str(), base.c_str());
    EXPECT_EQ(globalParams->getTextEncodingName(), "UTF-8");
    ASSERT_EQ(receivedByA.size(), 2U);
    EXPECT_EQ(receivedByA[0].message, "Bad 'fontDir' config file command (" + (dir / "main.cfg") + ":3)");
    EXPECT_EQ(receivedByA[1].message,
              "Couldn't find included config file: 'missing.cfg' (" + (dir / "main.cfg") + ":4)");
    EXPECT_EQ(receivedByA[1].category, errConfig);
    EXPECT_EQ(params.getCustomFilterStream(), nullptr);
    params.setCustomFilterStream({1, CustomFilterStream::kFlate});
    EXPECT_TRUE(params.routes(CustomFilterStream::kFlate));
    EXPECT_FALSE(params.routes(CustomFilterStream::kCCITT));

    woxXPDFParams::create(nullptr, base.c_str());
    EXPECT_EQ(globalParams->getTextEncodingName(), "Latin1");
    woxXPDFParams::destroy();
    EXPECT_EQ(globalParams, nullptr);
}

TEST_F(Library, RebasesFileArgumentsAndReportsCommandsOfTheWrongShape) {
    const test::TempDir dir;
    const std::string base = dir.path() + "/";
    test::writeFile(dir / "main.cfg",
                    "fontFile Foo fonts/foo.pfb\nfontFileCC Adobe-Japan1\npsFile\nunicodeToUnicode Foo\n"
                    "errQuiet maybe\npsFile out.ps\nfontFileCC Adobe-Japan1 cjk.ttf\n");
    xpdf_setErrorHandler(handlerA, nullptr);
    woxXPDFParams::create((dir / "main.cfg").c_str(), base.c_str());
    const std::unique_ptr<GooString> fontFile(globalParams->findFontFile("Foo"));
    ASSERT_NE(fontFile, nullptr);
    EXPECT_EQ(fontFile->toStr(), base + "fonts/foo.pfb");
    std::vector<std::string> messages;
    for (const Received& received : receivedByA) messages.push_back(received.message);
    const std::string at = " config file command (" + (dir / "main.cfg") + ":";
    EXPECT_THAT(messages, ::testing::ElementsAre("Bad 'fontFileCC'" + at + "2)", "Bad 'psFile'" + at + "3)",
                                                 "Bad 'unicodeToUnicode'" + at + "4)", "Bad 'errQuiet'" + at + "5)"));
    woxXPDFParams::destroy();
}

}  // namespace
