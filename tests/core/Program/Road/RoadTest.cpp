// Every road through the program: each input format it reads to each output format it writes, and each
// file-creation mode, judged by programs that share no code with it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpWalker.h"
#include "tests/support/Converter.h"

namespace {

using ::testing::HasSubstr;

/// An input: how it is made from the samples, how many pages it has and a phrase of its first page, if it has text.
struct Input {
    const char* name;
    const char* file;  ///< The name it is converted under.
    int pages;
    const char* phrase;
    const char* settings = "";  ///< Ini lines of its own.
};

/// Inputs are made once for all tests, by independent programs where they are images.
class Inputs {
public:
    static const Inputs& get() {
        static const Inputs inputs;
        return inputs;
    }

    const std::string& path(const Input& input) const { return paths_.at(input.name); }

    /// Writes an ini of these settings into a directory that holds the program's data, as a copy of the shipped
    /// ini would lie, and gives its path.
    std::string writeIni(const std::string& settings) const { return home.write("road.ini", settings); }

private:
    Inputs() {
        for (const auto& entry : std::filesystem::directory_iterator(test::programPath(""))) {
            const std::string name = entry.path().filename();
            if (name != "skarvel" && name != "skarvel.ini" && name != "log") {
                std::filesystem::create_symlink(entry.path(), home / name);
            }
        }
        const std::string letter = test::samplePath("letter.pdf");
        paths_["AFP"] = test::samplePath("letter.afp");
        paths_["PDF"] = letter;
        paths_["PDF, not coded"] = letter;
        paths_["line data"] = test::samplePath("linedata/report-asa.txt");
        paths_["TIFF"] = dir / "letter.tif";
        test::outputOf({"gs", "-q", "-o", paths_["TIFF"], "-sDEVICE=tiffg4", "-r100", letter});
        paths_["PNG"] = dir / "letter.png";
        test::outputOf({"gs", "-q", "-o", paths_["PNG"], "-sDEVICE=png16m", "-r60", "-dLastPage=1", letter});
        for (const char* format : {"JPEG", "GIF", "BMP", "PCX"}) {
            std::string name = format;
            std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
            paths_[format] = dir / ("letter." + name);
            test::outputOf({"convert", paths_["PNG"], paths_[format]});
        }
    }

    test::TempDir dir;
    test::TempDir home;
    std::map<std::string, std::string> paths_;
};

constexpr Input kInputs[] = {
    {"AFP", "letter.afp", 2, "Annual notice"},
    {"PDF", "letter.pdf", 2, "Annual notice"},
    // Each page drawn whole as one picture: no text is left to find.
    {"PDF, not coded", "letter.pdf", 2, nullptr, "CodedOutput=off\n"},
    {"line data", "report.txt", 2, "STATEMENT OF ACCOUNT"},
    {"TIFF", "letter.tif", 2, nullptr},
    {"PNG", "letter.png", 1, nullptr},
    {"JPEG", "letter.jpg", 1, nullptr},
    {"GIF", "letter.gif", 1, nullptr},
    {"BMP", "letter.bmp", 1, nullptr},
    {"PCX", "letter.pcx", 1, nullptr},
};

/// An output: the settings that ask for it, and its judge.
struct Output {
    const char* name;
    const char* format;  ///< The value of OutputFormat.
    const char* extension;
    bool filePerPage;
    void (*judge)(const std::vector<std::string>& files, const Input& input);
};

std::string run(const std::vector<std::string>& command) {
    return test::outputOf(command);
}

int pdfPages(const std::string& pdf) {
    std::smatch pages;
    const std::string info = run({"pdfinfo", pdf});
    return std::regex_search(info, pages, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(pages[1]) : -1;
}

void judgePdf(const std::vector<std::string>& files, const Input& input) {
    ASSERT_EQ(files.size(), 1u);
    run({"qpdf", "--check", files[0]});
    EXPECT_EQ(pdfPages(files[0]), input.pages);
    if (input.phrase) {
        EXPECT_THAT(run({"pdftotext", files[0], "-"}), HasSubstr(input.phrase));
    }
}

void judgePdfA(const std::vector<std::string>& files, const Input& input) {
    judgePdf(files, input);
    EXPECT_THAT(run({"pdfinfo", "-meta", files[0]}), HasSubstr("<pdfaid:part>1</pdfaid:part>"));
}

void judgePdfUA(const std::vector<std::string>& files, const Input& input) {
    judgePdf(files, input);
    EXPECT_THAT(run({"pdfinfo", "-meta", files[0]}), HasSubstr("pdfuaid:part"));
    if (input.phrase) {
        EXPECT_THAT(run({"pdfinfo", "-struct-text", files[0]}), HasSubstr(input.phrase));
    }
}

void judgeAfp(const std::vector<std::string>& files, const Input& input) {
    ASSERT_EQ(files.size(), 1u);
    const auto fields = test::walkAfp(test::readFile(files[0]));
    EXPECT_EQ(test::dataOf(fields, FieldId::BeginPage).size(), static_cast<size_t>(input.pages));
    if (input.phrase) {
        // A text written character by character leaves its spaces out; its letters are those of every Latin EBCDIC
        // code page.
        std::string phrase = input.phrase;
        std::erase(phrase, ' ');
        std::string text = test::presentedCodePoints(fields);
        std::erase(text, test::ebcdic(" ")[0]);
        EXPECT_THAT(text, HasSubstr(test::ebcdic(phrase)));
    }
}

/// The number of pages ImageMagick finds in each file, and their format.
void judgeImages(const std::vector<std::string>& files, const Input& input, const std::string& format) {
    int pages = 0;
    for (const std::string& file : files) {
        const std::string identified = run({"identify", "-format", "%m\n", file});
        for (size_t at = identified.find(format); at != std::string::npos; at = identified.find(format, at + 1)) {
            ++pages;
        }
    }
    EXPECT_EQ(pages, input.pages);
}

void judgeTiff(const std::vector<std::string>& files, const Input& input) {
    ASSERT_EQ(files.size(), 1u);
    judgeImages(files, input, "TIFF");
}
void judgePng(const std::vector<std::string>& files, const Input& input) {
    judgeImages(files, input, "PNG");
}
void judgeJpeg(const std::vector<std::string>& files, const Input& input) {
    judgeImages(files, input, "JPEG");
}
void judgeGif(const std::vector<std::string>& files, const Input& input) {
    judgeImages(files, input, "GIF");
}

void judgeAscii(const std::vector<std::string>& files, const Input& input) {
    ASSERT_EQ(files.size(), 1u);
    // The text keeps its columns: compare words, not blanks.
    const std::string text = std::regex_replace(test::readFile(files[0]), std::regex(" +"), " ");
    if (input.phrase) {
        EXPECT_THAT(text, HasSubstr(input.phrase));
    }
}

void judgeHtml(const std::vector<std::string>& files, const Input& input) {
    ASSERT_EQ(files.size(), 1u);
    run({"xmllint", "--html", "--noout", files[0]});
    if (input.phrase) {
        // The words of a line may come as separate elements: compare the text without its markup.
        std::string text = std::regex_replace(test::readFile(files[0]), std::regex("<[^>]*>|\\s+"), "");
        std::string phrase = std::regex_replace(std::string(input.phrase), std::regex("\\s+"), "");
        EXPECT_THAT(text, HasSubstr(phrase));
    }
}

constexpr Output kOutputs[] = {
    {"PDF", "PDF", ".pdf", false, judgePdf},       {"PDFA", "PDFA", ".pdf", false, judgePdfA},
    {"PDFUA", "PDFUA", ".pdf", false, judgePdfUA}, {"AFP", "AFP", ".afp", false, judgeAfp},
    {"TIFF", "TIFF", ".tif", false, judgeTiff},    {"PNG", "PNG", ".png", true, judgePng},
    {"JPEG", "JPEG", ".jpg", true, judgeJpeg},     {"GIF", "GIF", ".gif", true, judgeGif},
    {"ASCII", "ASCII", ".txt", false, judgeAscii}, {"HTML", "HTML", ".html", false, judgeHtml},
};

/// Converts with an ini of its own that holds these settings, and gives the status and the output paths.
struct Conversion {
    test::ProcessResult result;
    std::vector<std::string> files;
};

Conversion convert(const test::Converter& converter, const Input& input, const std::string& settings) {
    std::string ini = "[Settings]\n" + settings + input.settings;
    if (std::string(input.name) == "line data") {
        ini +=
            "InputFormat=LPD\nSpoolFileType=Report\nFileCreationMode=DOC_COLD\n[Report]\nDEF=ASA,ASCII,LF,133\n"
            "BODY=Report\n";
    }
    const std::string iniPath = Inputs::get().writeIni(ini);
    Conversion conversion;
    conversion.result = converter.convert(test::readFile(Inputs::get().path(input)), {"-if:" + iniPath}, input.file);
    for (const std::string& name : converter.outputs()) conversion.files.push_back(converter.outputPath(name));
    return conversion;
}

std::string testName(std::string name) {
    std::ranges::replace_if(
        name, [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

class Road : public ::testing::TestWithParam<std::tuple<Input, Output>> {};

TEST_P(Road, ConvertsEveryPage) {
    const auto& [input, output] = GetParam();
    test::Converter converter;
    const Conversion conversion =
        convert(converter, input, std::string("OutputFormat=") + output.format + "\nColor=on\n");
    // The script of HTML output cannot draw some graphics, such as the fill of an area; the run must say so.
    if (std::string_view(output.format) == "HTML" && conversion.result.status == 2) {
        EXPECT_THAT(conversion.result.err + conversion.result.out, HasSubstr("they are left out of the output"));
    } else {
        ASSERT_EQ(conversion.result.status, 0) << conversion.result.err;
    }
    // Beside its output, AFP writes the resource group and HTML the pictures of the pages.
    std::vector<std::string> outputs;
    std::ranges::copy_if(conversion.files, std::back_inserter(outputs),
                         [&](const std::string& file) { return file.ends_with(output.extension); });
    if (output.filePerPage) {
        EXPECT_EQ(outputs.size(), static_cast<size_t>(input.pages));
    }
    output.judge(outputs, input);
}

INSTANTIATE_TEST_SUITE_P(All, Road, ::testing::Combine(::testing::ValuesIn(kInputs), ::testing::ValuesIn(kOutputs)),
                         [](const auto& info) {
                             return testName(std::string(std::get<0>(info.param).name) + "_to_" +
                                             std::get<1>(info.param).name);
                         });

/// Each file-creation mode over the statements sample (three accounts of two pages each, in one AFP document) and
/// its PDF twin (no documents or page groups of its own).
struct Mode {
    const char* mode;
    int afpFiles;
    int pdfFiles;
};

constexpr Mode kModes[] = {
    {"ALL", 1, 1}, {"DOC", 1, 1}, {"PAGE", 6, 6}, {"DOC_INDEX", 3, 1}, {"DOC_COLD", 1, 1}, {"DOC_MERGE", 1, 1},
};

class FileCreationMode : public ::testing::TestWithParam<Mode> {};

TEST_P(FileCreationMode, KeepsEveryPage) {
    const Mode& mode = GetParam();
    for (const char* sample : {"statements.afp", "statements.pdf"}) {
        SCOPED_TRACE(sample);
        const bool afp = std::string(sample).ends_with(".afp");
        test::Converter converter;
        const Input input{"statements", sample, 6, nullptr};
        const std::string ini =
            Inputs::get().writeIni(std::string("[Settings]\nOutputFormat=PDF\nFileCreationMode=") + mode.mode + "\n");
        const test::ProcessResult result =
            converter.convert(test::readFile(test::samplePath(sample)), {"-if:" + ini}, sample);
        ASSERT_EQ(result.status, 0) << result.err;

        int pages = 0;
        std::string text;
        int files = 0;
        for (const std::string& name : converter.outputs()) {
            if (!name.ends_with(".pdf")) continue;
            ++files;
            run({"qpdf", "--check", converter.outputPath(name)});
            pages += pdfPages(converter.outputPath(name));
            text += run({"pdftotext", converter.outputPath(name), "-"});
        }
        EXPECT_EQ(files, afp ? mode.afpFiles : mode.pdfFiles);
        EXPECT_EQ(pages, input.pages);
        for (const char* account : {"AC27611", "AC81160", "AC45267"}) EXPECT_THAT(text, HasSubstr(account));
    }
}

INSTANTIATE_TEST_SUITE_P(All, FileCreationMode, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return testName(info.param.mode); });

}  // namespace
