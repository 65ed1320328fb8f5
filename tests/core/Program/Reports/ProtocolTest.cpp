#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "core/Base/woxIni.h"
#include "core/Program/Reports/woxError.h"
#include "core/Program/Reports/woxProtocol.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PoolTest.h"

namespace {

using Protocol = test::PoolTest;
using Status = woxProtocol::DocumentStatus;

TEST_F(Protocol, GivesEveryStartedDocumentOneCompleteLine) {
    setenv("TZ", "UTC", 1);
    tzset();
    theIni().setOutputFilePath((dir / "").c_str());
    woxProtocol protocol;
    const auto startDocument = [&](const char* output) {
        protocol.incrementDocumentId(1);
        protocol.setFQOPFileName(output);
        protocol.write();
    };

    protocol.setVersion("V1");
    protocol.setParmList("-p");
    protocol.setTimeStamp(0, 61);
    protocol.writeHeader();
    protocol.setInputFileName("in.afp");
    protocol.writeFileHeader();
    startDocument(nullptr);
    protocol.writeProcessStatus();
    startDocument("abandoned.pdf");
    startDocument("good.pdf");
    protocol.setCurrentDocumentStatus(Status::Ok);
    protocol.writeProcessStatus();
    protocol.setRequestId("R7");
    protocol.writeFileHeader();
    protocol.writeZULSProcessStatus(9, 5, nullptr, Status::Ok);
    startDocument("last.pdf");
    protocol.setTimeStamp(0, 25 * 3600);
    protocol.writeFooter();
    protocol.writeFileHeader();

    EXPECT_EQ(test::readFile(dir / ("protocol_19700101_000000_" + std::to_string(getpid()) + ".txt")),
              "Running V1 at 00:00:00 on 01 January 1970 using : -p\r\n"
              "\r\nProcessing Spool File: in.afp\r\n"
              "[00:01:01] Processing Document Id : 1 : \r\n"
              "[00:01:01] Processing Document Id : 2, abandoned.pdf : Error\r\n"
              "[00:01:01] Processing Document Id : 3, good.pdf : Ok\r\n"
              "\r\nProcess Spool Request Id: R7\r\nProcessing Spool File: in.afp\r\n"
              "[00:00:05] Processing Document Id : 9,  : Ok\r\n"
              "[00:01:01] Processing Document Id : 4, last.pdf : Error\r\n"
              "\r\nV1 ended at 01:00:00 on 02 January 1970, Elapsed Time 01:00:00\r\n");
}

// A report cut short by a full disk, or left empty, would read as a run that had nothing to say.
TEST_F(Protocol, AnErrorReportThatCannotBeWrittenIsRemovedAndNamed) {
    woxError report;
    report.setErrorFilePath(dir.path().c_str());
    report.setErrorString("E075: the disk is full");
    {
        const test::FileSizeLimit full(0);
        report.write();
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_THAT(console.take(), testing::MatchesRegex("Warning! The report " + dir.path() +
                                                      "/error_[0-9_]+\\.txt could not be written \\(File too large\\) "
                                                      "and is removed\n"));
}

}  // namespace
