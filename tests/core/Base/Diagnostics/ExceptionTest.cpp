#include <gmock/gmock.h>

#include "core/Base/woxIni.h"
#include "deplibs/wox/common/woxText.h"
#include "tests/support/PoolTest.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using Severity = woxException::Severity;
using Type = woxException::Type;

class Exception : public test::PoolTest {};

TEST_F(Exception, EveryCatalogueNumberGivesItsOwnCodeEvenWithoutValues) {
    const struct {
        Type type;
        char letter;
        int count;
    } tables[] = {{Type::Error, 'E', 238}, {Type::Warning, 'W', 155}, {Type::Information, 'I', 200}};
    for (const auto& [type, letter, count] : tables) {
        for (int number = 0; number < count; ++number) {
            EXPECT_THAT(woxException("f", 1, type, number, Severity::Fatal, true).getExcMsg(),
                        StartsWith(formatText("%c%03d: ", letter, number)));
        }
        const woxException beyond("f", 1, type, count, Severity::Fatal, true, "ignored");
        EXPECT_THAT(beyond.getExcMsg(), StartsWith(formatText("E017: Message id %d define", count)));
        EXPECT_EQ(beyond.getExceptionType(), type);
    }
    for (int number = 1; number <= 39; ++number) {
        const woxException returnCode("f", 1, -number, Severity::Fatal, true);
        EXPECT_THAT(returnCode.getExcMsg(),
                    StartsWith(number < 39 ? formatText("RM%02d: ", number) : "E017: Message id 39"));
        EXPECT_EQ(returnCode.getErrorCode(), number);
    }
}

TEST_F(Exception, ShowsValuesOfAnyTypeAndNumber) {
    const char* none = nullptr;
    EXPECT_EQ(test::messageThrownBy([&] { throwMessage(ErrorId::PhraseParameterInvalid, none, 7); }),
              "E111: [(null)] Section: 7 phrase: Missing or invalid ? parameter");
    EXPECT_EQ(
        test::messageThrownBy([] { throwMessage(WarningId::InvalidField, std::string("a"), 0x1234ABCDEFL, -1, 9); }),
        "W060: Invalid SFI. a Offset=0x1234ABCDEF SF ID=X'D3FFFFFFFF'.");
    EXPECT_EQ(test::messageThrownBy([] { throwMessage(ErrorId::ScriptingFacility, -3, "died"); }),
              "E088: Scripting Facility Error (rc=-3): died");
}

TEST_F(Exception, PrintsAndLogsPercentSignsLiterally) {
    startLog("1");
    reportMessage(ErrorId::InputFileNotFound, "%s%n");
    reportMessage(woxMessage(ErrorId::Unknown).unlogged());
    EXPECT_EQ(console.take(), "E023: Input file (%s%n) not found.\r\nE001: Unknown error.\r\n");
    EXPECT_EQ(finishLog(), "\r\n" + std::string(22, ' ') + "E023: Input file (%s%n) not found.\r\n");

    startLog("6");
    reportMessage(ErrorId::Unknown);
    EXPECT_EQ(finishLog(), "");
}

TEST_F(Exception, QuietLeavesOnlyErrorsOnTheConsole) {
    reportMessage(InfoId::ProcessCompleted);
    reportMessage(InfoId::EndOfSpool, "in");
    reportMessage(woxMessage(ErrorId::Unknown).unprinted());
    EXPECT_EQ(console.take(), "");
    reportMessage(InfoId::RequestedPagesParsed);
    EXPECT_THAT(console.take(), StartsWith("I022"));

    reportMessage(WarningId::InvalidIndexPath, "x");
    EXPECT_EQ(console.take(), "W154: Invalid Index Path (x)\r\n");

    for (void (woxIni::*quiet)(const char*) : {&woxIni::setQuiet, &woxIni::setQuiet2}) {
        theIni().setQuiet("off");
        theIni().setQuiet2(nullptr);
        (theIni().*quiet)("on");
        reportMessage(InfoId::RequestedPagesParsed);
        reportMessage(WarningId::InvalidIndexPath, "x");
        reportMessage(ErrorId::Unknown);
        EXPECT_EQ(console.take(), "E001: Unknown error.\r\n");
    }
}

TEST_F(Exception, NamesTheThrowSiteAtLevelTwoAndKeepsThePrintedForm) {
    theIni().setExceptionLogLevel(2);
    reportMessage(ErrorId::Unknown);
    EXPECT_THAT(console.take(), HasSubstr(formatText("File:ExceptionTest.cpp Line:%d Msg:", __LINE__ - 1)));

    woxException error("/General/woxIni.cpp", 7, 1, Severity::Fatal, false);
    error.appendExceptionMessage(" More.");
    EXPECT_STREQ(error.getExceptionMessage(),
                 "Exception occurred: File:woxIni.cpp Line:07 Msg:E001: Unknown error.\r\n");
    EXPECT_STREQ(error.getExcMsg(), "E001: Unknown error. More.");
}

TEST_F(Exception, AFullLogDoesNotHideTheErrorBeingRaised) {
    theIni().setPrivateKey("FlushLog");
    theLog().setLogLevel("1");
    theLog().open("/dev/full");
    EXPECT_EQ(test::messageThrownBy([] { theLog().log("text"); }),
              "E075: Unable to write data into the stream: File /dev/full, ErrorMsg: No space left on device");
    // The log that failed takes nothing more, so it fails once.
    EXPECT_NO_THROW(theLog().log("more"));
    EXPECT_EQ(test::messageThrownBy([] { throwMessage(ErrorId::InvalidAfpFile); }), "E099: Invalid AFP file.");
}

}  // namespace
