#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Document/woxPageTextList.h"
#include "core/DataStructures/Document/woxUserData.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/Program/SDK/skarvel.h"
#include "core/Program/SDK/woxCListUserData.h"
#include "core/Program/SDK/woxSDKKernel.h"
#include "tests/support/PoolTest.h"
#include "tests/support/Process.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class SDKInterface : public test::PoolTest {};

TEST_F(SDKInterface, BuildsTheComponentReportOnceFromTheVersionItStartsWith) {
    const std::string version = skarvel_getVersion();
    EXPECT_THAT(version, StartsWith("Skarvel SDK v5.0.83 [Built for Linux 64-bit on "));
    const char* report = skarvel_getVersionAll();
    EXPECT_THAT(report, StartsWith(version + "\n"));
    EXPECT_THAT(report, HasSubstr("UUID Library                        : V1.6.2\n"));
    EXPECT_EQ(skarvel_getVersionAll(), report);
    EXPECT_STREQ(skarvel_getBuildVersion(), "5.0.83");
    EXPECT_EQ(skarvel_getPatchReleaseAsInt(), 83);
}

// Each as the library itself, or the tool of its own package, tells it.
TEST_F(SDKInterface, NamesTheVersionsOfTheLibrariesThatAreLinked) {
    const std::string report = skarvel_getVersionAll();
    const auto line = [](std::string name, const std::string& version) {
        name.resize(36, ' ');
        return name + ": V" + version + "\n";
    };
    const auto packageVersion = [](const char* package) {
        return test::outputOf({"pkg-config", "--modversion", package});
    };
    const auto firstLine = [](std::string text) { return text.substr(0, text.find('\n')); };
    EXPECT_THAT(report, HasSubstr(line("Perl", test::outputOf({"perl", "-e", "printf '%vd', $^V"}))));
    EXPECT_THAT(report, HasSubstr(line("Poppler Library", firstLine(packageVersion("poppler")))));
    EXPECT_THAT(report, HasSubstr(line("GD Library", firstLine(packageVersion("gdlib")))));
    EXPECT_THAT(report, HasSubstr(line("    TIFF Library", firstLine(packageVersion("libtiff-4")))));
    const std::string zint = test::outputOf({"dpkg-query", "-W", "-f=${Version}", "libzint-dev"});
    EXPECT_THAT(report, HasSubstr("Zint                            : " + zint.substr(0, zint.find_first_of("-+~"))));
    EXPECT_THAT(report, HasSubstr("    Tarn IOCA Library               : V1.8\n"));
    // One line for each component: no copyright notices between them.
    EXPECT_THAT(report, Not(HasSubstr("Copyright")));
}

TEST_F(SDKInterface, SetsSettingsByKeyAndRefusesUnknownKeys) {
    EXPECT_EQ(setParameter("ImageMaxCacheSize", "2"), 0);
    EXPECT_STREQ(getParameter("ImageMaxCacheSize"), "2097152");
    EXPECT_EQ(setParameter("NoSuchSetting", "2"), -1);
    EXPECT_EQ(setParameter(nullptr, "2"), -1);
    EXPECT_EQ(getParameter("NoSuchSetting"), nullptr);
}

TEST_F(SDKInterface, KeepsTheIniDirectoryOnceTheIniIsLoaded) {
    theIni().addSectionLoaded(IniSection::Settings);
    setIniPath("/elsewhere");
    EXPECT_THAT(console.take(), HasSubstr("setIniPath( /elsewhere ) ignored, as it is called after loading ini\n"));
    setIniPath(nullptr);
    EXPECT_THAT(console.take(), HasSubstr("setIniPath called with NULL value, discarded\n"));
}

TEST_F(SDKInterface, AnswersNullListsAndUnknownEntriesAsSpecified) {
    EXPECT_EQ(processPrimaryConfigProperties(nullptr), -1);
    EXPECT_EQ(setIniParameters(nullptr), 1);
    EXPECT_EQ(reportUnsupportedAPI(nullptr), -1);
    EXPECT_EQ(reportUnsupportedAPI("skarvel_print"), 0);
    EXPECT_THAT(console.take(), HasSubstr("Error! API skarvel_print not supported\n"));
}

TEST_F(SDKInterface, DecryptsWhatItEncrypted) {
    const std::unique_ptr<char[]> encrypted(skarvel_encryptPassword("a longer secret, with blanks"));
    ASSERT_NE(encrypted, nullptr);
    const std::unique_ptr<char[]> decrypted(skarvel_decryptPassword(encrypted.get()));
    EXPECT_STREQ(decrypted.get(), "a longer secret, with blanks");
    EXPECT_EQ(skarvel_encryptPassword(nullptr), nullptr);
}

TEST_F(SDKInterface, PutsTheTextsItIsGivenOnThePagesOfTheirSelector) {
    char words[] = "Copy", name[] = "X0GT10", codePage[] = "T1V10500";
    _c_woxFontObject font{name, nullptr, codePage, 7, 110};
    const _c_woxTextObject withFont{words, 10, 20, 90, 0x0000FF, 240, &font};
    const _c_woxTextObject plain{words, 0, 0, 0, 0, 1440, nullptr};
    addText(5, &withFont);
    addText(5, nullptr);
    addText(5, &plain);

    const auto* objects = woxGlobalDSPool::getSingleton()->getPageTextList()->getUserText(5)->getObjectList();
    ASSERT_EQ(objects->getCount(), 2);
    const auto& text = static_cast<const woxTextObject&>(*objects->getElementAt(0));
    EXPECT_STREQ(text.getText(), "Copy");
    EXPECT_EQ(text.getAbsolutePos(), (_woxFloatPoint{10, 20}));
    EXPECT_EQ(text.getIAxisRot(), 90);
    EXPECT_EQ(text.getForeColor(), 0x0000FF);
    EXPECT_EQ(text.getUnitsPerInch(), 240);
    woxAFPFont* afpFont = text.getAfpFont();
    ASSERT_NE(afpFont, nullptr);
    EXPECT_STREQ(afpFont->getAfpFontName(), "X0GT10");
    EXPECT_EQ(afpFont->getWidth(), 7);
    EXPECT_EQ(afpFont->getHeight(), 110);
    EXPECT_STREQ(afpFont->getMappedCodePage()->getEncoding(), "T1V10500");
    EXPECT_EQ(static_cast<const woxTextObject&>(*objects->getElementAt(1)).getAfpFont(), nullptr);
}

TEST(CListUserData, NeverStatesMoreBytesThanThereAre) {
    const unsigned char bytes[] = {1, 2, 3};
    woxUserData held;
    held.setData(bytes, 3);
    woxUserData dropped = held;
    dropped.setData(nullptr, 0);

    woxCListUserData list;
    list.add(&held);
    list.add(&dropped);
    EXPECT_EQ(list.getUserDataList()->length, 3U);
    EXPECT_EQ(list.getUserDataList()->next->length, 0U);
    EXPECT_EQ(list.getUserDataList()->next->next, nullptr);
}

}  // namespace
