#include <gmock/gmock.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"
#include "deplibs/wox/libfont/DataStructures/woxType1Representations.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/PoolTest.h"

namespace test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

std::string padded(std::string start, size_t size = 250) {
    start.resize(size);
    return start;
}

const std::string kTrueType = hex("00010000 0008 0000");
const std::string kPFB = padded(hex("8001 10000000") + "%!PS-AdobeFont");
const std::string kPFM = padded(padded(hex("0001"), 199) + "PostScript");

class FontFile : public PoolTest {
protected:
    /// The names of the two files found.
    std::string find(const char* name, bool wantMetric, bool wantData, const char* suffix = nullptr) {
        const std::string directory = dir / "fonts/";
        std::string metric = "stale";
        std::string data = "stale";
        WOX_FONT_TYPE type = WOX_FT_NONE;
        const int result = woxUtils::findExternalFontFile(directory.c_str(), name, suffix, metric, data, wantMetric,
                                                          wantData, &type, nullptr, &theLog());
        if (result != woxUtils::kFontFileFound) return metric + data;
        return metric.substr(directory.size()) + " " + data.substr(directory.size());
    }
};

TEST_F(FontFile, IsRecognisedByItsFirstBytes) {
    const std::pair<std::string, WOX_FONT_TYPE> cases[] = {
        {readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), WOX_FT_TRUETYPE},
        {readFile("/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb"), WOX_FT_PFB},
        {"true" + hex("0008 0000"), WOX_FT_TRUETYPE},
        {"true" + hex("0041 0000"), WOX_FT_NONE},
        {hex("00010000 0007 0000"), WOX_FT_NONE},
        {hex("00010000 0041 0000"), WOX_FT_NONE},
        {"OTTO....", WOX_FT_OPENTYPE},
        {padded("%!PS"), WOX_FT_PFB},
        {padded("%!FontType1-1.0: NimbusSans-Regular"), WOX_FT_PFB},
        {padded(hex("8001 10000000") + "%!FontType1"), WOX_FT_PFB},
        {padded("%!Font"), WOX_FT_NONE},
        {kPFB.substr(0, 249), WOX_FT_NONE},
        {kPFM, WOX_FT_PFM},
        {std::string(kPFM).replace(139, 1, hex("FB")), WOX_FT_NONE},
    };
    for (const auto& [content, expected] : cases) {
        WOX_FONT_TYPE type = WOX_FT_AFP;
        EXPECT_EQ(woxFontUtils::getFontType(dir.write("font", content).c_str(), &type), 0);
        EXPECT_EQ(type, expected);
    }
}

TEST_F(FontFile, PFBIsWrittenInSegmentsOrReportsWhyNot) {
    const std::string path = dir / "font.pfb";
    woxType1PFBRepresentation font;
    font.setASCII1Data({1, 2});
    font.setASCII2Data({4});
    EXPECT_EQ(font.writeToFile(path.c_str()), -1);
    EXPECT_FALSE(std::filesystem::exists(path));

    font.setBinaryData({3});
    EXPECT_EQ(font.writeToFile(path.c_str()), 0);
    EXPECT_EQ(readFile(path), hex("8001 02000000 0102  8002 01000000 03  8001 01000000 04  8003"));
    EXPECT_THAT(messageThrownBy([&] { font.writeToFile("/dev/full"); }), StartsWith("E075"));
    EXPECT_THAT(messageThrownBy([&] { font.writeToFile((dir / "missing/font.pfb").c_str()); }), StartsWith("E098"));
}

TEST_F(FontFile, PFMHasItsTextsAndWidthsBehindTheRecords) {
    woxType1PFMRepresentation font;
    font.setPFMHeader(WOX_FONT_PFM_Header{});
    font.setPFMExtTextMetrics(WOX_FONT_PFM_ExtTextMetrics{});
    font.setPFMPSInfo(tagWOX_FONT_PFM_PSInfo{.faceName = "A", .psFontName = "B"});
    font.setFirstUsedChar(65);
    font.setLastUsedChar(66);
    font.setUsedCharWidthArray({0x0102, 0x0304});
    ASSERT_EQ(font.writeToFile((dir / "font.pfm").c_str()), 0);
    EXPECT_EQ(readFile(dir / "font.pfm").substr(199), "PostScript" + hex("00 4100 4200 0201 0403"));
}

TEST_F(FontFile, SearchGivesWhatTheFlagsAskFor) {
    dir.write("fonts/arial-Bold.ttf", kTrueType);
    dir.write("fonts/Times.pfm", kPFM);
    dir.write("fonts/TIMES.pfb", kPFB);
    dir.write("fonts/Lone.pfb", kPFB);

    EXPECT_EQ(find("Arial ", false, false, "-bold"), "arial-Bold.ttf arial-Bold.ttf");
    EXPECT_EQ(find("Times", true, true), "Times.pfm TIMES.pfb");
    EXPECT_EQ(find("Times", true, false), "Times.pfm Times.pfm");
    EXPECT_EQ(find("Times", false, true), "TIMES.pfb TIMES.pfb");
    EXPECT_EQ(find("Times", false, false), "");
    EXPECT_EQ(find("Lone", true, true), "");
    EXPECT_EQ(find(nullptr, true, true), "stalestale");
}

TEST_F(FontFile, SearchStaysInsideItsDirectory) {
    dir.write("outside.ttf", kTrueType);
    dir.write("fonts/sub/inside.ttf", kTrueType);
    EXPECT_EQ(find("sub/inside", true, true), "sub/inside.ttf sub/inside.ttf");
    for (const char* name : {"../outside", "sub/../../outside", "/sub/inside"}) EXPECT_EQ(find(name, true, true), "");
    EXPECT_EQ(find(".", true, true, "./outside"), "");
}

TEST_F(FontFile, SearchSeesANewFileAndLogsUnusableOnes) {
    dir.write("fonts/Late.ttf", "");
    dir.write("fonts/Late.txt", "text");
    std::filesystem::last_write_time(dir / "fonts",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    startLog("FONT");
    EXPECT_EQ(find("Late", true, true), "");
    const std::string log = finishLog();
    EXPECT_THAT(log, HasSubstr("\n==>CS=(null) TF=Late Warning! Font File Name=\"" + (dir / "fonts/Late.ttf") +
                               "\". File Size is zero."));
    EXPECT_THAT(log, HasSubstr("Late.txt\". It is not a font file or unhandled font type"));

    dir.write("fonts/Late.otf", "OTTO....");
    EXPECT_EQ(find("Late", true, true), "Late.otf Late.otf");
}

TEST_F(FontFile, IsWrittenIntoADirectoryThatIsTheRunsAloneAndGoesWithIt) {
    const auto privateDirectories = [&] {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            count += entry.path().filename().string().starts_with("skarvelfonts");
        }
        return count;
    };
    theIni().setTempPath((dir / "").c_str());

    // Another run makes a directory of its own, and removes it with its fonts when it ends.
    std::fflush(nullptr);
    const pid_t run = fork();
    ASSERT_GE(run, 0);
    if (run == 0) {
        const std::string directory = woxFontUtils::privateFontDirectory(theIni().getTempPath());
        std::exit(!directory.empty() && woxUtils::writeFile((directory + "font.pfb").c_str(), asBytes("font")) == 1 &&
                          privateDirectories() == 1
                      ? 0
                      : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(run, &status, 0), run);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(privateDirectories(), 0);

    const std::string directory = woxFontUtils::privateFontDirectory(theIni().getTempPath());
    ASSERT_THAT(directory, StartsWith(dir / "skarvelfonts"));
    EXPECT_EQ(std::filesystem::status(directory).permissions(), std::filesystem::perms::owner_all);
    EXPECT_EQ(woxFontUtils::privateFontDirectory(theIni().getTempPath()), directory);
}

}  // namespace
}  // namespace test
