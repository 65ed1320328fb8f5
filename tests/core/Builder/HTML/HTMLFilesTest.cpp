// The files that HTML output writes: what they state of their document, and how they come to their names.

#include <gmock/gmock.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

std::string firstMatch(const std::string& text, const char* pattern) {
    std::smatch match;
    return std::regex_search(text, match, std::regex(pattern)) ? match[1].str() : "(none)";
}

/// A PDF page of one line whose catalog names the language of the document; the file has no information dictionary.
std::string pdfInGerman() {
    PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R /Lang (de-DE) >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R "
        ">> >> >>");
    pdf.addStream("", "BT /F1 12 Tf 72 700 Td (Guten Tag) Tj ET");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    return pdf.text();
}

// A browser, a reader aloud and a search engine take the language of a page from its html element.
TEST(HTMLOutputFiles, StateTheLanguageThatTaggedPDFOutputStates) {
    const struct {
        const char* name;
        std::string input;
        const char* file;
        std::vector<std::string> options;
        const char* language;  ///< Null for the locale's, whatever it is where the test runs.
    } cases[] = {
        {"the input's own over the setting", pdfInGerman(), "input.pdf", {"-olang:fr-CA"}, "de-DE"},
        {"the setting", afp::document(afp::page("P1", afp::text("Bonjour"))), "input.afp", {"-olang:fr-CA"}, "fr-CA"},
        {"the locale's", afp::document(afp::page("P1", afp::text("Hello"))), "input.afp", {}, nullptr},
    };
    for (const auto& [name, input, file, options, expected] : cases) {
        SCOPED_TRACE(name);
        const std::string stem = fs::path(file).stem().string();
        const Converter html, tagged;
        std::vector<std::string> htmlOptions = options, taggedOptions = options;
        htmlOptions.emplace_back("-HTML");
        taggedOptions.emplace_back("-PDFUA");
        ASSERT_EQ(html.convert(input, htmlOptions, file).status, 0);
        ASSERT_LE(tagged.convert(input, taggedOptions, file).status, 2);
        const std::string catalog =
            outputOf({"qpdf", "--qdf", "--object-streams=disable", tagged.outputPath(stem + ".pdf"), "-"});
        const std::string language = firstMatch(catalog, "/Lang \\(([^)]*)\\)");
        EXPECT_EQ(language, expected ? expected : language);
        EXPECT_NE(language, "(none)");
        EXPECT_EQ(firstMatch(readFile(html.outputPath(stem + ".html")), "<html lang=\"([^\"]*)\">"), language);
    }
}

// Anyone who may write into a shared output folder could otherwise have a run overwrite any file its user may write.
TEST(HTMLOutputFiles, ReplaceALinkAtTheirNamesAndLeaveWhatItPointsToAlone) {
    const Converter converter;
    const std::string elsewhere = converter.dir.write("elsewhere/keep.txt", "not the converter's");
    const std::vector<std::string> names = {"input.html", "input_picture1.png"};
    for (const std::string& name : names) fs::create_symlink(elsewhere, converter.outputPath(name));
    const std::string page = afp::document(afp::page("P1", afp::text("Hello") + afp::imSquare()));
    const ProcessResult result = converter.convert(page, {"-HTML"});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(readFile(elsewhere), "not the converter's");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(converter.outputPath(name))));
    }
    EXPECT_THAT(readFile(converter.outputPath("input.html")), HasSubstr(">Hello</span>"));
    EXPECT_EQ(outputOf({"identify", "-format", "%m", converter.outputPath("input_picture1.png")}), "PNG");
    // Nothing is left under a temporary name.
    EXPECT_EQ(converter.outputs(), names);
}

// A file that cannot get its name ends the run with the reason, and leaves nothing half made behind it.
TEST(HTMLOutputFiles, AFileThatCannotBeWrittenFailsWithItsReasonAlone) {
    const Converter converter;
    fs::create_directory(converter.outputPath("input.html"));
    const ProcessResult result = converter.convert(afp::document(afp::page("P1", afp::text("Hello"))), {"-HTML"});
    EXPECT_NE(result.status, 0);
    EXPECT_THAT(result.out + result.err, HasSubstr("Unable to write"));
    EXPECT_THAT(result.out + result.err, Not(HasSubstr("uninitialized")));
    EXPECT_TRUE(converter.outputs().empty());
    EXPECT_TRUE(fs::is_empty(converter.outputPath("input.html")));
}

}  // namespace
}  // namespace test
