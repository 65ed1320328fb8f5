#include <gmock/gmock.h>

#include "core/Base/Config/woxPDFOutConfig.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Streams/woxFTPLogicalLocation.h"
#include "core/Parser/Config/woxZULIniParser.h"
#include "tests/support/PoolTest.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

class IniFile : public test::PoolTest {
protected:
    void useIni(const std::string& text) { theIni().setINIFileName(dir.write("run.ini", text).c_str()); }

    void load(const std::string& text) {
        useIni(text);
        woxZULIniParser(theIni()).parse();
    }
};

TEST_F(IniFile, LooksUpTheFirstSectionAndKeyIgnoringCase) {
    useIni(
        "[ A ]\nkey=spaced\n[a]\r\n;key=comment\n  ;key=indented\n  Key = a, b,,c\r\nkey=second\n"
        "trailing=a,b,\nempty=\nlate=,b\n [B]\nbehind=1\n[A]\nother=1\n");
    woxIniParser parser(theIni());
    EXPECT_FALSE(parser.readSingleEntry("A", "key", ','));
    parser.open();
    EXPECT_THAT(parser.getKeyValuesList("A", "KEY", ','), ElementsAre("a", "b", "", "c"));
    EXPECT_THAT(parser.getKeyValuesList("A", "trailing", ','), ElementsAre("a", "b"));
    EXPECT_STREQ(parser.readSingleEntry("A", "key", '\0').get(), "a, b,,c");
    EXPECT_STREQ(parser.readSingleEntry("A", "behind", ',').get(), "1");
    for (const char* key : {"empty", "late", "other"}) EXPECT_FALSE(parser.readSingleEntry("A", key, ',')) << key;
    EXPECT_EQ(console.take(), "");

    EXPECT_THAT(parser.getSection("C", ','), IsEmpty());
    EXPECT_EQ(console.take(), "E105: [C] section not found in the INI file (run.ini).\r\n");
}

TEST_F(IniFile, ReadsWholeSections) {
    useIni("[List]\na, b,,c\n\nd\n[Keys]\nk = 1, 2\nlast=3");
    woxIniParser parser(theIni());
    parser.open();
    EXPECT_THAT(parser.getSectionList("List", ','), ElementsAre(ElementsAre("a", "b"), ElementsAre("d")));
    EXPECT_THAT(parser.getSection("Keys", ','), ElementsAre(ElementsAre("k", "1", "2"), ElementsAre("last", "3")));
}

TEST_F(IniFile, LinesHaveNoLengthLimit) {
    const std::string title(5000, 't');
    load("[Settings]\nTitle=" + title + "\n;" + std::string(1022, '-') + "Resolution=600\n");
    EXPECT_EQ(theIni().getTitle(), title);
    EXPECT_EQ(theIni().getPageResolution(), 240);
}

TEST_F(IniFile, ReportsAMissingFileOrSection) {
    theIni().setINIFileName((dir / "absent.ini").c_str());
    EXPECT_EQ(test::messageThrownBy([] { woxZULIniParser(theIni()).parse(); }),
              "E104: INI file (absent.ini) not found in path list (" + dir.path() + "/,.)");
    EXPECT_THAT(console.take(), HasSubstr("Searching ini on default path (.)\n"));

    EXPECT_THAT(test::messageThrownBy([&] { load("[Other]\na=1\n"); }), StartsWith("E105: [Settings]"));
    // The refusal names the file, and says it once.
    EXPECT_EQ(console.take(), "E105: [Settings] section not found in the INI file (run.ini).\r\n");
    EXPECT_THAT(test::messageThrownBy([] { woxZULIniParser(theIni()).parseSection("Fast"); }),
                StartsWith("E105: [Fast]"));
}

TEST_F(IniFile, FillsTheSettingsItIsGivenFromTheFileTheyName) {
    useIni("[Settings]\nResolution=200\n[P]\nTitle=pool\n");
    woxIni settings;
    settings.initialize();
    settings.setINIFileName(dir.write("own.ini", "[Settings]\nResolution=300\n[P]\nTitle=own\n").c_str());
    woxZULIniParser(settings).parse();
    woxZULIniParser(settings).parseSection("P");
    EXPECT_EQ(settings.getPageResolution(), 300);
    EXPECT_STREQ(settings.getTitle(), "own");
    EXPECT_EQ(theIni().getPageResolution(), 240);
    EXPECT_STRNE(theIni().getTitle(), "own");
}

TEST_F(IniFile, RoutesEachSectionOnce) {
    load(
        "[settings]\nResolution=200\nno key\n\n[FORMDEF]\nF1A=M1,M2\n[Settings]\nResolution=600\n"
        "[AFPColorTable]\nSky = 0,,0,255\nShort = 0,0\n[Profile]\nResolution=300\n[PDFOutput]\nSignName = Ann\n");
    EXPECT_EQ(theIni().getPageResolution(), 200);
    EXPECT_STREQ(theIni().getFormDefName("M2").get(), "F1A");
    EXPECT_NE(theIni().getAFPColor("Sky"), nullptr);
    EXPECT_EQ(theIni().getAFPColor("Short"), nullptr);
    EXPECT_STREQ(theIni().getPDFOutConfig()->getSignName(), "Ann");
    EXPECT_EQ(console.take(), "");
}

TEST_F(IniFile, ReadsLogicalLocations) {
    load(
        "[Remote]\nType = FTP\nHostName = files:2121\nUserName=me\nInitCommands=a;;b c\n"
        "[Nameless]\nType=ftp\nHostName=files\n[Share]\nType = SMB\n[Empty]\n[Settings]\n[Last]");
    ASSERT_EQ(theIni().getLogicalLocationList().size(), 1U);
    const auto& remote = dynamic_cast<woxFTPLogicalLocation&>(*theIni().getLogicalLocation("Remote"));
    EXPECT_STREQ(remote.getHostName(), "files");
    EXPECT_EQ(remote.getPort(), 2121);
    EXPECT_THAT(*remote.getInitCommands(), ElementsAre("a", "", "b c"));
    EXPECT_EQ(console.take(),
              "Warning! Invalid type (SMB) under logical location Share\n"
              "Warning! Empty entry under section (Empty) to process\n"
              "Warning! Empty entry under section (Last) to process\n");
}

TEST_F(IniFile, TheEchoOfAProfileHidesSecrets) {
    useIni("[P]\nResolution=300\npdfsecurity=Own,Usr\nSignPassword=46\nPasswordIV=0123456789abcdef\n[Q]\nColor=on\n");
    theIni().setDevTest(true);
    woxZULIniParser(theIni()).parseSection("p");
    EXPECT_EQ(console.take(),
              "Parsing Section: p\n  Resolution=300\n  pdfsecurity=***\n  SignPassword=***\n  PasswordIV=***\n");
}

}  // namespace
