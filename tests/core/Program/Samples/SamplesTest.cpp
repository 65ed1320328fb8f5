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

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

/// Each sample with a phrase that its first page shows, and whether it looks like its twin, the PDF laid out from the
/// same source by another producer.
struct Sample {
    const char* name;
    const char* phrase;
    /// Whether AFP output of its twin and ASCII output keep all its letters. Their text goes out in a single-byte code
    /// page, in which a letter outside Latin-1 becomes a blank, and the run ends with the status of objects left out.
    bool allLettersThroughAFP = true;
};

constexpr Sample kSamples[] = {
    {"letter", "Annual notice"},
    {"statements", "Statement AC27611"},
    {"rotated", "Turned 90"},
    {"chart", "Chart"},
    {"images", "bilevel"},
    // Its Polish, Greek and Cyrillic words need the embedded TrueType font.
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

/// Whether each letter of a UTF-8 word is one of Latin-1, which the single-byte Latin code pages hold. Their letters
/// begin with a byte below C4, as do the bytes that follow a first one.
bool isLatin1(std::string_view word) {
    return std::ranges::all_of(word, [](char c) { return static_cast<unsigned char>(c) < 0xC4; });
}

/// The word with its letters outside Latin-1 left out.
std::string latin1LettersOf(std::string_view word) {
    std::string letters;
    for (size_t i = 0; i < word.size(); ++i) {
        const auto lead = static_cast<unsigned char>(word[i]);
        size_t length = 1;
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        if (lead < 0xC4) letters += word.substr(i, length);
        i += length - 1;
    }
    return letters;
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
    // "P5", the width, the height and 255, each followed by one blank; a comment ("#" to the end of its line) may
    // stand before any of them, as ImageMagick writes the properties of a picture.
    size_t start = 0;
    std::vector<size_t> fields;
    for (int field = 0; field < 4; ++field) {
        while (start < pgm.size() && pgm[start] == '#') start = pgm.find('\n', start) + 1;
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
    return inkOfGreyMap(
        test::outputOf({"convert", picture, "-colorspace", "Gray", "-resize", size, "-depth", "8", "pgm:-"}));
}

double totalOf(const Ink& ink) {
    return std::accumulate(ink.pixels.begin(), ink.pixels.end(), 0.0);
}

/// The ink of a page, from 0 to 1, in squares of a third of an inch, row by row.
std::vector<double> inkPerCell(const Ink& ink) {
    constexpr size_t kCell = 7;
    const size_t height = ink.pixels.size() / ink.width;
    std::vector<double> cells;
    for (size_t top = 0; top < height; top += kCell) {
        for (size_t left = 0; left < ink.width; left += kCell) {
            double sum = 0;
            int count = 0;
            for (size_t y = top; y < std::min(height, top + kCell); ++y) {
                for (size_t x = left; x < std::min(ink.width, left + kCell); ++x, ++count) {
                    sum += ink.pixels[y * ink.width + x];
                }
            }
            cells.push_back(sum / count);
        }
    }
    return cells;
}

/// The share of the squares of a third of an inch in which the two pages have about as much ink.
double shareOfLikeInk(const Ink& expected, const Ink& actual) {
    constexpr double kLike = 0.25;
    if (expected.width != actual.width || expected.pixels.size() != actual.pixels.size()) return 0;
    const std::vector<double> wanted = inkPerCell(expected), found = inkPerCell(actual);
    long like = 0;
    for (size_t i = 0; i < wanted.size(); ++i) like += std::fabs(wanted[i] - found[i]) <= kLike;
    return static_cast<double>(like) / static_cast<double>(wanted.size());
}

/// What keeps a tagged PDF from being accessible, as far as its structure shows, and, when it claims to be PDF/UA,
/// from being that: each finding on a line; empty for none.
std::string accessibilityFindings(const std::string& pdf, const char* title, bool claimsPDFUA) {
    const std::string objects = test::outputOf({"qpdf", "--qdf", "--object-streams=disable", pdf, "-"});
    const std::string metadata = test::outputOf({"pdfinfo", "-meta", pdf});
    std::string findings;
    const auto expect = [&findings](bool holds, const std::string& finding) {
        if (!holds) findings += finding + "\n";
    };
    static const std::regex kLanguage(R"(/Lang \([A-Za-z]{2,3}(-[A-Za-z0-9]+)*\))");
    expect(std::regex_search(objects, kLanguage), "no language");
    expect(objects.find("/Marked true") != std::string::npos, "not marked");
    if (claimsPDFUA) {
        expect(objects.find("/DisplayDocTitle true") != std::string::npos, "the title is not displayed");
        expect(metadata.find("<pdfuaid:part>1</pdfuaid:part>") != std::string::npos, "no PDF/UA identifier");
    }
    expect(metadata.find(std::string(">") + title + "</rdf:li></rdf:Alt></dc:title>") != std::string::npos,
           std::string("the title is not ") + title);
    // Each structure element is an object of its own, from "obj" to "endobj".
    for (size_t figure = objects.find("/S /Figure"); figure != std::string::npos;
         figure = objects.find("/S /Figure", figure + 1)) {
        const size_t begin = objects.rfind(" obj", figure), end = objects.find("endobj", figure);
        expect(objects.substr(begin, end - begin).find("/Alt (") != std::string::npos, "a figure without text");
    }
    return findings;
}

class Samples : public ::testing::TestWithParam<Sample> {
protected:
    test::ProcessResult convert(const char* format) const {
        return converter.run({format, "-c", test::samplePath(std::string(GetParam().name) + ".afp")});
    }

    static std::string twin() { return test::samplePath(std::string(GetParam().name) + ".pdf"); }
    /// The status of a conversion to AFP or ASCII.
    static int lettersStatus() { return GetParam().allLettersThroughAFP ? 0 : 2; }

    /// The pictures of the twin, one a page, drawn with the options; none, and a failure, when it draws otherwise.
    std::vector<std::string> picturesOfTwin(std::vector<std::string> options) const {
        options.insert(options.end(), {"-c", twin()});
        const test::ProcessResult result = converter.run(options);
        EXPECT_EQ(result.status, 0) << result.err;
        std::vector<std::string> pictures = converter.outputs();
        const size_t pages = wordsOf(twin()).size();
        EXPECT_EQ(pictures.size(), pages);
        if (result.status != 0 || pictures.size() != pages) return {};
        return pictures;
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

/// Expects the words of a page that went through a single-byte code page: the words of Latin-1 letters in place, and
/// of every other word its Latin-1 letters alone, the others having become blanks.
void expectOnlyLatin1Letters(const std::vector<Word>& expected, const std::vector<Word>& actual) {
    std::vector<std::string> written;
    for (const Word& word : actual) {
        EXPECT_TRUE(isLatin1(word.text)) << word.text;
        written.push_back(word.text);
    }
    for (const Word& word : expected) {
        if (isLatin1(word.text)) continue;
        if (const std::string letters = latin1LettersOf(word.text); !letters.empty()) {
            EXPECT_THAT(written, Contains(letters)) << word.text;
        }
    }
}

/// Expects the pages of the PDF to show what those of the sample's twin show, or with only its Latin-1 letters.
void expectLikeTwin(const std::string& pdf, const char* sample, bool allLetters = true) {
    const std::string twin = test::samplePath(std::string(sample) + ".pdf");
    const auto expected = wordsOf(twin), actual = wordsOf(pdf);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t page = 0; page < expected.size(); ++page) {
        SCOPED_TRACE(page + 1);
        std::vector<Word> kept = expected[page];
        if (!allLetters) {
            std::erase_if(kept, [](const Word& word) { return !isLatin1(word.text); });
            EXPECT_LT(kept.size(), expected[page].size()) << "a sample that needs no other letters";
            expectOnlyLatin1Letters(expected[page], actual[page]);
        }
        EXPECT_GE(shareOfWordsInPlace(kept, actual[page]), 0.98);
        const int number = static_cast<int>(page + 1);
        // The twins draw the borders of their tables at half the width that the AFP rules have.
        EXPECT_GE(shareOfLikeInk(inkOf(twin, number), inkOf(pdf, number)), 0.92);
    }
}

TEST_P(Samples, ConvertWithNoErrorOrWarningAndInSilenceWhenQuiet) {
    // Their fonts are named and not included, and the font mapping stands in for them as it should.
    const std::string sample = test::samplePath(std::string(GetParam().name) + ".afp");
    for (const char* format : {"-PDF", "-PDFA", "-PDFUA", "-TIFF"}) {
        const test::ProcessResult told = converter.run({format, sample});
        EXPECT_EQ(told.status, 0) << format;
        // As the console tells an error: the paths that it shows may hold "E0".
        EXPECT_THAT(told.err, Not(testing::ContainsRegex("E0[0-9][0-9]: "))) << format;
        EXPECT_THAT(told.err, Not(HasSubstr("Warning"))) << format;

        const test::ProcessResult quiet = converter.run({format, "-q", sample});
        EXPECT_EQ(quiet.status, 0) << format;
        EXPECT_EQ(quiet.err + quiet.out, "") << format;
    }
}

TEST_P(Samples, TwinsDrawnAsPicturesTellOnceOfEachFontTheySubstitute) {
    // The twins name standard fonts that they do not include, and the shipped faces draw them: the console tells of
    // each font once, however much text it sets, and nothing when quiet.
    const std::string prefix = "Warning! Font filename is null. Font=";
    for (const char* format : {"-TIFF", "-PNG"}) {
        SCOPED_TRACE(format);
        test::Converter images;
        const test::ProcessResult told = images.run({format, twin()});
        EXPECT_EQ(told.status, 0) << told.err;
        std::vector<std::string> fonts;
        for (size_t at = told.err.find(prefix); at != std::string::npos; at = told.err.find(prefix, at + 1)) {
            const size_t start = at + prefix.size();
            fonts.push_back(told.err.substr(start, told.err.find(',', start) - start));
        }
        std::ranges::sort(fonts);
        EXPECT_EQ(std::ranges::adjacent_find(fonts), fonts.end()) << told.err;

        const test::ProcessResult quiet = images.run({format, "-q", twin()});
        EXPECT_EQ(quiet.status, 0);
        EXPECT_EQ(quiet.err + quiet.out, "");
    }
}

TEST_P(Samples, BecomeAccessibleAsPDFUAAndPDFA1a) {
    const std::string sample = test::samplePath(std::string(GetParam().name) + ".afp");
    const std::string title = std::string(GetParam().name) + ".afp";
    for (const char* format : {"-PDFUA", "-PDFA:A"}) {
        SCOPED_TRACE(format);
        ASSERT_EQ(converter.run({format, sample}).status, 0);
        const std::string pdf = converter.onlyOutput();
        const bool pdfA = std::string_view(format) == "-PDFA:A";
        EXPECT_EQ(accessibilityFindings(pdf, title.c_str(), !pdfA), "");
        if (pdfA) {
            EXPECT_EQ(test::pdfA1bFindings(pdf), "");
        }
        // Every image and every drawing is a figure, not an artifact that a reader passes over.
        const std::string structure = test::outputOf({"pdfinfo", "-struct-text", pdf});
        if (GetParam().name == std::string_view("images") || GetParam().name == std::string_view("chart")) {
            EXPECT_THAT(structure, HasSubstr("Figure"));
        }
        std::filesystem::remove(pdf);
    }
}

TEST_P(Samples, BecomeHTMLThatTidyAcceptsWithoutAWarning) {
    converter.run({"-of:HTML", test::samplePath(std::string(GetParam().name) + ".afp")});
    int pages = 0;
    for (const std::string& name : converter.outputs()) {
        if (!name.ends_with(".html")) continue;
        ++pages;
        const test::ProcessResult tidy = test::run({"tidy", "-q", "-e", converter.outputPath(name)});
        EXPECT_EQ(tidy.status, 0) << tidy.err;
    }
    EXPECT_EQ(pages, 1);
}

TEST_P(Samples, BecomeAPDFThatLooksLikeItsTwin) {
    ASSERT_EQ(convert("-PDF").status, 0);
    expectLikeTwin(converter.onlyOutput(), GetParam().name);
}

TEST_P(Samples, BecomeAnAFPThatReadsBackLikeTheTwin) {
    // The TrueType font that a sample carries goes with it, into the resource group beside it, and keeps every letter.
    const test::ProcessResult written = convert("-AFP");
    ASSERT_EQ(written.status, 0) << written.err;
    const std::string afp = converter.outputPath(std::string(GetParam().name) + ".afp");
    const std::string resources = converter.outputPath(std::string(GetParam().name) + ".rgp");
    // Walked by a reader of its own: every field whole, every begin closed by its end.
    const std::vector<test::WalkedField> fields = test::walkAfp(test::readFile(afp));
    EXPECT_EQ(std::ranges::count(test::idsOf(fields), FieldId::BeginPage),
              static_cast<long>(wordsOf(test::samplePath(std::string(GetParam().name) + ".pdf")).size()));

    test::Converter reader;
    std::vector<std::string> arguments = {"-PDF", "-c", afp};
    if (std::filesystem::exists(resources)) arguments.insert(arguments.begin(), "-rf:" + resources);
    const test::ProcessResult read = reader.run(arguments);
    ASSERT_EQ(read.status, 0) << read.err;
    const std::string pdf = reader.onlyOutput();
    EXPECT_EQ(test::run({"qpdf", "--check", pdf}).status, 0);
    EXPECT_THAT(test::outputOf({"pdftotext", "-f", "1", "-l", "1", pdf, "-"}), HasSubstr(GetParam().phrase));
    expectLikeTwin(pdf, GetParam().name);
}

TEST_P(Samples, TwinsBecomeAnAFPThatReadsBackLikeThemselves) {
    // Shared images go to a resource group beside the AFP file, as page segments that the pages include.
    const test::ProcessResult written = converter.run({"-AFP", "-c", twin()});
    ASSERT_EQ(written.status, lettersStatus()) << written.err;
    const std::string afp = converter.outputPath(std::string(GetParam().name) + ".afp");
    const std::string resources = converter.outputPath(std::string(GetParam().name) + ".rgp");

    test::Converter reader;
    std::vector<std::string> arguments = {"-PDF", "-c", afp};
    if (std::filesystem::exists(resources)) arguments.insert(arguments.begin(), "-rf:" + resources);
    const test::ProcessResult read = reader.run(arguments);
    ASSERT_EQ(read.status, 0) << read.err;
    // Each face keeps its AFP outline font, and with it the widths that place the words.
    expectLikeTwin(reader.onlyOutput(), GetParam().name, GetParam().allLettersThroughAFP);
}

TEST_P(Samples, TwinsDrawnAsPicturesLookLikeThemselves) {
    // The twins name fonts that they do not include; the faces that the program ships draw them.
    const std::vector<std::string> pictures = picturesOfTwin({"-PNG", "-nco"});
    for (size_t page = 0; page < pictures.size(); ++page) {
        SCOPED_TRACE(pictures[page]);
        const Ink expected = inkOf(twin(), static_cast<int>(page + 1));
        EXPECT_GE(shareOfLikeInk(expected, inkOfPicture(converter.outputPath(pictures[page]), expected)), 0.92);
    }
}

TEST_P(Samples, TwinsDrawnAsPicturesObjectByObjectLookLikeThemselves) {
    // Coded output draws each text from the font's file, embedded or shipped, by its character ids or its characters.
    const std::vector<std::string> pictures = picturesOfTwin({"-PNG"});
    for (size_t page = 0; page < pictures.size(); ++page) {
        SCOPED_TRACE(pictures[page]);
        const Ink expected = inkOf(twin(), static_cast<int>(page + 1));
        const Ink actual = inkOfPicture(converter.outputPath(pictures[page]), expected);
        const double share = totalOf(actual) / totalOf(expected);
        // The areas are filled, the curves drawn.
        EXPECT_GE(shareOfLikeInk(expected, actual), 0.92);
        // Text is faint at this size, and a little bolder drawn glyph by glyph; a page without it has far less ink.
        EXPECT_NEAR(share, 1, 0.25);
    }
}

TEST_P(Samples, BecomePageImagesThatLookLikeTheTwin) {
    // Object by object, the areas of the graphics filled, as a bilevel fax and in colour.
    for (const char* format : {"-TIFF:G4", "-PNG"}) {
        SCOPED_TRACE(format);
        test::Converter images;
        const test::ProcessResult result =
            images.run({format, "-po", "-c", test::samplePath(std::string(GetParam().name) + ".afp")});
        ASSERT_EQ(result.status, 0) << result.err;
        const std::vector<std::string> pictures = images.outputs();
        ASSERT_EQ(pictures.size(), wordsOf(twin()).size());
        for (size_t page = 0; page < pictures.size(); ++page) {
            SCOPED_TRACE(pictures[page]);
            const Ink expected = inkOf(twin(), static_cast<int>(page + 1));
            const Ink actual = inkOfPicture(images.outputPath(pictures[page]), expected);
            EXPECT_GE(shareOfLikeInk(expected, actual), 0.92);
            EXPECT_NEAR(totalOf(actual) / totalOf(expected), 1, 0.25);
        }
    }
}

TEST_P(Samples, TwinsBecomePDFAWithEveryFontEmbedded) {
    const test::ProcessResult result = converter.run({"-PDFA", twin()});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string pdf = converter.onlyOutput();
    EXPECT_EQ(test::pdfA1bFindings(pdf), "");
    EXPECT_THAT(test::fontsNotEmbedded(pdf), IsEmpty());
    expectLikeTwin(pdf, GetParam().name);
}

TEST_P(Samples, TwinsRemadeByCairoBecomePDFAndPDFALikeThemselves) {
    // Cairo embeds TrueType subsets without the tables that only systems need, OS/2 among them.
    const std::string remade = converter.dir / (std::string(GetParam().name) + ".pdf");
    ASSERT_EQ(test::run({"pdftocairo", "-pdf", twin(), remade}).status, 0);
    for (const char* format : {"-PDF", "-PDFA"}) {
        SCOPED_TRACE(format);
        test::Converter remaker;
        const test::ProcessResult result = remaker.run({format, remade});
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string pdf = remaker.onlyOutput();
        if (std::string_view(format) == "-PDFA") {
            EXPECT_EQ(test::pdfA1bFindings(pdf), "");
        }
        EXPECT_THAT(test::fontsNotEmbedded(pdf), IsEmpty());
        expectLikeTwin(pdf, GetParam().name);
    }
}

TEST_P(Samples, BecomeASCIIText) {
    const test::ProcessResult result = convert("-ASCII");
    ASSERT_EQ(result.status, lettersStatus()) << result.err;
    EXPECT_FALSE(test::readFile(converter.onlyOutput()).empty());
}

INSTANTIATE_TEST_SUITE_P(Shared, Samples, ::testing::ValuesIn(kSamples),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
