#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

int pageCount(const std::string& pdf) {
    static const std::regex kPages(R"(Pages:\s+(\d+))");
    std::smatch match;
    const std::string info = test::outputOf({"pdfinfo", pdf});
    return std::regex_search(info, match, kPages) ? std::stoi(match[1]) : -1;
}

size_t occurrences(std::string_view text, std::string_view piece) {
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + piece.size())) ++count;
    return count;
}

std::vector<std::string> withExtension(const std::vector<std::string>& names, const std::string& extension) {
    std::vector<std::string> kept;
    for (const std::string& name : names) {
        if (std::filesystem::path(name).extension() == extension) kept.push_back(name);
    }
    return kept;
}

/// The lines of the protocol that report a document.
std::vector<std::string> documentLines(const test::Converter& converter) {
    std::vector<std::string> protocols = withExtension(converter.outputs(), ".txt");
    // An output that a test has pointed at a device is no protocol.
    std::erase_if(protocols,
                  [&](const std::string& name) { return std::filesystem::is_symlink(converter.outputPath(name)); });
    if (protocols.size() != 1) return {};
    const std::string text = test::readFile(converter.outputPath(protocols.front()));
    static const std::regex kLine(R"(\[\d\d:\d\d:\d\d\] Processing Document Id : \d+, [^\r\n]* : (Ok|Error)?\r\n)");
    std::vector<std::string> lines;
    for (std::sregex_iterator line(text.begin(), text.end(), kLine), last; line != last; ++line) {
        lines.push_back((*line)[1]);
    }
    return lines;
}

struct Status {
    const char* what;
    std::vector<std::string> arguments;
    int status;
};

TEST(Program, EndsWithTheStatusOfWhatHappened) {
    const std::string letter = test::samplePath("letter.afp");
    const Status cases[] = {
        {"a flag that is answered at once", {"-v"}, 0},
        {"an unknown option", {"-nosuchoption", letter}, 255},
        {"a missing input", {"nosuchfile.afp"}, 233},
        {"an output format this build leaves out", {"-PCX", letter}, 244},
        {"an output format that has no engine", {"-of:XML", letter}, 244},
        {"a file name pattern that names a document's file by its page", {"-fnpt:\"%.0d\",PAGEID", letter}, 208},
        {"a font mapping file that is not there", {"-mf:/nonexistent/mapping.def", letter}, 158},
        {"a font mapping file that is not there, for AFP", {"-AFP", "-mf:/nonexistent/mapping.def", letter}, 158},
        {"data of no known format", {"junk.bin"}, 210},
        {"text that begins with a blank line", {"notes.txt"}, 210},
        {"text that begins as a bitmap does", {"bmw.txt"}, 210},
        {"an HTML page named as AFP", {"page.afp"}, 210},
        {"an XML file named as AFP", {"data.afp"}, 210},
        {"an empty input", {"empty.afp"}, 184},
        {"an output format that does not exist", {"-of:DOCX", letter}, 255},
        {"an output directory that cannot take files", {"-op:/proc", "-PDF", letter}, 181},
        {"an output directory that does not exist", {"-op:missing/directory", "-PDF", letter}, 153},
        {"a page range beyond the input", {"-pp:100-200", letter}, 243},
        {"a page range that ends before it begins", {"-pp:2-1", letter}, 243},
        {"a directory for an input", {"adir"}, 233},
        {"a PDF that needs its password", {"locked.pdf"}, 25},
    };
    for (const Status& expected : cases) {
        SCOPED_TRACE(expected.what);
        test::Converter converter;
        converter.dir.write("junk.bin", std::string(300, '\x7f'));
        converter.dir.write("notes.txt", "\nhello\n");
        converter.dir.write("bmw.txt", "BMW service report of the first quarter\n");
        converter.dir.write("page.afp", "<!DOCTYPE html>\n<html><body><p>Statement</p></body></html>\n");
        converter.dir.write("data.afp", "<xml><statement/></xml>\n");
        converter.dir.write("empty.afp", "");
        converter.dir.write("adir/letter.afp", "");
        test::outputOf({"qpdf", "--encrypt", "user", "owner", "256", "--", test::samplePath("letter.pdf"),
                        converter.dir / "locked.pdf"});
        const test::ProcessResult result = converter.run(expected.arguments);
        EXPECT_EQ(result.status, expected.status) << result.err;
        if (expected.status != 0 && expected.status != 255) {
            // The status is minus the number of the message, which the error report holds.
            const std::string number = std::to_string(256 - expected.status);
            EXPECT_THAT(converter.logs(), HasSubstr("\r\nE" + std::string(3 - number.size(), '0') + number + ": "));
        }
        if (expected.status != 0) {
            EXPECT_THAT(withExtension(converter.outputs(), ".pdf"), testing::IsEmpty());
        }
    }
    test::Converter converter;
    EXPECT_EQ(test::run({"env", "-C", converter.dir.path(), test::programPath("skarvel")}).status, 255);
}

// Only an input format that the settings ask for is one "not built": one told from the data is not recognised.
TEST(Program, RefusesAnInputFormatThatTheSettingsAskForAndThatThisBuildDoesNotRead) {
    test::Converter converter;
    const std::string settings = converter.dir.write("run.ini", "[Settings]\nInputFormat=HTML\n");
    converter.dir.write("page.afp", "<html><body><p>Statement</p></body></html>\n");
    const test::ProcessResult result = converter.run({"-if:" + settings, "page.afp"});
    EXPECT_EQ(result.status, 244) << result.out << result.err;
    EXPECT_THAT(result.out + result.err, HasSubstr("E012: Skarvel is not built for HTML input format"));
}

TEST(Program, SaysWhatAnInputThatFailsLacks) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"adir"}, "E023: Input file (adir: a directory, not a file; name the files in it, as adir/*) not found."},
        {{"empty.afp"}, "E072: File (./empty.afp) is empty."},
        {{"-pp:5-9", test::samplePath("letter.afp")}, "No page of " + test::samplePath("letter.afp") + " was selected"},
        {{"locked.pdf"}, "-ps:"},
        {{"-mf:/nonexistent/mapping.def", test::samplePath("letter.afp")},
         "E098: Unable to open file (/nonexistent/mapping.def). Reason: No such file or directory"},
    };
    for (const auto& [arguments, said] : cases) {
        test::Converter converter;
        converter.dir.write("adir/letter.afp", "");
        converter.dir.write("empty.afp", "");
        test::outputOf({"qpdf", "--encrypt", "user", "owner", "256", "--", test::samplePath("letter.pdf"),
                        converter.dir / "locked.pdf"});
        const test::ProcessResult result = converter.run(arguments);
        EXPECT_THAT(result.err, HasSubstr(said)) << arguments.front();
        EXPECT_THAT(result.err, Not(HasSubstr("Error! Input file"))) << "a second message";
        EXPECT_THAT(converter.outputs(), testing::IsEmpty());
    }
    test::Converter converter;
    test::outputOf({"qpdf", "--encrypt", "user", "owner", "256", "--", test::samplePath("letter.pdf"),
                    converter.dir / "locked.pdf"});
    EXPECT_EQ(converter.run({"-ASCII", "-ps:,user", "locked.pdf"}).status, 0);
}

// One message for one problem, which says what went wrong and what to do, in the user's terms.
TEST(Program, SaysWhatWentWrongOnceInTheUsersWords) {
    const std::string letter = test::samplePath("letter.afp");
    const struct {
        std::vector<std::string> arguments;
        std::string said;
        std::string notSaid;
    } cases[] = {
        {{"-ps:,wrong", "locked.pdf"},
         "E231: libXPDF Error (rc=4): The PDF is encrypted, and no password opens it: give its owner password as "
         "-ps:<owner> or its user password as -ps:,<user> at ./locked.pdf",
         "Incorrect password"},
        {{"-DOC_COLD", "-sp:/nonexistent/missing.pm", letter},
         "No such file or directory: the script (-sp:, or -sw: for HTML output) cannot be read",
         "Can't open perl script"},
        {{"-lpdin", "-sft:NOSUCH", letter}, "E105: [NOSUCH] section not found in the INI file", "E156"},
        {{"adir"},
         "E023: Input file (adir: a directory, not a file; name the files in it, as adir/*) not found.",
         "is a directory) not found"},
        {{"-G4", letter},
         "The format type G4 (-G4, FormatType) applies to TIFF output (-TIFF) only",
         "Invalid PDF format type"},
        {{"-G3", letter}, "The format type G3 (-G3, FormatType) applies to TIFF output (-TIFF) only", "G3_FAX"},
        {{"-AFP", "-atts:[{\"filename\":\"" + letter + "\"}]", letter},
         "Warning! Attachments (-atts:, Attachments) apply to PDF output only: AFP output is written without them.",
         "Error!"},
        {{"-G4D", letter}, "The format type G4D (-G4D, FormatType) applies to TIFF output (-TIFF) only", "G4_FAX"},
        {{"-tpr:Nope", letter}, "E105: ", "Unable to read INI file"},
        {{"-cmp:150", letter}, "Using the default value", "Usingthe"},
        {{"damaged.pdf"}, "at ./damaged.pdf", "at PDFDoc()"},
        {{"-tiffin", letter}, "E013: " + letter + ": TIL009: Unsupported image type", "E013: TIL009"},
        {{"-op:out/", letter}, "a relative output path starts at the ini directory", "Unable to read INI file"},
        {{"-jq:500", letter}, "Warning! Invalid JPEG Quality (500): give 0 to 100. Using ", "Quality (500)\n"},
        {{"-bws:magic", letter},
         "Invalid BWSampler value (magic) of -bws:, BWSampler ignored: give Dither",
         "setAttribute API"},
        {{"-cp:/nonexistent", letter},
         "Unable to open file /nonexistent/gcgid2unicode.def: No such file or directory",
         "(rc="},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.said);
        test::Converter converter;
        converter.dir.write("adir/letter.afp", "");
        converter.dir.write("damaged.pdf", "%PDF-1.4\n1 0 obj\n<< /Type /Catalog\n%%EOF\n");
        test::outputOf({"qpdf", "--encrypt", "user", "owner", "256", "--", test::samplePath("letter.pdf"),
                        converter.dir / "locked.pdf"});
        const test::ProcessResult result = converter.run(expected.arguments);
        EXPECT_TRUE(test::toldOnce(result, expected.said)) << result.err;
        EXPECT_THAT(result.err, Not(HasSubstr(expected.notSaid)));
    }
}

TEST(Program, ReadsStandardInputOfAnyFormatItTellsFromTheData) {
    for (const char* sample : {"letter.afp", "letter.pdf"}) {
        test::Converter converter;
        const test::ProcessResult result = converter.run({"-si", "-ASCII"}, test::readFile(test::samplePath(sample)));
        EXPECT_EQ(result.status, 0) << sample << result.err;
        EXPECT_THAT(test::readFile(converter.onlyOutput()), HasSubstr("Second page")) << sample;
    }
    // Nothing at all is said to be so, not taken for data of no known format.
    test::Converter nothing;
    const test::ProcessResult empty = nothing.run({"-si", "-ASCII"}, "");
    EXPECT_EQ(empty.status, 184);
    EXPECT_THAT(empty.err, HasSubstr("E072: File (stdin) is empty."));
    // An image, which its library reads from memory.
    test::Converter images;
    const std::string png = images.dir / "letter.png";
    test::outputOf({"gs", "-q", "-o", png, "-sDEVICE=png16m", "-r30", "-dLastPage=1", test::samplePath("letter.pdf")});
    for (const char* format : {"-PDF", "-TIFF"}) {
        const test::ProcessResult result = images.run({"-si", format}, test::readFile(png));
        EXPECT_EQ(result.status, 0) << format << result.err;
    }
    EXPECT_EQ(withExtension(images.outputs(), ".pdf").size(), 1u);
    EXPECT_EQ(withExtension(images.outputs(), ".tif").size(), 1u);
}

TEST(Program, WritesTheErrorReportWhereTheOptionSaysEvenWithoutAnIniFile) {
    test::Converter converter;
    std::filesystem::create_directory(converter.dir / "reports");
    const test::ProcessResult result =
        test::run({"env", "-C", converter.dir.path(), test::programPath("skarvel"), "-q",
                   "-ip:" + converter.dir / "noini", "-lp:" + converter.dir / "reports", "input.afp"});
    EXPECT_EQ(result.status, 152);
    EXPECT_THAT(result.err, Not(HasSubstr("Warning")));
    EXPECT_THAT(test::filesIn(converter.dir / "reports"), testing::SizeIs(1));
    EXPECT_THAT(test::filesIn(converter.dir.path()), Not(testing::Contains(testing::StartsWith("error_"))));
}

// An ini directory that does not exist ends the run in both cases, as the status table gives them: the settings of
// the current directory are read, but the directory given stays the one that the run needs.
TEST(Program, EndsWhenTheIniDirectoryGivenDoesNotExist) {
    for (const bool iniInCurrentDirectory : {false, true}) {
        SCOPED_TRACE(iniInCurrentDirectory);
        test::Converter converter;
        if (iniInCurrentDirectory) {
            std::filesystem::copy_file(test::programPath("skarvel.ini"), converter.dir / "skarvel.ini");
        }
        const test::ProcessResult result = converter.run({"-q", "-ip:/nonexistent", test::samplePath("letter.afp")});
        EXPECT_EQ(result.status, iniInCurrentDirectory ? 155 : 152) << result.err;
        EXPECT_THAT(result.err, HasSubstr(iniInCurrentDirectory ? "E101: Invalid INI file path (/nonexistent/)"
                                                                : "E104: INI file (skarvel.ini) not found"));
        EXPECT_THAT(converter.outputs(), testing::IsEmpty());
    }
}

// Logging that was asked for and cannot be done fails the run as an output file that cannot be written does.
TEST(Program, ALogThatCannotBeWrittenFailsTheRun) {
    test::Converter converter;
    const test::ProcessResult result = converter.run({"-q", "-l", "-lp:/proc", test::samplePath("letter.afp")});
    EXPECT_EQ(result.status, 181);
    EXPECT_THAT(result.err, HasSubstr("E075: Unable to write data into the stream: File /proc/letter.afp_"));
    EXPECT_THAT(converter.outputs(), testing::IsEmpty());
}

// Quiet mode keeps the warnings about refused values and drops the banner, whose first line break ended them.
TEST(Program, AWarningAboutARefusedOptionEndsItsLineWhenQuiet) {
    test::Converter converter;
    const test::ProcessResult result =
        converter.run({"-q", "-bws:threshold:300", "-ASCII", test::samplePath("letter.afp")});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err,
              "Warning! Invalid BWSampler value (threshold:300) of -bws:, BWSampler ignored: give Dither, "
              "Threshold:Adaptive or Threshold:1 to Threshold:100.\n");
}

struct Mode {
    const char* option;
    int files;
    int pagesEach;
    int indexFiles = 0;
};

class CreationModes : public ::testing::TestWithParam<Mode> {};

// The statements are one document of three page groups, each with an index; the letter is one of two pages.
TEST_P(CreationModes, WriteFinishedFilesAndOneProtocolLineForEach) {
    const Mode& mode = GetParam();
    test::Converter converter;
    std::vector<std::string> arguments = {"-PDF", "-p", mode.option, test::samplePath("statements.afp")};
    if (std::string(mode.option) == "-DOC_MERGE") arguments.push_back(test::samplePath("letter.afp"));
    const test::ProcessResult result = converter.run(arguments);
    ASSERT_EQ(result.status, 0) << result.err;

    const std::vector<std::string> pdfs = withExtension(converter.outputs(), ".pdf");
    ASSERT_EQ(pdfs.size(), mode.files);
    for (const std::string& name : pdfs) {
        SCOPED_TRACE(name);
        EXPECT_EQ(test::run({"qpdf", "--check", converter.outputPath(name)}).status, 0);
        EXPECT_EQ(pageCount(converter.outputPath(name)), mode.pagesEach);
    }
    EXPECT_EQ(withExtension(converter.outputs(), ".xml").size(), mode.indexFiles);
    const int inputs = std::string(mode.option) == "-DOC_MERGE" ? 2 : 1;
    EXPECT_EQ(documentLines(converter), std::vector<std::string>(std::max(mode.files, inputs), "Ok"));
}

INSTANTIATE_TEST_SUITE_P(Statements, CreationModes,
                         ::testing::Values(Mode{"-ALL", 1, 6}, Mode{"-DOC", 1, 6}, Mode{"-PAGE", 6, 1},
                                           Mode{"-DOC_INDEX", 3, 2, 3}, Mode{"-DOC_COLD", 1, 6},
                                           Mode{"-DOC_MERGE", 1, 8}),
                         [](const auto& info) { return std::string(info.param.option + 1); });

// The end of a document after its last page is no document of its own: the files of the next follow without a gap.
TEST(Program, NumbersTheFilesOfEachDocumentIndexWithoutAGap) {
    using namespace test;
    const std::string spool = afp::document(afp::page("P1", afp::text("ONE")) + afp::page("P2", afp::text("TWO"))) +
                              afp::document(afp::page("P3", afp::text("THREE")) + afp::page("P4", afp::text("FOUR")));
    for (const char* format : {"-HTML", "-PDF"}) {
        SCOPED_TRACE(format);
        Converter converter;
        const ProcessResult result = converter.convert(spool, {format, "-DOC_INDEX"});
        ASSERT_EQ(result.status, 0) << result.err;
        std::vector<std::string> numbers;
        static const std::regex kNumbered(R"(\.(\d+)\.(html|pdf)$)");
        for (const std::string& output : converter.outputs()) {
            std::smatch number;
            if (std::regex_search(output, number, kNumbered)) numbers.push_back(number[1]);
        }
        EXPECT_THAT(numbers, testing::ElementsAre("1", "2", "3", "4"));
    }
}

// Page images are a file each; the protocol gives the first of them.
TEST(Program, NamesInTheProtocolTheFilesItWroteInEveryMode) {
    for (const char* mode : {"-ALL", "-DOC", "-PAGE", "-DOC_INDEX", "-DOC_MERGE"}) {
        SCOPED_TRACE(mode);
        test::Converter converter;
        const test::ProcessResult result =
            converter.run({"-PNG", mode, "-p", test::samplePath("letter.afp"), test::samplePath("statements.afp")});
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string protocol =
            test::readFile(converter.outputPath(withExtension(converter.outputs(), ".txt").at(0)));
        static const std::regex kFile(R"(Processing Document Id : \d+, ([^\r\n]*) : Ok\r\n)");
        int lines = 0;
        for (std::sregex_iterator line(protocol.begin(), protocol.end(), kFile), last; line != last; ++line, ++lines) {
            EXPECT_TRUE(std::filesystem::exists((*line)[1].str())) << (*line)[1];
        }
        EXPECT_GT(lines, 0) << protocol;
    }
}

/// A page with a Code 39 bar code of the given digits.
std::string barcodePage(std::string_view digits) {
    using namespace test;
    const std::string descriptor =
        field(FieldId::BarCodeDataDescriptor, u8(0) + u8(0) + u16(2400) + u16(2400) + u16(0xFFFF) + u16(0xFFFF) +
                                                  u16(0) + u8(1) + u8(1) + u8(0xFF) + u16(0x0008) + u8(0xFF) +
                                                  u16(0xFFFF) + u8(1) + u16(3));
    const std::string symbol = field(FieldId::BarCodeData, u8(0x80) + u16(100) + u16(200) + ebcdic(digits));
    return afp::page("P1", enclosed(FieldId::BeginBarCodeObject, "BC1",
                                    enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", descriptor) + symbol));
}

// The parsers of the first input are gone when the second one is read.
TEST(Program, ConvertsTwoInputsWithBarCodesInOneRun) {
    test::Converter converter;
    converter.dir.write("a.afp", test::afp::document(barcodePage("123")));
    converter.dir.write("b.afp", test::afp::document(barcodePage("456") + barcodePage("789")));
    const test::ProcessResult result = converter.run({"-PDF", "a.afp", "b.afp"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> pdfs = withExtension(converter.outputs(), ".pdf");
    ASSERT_EQ(pdfs.size(), 2u);
    for (const std::string& name : pdfs) {
        SCOPED_TRACE(name);
        EXPECT_EQ(test::run({"qpdf", "--check", converter.outputPath(name)}).status, 0);
        EXPECT_EQ(pageCount(converter.outputPath(name)), name == "a.pdf" ? 1 : 2);
    }
    const std::string picture = converter.dir / "a";
    test::run({"pdftoppm", "-r", "300", "-gray", "-singlefile", converter.outputPath("a.pdf"), picture});
    EXPECT_EQ(test::outputOf({"zbarimg", "-q", "--raw", "--nodbus", picture + ".pgm"}), "123\n");
}

// Output files are named after their input, and the document ids start again with each one.
TEST(Program, NeverReplacesAnOutputOfTheSameRun) {
    for (const auto& [format, mode] :
         {std::pair{"-PDF", "-ALL"}, std::pair{"-ASCII", "-DOC_INDEX"}, std::pair{"-HTML", "-ALL"}}) {
        SCOPED_TRACE(std::string(format) + mode);
        test::Converter converter;
        std::filesystem::create_directories(converter.dir / "a");
        std::filesystem::create_directories(converter.dir / "b");
        std::filesystem::copy_file(test::samplePath("letter.afp"), converter.dir / "a/x.afp");
        std::filesystem::copy_file(test::samplePath("statements.afp"), converter.dir / "b/x.afp");
        const test::ProcessResult result = converter.run({format, mode, "a/x.afp", "b/x.afp"});
        EXPECT_EQ(result.status, 158) << result.err;
        EXPECT_THAT(result.err, HasSubstr("An earlier output of this run has that name"));
        ASSERT_EQ(converter.outputs().size(), 1u);
        // The letter's two pages, not the statements'.
        const std::string first = converter.outputPath(converter.outputs().front());
        if (std::string(format) == "-PDF") {
            EXPECT_EQ(pageCount(first), 2);
        } else if (std::string(format) == "-ASCII") {
            EXPECT_THAT(test::readFile(first), AllOf(HasSubstr("- Page 2 - "), Not(HasSubstr("AC27611"))));
        } else {
            EXPECT_THAT(test::readFile(first), AllOf(HasSubstr("Annual notice"), Not(HasSubstr("AC27611"))));
        }
    }
}

// The script of HTML output writes its files itself; the protocol knows them as written all the same.
TEST(Program, ReportsTheDocumentsOfHTMLOutputAsWritten) {
    for (const char* mode : {"-ALL", "-DOC", "-DOC_MERGE"}) {
        SCOPED_TRACE(mode);
        test::Converter converter;
        const test::ProcessResult result =
            converter.run({"-HTML", "-p", mode, test::samplePath("letter.afp"), test::samplePath("statements.afp")});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(documentLines(converter), std::vector<std::string>(2, "Ok"));
    }
}

TEST(Program, KeepsPasswordsOutOfItsReports) {
    test::Converter converter;
    // The second input is missing, so that an error report is written too.
    const test::ProcessResult result = converter.run(
        {"-PDF", "-p", "-s", "-ps:ownersecret,usersecret,128,1", test::samplePath("letter.afp"), "missing.afp"});
    ASSERT_NE(result.status, 0);
    std::string reports = converter.logs();
    for (const std::string& name : withExtension(converter.outputs(), ".txt")) {
        reports += test::readFile(converter.outputPath(name));
    }
    EXPECT_THAT(reports, AllOf(HasSubstr("-ps:***"), Not(HasSubstr("secret"))));
}

TEST(Program, AFullDiskIsAFailureInStatusAndProtocol) {
    for (const char* format : {"-PDF", "-ASCII"}) {
        SCOPED_TRACE(format);
        test::Converter converter;
        const std::string extension = std::string(format) == "-PDF" ? ".pdf" : ".txt";
        for (const char* mode : {"-ALL", "-DOC"}) {
            SCOPED_TRACE(mode);
            // The protocol's name holds the time of day, so each run starts in an empty directory.
            for (const std::string& name : converter.outputs()) std::filesystem::remove(converter.outputPath(name));
            std::filesystem::create_symlink("/dev/full", converter.outputPath("letter" + extension));
            const test::ProcessResult result =
                converter.run({format, mode, "-p", "-fnpt:\"%s\",SPOOLNAME", test::samplePath("letter.afp")});
            EXPECT_EQ(result.status, 181) << result.err;
            EXPECT_THAT(result.err, HasSubstr("No space left on device"));
            EXPECT_EQ(documentLines(converter), std::vector<std::string>{"Error"});
        }
    }
}

// A file-size limit (ulimit -f) is a write that fails, not a signal that ends the run and leaves a part behind.
TEST(Program, AFileSizeLimitIsAFailedWrite) {
    for (const char* format : {"-PDF", "-AFP", "-ASCII", "-TIFF"}) {
        SCOPED_TRACE(format);
        test::Converter converter;
        const test::ProcessResult result =
            test::run({"env", "-C", converter.dir.path(), "sh", "-c", "ulimit -f 8; exec \"$0\" \"$@\"",
                       test::programPath("skarvel"), "-op:" + converter.dir / "out/", "-lp:" + converter.dir / "log/",
                       format, test::samplePath("statements.afp")});
        EXPECT_EQ(result.status, 181) << result.err;
        EXPECT_TRUE(test::toldOnce(result, "ErrorMsg: File too large")) << result.err;
        EXPECT_THAT(converter.outputs(), testing::IsEmpty());
    }
}

// The PDF output holds its pages until the merged file ends, and only then finds the disk full.
TEST(Program, AMergedFileThatFailsAtItsEndLeavesNoDocumentOk) {
    test::Converter converter;
    std::filesystem::create_symlink("/dev/full", converter.outputPath("Merge.pdf"));
    const test::ProcessResult result =
        converter.run({"-PDF", "-DOC_MERGE", "-p", "-fnpt:\"%s\",SPOOLNAME", test::samplePath("statements.afp"),
                       test::samplePath("letter.afp")});
    EXPECT_EQ(result.status, 181) << result.err;
    EXPECT_EQ(documentLines(converter), std::vector<std::string>(2, "Error"));
}

// A name that would lead out of the resource directories is refused, and named like a resource that is missing.
TEST(Program, NamesTheResourcesThatAPageIncludesAndThatAreNotThere) {
    using namespace test;
    for (const char* segment : {"../../x", "/tmp/x", "MISSING1"}) {
        SCOPED_TRACE(segment);
        test::Converter converter;
        const std::string include = field(FieldId::IncludePageSegment, name(segment) + u24(0) + u24(0));
        const test::ProcessResult result =
            converter.convert(afp::document(afp::page("P1", include) + afp::page("P2", include)), {"-PDF"});
        EXPECT_EQ(result.status, 2) << result.err;
        const std::string missing = std::string("E058: Resource (") + segment + ") not found";
        EXPECT_EQ(occurrences(result.err, missing), 1u) << result.err;
        const bool refused = std::string_view(segment).find('/') != std::string_view::npos;
        EXPECT_EQ(result.err.find(std::string("Resource name ") + segment + " refused") != std::string::npos, refused);
    }
}

// An End Page that follows no page tells of a page lost before it: the run ends 2, and the console said only that the
// field was unexpected, with nothing of what was left out, before the line that says objects were ignored.
TEST(Program, AStatusOfTwoThatNoWarningExplainsSaysOnEveryRoadHowManyObjectsWereLeftOut) {
    using namespace test;
    const std::string input =
        afp::document(afp::page("P1", afp::text("Dear customer")) + field(FieldId::EndPage, name("P2")));
    const std::vector<std::vector<std::string>> roads = {{"-PDF"}, {"-PDFA"}, {"-ASCII"},      {"-html"},
                                                         {"-PNG"}, {"-AFP"},  {"-TIFF", "-G4"}};
    for (const auto& options : roads) {
        SCOPED_TRACE(options.front());
        test::Converter converter;
        const test::ProcessResult result = converter.convert(input, options);
        EXPECT_EQ(result.status, 2) << result.err;
        const size_t counted = result.err.find("1 object(s) left out\n");
        EXPECT_NE(counted, std::string::npos) << result.err;
        EXPECT_LT(counted, result.err.find("I002")) << result.err;
        EXPECT_EQ(occurrences(result.err, "left out"), 1u) << result.err;
    }
}

TEST(Program, NamesOnceEvenWhenQuietAFontThatTheMappingDoesNotKnow) {
    // A font named but not included is drawn in the face that the mapping gives it, in silence; one that the mapping
    // does not know falls to its default face, which the console tells, and the run ends 2.
    using namespace test;
    for (const char* characterSet : {"C0H20000", "XQZZZZZ1"}) {
        SCOPED_TRACE(characterSet);
        const std::string body =
            afp::environment(afp::pageDescriptor() + afp::mappedFont(1, characterSet)) + afp::text("Dear customer");
        const std::string input =
            afp::document(enclosed(FieldId::BeginPage, "P1", body) + enclosed(FieldId::BeginPage, "P2", body));
        const bool known = std::string_view(characterSet) != "XQZZZZZ1";
        const std::string missing = std::string("E058: Resource (") + characterSet + ") not found";
        for (const bool quiet : {false, true}) {
            test::Converter converter;
            const test::ProcessResult result = converter.convert(
                input, quiet ? std::vector<std::string>{"-q", "-PDF"} : std::vector<std::string>{"-PDF"});
            EXPECT_EQ(result.status, known ? 0 : 2) << result.err;
            EXPECT_EQ(occurrences(result.err, missing), known ? 0u : 1u) << quiet << result.err;
            EXPECT_THAT(test::outputOf({"pdftotext", converter.onlyOutput(), "-"}), HasSubstr("Dear customer"));
        }
    }
}

TEST(Program, RunsAtTheSameTimeKeepEachTheirReportAndLog) {
    test::Converter converter;
    // Every run fails at its first output, within the same second or two.
    const std::string script =
        "for run in $(seq 16); do \"$0\" -l -op:/proc -lp:\"$PWD/log/\" \"$1\" >/dev/null 2>&1 & done; wait";
    test::run({"env", "-C", converter.dir.path(), "sh", "-c", script, test::programPath("skarvel"),
               test::samplePath("letter.afp")});
    int reports = 0, logs = 0;
    for (const std::string& name : test::filesIn(converter.dir / "log")) {
        const std::string text = test::readFile(converter.dir / ("log/" + name));
        if (name.starts_with("error_")) reports += text.find("E075: ") != std::string::npos;
        if (name.starts_with("letter.afp_") && name.ends_with(".log"))
            logs += text.find("Log for file") != std::string::npos;
    }
    EXPECT_EQ(reports, 16);
    EXPECT_EQ(logs, 16);
}

struct Stop {
    const char* signal;
    int status;
};

// The run is stopped while it writes its output, and while the resources of its input lie in its temporary files.
TEST(Program, AStoppedRunLeavesNoUnfinishedFileBehindAndEndsByTheSignal) {
    std::string spool;
    for (int copy = 0; copy < 60; ++copy) spool += test::readFile(test::samplePath("truetype.afp"));
    for (const char* format : {"-PDF", "-AFP", "-TIFF", "-html"}) {
        for (const Stop& stop : {Stop{"TERM", 143}, Stop{"HUP", 129}, Stop{"KILL", 137}}) {
            SCOPED_TRACE(std::string(format) + " " + stop.signal);
            test::Converter converter;
            converter.dir.write("spool.afp", spool);
            std::filesystem::create_directories(converter.dir / "tmp");
            const std::string script =
                "\"$0\" \"$1\" -op:\"$PWD/out/\" -lp:\"$PWD/log/\" -tp:\"$PWD/tmp/\" spool.afp >/dev/null 2>&1 &"
                " tries=0; until find out tmp -mindepth 1 | grep -q . || [ $tries -gt 1000 ]; do sleep 0.01; "
                "tries=$((tries+1)); done;"
                " kill -" +
                std::string(stop.signal) + " $!; wait $!; echo $?";
            const test::ProcessResult result = test::run(
                {"env", "-C", converter.dir.path(), "sh", "-c", script, test::programPath("skarvel"), format});
            EXPECT_EQ(result.out, std::to_string(stop.status) + "\n");
            for (const std::string& name : converter.outputs()) {
                // The HTML script ends a file with each document, and a finished file stays.
                if (name.ends_with(".html") && test::readFile(converter.outputPath(name)).ends_with("</html>\n")) {
                    continue;
                }
                // Only a killed run leaves files behind, and none under the name of an output.
                EXPECT_TRUE(stop.status == 137 && name.starts_with(".") && name.ends_with(".part")) << name;
            }
            if (stop.status != 137) {
                EXPECT_THAT(test::filesIn(converter.dir / "tmp"), testing::IsEmpty());
            }
        }
    }
}

// Page images and HTML are files of their own: asked for on standard output, they are refused, not written elsewhere.
TEST(Program, RefusesStandardOutputForOutputsThatAreNotOneStream) {
    for (const char* format : {"-TIFF", "-PNG", "-JPEG", "-GIF", "-html"}) {
        SCOPED_TRACE(format);
        test::Converter converter;
        const test::ProcessResult result = converter.run({format, "-so", test::samplePath("letter.afp")});
        EXPECT_EQ(result.status, 255);
        EXPECT_THAT(result.err, HasSubstr("output cannot be written to standard output (-so)"));
        EXPECT_THAT(result.out, testing::IsEmpty());
        EXPECT_THAT(converter.outputs(), testing::IsEmpty());
    }
}

// Only the readers that split an input into documents count them; elsewhere a range would take every document.
TEST(Program, TakesADocumentRangeWhereDocumentsAreCountedAndSaysSoElsewhere) {
    const std::string statements = test::samplePath("statements.afp");
    struct Range {
        const char* what;
        std::vector<std::string> arguments;
        int status;
        size_t pdfs;
        std::string said;
    };
    const Range cases[] = {
        {"a file for each document", {"-DOC", "-sd:2", "-ed:2", "two.afp"}, 0, 2, "-DOC converts every document"},
        {"one file for all", {"-ALL", "-ed:1", "two.afp"}, 0, 1, "-ALL converts every document"},
        {"the indexed documents", {"-DOC_INDEX", "-sd:2", "-ed:2", statements}, 0, 1, ""},
        {"indexed documents beyond the input",
         {"-DOC_INDEX", "-sd:9", statements},
         243,
         0,
         "E013: No page of " + statements + " was selected by the document range 9-"},
        {"the script's documents beyond the input",
         {"-DOC_COLD", "-sd:9", statements},
         243,
         0,
         "E013: No page of " + statements + " was selected by the document range 9-"},
        {"a PDF, which is one document",
         {"-DOC_INDEX", "-sd:2", test::samplePath("statements.pdf")},
         0,
         1,
         "-DOC_INDEX converts it whole"},
    };
    for (const Range& expected : cases) {
        SCOPED_TRACE(expected.what);
        test::Converter converter;
        converter.dir.write("two.afp", test::readFile(test::samplePath("letter.afp")) + test::readFile(statements));
        const test::ProcessResult result = converter.run(expected.arguments);
        EXPECT_EQ(result.status, expected.status) << result.err;
        EXPECT_EQ(withExtension(converter.outputs(), ".pdf").size(), expected.pdfs);
        if (!expected.said.empty()) {
            EXPECT_TRUE(test::toldOnce(result, expected.said)) << result.err;
        } else {
            EXPECT_THAT(result.err, Not(HasSubstr("document range"))) << result.err;
        }
    }
}

// The script splits documents in the mode that it runs in only; elsewhere the run would pass it by without a word.
TEST(Program, SaysThatAScriptRunsWithDocColdOnly) {
    const std::string statements = test::samplePath("statements.afp");
    const std::string split = "-sp:" + test::sourcePath("docs/examples/split.pm");
    // The script's documents have index files only where an index format is given, as the settings notes say.
    const struct {
        std::vector<std::string> arguments;
        size_t pdfs, indexes;
    } cases[] = {
        {{split, statements}, 1, 0},
        {{"-DOC", split, statements}, 1, 0},
        {{"-DOC_COLD", split, statements}, 3, 0},
        {{"-DOC_COLD:xml", split, statements}, 3, 3},
    };
    for (const auto& [arguments, pdfs, indexes] : cases) {
        SCOPED_TRACE(arguments.front());
        test::Converter converter;
        const test::ProcessResult result = converter.run(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(withExtension(converter.outputs(), ".pdf").size(), pdfs);
        EXPECT_EQ(withExtension(converter.outputs(), ".xml").size(), indexes);
        const bool cold = arguments.front().starts_with("-DOC_COLD");
        EXPECT_EQ(test::toldOnce(result, "The script of -sp: runs with -DOC_COLD only"), !cold) << result.err;
    }
}

// PDF files that follow one another on a stream read as the first of them; AFP and ASCII read as one.
TEST(Program, WritesOnePDFFileOnStandardOutputOrNone) {
    const std::string letter = test::samplePath("letter.afp"), statements = test::samplePath("statements.afp");
    const std::string split = "-sp:" + test::sourcePath("docs/examples/split.pm");
    const Status refused[] = {
        {"a file for each document", {"-DOC", statements}, 255},
        {"a file for each page", {"-PAGE", letter}, 255},
        {"a file for each index", {"-DOC_INDEX", statements}, 255},
        {"a file for each input", {letter, statements}, 255},
        {"a file for each input of a script", {"-DOC_COLD", letter, statements}, 255},
        {"a script that ends documents", {"-DOC_COLD", split, statements}, 158},
    };
    for (const Status& expected : refused) {
        SCOPED_TRACE(expected.what);
        test::Converter converter;
        std::vector<std::string> arguments = {"-so"};
        arguments.insert(arguments.end(), expected.arguments.begin(), expected.arguments.end());
        const test::ProcessResult result = converter.run(arguments);
        EXPECT_EQ(result.status, expected.status) << result.err;
        EXPECT_THAT(result.err, HasSubstr("takes one PDF file"));
        // What is known before the run writes nothing; a script's second document ends the run after the first.
        EXPECT_LE(occurrences(result.out, "%PDF-"), expected.status == 255 ? 0U : 1U);
        EXPECT_THAT(converter.outputs(), testing::IsEmpty());
    }

    test::Converter converter;
    const test::ProcessResult merged = converter.run({"-so", "-DOC_MERGE", letter, statements});
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(occurrences(merged.out, "%PDF-"), 1U);
    test::writeFile(converter.dir / "merged.pdf", merged.out);
    EXPECT_EQ(pageCount(converter.dir / "merged.pdf"), 8);

    const test::ProcessResult indexed = converter.run({"-so", "-AFP", "-DOC_INDEX", statements});
    ASSERT_EQ(indexed.status, 0) << indexed.err;
    test::writeFile(converter.dir / "indexed.afp", indexed.out);
    ASSERT_EQ(converter.run({"indexed.afp"}).status, 0);
    EXPECT_EQ(pageCount(converter.outputPath("indexed.pdf")), 6);
}

TEST(Program, StandardOutputThatCannotTakeTheOutputIsAFailure) {
    test::Converter converter;
    const std::string command = "exec \"$0\" -op:\"$PWD/out\" -lp:\"$PWD/log\" \"$1\" -so \"$2\"";
    for (const char* format : {"-PDF", "-ASCII", "-AFP"}) {
        SCOPED_TRACE(format);
        const std::vector<std::string> program = {"env", "-C", converter.dir.path(), "sh", "-c"};
        const std::vector<std::string> arguments = {test::programPath("skarvel"), format,
                                                    test::samplePath("statements.afp")};
        std::vector<std::string> full = program;
        full.push_back(command + " >/dev/full");
        full.insert(full.end(), arguments.begin(), arguments.end());
        const test::ProcessResult result = test::run(full);
        EXPECT_EQ(result.status, 181);
        // Not the file that the output would have had.
        EXPECT_THAT(result.err, HasSubstr("File stdout, ErrorMsg: No space left on device"));

        std::vector<std::string> closed = program;
        // The reader has gone before the first byte is written.
        closed.push_back("{ sleep 0.3; " + command.substr(std::string("exec ").size()) + "; echo $? >status; } | :");
        closed.insert(closed.end(), arguments.begin(), arguments.end());
        test::run(closed);
        EXPECT_EQ(test::readFile(converter.dir / "status"), "181\n");
        EXPECT_THAT(converter.logs(), HasSubstr("Broken pipe"));
    }
    EXPECT_THAT(converter.outputs(), testing::IsEmpty());
}

}  // namespace
