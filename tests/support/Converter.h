#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/Paths.h"
#include "tests/support/Process.h"

namespace test {

/// The files below a directory, by their paths from there, sorted.
std::vector<std::string> filesIn(const std::string& directory);

/// Runs the built program, with the shipped settings, in a directory of its own:
///
///     Converter converter;
///     ASSERT_EQ(converter.convert(afp, {"-ASCII"}).status, 0);
///     EXPECT_THAT(readFile(converter.onlyOutput()), HasSubstr("Dear customer"));
class Converter {
public:
    Converter();

    /// Outputs go to "out/" and logs to "log/", unless the arguments say otherwise. A hang ends with status 124.
    ProcessResult run(const std::vector<std::string>& arguments, std::string_view standardInput = {}) const;
    /// Writes the input to a file of that name and converts it.
    ProcessResult convert(std::string_view input, std::vector<std::string> options = {},
                          std::string_view name = "input.afp") const;

    /// Names within "out/".
    std::vector<std::string> outputs() const { return filesIn(dir / "out"); }
    std::string outputPath(std::string_view name) const { return (dir / "out/").append(name); }
    /// The path of the one output; throws when there are more or none.
    std::string onlyOutput() const;
    /// The path of the one output whose name ends in `suffix`, such as an HTML page beside its pictures; throws when
    /// there are more or none.
    std::string outputEndingIn(std::string_view suffix) const;
    /// The text of all logs and error reports.
    std::string logs() const;

    /// The working directory of the program.
    TempDir dir;
};

/// Whether the console of a run tells `warning` exactly once.
bool toldOnce(const ProcessResult& result, std::string_view warning);

}  // namespace test
