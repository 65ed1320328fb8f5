#include <filesystem>
#include <memory>
#include <string>

#include "core/DataStructures/Streams/woxFTPLogicalLocation.h"
#include "tests/core/Base/Config/SettingsTest.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

/// Runs in a directory that holds only conf/pdf and conf/afpcp, with the ini file in conf.
class Paths : public SettingsTest {
protected:
    Paths() {
        fs::current_path(dir.path());
        fs::create_directories("conf/pdf");
        fs::create_directories("conf/afpcp");
        set({{"IniFilename", "conf/run.ini"}});
    }
    ~Paths() override { fs::current_path(home_); }

    static void rebaseAndVerify() {
        ini().updatePathsWithIniBasePath(PathSetting::All);
        ini().verifyPaths();
    }

private:
    fs::path home_ = fs::current_path();
};

TEST_F(Paths, RelativeOnesFollowTheIniFile) {
    set({{"OutputFilePath", "out"},
         {"TempPath", "/var/tmp"},
         {"ScriptProcedure", "perl/own.pm"},
         {"OverlayPath", "a,,/b,@loc"}});
    ini().updatePathsWithIniBasePath(PathSetting::All);
    EXPECT_STREQ(ini().getOutputFilePath(), "conf/out/");
    EXPECT_STREQ(ini().getTempPath(), "/var/tmp/");
    EXPECT_STREQ(ini().getScriptFilename(), "conf/perl/own.pm");
    EXPECT_STREQ(ini().getPDFParseConfFile(), "conf/pdfparser.conf");
    EXPECT_EQ(woxIni::getListPathAsString(ini().getOverlayPathList()), "conf/a/, /b/, @loc, ");
    EXPECT_THAT(ini().getAFPFontPathList(), ElementsAre("conf/samples/resource/"));
}

TEST_F(Paths, OnlyThoseChangedLaterAreRebasedAgainAndListsAreThenChecked) {
    rebaseAndVerify();
    set({{"LogPath", "logs"}, {"FormDefPath", "pdf,missing"}});
    ini().updatePathsWithIniBasePath(ini().getPathsUpdatedFlag());
    EXPECT_STREQ(ini().getLogPath(), "conf/logs/");
    EXPECT_STREQ(ini().getOutputFilePath(), "conf/pdf/");
    EXPECT_THAT(ini().getFormDefPathList(), ElementsAre("conf/pdf/", "conf/"));
    EXPECT_EQ(console.take(),
              "Warning! Invalid Formdef Path List file path conf/missing/\n"
              "Writing the Formdef Path List file in the ini path (conf/)\n");
}

TEST_F(Paths, TheIniAndOutputDirectoriesMustExist) {
    set({{"OutputFilePath", "out"}});
    EXPECT_EQ(test::messageThrownBy(rebaseAndVerify),
              "E103: Invalid Output path (conf/out/; a relative output path starts at the ini directory conf/, not "
              "at the current directory).");
    EXPECT_EQ(test::messageThrownBy([] { ini().setINIFilePath("gone"); }), "E101: Invalid INI file path (gone).");
}

TEST_F(Paths, OtherDirectoriesFallBackWithAWarningEvenWhenQuiet) {
    fs::create_directory("afpcp");
    set({{"QuietMode", "on"},
         {"LoggingLevel", "1"},
         {"CpPath", "cp"},
         {"TempPath", "tmp"},
         {"IndexPath", "index"},
         {"FileCreationMode", "DOC_INDEX"}});
    rebaseAndVerify();
    EXPECT_STREQ(ini().getLogPath(), "conf/pdf/");
    EXPECT_STREQ(ini().getCodePagePath(), "afpcp/");
    EXPECT_STREQ(ini().getIndexFilePath(), "conf/pdf/");
    EXPECT_TRUE(fs::is_directory(ini().getAttribute("TempPath")));
    EXPECT_THAT(console.take(),
                testing::AllOf(HasSubstr("Invalid Log File Path conf/log/ \n"),
                               HasSubstr("Invalid Codepage Path conf/cp/, Using default (afpcp)"),
                               HasSubstr("Invalid Temporary Path"), HasSubstr("Invalid Index Path conf/index/\n")));
}

TEST_F(Paths, FontAndResourceDirectoriesAreCheckedOnceOnFirstUse) {
    fs::create_directory("extfont");
    set({{"ResPath", "res"}, {"ExtFontPath", "fonts"}, {"QFMFontPath", "qfm"}});
    rebaseAndVerify();
    for (int round = 0; round < 2; ++round) {
        EXPECT_STREQ(ini().getAttribute("ResPath"), "./");
        EXPECT_STREQ(ini().getAttribute("ExtFontPath"), "extfont/");
        EXPECT_STREQ(ini().getAttribute("QFMFontPath"), "conf/pdf/");
    }
    EXPECT_EQ(console.take(),
              "Warning! Invalid resource path conf/res/, Using default (samples/resource)\n"
              "Warning! Invalid resource path samples/resource/, Using current directory (./)\n"
              "Warning! Invalid ext font Path conf/fonts/, Using default (extfont)\n"
              "Warning! Invalid QFM font Path conf/qfm/, Using output directory (conf/pdf/)\n");
}

TEST_F(Paths, AResourcePathMayNameALogicalLocation) {
    auto location = std::make_unique<woxFTPLogicalLocation>();
    location->setName("Host");
    ini().addLogicalLocation(std::move(location));
    set({{"ResPath", "@host"}});
    rebaseAndVerify();
    EXPECT_STREQ(ini().getResourcePath(), "@host");
}

TEST_F(Paths, AMediumMapFindsTheFormDefinitionThatListsItWhole) {
    for (const char* line : {";F1OLD=MM1,OLD,", "F1TEN=MM10,", " F1ONE = MM2, MM1 ,"}) ini().addFormdef(line);
    EXPECT_STREQ(ini().getFormDefName("MM1     ").get(), "F1ONE");
    EXPECT_STREQ(ini().getFormDefName("M10").get(), "F1TEN");
    for (const char* name : {"mm1", "OLD"}) EXPECT_FALSE(ini().getFormDefName(name)) << name;
}

}  // namespace
