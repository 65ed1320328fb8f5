#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

/// The C caller, built beside this program.
std::string clientPath() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "sdk_client").string();
}

int pageCount(const std::string& pdf) {
    static const std::regex kPages(R"(Pages:\s+(\d+))");
    std::smatch match;
    const std::string info = test::outputOf({"pdfinfo", pdf});
    return std::regex_search(info, match, kPages) ? std::stoi(match[1]) : -1;
}

class SDKFromC : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(dir / "out.d");
        const std::string includeSegment =
            test::field(FieldId::IncludePageSegment, test::name("S1") + test::u24(480) + test::u24(960));
        std::ifstream sample(test::samplePath("statements.pdf"), std::ios::binary);
        std::string miscounted{std::istreambuf_iterator<char>(sample), {}};
        const size_t count = miscounted.find("/Count 6");
        ASSERT_NE(count, std::string::npos);
        dir.write("miscounted.pdf", miscounted.replace(count, 8, "/Count 0"));
        dir.write("incomplete.afp",
                  test::afp::document(test::afp::page("P1", test::afp::text("WORD") + includeSegment)));
        result = test::run({"env", "-C", dir.path(), "TMP=" + dir.path(), "timeout", "120", clientPath(),
                            test::programPath(""), test::samplePath("statements.afp"), test::samplePath("letter.afp"),
                            dir.path() + "/"});
        ASSERT_EQ(result.status, 0) << result.err;
    }

    test::TempDir dir;
    test::ProcessResult result;
};

TEST_F(SDKFromC, ChecksInTwiceInOneProcess) {
    EXPECT_THAT(result.out, HasSubstr("checkin 1: 0\n"));
    EXPECT_THAT(result.out, HasSubstr("checkin 2: 0\n"));
    // Three indexed documents of two pages from the statements, one from the letter, in each of the two rounds.
    static const std::regex kDocument(
        R"(document (in[12]_\d\.pdf) Name=\S+\.pdf ID=\d+ Format=pdf Size=(\d+) PageCount=(\d+)( index:Account=AC\d+)?)");
    int documents = 0, indexed = 0;
    for (std::sregex_iterator match(result.out.begin(), result.out.end(), kDocument), last; match != last; ++match) {
        SCOPED_TRACE((*match)[1].str());
        const std::string pdf = dir / (*match)[1].str();
        EXPECT_EQ(test::run({"qpdf", "--check", pdf}).status, 0);
        EXPECT_EQ(std::to_string(std::filesystem::file_size(pdf)), (*match)[2].str());
        EXPECT_EQ(pageCount(pdf), std::stoi((*match)[3]));
        EXPECT_EQ((*match)[3].str(), "2");
        ++documents;
        if ((*match)[4].matched) ++indexed;
    }
    EXPECT_EQ(documents, 8) << result.out;
    EXPECT_EQ(indexed, 6) << result.out;
    EXPECT_THAT(result.out, HasSubstr("index:Account=AC27611"));
}

/// A valid PDF of the statements' six pages, then the letter's two.
void expectStatementsThenLetter(const std::string& pdf) {
    EXPECT_EQ(test::run({"qpdf", "--check", pdf}).status, 0);
    ASSERT_EQ(pageCount(pdf), 8);
    EXPECT_THAT(test::outputOf({"pdftotext", "-f", "1", "-l", "1", pdf, "-"}), HasSubstr("Statement AC27611"));
    EXPECT_THAT(test::outputOf({"pdftotext", "-f", "7", "-l", "7", pdf, "-"}), HasSubstr("Annual notice"));
}

TEST_F(SDKFromC, ChecksOutTwiceSkippingDocumentsItCannotHave) {
    EXPECT_THAT(result.out, HasSubstr("checkout to memory 1: 0\n"));
    EXPECT_THAT(result.out, HasSubstr("checkout to memory 2: 0\n"));
    for (const char* name : {"out1.pdf", "out2.pdf"}) {
        SCOPED_TRACE(name);
        expectStatementsThenLetter(dir / name);
    }
}

// The caller asks for DOC_INDEX, which alone would end the file after each document and leave only the last.
TEST_F(SDKFromC, ChecksOutIntoTheOneFileItIsGivenWhateverItsName) {
    for (const char* name : {"out.d/merged.pdf", "a,b.pdf"}) {
        SCOPED_TRACE(name);
        expectStatementsThenLetter(dir / name);
    }
    EXPECT_THAT(result.out, AllOf(HasSubstr("checkout to out.d/merged: 0\n"), HasSubstr("checkout to a,b.pdf: 0\n")));
    EXPECT_FALSE(std::filesystem::exists(dir / "a"));
}

// No page may silently take the place of another under the one name.
TEST_F(SDKFromC, ChecksOutOnePageIntoAPageImageAndRefusesASecondPage) {
    EXPECT_THAT(result.out, HasSubstr("checkout of one page to page.png: 0\n"));
    EXPECT_THAT(test::outputOf({"identify", dir / "page.png"}), HasSubstr("PNG"));
    EXPECT_THAT(result.out, HasSubstr("checkout of two pages to pages.png: -98\n"));
    EXPECT_THAT(result.out + result.err, HasSubstr("pages.png). Reason: An earlier page of this run has that name"));
    // The first page is whole.
    EXPECT_THAT(test::outputOf({"identify", dir / "pages.png"}), HasSubstr("PNG"));
}

TEST_F(SDKFromC, KeepsOnePageImageInMemoryAndRefusesASecondPage) {
    EXPECT_THAT(result.out, HasSubstr("checkout of one page to memory: 0\n"));
    EXPECT_THAT(test::outputOf({"identify", dir / "page-in-memory.png"}), HasSubstr("PNG"));
    EXPECT_THAT(result.out, HasSubstr("checkout of two pages to memory: -98\n"));
    EXPECT_THAT(result.out + result.err, HasSubstr(".1.2.png). Reason: An output to memory holds one page image"));
    // Page by page, a check-in delivers each of them.
    EXPECT_THAT(result.out, HasSubstr("checkin of page images: 0\n"));
    for (const char* image : {"in3_1.pdf", "in3_2.pdf"}) {
        EXPECT_THAT(test::outputOf({"identify", dir / image}), HasSubstr("PNG")) << image;
    }
}

// Status 2 says that pages lack some of their content, which a whole input after them does not mend.
TEST_F(SDKFromC, ChecksInWithTheStatusOfObjectsLeftOutOfAnyInput) {
    EXPECT_THAT(result.out, HasSubstr("checkin of an incomplete input and a whole one: 2\n"));
    EXPECT_THAT(test::outputOf({"pdftotext", dir / "in4_1.pdf", "-"}), HasSubstr("WORD"));
    EXPECT_THAT(test::outputOf({"pdftotext", dir / "in4_2.pdf", "-"}), HasSubstr("Annual notice"));
}

// The page tree's own count is wrong; the pages it holds are what the document has.
TEST_F(SDKFromC, ChecksInEveryPageOfAPdfWhosePageTreeCountsWrong) {
    EXPECT_THAT(result.out, HasSubstr("checkin of a PDF whose page tree counts 0: 0\n"));
    ASSERT_THAT(result.out, HasSubstr("document in6_1.pdf"));
    EXPECT_THAT(result.out, Not(HasSubstr("document in6_2.pdf")));
    EXPECT_EQ(pageCount(dir / "in6_1.pdf"), 6);
}

// A mode that ends an output after each document would leave only the last in the buffer.
TEST_F(SDKFromC, BuildsAllDocumentsIntoTheOneBufferWhateverTheMode) {
    EXPECT_THAT(result.out, HasSubstr("build of the statements in memory: 0\n"));
    const std::string pdf = dir / "built.pdf";
    EXPECT_EQ(test::run({"qpdf", "--check", pdf}).status, 0);
    EXPECT_EQ(pageCount(pdf), 6);
}

// The documents went nowhere, which must not be taken for success; the first failure ends the run.
TEST_F(SDKFromC, FailsWhenTheDocumentWriterCannotKeepADocument) {
    EXPECT_THAT(result.out, HasSubstr("checkin with a writer that fails: -75 after 1 documents\n"));
}

TEST_F(SDKFromC, RefusesAnOutputFormatThatDoesNotExist) {
    EXPECT_THAT(result.out, HasSubstr("checkin to an unknown format: -1 after 0 documents\n"));
    EXPECT_THAT(result.err, HasSubstr("Error! Unknown Output Format (DOCX)"));
}

// The console of the caller keeps only what is no error.
TEST_F(SDKFromC, HandsEveryErrorOfACallToTheCallersHandlerOnceAndNotToTheConsole) {
    EXPECT_THAT(result.out, AllOf(HasSubstr("handler 1: -1 Error! Unknown Output Format (DOCX)"),
                                  HasSubstr("parse of an unknown output format: -1 after 1 errors\n")));
    EXPECT_THAT(result.out, AllOf(HasSubstr("handler 1: -23 E023: Input file (nosuchfile.afp) not found."),
                                  HasSubstr("parse of a missing input: -23 after 1 errors\n")));
    EXPECT_THAT(result.out, HasSubstr("checkin of no list: -1 after 1 errors\n"));
    EXPECT_THAT(result.out, AllOf(HasSubstr("handler 1: -1 setParameter: NoSuchSetting is the key of no setting"),
                                  HasSubstr("setParameter of an unknown key: -1 after 1 errors\n"),
                                  HasSubstr("setParameter of no key: -1 after 1 errors\n")));
    const size_t own = result.err.find("own handler from here\n");
    ASSERT_NE(own, std::string::npos);
    EXPECT_THAT(result.err.substr(own), AllOf(Not(HasSubstr("DOCX")), Not(HasSubstr("E023")),
                                              Not(HasSubstr("Error Number")), Not(HasSubstr("Error!"))));
}

TEST_F(SDKFromC, RefusesANullListOfDocuments) {
    EXPECT_THAT(result.out, HasSubstr("checkout of no list: -1 -1\n"));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.pdf"));
}

}  // namespace

namespace {

// Threads that each check in on their own take turns in the library: every conversion delivers its document, and
// none crashes another's. Each run of the program races its threads anew.
TEST(SDKFromThreads, ConvertOneAfterAnotherWithoutHarm) {
    const std::string threads =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "sdk_threads").string();
    static const std::regex kConverted(R"(thread \d round \d: 0, 1 documents, 0 damaged\n)");
    for (int run = 1; run <= 5; ++run) {
        SCOPED_TRACE(run);
        const test::TempDir dir;
        const test::ProcessResult result =
            test::run({"env", "-C", dir.path(), "TMP=" + dir.path(), "timeout", "120", threads, test::programPath(""),
                       test::samplePath("statements.afp")});
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        const auto converted = std::distance(std::sregex_iterator(result.out.begin(), result.out.end(), kConverted),
                                             std::sregex_iterator());
        EXPECT_EQ(converted, 12) << result.out;
    }
}

}  // namespace
