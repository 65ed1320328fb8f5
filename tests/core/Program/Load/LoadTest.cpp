#include <gmock/gmock.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <span>
#include <string>
#include <vector>

#include "core/Program/SDK/skarvel.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"

// How the program behaves when users scale it out, run it for a long time, or give it nowhere to put its output.

namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

constexpr int kRuns = 16;

std::vector<std::string> inputsFor(const test::TempDir& dir) {
    const char* samples[] = {"letter.afp", "statements.afp", "chart.afp", "rotated.afp"};
    std::vector<std::string> inputs;
    for (int i = 0; i < kRuns; ++i) {
        const std::string name = "in/input" + std::to_string(i) + ".afp";
        inputs.push_back(dir.write(name, test::readFile(test::samplePath(samples[i % std::size(samples)]))));
    }
    return inputs;
}

/// One run of the program on one input, with the directories that all runs share.
test::ProcessResult convert(const test::TempDir& dir, const std::string& output, const std::string& input) {
    return test::run({"env", "-C", dir.path(), "TMP=" + dir / "tmp", "TMPDIR=" + dir / "tmp", "timeout", "120",
                      test::programPath("skarvel"), "-PDF", "-op:" + dir / output, "-lp:" + dir / "log", input});
}

/// The text of each PDF of a directory, by its name.
std::vector<std::pair<std::string, std::string>> textsIn(const std::string& directory) {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const std::string& name : test::filesIn(directory)) {
        if (fs::path(name).extension() != ".pdf") continue;
        texts.emplace_back(name, test::outputOf({"pdftotext", "-layout", directory + "/" + name, "-"}));
    }
    return texts;
}

TEST(Load, SixteenRunsAtOnceGiveWhatTheyGiveOneAfterTheOther) {
    const test::TempDir dir;
    for (const char* sub : {"tmp", "log", "one", "many"}) fs::create_directory(dir / sub);
    const std::vector<std::string> inputs = inputsFor(dir);

    for (const std::string& input : inputs) ASSERT_EQ(convert(dir, "one", input).status, 0);
    std::vector<std::future<test::ProcessResult>> runs;
    for (const std::string& input : inputs) {
        runs.push_back(std::async(std::launch::async, [&, input] { return convert(dir, "many", input); }));
    }
    for (auto& run : runs) {
        const test::ProcessResult result = run.get();
        EXPECT_EQ(result.status, 0) << result.err;
    }

    const auto alone = textsIn(dir / "one");
    EXPECT_EQ(alone.size(), static_cast<size_t>(kRuns));
    EXPECT_EQ(textsIn(dir / "many"), alone);
    for (const auto& [name, text] : alone) EXPECT_THAT(text, testing::Not(IsEmpty())) << name;
    EXPECT_THAT(test::filesIn(dir / "tmp"), IsEmpty());
    EXPECT_EQ(test::filesIn(dir / "in").size(), static_cast<size_t>(kRuns));
}

// ---- The SDK in one long process

int openDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

long residentKilobytes() {
    std::ifstream status("/proc/self/statm");
    long size = 0, resident = 0;
    status >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int delivered = 0;

int countDocument(_zul_DocumentObject* document) {
    if (document->length > 0) ++delivered;
    return 0;
}

int ignoreError(_zul_Exception*) {
    return 0;
}

TEST(Load, AThousandSDKConversionsKeepNeitherMemoryNorFiles) {
    const test::TempDir dir;
    const std::string good = dir.write("good.afp", test::afp::document(test::afp::page("P1", test::afp::text("Hi"))));
    const std::string letter = test::readFile(test::samplePath("letter.afp"));
    const std::string cut = dir.write("cut.afp", letter.substr(0, letter.size() / 2));
    const std::string garbage = dir.write("garbage.afp", std::string(4000, '\x5A'));
    const std::string missing = dir / "missing.afp";
    const std::string* inputs[] = {&good, &cut, &garbage, &missing};

    std::string iniPath = test::programPath("");
    _zul_AttributeKeyValue format = {const_cast<char*>("OutputFormat"), const_cast<char*>("PDF"), nullptr};
    _zul_AttributeKeyValue properties = {const_cast<char*>("IniPath"), iniPath.data(), &format};
    const auto convertOne = [&](int i) {
        skarvel_setErrorHandler(ignoreError);
        _zul_NameElement input = {const_cast<char*>(inputs[i % std::size(inputs)]->c_str()), nullptr};
        return skarvel_Mem_Writer(&properties, &input, countDocument);
    };

    // The first conversions fill what the process keeps for good: the libraries' caches and the fonts.
    constexpr int kWarmUp = 100, kTotal = 1000;
    int failures = 0;
    for (int i = 0; i < kWarmUp; ++i) failures += convertOne(i) < 0;
    const int descriptors = openDescriptors();
    [[maybe_unused]] const long resident = residentKilobytes();
    for (int i = kWarmUp; i < kTotal; ++i) failures += convertOne(i) < 0;

    EXPECT_EQ(delivered, kTotal / 4);
    EXPECT_EQ(failures, 3 * kTotal / 4);
    EXPECT_EQ(openDescriptors(), descriptors);
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory back; there, its leak check at the end of the program judges.
    EXPECT_LT(residentKilobytes() - resident, 2 * 1024);
#endif
    EXPECT_EQ(test::filesIn(dir.path()).size(), 3u);
}

// ---- Output that has nowhere to go

struct Format {
    const char* option;
    const char* extension;
};

constexpr Format kFormats[] = {
    {"-PDF", ".pdf"},   {"-PDFA", ".pdf"}, {"-PDFUA", ".pdf"}, {"-AFP", ".afp"},  {"-ASCII", ".txt"},
    {"-html", ".html"}, {"-TIFF", ".tif"}, {"-PNG", ".png"},   {"-JPEG", ".jpg"}, {"-GIF", ".gif"},
};

class Unwritable : public ::testing::TestWithParam<Format> {
protected:
    Unwritable() { input = converter.dir.write("letter.afp", test::readFile(test::samplePath("letter.afp"))); }

    /// The input is as it was, and no file in the output directory ends in the format's extension.
    void expectNothingFinished() {
        EXPECT_EQ(test::readFile(input), test::readFile(test::samplePath("letter.afp")));
        for (const std::string& name : converter.outputs()) {
            const fs::path path = converter.outputPath(name);
            if (fs::is_symlink(path)) continue;
            EXPECT_NE(path.extension(), GetParam().extension) << name;
        }
    }

    test::Converter converter;
    std::string input;
};

// Every engine tells it alike: E075 with the file and the system's reason. HTML is written by its script, whose
// failure is the script's.
TEST_P(Unwritable, AFullDiskOrADirectoryThatTakesNoFilesFailsTheRunWithE075) {
    const std::string full = converter.outputPath(std::string("letter") + GetParam().extension);
    fs::create_symlink("/dev/full", full);
    const test::ProcessResult result = converter.run({GetParam().option, "-fnpt:\"%s\",SPOOLNAME", input});
    EXPECT_NE(result.status, 0) << result.err;
    expectNothingFinished();
    const bool scripted = std::string(GetParam().option) == "-html";
    if (!scripted) {
        EXPECT_EQ(result.status, 181);
        EXPECT_THAT(result.err, testing::HasSubstr("E075: Unable to write data into the stream: File " + full +
                                                   ", ErrorMsg: No space left on device"));
    }

    const test::ProcessResult refused = converter.run({GetParam().option, "-op:/proc/", input});
    EXPECT_EQ(refused.status, scripted ? 256 - 88 : 181) << refused.err;
    EXPECT_THAT(refused.err, testing::MatchesRegex(scripted ? "(.|\n)*Unable to write /proc/letter.*No such file(.|\n)*"
                                                            : "(.|\n)*E075: Unable to write data into the stream: File "
                                                              "/proc/letter[^,]*, ErrorMsg: No such file(.|\n)*"));
}

TEST_P(Unwritable, AnOutputDirectoryThatCannotBeMadeFailsTheRun) {
    converter.dir.write("out/blocked", "a file where the directory should be");
    const test::ProcessResult result =
        converter.run({GetParam().option, "-op:" + converter.outputPath("blocked/sub"), input});
    EXPECT_NE(result.status, 0) << result.err;
    expectNothingFinished();
}

// A disk that fills up in the middle of a file, as the file size limit shows it when its signal is ignored: from
// there on every write fails. The spool's output is larger than the limit in every format.
TEST_P(Unwritable, ADiskThatFillsUpMidFileLeavesNoPartialFile) {
    const std::string spool = test::readFile(test::samplePath("statements.afp"));
    const std::string path = converter.dir.write("statements.afp", spool);
    const test::ProcessResult result =
        test::run({"env", "-C", converter.dir.path(), "sh", "-c", "trap '' XFSZ; ulimit -f 16; exec \"$@\"", "sh",
                   test::programPath("skarvel"), "-op:" + converter.dir / "out", "-lp:" + converter.dir / "log",
                   GetParam().option, path});
    EXPECT_NE(result.status, 0) << result.err;
    EXPECT_EQ(test::readFile(path), spool);
    expectNothingFinished();
}

/// Only these engines can write to standard output; the others write files wherever it goes.
class UnwritableStandardOutput : public Unwritable {};

TEST_P(UnwritableStandardOutput, AClosedPipeFailsTheRun) {
    const std::string command = std::string("{ sleep 0.3; \"$0\" -op:\"$PWD/out\" -lp:\"$PWD/log\" ") +
                                GetParam().option + " -so \"$1\"; echo $? >status; } | :";
    test::run({"env", "-C", converter.dir.path(), "sh", "-c", command, test::programPath("skarvel"), input});
    EXPECT_NE(test::readFile(converter.dir / "status"), "0\n");
    expectNothingFinished();
}

const auto kFormatName = [](const auto& info) { return std::string(info.param.option + 1); };
INSTANTIATE_TEST_SUITE_P(EachFormat, Unwritable, ::testing::ValuesIn(kFormats), kFormatName);
INSTANTIATE_TEST_SUITE_P(EachFormat, UnwritableStandardOutput, ::testing::ValuesIn(std::span(kFormats).first(5)),
                         kFormatName);

}  // namespace
