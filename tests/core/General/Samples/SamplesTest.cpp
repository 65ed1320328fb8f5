#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numeric>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/AfpWalker.h"
#include "tests/support/Converter.h"

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

/// Each sample with a phrase that its first page shows, and whether it looks like its twin, the PDF laid out from the
/// same source by another producer.
struct Sample {
    const char* name;
    const char* phrase;
    /// Whether it still looks like its twin once written as AFP and read back.
    bool likeItsTwinThroughAFP = true;
    /// Whether its twin, drawn object by object as a picture, looks like itself.
    bool codedPicturesLikeTwin = true;
};

constexpr Sample kSamples[] = {
    {"letter", "Annual notice"},
    {"statements", "Statement AC27611"},
    {"rotated", "Turned 90"},
    {"chart", "Chart", true, false},
    {"images", "bilevel"},
    // Its Greek and Cyrillic words need the embedded TrueType font. AFP text goes out in the single-byte code page
    // of its font, which has no letters for them.
    {"truetype", "Invoice", false},
};

/// A word of a page and the middle of its box, in points from the top left.
struct Word {
    std::string text;
    double x, y;
};

/// The words of each page, as pdftotext finds them.
std::vector<std::vector<Word>> wordsOf(const std::string& pdf) {
    static const std::regex kWord(R"re(xMin="([^"]+)" yMin="([^"]+)" xMax="([^"]+)" yMax="([^"]+)">([^<]*)</word>)re");
    const std::string boxes = test::outputOf({"pdftotext", "-bbox", pdf, "-"});
    std::vector<std::vector<Word>> pages;
    for (size_t page = boxes.find("<page "); page != std::string::npos;) {
        const size_t next = boxes.find("<page ", page + 1);
        const std::string text = boxes.substr(page, next == std::string::npos ? std::string::npos : next - page);
        std::vector<Word>& words = pages.emplace_back();
        for (std::sregex_iterator word(text.begin(), text.end(), kWord), last; word != last; ++word) {
            const auto at = [&](int i) { return std::stod((*word)[i]); };
            words.push_back({(*word)[5], (at(1) + at(3)) / 2, (at(2) + at(4)) / 2});
        }
        page = next;
    }
    return pages;
}

/// The share of the expected words that the page has within 6 points of their place.
double shareOfWordsInPlace(const std::vector<Word>& expected, const std::vector<Word>& actual) {
    constexpr double kNear = 6;
    if (expected.empty()) return 1;
    int found = 0;
    for (const Word& wanted : expected) {
        for (const Word& word : actual) {
            if (word.text == wanted.text && std::fabs(word.x - wanted.x) <= kNear &&
                std::fabs(word.y - wanted.y) <= kNear) {
                ++found;
                break;
            }
        }
    }
    return static_cast<double>(found) / static_cast<double>(expected.size());
}

/// A page rendered coarsely in grey: its width and its ink, from 0 (white) to 1, pixel by pixel.
struct Ink {
    size_t width = 0;
    std::vector<double> pixels;
};

Ink inkOfGreyMap(const std::string& pgm) {
    // "P5", the width, the height and 255, each followed by one blank.
    size_t start = 0;
    std::vector<size_t> fields;
    for (int field = 0; field < 4; ++field) {
        fields.push_back(start);
        start = pgm.find_first_of(" \n", start) + 1;
    }
    Ink ink{std::stoul(pgm.substr(fields[1])), {}};
    for (size_t i = start; i < pgm.size(); ++i) ink.pixels.push_back(1 - static_cast<unsigned char>(pgm[i]) / 255.0);
    return ink;
}

Ink inkOf(const std::string& pdf, int page) {
    const std::string number = std::to_string(page);
    return inkOfGreyMap(test::outputOf({"pdftoppm", "-gray", "-r", "20", "-f", number, "-l", number, pdf}));
}

/// A picture of a page, scaled to the size that the ink of a page has.
Ink inkOfPicture(const std::string& picture, const Ink& likeThis) {
    const size_t height = likeThis.pixels.size() / likeThis.width;
    const std::string size = std::to_string(likeThis.width) + "x" + std::to_string(height) + "!";
    return inkOfGreyMap(test::outputOf({"convert", picture, "-colorspace", "Gray", "-resize", size, "pgm:-"}));
}

double totalOf(const Ink& ink) {
    return std::accumulate(ink.pixels.begin(), ink.pixels.end(), 0.0);
}

/// The share of the squares of a third of an inch in which the two pages have about as much ink.
double shareOfLikeInk(const Ink& expected, const Ink& actual) {
    constexpr size_t kCell = 7;
    constexpr double kLike = 0.25;
    if (expected.width != actual.width || expected.pixels.size() != actual.pixels.size()) return 0;
    const size_t height = expected.pixels.size() / expected.width;
    int like = 0, cells = 0;
    for (size_t top = 0; top < height; top += kCell) {
        for (size_t left = 0; left < expected.width; left += kCell) {
            double difference = 0;
            int count = 0;
            for (size_t y = top; y < std::min(height, top + kCell); ++y) {
                for (size_t x = left; x < std::min(expected.width, left + kCell); ++x, ++count) {
                    difference += expected.pixels[y * expected.width + x] - actual.pixels[y * expected.width + x];
                }
            }
            ++cells;
            if (std::fabs(difference) / count <= kLike) ++like;
        }
    }
    return static_cast<double>(like) / cells;
}

class Samples : public ::testing::TestWithParam<Sample> {
protected:
    test::ProcessResult convert(const char* format) const {
        return converter.run({format, "-c", test::samplePath(std::string(GetParam().name) + ".afp")});
    }

    test::Converter converter;
};

TEST_P(Samples, BecomeAPDFWhoseTextCanBeFound) {
    const test::ProcessResult result = convert("-PDF");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string pdf = converter.onlyOutput();
    EXPECT_EQ(test::run({"qpdf", "--check", pdf}).status, 0);
    EXPECT_THAT(test::outputOf({"pdftotext", "-f", "1", "-l", "1", pdf, "-"}), HasSubstr(GetParam().phrase));
}

/// Expects the pages of the PDF to show what those of the sample's twin show.
void expectLikeTwin(const std::string& pdf, const char* sample) {
    const std::string twin = test::samplePath(std::string(sample) + ".pdf");
    const auto expected = wordsOf(twin), actual = wordsOf(pdf);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t page = 0; page < expected.size(); ++page) {
        SCOPED_TRACE(page + 1);
        EXPECT_GE(shareOfWordsInPlace(expected[page], actual[page]), 0.98);
        const int number = static_cast<int>(page + 1);
        // The twins draw the borders of their tables at half the width that the AFP rules have.
        EXPECT_GE(shareOfLikeInk(inkOf(twin, number), inkOf(pdf, number)), 0.92);
    }
}

TEST_P(Samples, BecomeAPDFThatLooksLikeItsTwin) {
    ASSERT_EQ(convert("-PDF").status, 0);
    expectLikeTwin(converter.onlyOutput(), GetParam().name);
}

TEST_P(Samples, BecomeAnAFPThatReadsBackLikeTheTwin) {
    const test::ProcessResult written = convert("-AFP");
    ASSERT_EQ(written.status, 0) << written.err;
    const std::string afp = converter.outputPath(std::string(GetParam().name) + ".afp");
    // Walked by a reader of its own: every field whole, every begin closed by its end.
    const std::vector<test::WalkedField> fields = test::walkAfp(test::readFile(afp));
    EXPECT_EQ(std::ranges::count(test::idsOf(fields), FieldId::BeginPage),
              static_cast<long>(wordsOf(test::samplePath(std::string(GetParam().name) + ".pdf")).size()));

    test::Converter reader;
    const test::ProcessResult read = reader.run({"-PDF", "-c", afp});
    ASSERT_EQ(read.status, 0) << read.err;
    const std::string pdf = reader.onlyOutput();
    EXPECT_EQ(test::run({"qpdf", "--check", pdf}).status, 0);
    EXPECT_THAT(test::outputOf({"pdftotext", "-f", "1", "-l", "1", pdf, "-"}), HasSubstr(GetParam().phrase));
    if (!GetParam().likeItsTwinThroughAFP) GTEST_SKIP() << "does not look like its twin once written as AFP";
    expectLikeTwin(pdf, GetParam().name);
}

TEST_P(Samples, TwinsBecomeAnAFPThatReadsBackLikeThemselves) {
    // Shared images go to a resource group beside the AFP file, as page segments that the pages include.
    const std::string twin = test::samplePath(std::string(GetParam().name) + ".pdf");
    const test::ProcessResult written = converter.run({"-AFP", "-c", twin});
    ASSERT_EQ(written.status, 0) << written.err;
    const std::string afp = converter.outputPath(std::string(GetParam().name) + ".afp");
    const std::string resources = converter.outputPath(std::string(GetParam().name) + ".rgp");

    test::Converter reader;
    std::vector<std::string> arguments = {"-PDF", "-c", afp};
    if (std::filesystem::exists(resources)) arguments.insert(arguments.begin(), "-rf:" + resources);
    const test::ProcessResult read = reader.run(arguments);
    ASSERT_EQ(read.status, 0) << read.err;
    const std::string pdf = reader.onlyOutput();
    const size_t pages = wordsOf(twin).size();
    for (size_t page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        EXPECT_GE(shareOfLikeInk(inkOf(twin, static_cast<int>(page)), inkOf(pdf, static_cast<int>(page))), 0.92);
    }
}

TEST_P(Samples, TwinsDrawnAsPicturesLookLikeThemselves) {
    // The twins name fonts that they do not include; the faces that the program ships draw them.
    const std::string twin = test::samplePath(std::string(GetParam().name) + ".pdf");
    const test::ProcessResult result = converter.run({"-PNG", "-nco", "-c", twin});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> pictures = converter.outputs();
    ASSERT_EQ(pictures.size(), wordsOf(twin).size());
    for (size_t page = 0; page < pictures.size(); ++page) {
        SCOPED_TRACE(pictures[page]);
        const Ink expected = inkOf(twin, static_cast<int>(page + 1));
        EXPECT_GE(shareOfLikeInk(expected, inkOfPicture(converter.outputPath(pictures[page]), expected)), 0.92);
    }
}

TEST_P(Samples, TwinsDrawnAsPicturesObjectByObjectLookLikeThemselves) {
    if (!GetParam().codedPicturesLikeTwin) GTEST_SKIP() << "its filled areas are drawn as outlines";
    // Coded output draws each text from the font's file, embedded or shipped, by its character ids or its characters.
    const std::string twin = test::samplePath(std::string(GetParam().name) + ".pdf");
    const test::ProcessResult result = converter.run({"-PNG", "-c", twin});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> pictures = converter.outputs();
    ASSERT_EQ(pictures.size(), wordsOf(twin).size());
    for (size_t page = 0; page < pictures.size(); ++page) {
        SCOPED_TRACE(pictures[page]);
        const Ink expected = inkOf(twin, static_cast<int>(page + 1));
        const Ink actual = inkOfPicture(converter.outputPath(pictures[page]), expected);
        EXPECT_GE(shareOfLikeInk(expected, actual), 0.92);
        // Text is faint at this size; a page without it has far less ink.
        EXPECT_NEAR(totalOf(actual) / totalOf(expected), 1, 0.2);
    }
}

TEST_P(Samples, TwinsBecomePDFAWithEveryFontEmbedded) {
    const std::string twin = test::samplePath(std::string(GetParam().name) + ".pdf");
    const test::ProcessResult result = converter.run({"-PDFA", twin});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string pdf = converter.onlyOutput();
    EXPECT_EQ(test::pdfA1bFindings(pdf), "");
    EXPECT_THAT(test::fontsNotEmbedded(pdf), IsEmpty());
    expectLikeTwin(pdf, GetParam().name);
}

TEST_P(Samples, TwinsRemadeByCairoBecomePDFAndPDFALikeThemselves) {
    // Cairo embeds TrueType subsets without the tables that only systems need, OS/2 among them.
    const std::string twin = test::samplePath(std::string(GetParam().name) + ".pdf");
    const std::string remade = converter.dir / (std::string(GetParam().name) + ".pdf");
    ASSERT_EQ(test::run({"pdftocairo", "-pdf", twin, remade}).status, 0);
    for (const char* format : {"-PDF", "-PDFA"}) {
        SCOPED_TRACE(format);
        test::Converter remaker;
        const test::ProcessResult result = remaker.run({format, remade});
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string pdf = remaker.onlyOutput();
        if (std::string_view(format) == "-PDFA") EXPECT_EQ(test::pdfA1bFindings(pdf), "");
        EXPECT_THAT(test::fontsNotEmbedded(pdf), IsEmpty());
        expectLikeTwin(pdf, GetParam().name);
    }
}

TEST_P(Samples, BecomeASCIIText) {
    const test::ProcessResult result = convert("-ASCII");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(test::readFile(converter.onlyOutput()).empty());
}

INSTANTIATE_TEST_SUITE_P(Shared, Samples, ::testing::ValuesIn(kSamples),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
