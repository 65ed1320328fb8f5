#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/PdfText.h"

namespace {

/// The command that remakes a PDF, or none to take it as it is. Producers cut a line into strings at different
/// places: cairo at every kerning pair, Ghostscript wherever it places glyphs itself.
enum class Producer { AsItIs, Cairo, Ghostscript };

std::vector<std::string> remakeCommand(Producer producer, const std::string& in, const std::string& out) {
    switch (producer) {
    case Producer::Cairo: return {"pdftocairo", "-pdf", in, out};
    case Producer::Ghostscript: return {"gs", "-q", "-o", out, "-sDEVICE=pdfwrite", in};
    case Producer::AsItIs: break;
    }
    return {"cp", in, out};
}

const char* nameOf(Producer producer) {
    switch (producer) {
    case Producer::Cairo: return "Cairo";
    case Producer::Ghostscript: return "Ghostscript";
    case Producer::AsItIs: break;
    }
    return "AsItIs";
}

/// ASCII output is in Latin-1.
std::string utf8OfLatin1(const std::string& latin1) {
    std::string utf8;
    for (const unsigned char c : latin1) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

/// Whether a UTF-8 character begins with this byte and lies beyond Latin-1.
bool beginsBeyondLatin1(unsigned char c) {
    return c >= 0xC4;
}

/// The word without its letters beyond Latin-1, which single-byte text cannot hold.
std::string latin1PartOf(const std::string& word) {
    std::string part;
    for (size_t i = 0; i < word.size();) {
        const auto c = static_cast<unsigned char>(word[i]);
        const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (!beginsBeyondLatin1(c)) part += word.substr(i, length);
        i += length;
    }
    return part;
}

/// The words of a PDF, as pdftotext finds them.
std::vector<std::string> pdfWordsOf(const std::string& pdf) {
    return test::sortedWordsOf(test::outputOf({"pdftotext", "-enc", "UTF-8", pdf, "-"}));
}

struct Case {
    const char* sample;
    Producer producer;
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.sample) + nameOf(info.param.producer);
}

/// The sample of the case, remade by its producer, in the directory of the converter.
class RemadeSample : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        const test::ProcessResult remade = test::run(
            remakeCommand(GetParam().producer, test::samplePath(std::string(GetParam().sample) + ".pdf"), pdf));
        ASSERT_EQ(remade.status, 0) << remade.err;
    }

    test::Converter converter;
    const std::string pdf = converter.dir / "input.pdf";
};

class AsciiWords : public RemadeSample {};

TEST_P(AsciiWords, AreTheWordsThatPdftotextFinds) {
    const test::ProcessResult result = converter.run({"-ASCII", pdf});
    // The Polish, Greek and Cyrillic letters of the TrueType sample are lost, which the status tells.
    ASSERT_EQ(result.status, std::string_view(GetParam().sample) == "truetype" ? 2 : 0) << result.err;

    // Words such as "Москва" are left out, and whether a mixed one such as "Łódź" keeps its Latin-1 letters depends
    // on how the font maps them; neither side counts these.
    std::vector<std::string> expected = pdfWordsOf(pdf);
    std::vector<std::string> uncounted;
    std::erase_if(expected, [&](const std::string& word) {
        const std::string part = latin1PartOf(word);
        if (part == word) return false;
        uncounted.push_back(part);
        return true;
    });
    std::vector<std::string> actual = test::sortedWordsOf(utf8OfLatin1(test::readFile(converter.onlyOutput())));
    std::erase_if(actual,
                  [&](const std::string& word) { return std::ranges::find(uncounted, word) != uncounted.end(); });
    EXPECT_EQ(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(RemadePDFs, AsciiWords,
                         ::testing::Values(Case{"letter", Producer::AsItIs}, Case{"letter", Producer::Cairo},
                                           Case{"letter", Producer::Ghostscript}, Case{"truetype", Producer::AsItIs},
                                           Case{"truetype", Producer::Cairo}, Case{"truetype", Producer::Ghostscript}),
                         caseName);

// A typesetter sets the last letter of a word and the first of the next as one string, apart by the string's
// character spacing, and the next string in a ligature with a spacing of its own. Ghostscript keeps that shape, with
// the font as an embedded subset that names its fi and fl glyphs. A line with tracking of its own keeps its words.
TEST(AsciiWords, StayApartWhereTheCharacterSpacingOfAStringPartsThem) {
    const std::string postScript =
        "%!PS\n/Times-Roman findfont 10 scalefont setfont\n"
        "72 700 moveto (\\256nd the \\257o) show -.25 0 rmoveto 2.5 0 (wo) ashow -2.5 0 rmoveto -.25 0 (f\\256) ashow "
        ".25 0 rmoveto (ce \\257o) show -.25 0 rmoveto 2.5 0 (wa) ashow -2.5 0 rmoveto -.25 0 (f\\257) ashow "
        ".25 0 rmoveto (uent) show\n"
        "72 686 moveto (of\\256ce \\257ow) show\n"
        "72 672 moveto 1.5 0 (tracked words) ashow\nshowpage\n";
    const test::Converter converter;
    const std::string pdf = converter.dir / "typeset.pdf";
    const test::ProcessResult made =
        test::run({"ps2pdf", "-dPDFSETTINGS=/prepress", converter.dir.write("typeset.ps", postScript), pdf});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::vector<std::string> lines = test::linesOfWords(test::outputOf({"pdftotext", "-layout", pdf, "-"}));
    ASSERT_EQ(lines, (std::vector<std::string>{"find the flow office flow affluent", "office flow", "tracked words"}));

    const test::ProcessResult result = converter.run({"-ASCII", pdf});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(test::linesOfWords(test::readFile(converter.onlyOutput())), lines);
}

// A kerning pulls a glyph back under the one before it, by a few hundredths of the size: the word goes on, however
// the cells of the grid fall. A gap of a space's width parts two words.
TEST(AsciiWords, StayWholeWhereAKerningPullsAGlyphBack) {
    struct Case {
        const char* shown;
        const char* line;
    };
    const Case cases[] = {{"[(T)87(e)11(xt1)] TJ", "Text1"},
                          {"[(W)80(A)60(VE)] TJ", "WAVE"},
                          {"[(TA)120(SK INFORMA)110(TION)] TJ", "TASK INFORMATION"},
                          {"[(two)-280(words)] TJ", "two words"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const test::Converter converter;
        const std::string pdf =
            test::PdfText::helveticaLetterPage("F1", std::string("BT /F1 18 Tf 72 700 Td ") + c.shown + " ET").text();
        const test::ProcessResult result = converter.convert(pdf, {"-ASCII"}, "kerned.pdf");
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(test::linesOfWords(test::readFile(converter.onlyOutput())), std::vector<std::string>{c.line});
    }
}

// Words of a scanned page, each a string of its own, lie along lines a little off the axes of the page, turned either
// way. They read along their lines, not down the columns that the words of a table make.
TEST(AsciiWords, ReadAlongLinesTurnedALittleOffARightAngle) {
    const std::vector<std::string> lines{"alpha beta gamma", "delta epsilon zeta", "eta theta iota"};
    for (const char* degrees : {"-0.7", "90.7", "269.3"}) {
        SCOPED_TRACE(degrees);
        std::string postScript =
            std::string("%!PS\n/Helvetica findfont 10 scalefont setfont 300 400 translate ") + degrees + " rotate\n";
        for (size_t row = 0; row < lines.size(); ++row) {
            std::istringstream split(lines[row]);
            int column = 0;
            for (std::string word; split >> word; column += 60) {
                postScript += std::to_string(column) + " " + std::to_string(-14 * static_cast<int>(row)) + " moveto (" +
                              word + ") show\n";
            }
        }
        postScript += "showpage\n";
        const test::Converter converter;
        const std::string pdf = converter.dir / "askew.pdf";
        const test::ProcessResult made = test::run({"ps2pdf", converter.dir.write("askew.ps", postScript), pdf});
        ASSERT_EQ(made.status, 0) << made.err;

        const test::ProcessResult result = converter.run({"-ASCII", pdf});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(test::linesOfWords(test::readFile(converter.onlyOutput())), lines);
    }
}

/// PDF output of the same PDFs: every font, the bare CFF programs that cairo and Ghostscript embed among them, is
/// written again, and the text keeps its words.
class PdfWords : public RemadeSample {};

TEST_P(PdfWords, AreTheWordsOfTheInput) {
    const test::ProcessResult result = converter.run({"-PDF", pdf});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(pdfWordsOf(converter.onlyOutput()), pdfWordsOf(pdf));
}

INSTANTIATE_TEST_SUITE_P(RemadePDFs, PdfWords,
                         ::testing::Values(Case{"letter", Producer::Cairo}, Case{"letter", Producer::Ghostscript},
                                           Case{"statements", Producer::Cairo},
                                           Case{"statements", Producer::Ghostscript}),
                         caseName);

}  // namespace
