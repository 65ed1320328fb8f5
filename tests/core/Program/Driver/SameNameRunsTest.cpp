#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/Converter.h"

namespace {

constexpr int kRuns = 8;

int pageCount(const std::string& pdf) {
    static const std::regex kPages(R"(Pages:\s+(\d+))");
    std::smatch match;
    const std::string info = test::outputOf({"pdfinfo", pdf});
    return std::regex_search(info, match, kPages) ? std::stoi(match[1]) : -1;
}

/// Converts, all at once, inputs of one name from directories of their own into one output directory: the odd ones
/// are the statements of six pages, the even ones the letter of two. Gives the exit status of each run.
std::vector<int> runAtOnce(const test::Converter& converter, const std::string& options) {
    for (int run = 1; run <= kRuns; ++run) {
        const char* sample = run % 2 ? "statements.afp" : "letter.afp";
        converter.dir.write("in" + std::to_string(run) + "/spool.afp", test::readFile(test::samplePath(sample)));
    }
    const std::string script = "for run in $(seq " + std::to_string(kRuns) + "); do (\"$0\" " + options +
                               " -op:\"$PWD/out/\" -lp:\"$PWD/log/\" in$run/spool.afp >/dev/null 2>&1;"
                               " echo $? > status$run) & done; wait";
    test::run({"env", "-C", converter.dir.path(), "sh", "-c", script, test::programPath("skarvel")});
    std::vector<int> statuses;
    for (int run = 1; run <= kRuns; ++run) {
        statuses.push_back(std::stoi(test::readFile(converter.dir / ("status" + std::to_string(run)))));
    }
    return statuses;
}

// Without unique names each run replaces the file under the one name whole, so that what is left is one of them.
TEST(SameNameRuns, InAllModeLeaveOneWholeFileOrOneEachWithUniqueNames) {
    {
        test::Converter converter;
        EXPECT_EQ(runAtOnce(converter, "-ALL"), std::vector<int>(kRuns, 0));
        ASSERT_EQ(converter.outputs(), std::vector<std::string>{"spool.pdf"});
        EXPECT_EQ(test::run({"qpdf", "--check", converter.outputPath("spool.pdf")}).status, 0);
        EXPECT_THAT(pageCount(converter.outputPath("spool.pdf")), ::testing::AnyOf(2, 6));
    }
    {
        test::Converter converter;
        EXPECT_EQ(runAtOnce(converter, "-ALL -u"), std::vector<int>(kRuns, 0));
        const std::vector<std::string> names = converter.outputs();
        ASSERT_EQ(names.size(), kRuns);
        std::vector<int> pages;
        for (const std::string& name : names) {
            EXPECT_EQ(test::run({"qpdf", "--check", converter.outputPath(name)}).status, 0) << name;
            pages.push_back(pageCount(converter.outputPath(name)));
        }
        EXPECT_EQ(std::ranges::count(pages, 6), kRuns / 2);
        EXPECT_EQ(std::ranges::count(pages, 2), kRuns / 2);
    }
}

}  // namespace
