#include <gmock/gmock.h>

#include <ctime>
#include <string>
#include <vector>

#include "tests/support/Converter.h"

namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

/// The text of every file that a run left in its output and log directories.
std::string everythingWritten(const test::Converter& converter) {
    std::string text;
    for (const std::string& name : converter.outputs()) {
        if (!name.ends_with(".pdf")) text += test::readFile(converter.outputPath(name));
    }
    return text + converter.logs();
}

std::string thisYear() {
    const std::time_t now = std::time(nullptr);
    char year[8];
    std::strftime(year, sizeof year, "%Y", std::localtime(&now));
    return year;
}

TEST(Run, LeavesPasswordsOutOfEveryReportAndLog) {
    for (const bool succeeding : {true, false}) {
        const test::Converter converter;
        const std::vector<std::string> options = {"-ps:OwnSecret,UsrSecret", "-s", "-p", "-ll:1"};
        const test::ProcessResult result =
            succeeding ? converter.convert(test::readFile(test::samplePath("letter.afp")), options)
                       : converter.run({options[0], options[1], options[2], options[3], "none.afp"});
        EXPECT_EQ(result.status == 0, succeeding) << result.err;

        const std::vector<std::string> names = converter.outputs();
        EXPECT_THAT(names, Contains(StartsWith("stat_" + thisYear())));
        if (succeeding) {
            EXPECT_THAT(names, Contains(StartsWith("protocol_")));
        }
        const std::string written = everythingWritten(converter);
        EXPECT_THAT(written, AllOf(HasSubstr(" -ps:*** -s -p -ll:1 "), HasSubstr("\r\n"), Not(HasSubstr("Secret"))));
        if (!succeeding) {
            EXPECT_THAT(converter.logs(), HasSubstr("E023: Input file (none.afp) not found."));
        }
        EXPECT_THAT(result.out + result.err, Not(HasSubstr("Secret")));
    }
}

TEST(Run, LogsEachAnnouncedPageOnALineOfItsOwn) {
    const test::Converter converter;
    ASSERT_EQ(converter.convert(test::readFile(test::samplePath("statements.afp")), {"-ll:1"}).status, 0);
    const std::string log = converter.logs();
    size_t pages = 0;
    for (size_t at = log.find("Parsing Page"); at != std::string::npos; at = log.find("Parsing Page", at + 1)) {
        const size_t lineStart = log.find_last_of('\n', at) + 1;
        EXPECT_EQ(log.find_first_not_of(' ', lineStart), at) << log.substr(lineStart, at - lineStart);
        ++pages;
    }
    EXPECT_EQ(pages, 6u);
}

TEST(Run, NamesTheProgramAndTheComponentsItIsMadeOf) {
    const test::Converter converter;
    const test::ProcessResult version = converter.run({"-v"});
    EXPECT_THAT(version.out + version.err, StartsWith("\nRunning Skarvel v"));
    const test::ProcessResult components = converter.run({"-vall"});
    EXPECT_THAT(components.out + components.err,
                AllOf(StartsWith("\nRunning Skarvel v"), HasSubstr("Script Library"), HasSubstr("OpenSSL Library")));
}

TEST(Run, EndsWithAFailingStatusOnlyForAMistake) {
    const test::Converter converter;
    for (const char* answer : {"-h", "-?", "-v", "-vall", "-epwd:secret"}) {
        EXPECT_EQ(converter.run({answer}).status, 0) << answer;
    }
    const test::ProcessResult encrypted = converter.run({"-epwd:secret"});
    EXPECT_THAT(encrypted.out + encrypted.err, HasSubstr("Encrypted Password: v2:"));
    const std::string input = test::readFile(test::samplePath("letter.afp"));
    for (const std::vector<std::string>& mistake : {std::vector<std::string>{"-nosuchoption"}, {"-TIFF", "-HUFFMAN"}}) {
        const test::ProcessResult result = converter.convert(input, mistake);
        EXPECT_EQ(result.status, 255) << mistake.front();
        EXPECT_THAT(converter.outputs(), Not(Contains(HasSubstr(".tif")))) << mistake.front();
    }
}

}  // namespace
