#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include "core/Base/woxImgLogStream.h"
#include "core/Base/woxIni.h"
#include "tests/support/PoolTest.h"

namespace {

using ::testing::HasSubstr;

class LogStream : public test::PoolTest {};

const std::string kLine = "\r\n" + std::string(22, ' ');

TEST_F(LogStream, ReadsLevelTokensAsSubstrings) {
    const std::pair<const char*, uint32_t> cases[] = {{nullptr, 0},           {"", 0},
                                                      {"1,2", 0x3},           {"12", 0x2},
                                                      {"1,ALL", 0x0800EFFF},  {"ALL,DEBUG", 0x0C00EFFF},
                                                      {"ALL,LOGGING", 0x11F}, {"res", 0xFF0000},
                                                      {"oly,cdp", 0x90000},   {"WARN", 0},
                                                      {"1,WARN", 0x2000001},  {"INWARN", 0x8000000},
                                                      {"PDFINFO", 0x100},     {"5,6,7,8", 0x8E0}};
    for (const auto& [text, flags] : cases) {
        theLog().setLogLevel(text);
        EXPECT_EQ(toNumber(theLog().getLogFlags()), flags) << orEmpty(text);
    }
}

TEST_F(LogStream, OpensAFileOnlyWithALevelAndADirectory) {
    theLog().open("a.log", dir.path().c_str());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    // A named log gets the process id, and never replaces a log of another run.
    const std::string process = "_" + std::to_string(getpid());
    theLog().setLogLevel("1");
    theLog().open("a.log", dir.path().c_str());
    theLog().open("b.log");
    theLog().open("b.log");
    EXPECT_TRUE(std::filesystem::exists(dir / ("a" + process + ".log")));
    EXPECT_TRUE(std::filesystem::exists(dir / ("b" + process + ".log")));
    EXPECT_EQ(theLog().getFullPath(), dir / ("b" + process + "_1.log"));

    theLog().setLogDirectory("");
    theLog().open("c.log");
    EXPECT_EQ(console.take(), "Not able to open log file with null path\n");
    // A log that was asked for and cannot be written is a failure, as any file of the run that cannot be.
    EXPECT_THAT(test::messageThrownBy([&] { theLog().open((dir / "missing/d.log").c_str()); }),
                HasSubstr("E075: Unable to write data into the stream: File " + dir / "missing/d.log" +
                          ", ErrorMsg: No such file or directory"));
    theLog().logInfo("lost");
}

TEST_F(LogStream, IndentsLinesLikeTheLastField) {
    startLog("1");
    theLog().logSFInfo(1, 0x12AB, 0xA8AF, nullptr);
    theLog().logInfo("one");
    theLog().logInfo(0x1000012AB, "two");
    theLog().logSFInfo(0, 0, 0xA9AF, "P1");
    theLog().logSFInfo(0, 0, 0x1234, "odd");
    theLog().logServer("%s", "%d", 3);
    EXPECT_EQ(finishLog(), "\r\n0x000012AB : D3 A8 AF   BPG Begin Page" + kLine + "  one" +
                               "\r\n0x000012ab :            two\r\n0x00000000 : D3 A9 AF EPG End Page P1" + kLine +
                               "Warning! Unexpected SFType ID : 0x1234==>odd\r\n%s:\t3");
}

TEST_F(LogStream, CutsLongTextsWithAWarning) {
    const std::string warning = "Warning! Number of bytes to log exceeds Buffer size. Copied only (2048) bytes\n";
    const std::string text(3000, 'x');
    startLog("1");
    theLog().log("%s", text.c_str());
    theLog().logRaw(text.c_str());
    EXPECT_EQ(console.take(), warning);
    EXPECT_EQ(finishLog(), std::string(2047 + 3000, 'x'));

    startLog("1");
    theLog().log((text.substr(0, 2046) + "%d" + text).c_str(), 1);
    EXPECT_EQ(finishLog(), warning + std::string(2046, 'x'));
}

TEST_F(LogStream, WarningsObeyQuietAndFlagsSeparately) {
    startLog("2");
    warnLineAndLog(LogFlag::Detail, "a%d", 1);
    warnAndLogAs(LogFlag::General, "console %s;", "log %s", "b");
    warnAndLog(LogFlag::Font, "c");
    theIni().setQuiet("on");
    warnAndLog(LogFlag::Detail, "d");
    logText(LogFlag::Fields, "unwanted");
    EXPECT_EQ(console.take(), "a1\nconsole b;c");
    EXPECT_EQ(finishLog(), kLine + "a1" + kLine + "log b" + kLine + "d");
}

// A run that ends with objects left out names on the console what no warning named, once at its end.
TEST_F(LogStream, TheEndOfARunNamesWhatWasLeftOutQuietlyByKindAndCount) {
    tellLeftOut(0);
    for (int i = 0; i < 18; ++i) countLeftOutQuietly("links (URI)");
    countLeftOutQuietly("annotations (Text)");
    tellLeftOut(19);
    EXPECT_EQ(console.take(), "1 annotations (Text) left out\n18 links (URI) left out\n");

    // Where nothing at all was named, the count stands alone; where a warning named it, it is not said again.
    tellLeftOut(3);
    EXPECT_EQ(console.take(), "3 object(s) left out\n");
    warnLineAndLog(LogFlag::Detail, "Warning! Image I1 not drawn");
    tellLeftOut(1);
    EXPECT_EQ(console.take(), "Warning! Image I1 not drawn\n");
    countLeftOutQuietly("links (URI)");
    tellLeftOut(0);
    theIni().setQuiet("on");
    countLeftOutQuietly("links (URI)");
    tellLeftOut(1);
    EXPECT_EQ(console.take(), "");
}

TEST_F(LogStream, ATraceHasNoEndWhenAnExceptionPasses) {
    theIni().setDevTestLevel("1");
    {
        const woxTraceScope outer("Page", "write");
        const woxTraceScope unwanted("Goca", "parse", DevTestLevel::ContentTrace);
        test::messageThrownBy([] {
            const woxTraceScope inner("Page", "read");
            throwMessage(InfoId::EndOfSpool, "in");
        });
    }
    EXPECT_EQ(console.take(), "[Page]: (Begin): write\n[Page]: (Begin): read\n[Page]: (End): write\n");
}

TEST_F(LogStream, TakesTheMessagesOfTheImageLibrary) {
    startLog("1,INFO,DEBUG");
    EXPECT_EQ(woxImgLogStream().getLogLevel(), WOXIMG_LOGLEVEL::Info);
    woxImgLogStream().writeMsg("100%s\n");
    EXPECT_EQ(finishLog(), "100%s\n");
    theLog().setLogLevel("1,WARN,DEBUG");
    EXPECT_EQ(woxImgLogStream().getLogLevel(), WOXIMG_LOGLEVEL::Warn);
}

}  // namespace
