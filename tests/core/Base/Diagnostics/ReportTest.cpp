#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "core/Base/woxIni.h"
#include "core/Program/Reports/woxError.h"
#include "core/Program/Reports/woxStatistic.h"
#include "core/Program/SDK/woxStatisticsHandler.h"
#include "tests/support/PoolTest.h"

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr int64_t kStart = 1741165622;  // 5 March 2025, 09:07:02 UTC
const std::string kProcess = "_" + std::to_string(getpid());

class Report : public test::PoolTest {
protected:
    Report() {
        setenv("TZ", "UTC", 1);
        tzset();
        woxStatistic::reInitialize();
        theIni().setOutputFilePath(dir.path().c_str());
    }
};

TEST_F(Report, OfAnErrorHasItsValuesInOneColumn) {
    woxError report;
    report.setTimeStamp(kStart, kStart + 25 * 3600);
    report.setVersion("V");
    report.setCopyRight("C");
    report.setSupport("S");
    report.setErrorString("E001: 100%s\r\n");
    report.setErrorFilePath(dir.path().c_str());
    report.write();
    EXPECT_EQ(test::readFile(dir / ("error_20250305_090702" + kProcess + ".txt")),
              "Version:                     V\r\n\r\n"
              "Copyright:                   C\r\n"
              "                             S\r\n"
              "Started at:                  05.03.2025 09:07:02\r\n\r\n"
              "Ended at:                    06.03.2025 10:07:02\r\n\r\n"
              "Elapsed time:                25:00:00\r\n\r\n"
              "List of Parameters:          \r\n\r\n"
              "Input File:                  no input filename available!\r\n\r\n"
              "E001: 100%s\r\n");
}

TEST_F(Report, OfAnErrorFallsBackOnTheWorkingDirectory) {
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    woxError report;
    report.setTimeStamp(kStart, kStart);
    report.setFileNamePrefix("a");
    report.setFileNameSuffix("z");
    report.setErrorFilePath("missing");
    report.write();
    std::filesystem::current_path(before);
    const std::string name = "a_error_20250305_090702_z" + kProcess + ".txt";
    EXPECT_THAT(test::readFile(dir / name), EndsWith("no error message available!"));
    EXPECT_THAT(console.take(), HasSubstr("Writing the error file (" + name + ") in the current"));
}

TEST_F(Report, OfStatisticsShowsRatesPerMinute) {
    woxStatistic::setDocumentCounter(9);
    woxStatistic::setDocumentCounter(woxStatistic::kAddOne);
    woxStatistic::setTotalPageCount(45);
    woxStatistic report;
    report.setTimeStamp(kStart, kStart + 30);
    report.write();
    EXPECT_THAT(test::readFile(dir / ("stat_20250305_090702" + kProcess + ".txt")),
                EndsWith("Document processed:          10 (20 Documents/min)\r\n\r\n"
                         "Total Input Pages processed: 45 (90 Pages/min)\r\n\r\n"));

    report.setTimeStamp(kStart, kStart);
    report.write();
    EXPECT_THAT(test::readFile(report.getFileName()),
                HasSubstr("10 (in less than a second)\r\n\r\nTotal Input Pages processed: 45 (in less than a second)"));

    theIni().setOutputFilePath((dir / "missing").c_str());
    EXPECT_THAT(test::messageThrownBy([&] { report.write(); }), StartsWith("E102"));
}

// Runs of one second, or the reports of one run, neither replace nor follow a file that is there.
TEST_F(Report, OfOneSecondNeverReplacesAnother) {
    const std::string first = dir / ("error_20250305_090702" + kProcess + ".txt");
    std::filesystem::create_symlink(dir.write("victim", "precious"), first);
    for (const char* text : {"E001: first\r\n", "E001: second\r\n"}) {
        woxError report;
        report.setTimeStamp(kStart, kStart);
        report.setErrorString(text);
        report.setErrorFilePath(dir.path().c_str());
        report.write();
    }
    EXPECT_EQ(test::readFile(dir / "victim"), "precious");
    EXPECT_THAT(test::readFile(dir / ("error_20250305_090702" + kProcess + "_1.txt")), EndsWith("E001: first\r\n"));
    EXPECT_THAT(test::readFile(dir / ("error_20250305_090702" + kProcess + "_2.txt")), EndsWith("E001: second\r\n"));
}

TEST_F(Report, OfStatisticsGoesToTheHandlerInPlaceOfAFile) {
    static _zul_Statistics received;
    cbStatistics = [](_zul_Statistics* statistics) {
        received = *statistics;
        return 0;
    };
    woxStatistic::setTotalInputPageCount(7);
    woxStatistic::setTotalPageCount(5);
    woxStatistic::incrementOutputFileCount();
    woxStatistic::resetAll();
    woxStatistic report;
    report.setInputFileName("in.afp");
    report.invokeCallback(true);
    report.write();
    cbStatistics = nullptr;

    EXPECT_EQ(received.inputPageCount, 7);
    EXPECT_EQ(received.pageCount, 0);
    EXPECT_EQ(received.fileCount, 1);
    EXPECT_STREQ(received.inputFileName, "in.afp");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
