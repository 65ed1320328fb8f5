// Several inputs merged into one output: every page and every word of each input reaches the one file, on every
// output and in any order of input formats.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpWalker.h"
#include "tests/support/Converter.h"
#include "tests/support/Paths.h"
#include "tests/support/Process.h"

namespace {

using ::testing::HasSubstr;

struct Sample {
    const char* file;  ///< A sample, or two joined by '+' into a spool of their documents.
    int pages;
    const char* phrase;  ///< Of this sample alone among those merged.
};

constexpr Sample kStatements{"statements.afp", 6, "AC27611"};
constexpr Sample kTurned{"rotated.pdf", 1, "Turned 90"};
constexpr Sample kLetter{"letter.pdf", 2, "Invoice contract premium"};
constexpr Sample kSpool{"rotated.afp+letter.afp", 3, "Invoice contract premium"};

struct Merge {
    const char* name;
    std::vector<Sample> inputs;
};

const Merge kMerges[] = {
    {"AFP_then_PDF", {kStatements, kTurned}},
    {"PDF_then_AFP", {kTurned, kStatements}},
    {"three_inputs", {kLetter, kStatements, kTurned}},
    // The second input's document is named as the first of the spool, which must not lose its file to it.
    {"spool_then_AFP", {kSpool, kStatements}},
};

/// An output, and how many pages and what text a file of it holds.
struct Output {
    const char* option;
    const char* extension;
    int (*pagesOf)(const std::string& file);         ///< Null where the output marks no pages.
    std::string (*textOf)(const std::string& file);  ///< Null where the output keeps no text to compare.
};

int pdfPages(const std::string& file) {
    std::smatch pages;
    const std::string info = test::outputOf({"pdfinfo", file});
    return std::regex_search(info, pages, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(pages[1]) : -1;
}

int afpPages(const std::string& file) {
    return static_cast<int>(test::dataOf(test::walkAfp(test::readFile(file)), FieldId::BeginPage).size());
}

int tiffPages(const std::string& file) {
    const std::string pages = test::outputOf({"identify", "-format", "%m\n", file});
    return static_cast<int>(std::ranges::count(pages, '\n'));
}

int htmlPages(const std::string& file) {
    const std::string html = test::readFile(file);
    constexpr std::string_view kPage = "<div class=\"page\"";
    int pages = 0;
    for (size_t at = html.find(kPage); at != std::string::npos; at = html.find(kPage, at + 1)) ++pages;
    return pages;
}

std::string pdfText(const std::string& file) {
    return test::outputOf({"pdftotext", file, "-"});
}

std::string plainText(const std::string& file) {
    return std::regex_replace(test::readFile(file), std::regex(" +"), " ");
}

std::string htmlText(const std::string& file) {
    return std::regex_replace(test::readFile(file), std::regex("<[^>]*>|\\s+"), "");
}

const Output kOutputs[] = {
    {"-PDF", ".pdf", pdfPages, pdfText},     {"-AFP", ".afp", afpPages, nullptr},
    {"-TIFF", ".tif", tiffPages, nullptr},   {"-ASCII", ".txt", nullptr, plainText},
    {"-HTML", ".html", htmlPages, htmlText},
};

class MergedInputs : public ::testing::TestWithParam<std::tuple<Merge, Output>> {};

TEST_P(MergedInputs, KeepEveryPageOfEachInputInTheOneFile) {
    const auto& [merge, output] = GetParam();
    test::Converter converter;
    std::vector<std::string> arguments = {output.option, "-DOC_MERGE"};
    int pages = 0;
    for (const Sample& input : merge.inputs) {
        const std::string_view file = input.file;
        if (const size_t join = file.find('+'); join != std::string_view::npos) {
            const std::string spool = converter.dir / "spool.afp";
            std::ofstream(spool) << test::readFile(test::samplePath(file.substr(0, join)))
                                 << test::readFile(test::samplePath(file.substr(join + 1)));
            arguments.push_back(spool);
        } else {
            arguments.push_back(test::samplePath(file));
        }
        pages += input.pages;
    }
    const test::ProcessResult result = converter.run(arguments);
    // The script of HTML output cannot draw the fills of the PDF samples; the run must say so.
    if (result.status == 2 && std::string_view(output.option) == "-HTML") {
        EXPECT_THAT(result.out + result.err, HasSubstr("they are left out of the output"));
    } else {
        ASSERT_EQ(result.status, 0) << result.err;
    }

    std::vector<std::string> files;
    for (const std::string& name : converter.outputs()) {
        if (name.ends_with(output.extension)) files.push_back(converter.outputPath(name));
    }
    ASSERT_EQ(files.size(), 1u);
    if (output.pagesOf) {
        EXPECT_EQ(output.pagesOf(files[0]), pages);
    }
    if (!output.textOf) return;
    const std::string text = output.textOf(files[0]);
    for (const Sample& input : merge.inputs) {
        std::string phrase = input.phrase;
        if (output.textOf == htmlText) std::erase(phrase, ' ');
        EXPECT_THAT(text, HasSubstr(phrase)) << input.file;
    }
}

INSTANTIATE_TEST_SUITE_P(All, MergedInputs,
                         ::testing::Combine(::testing::ValuesIn(kMerges), ::testing::ValuesIn(kOutputs)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_to_" +
                                    (std::get<1>(info.param).option + 1);
                         });

}  // namespace
