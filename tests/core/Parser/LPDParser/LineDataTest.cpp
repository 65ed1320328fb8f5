#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpWalker.h"
#include "tests/support/Converter.h"
#include "tests/support/Paths.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

/// One record: its carriage-control byte and its text.
struct Record {
    char control;
    std::string text;
};

/// Three pages by a hand count: the last record begins the third page and has no line end after it.
std::vector<Record> report(char newPage, char sameLine) {
    return {{newPage, "STATEMENT OF ACCOUNT"}, {sameLine, "Opening balance 100"}, {sameLine, ""},
            {sameLine, "Closing balance 250"}, {newPage, "SECOND PAGE"},          {sameLine, "Interest 4"},
            {newPage, "LAST RECORD"}};
}
const std::vector<std::vector<std::string>> kPages = {
    {"STATEMENT OF ACCOUNT", "Opening balance 100", "Closing balance 250"},
    {"SECOND PAGE", "Interest 4"},
    {"LAST RECORD"}};

std::string toEbcdic(const std::string& text) {
    return text.empty() ? text : test::outputOf({"iconv", "-f", "ASCII", "-t", "IBM500"}, text);
}

std::string bigEndian16(size_t value) {
    return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
}

std::string spool(const std::vector<Record>& records, const std::string& format, bool ebcdic, bool machineCode) {
    constexpr size_t kFixedLength = 40;
    std::string out;
    for (size_t i = 0; i < records.size(); ++i) {
        const bool last = i + 1 == records.size();
        std::string control(1, records[i].control);
        if (ebcdic && !machineCode) control = toEbcdic(control);
        std::string record = control + (ebcdic ? toEbcdic(records[i].text) : records[i].text);
        if (format == "FIXED") {
            record.resize(kFixedLength, ebcdic ? '\x40' : ' ');
            out += record;
        } else if (format == "RDW") {
            out += bigEndian16(record.size() + 4) + std::string(2, '\0') + record;
        } else {
            const std::string end = format == "CR" ? "\r" : format == "LF" ? "\n" : "\r\n";
            out += record + (last ? "" : end);
        }
    }
    return out;
}

std::string iniFor(const std::string& definition) {
    const std::string bin = test::programPath("");
    return "[Settings]\nInputFormat=LPD\nSpoolFileType=Report\nFileCreationMode=DOC_COLD\nOutputFormat=PDF\n"
           "ScriptProcedure=" +
           bin + "skarvel.pm\nCpPath=" + bin + "afpcp\nExtFontPath=" + bin + "extfont\nAFPFontPath=" + bin +
           "samples/resource\n[Report]\nDEF=" + definition + "\nBODY=Report\n";
}

/// The text of each page of the one output, as pdftotext reads it: by the text's position on the page, not by its
/// order in the content (pass "-layout" to keep the columns).
std::vector<std::string> convertedPages(const test::Converter& converter, const std::string& mode = "") {
    std::vector<std::string> command = {"pdftotext", converter.onlyOutput(), "-"};
    if (!mode.empty()) command.insert(command.begin() + 1, mode);
    const std::string text = test::outputOf(command);
    std::vector<std::string> pages;
    for (size_t start = 0, end; (end = text.find('\f', start)) != std::string::npos; start = end + 1) {
        pages.push_back(text.substr(start, end - start));
    }
    return pages;
}

/// The lines of a page that hold text.
std::vector<std::string> linesOf(const std::string& page) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; start < page.size(); start = end + 1) {
        end = page.find('\n', start);
        if (end == std::string::npos) end = page.size();
        const std::string line = page.substr(start, end - start);
        if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(line);
    }
    return lines;
}

struct Case {
    const char* control;
    const char* format;
    bool ebcdic;
};

class LineData : public ::testing::TestWithParam<Case> {};

TEST_P(LineData, EveryRecordReachesItsPageWithTheShippedScript) {
    const Case c = GetParam();
    const bool machineCode = std::string(c.control) == "MachineCode";
    const std::vector<Record> records = machineCode ? report('\x8B', '\x0B') : report('1', ' ');
    const std::string definition = std::string(c.control) + "," + (c.ebcdic ? "500" : "ASCII") + "," + c.format +
                                   (c.format == std::string("FIXED") ? ",40" : ",80");

    test::Converter converter;
    const std::string ini = converter.dir.write("lines.ini", iniFor(definition));
    const test::ProcessResult result =
        converter.convert(spool(records, c.format, c.ebcdic, machineCode), {"-if:" + ini}, "report.txt");
    ASSERT_EQ(result.status, 0) << result.out << result.err;

    const std::vector<std::string> pages = convertedPages(converter);
    ASSERT_EQ(pages.size(), kPages.size());
    for (size_t page = 0; page < pages.size(); ++page) {
        EXPECT_EQ(linesOf(pages[page]), kPages[page]) << "page " << page + 1;
    }
}

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (const char* control : {"ASA", "MachineCode"}) {
        for (const char* format : {"FIXED", "RDW", "VAR", "CR", "LF", "CRLF"}) {
            for (const bool ebcdic : {false, true}) cases.push_back({control, format, ebcdic});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(RecordFormats, LineData, ::testing::ValuesIn(everyCase()), [](const auto& info) {
    return std::string(info.param.control) + "_" + info.param.format + (info.param.ebcdic ? "_EBCDIC" : "_ASCII");
});

// The shipped script asks for no page once it has placed it, so its pages go out as they come and let go of their
// records. A script of the user's own may walk them all when the document ends, and must find them whole.
TEST(LineDataDocuments, AScriptOfTheUsersOwnFindsEveryPageWholeWhenItsDocumentEnds) {
    test::Converter converter;
    std::string script = test::readFile(test::programPath("skarvel.pm"));
    const std::string shippedEnd = "sub finalizeDoc {\n    return 0;\n}";
    ASSERT_NE(script.find(shippedEnd), std::string::npos);
    script.replace(script.find(shippedEnd), shippedEnd.size(), R"(sub finalizeDoc {
    for (my $walked = $document->getFirstPage; $walked; $walked = $document->getNextPage) {
        my @texts;
        for (my $text = $walked->getFirstText; $text; $text = $walked->getNextText) { push @texts, $text->getText }
        print STDERR "walked: ", join('|', grep { $_ ne '' } @texts), "\n";
    }
    return 0;
})");
    std::string ini = iniFor("ASA,ASCII,LF,80");
    const std::string shippedPath = test::programPath("skarvel.pm");
    ini.replace(ini.find(shippedPath), shippedPath.size(), converter.dir.write("own.pm", script));

    const test::ProcessResult result = converter.convert(
        spool(report('1', ' '), "LF", false, false), {"-if:" + converter.dir.write("lines.ini", ini)}, "report.txt");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_THAT(result.err, HasSubstr("walked: STATEMENT OF ACCOUNT|Opening balance 100|Closing balance 250\n"
                                      "walked: SECOND PAGE|Interest 4\nwalked: LAST RECORD\n"));
    EXPECT_EQ(convertedPages(converter).size(), kPages.size());
}

/// The top of each word on the first page, by the word.
std::map<std::string, double> topsOfWords(const test::Converter& converter) {
    const std::string boxes = test::outputOf({"pdftotext", "-bbox", "-l", "1", converter.onlyOutput(), "-"});
    const std::regex word(R"re(<word xMin="[0-9.]+" yMin="([0-9.]+)"[^>]*>([^<]+)</word>)re");
    std::map<std::string, double> tops;
    for (std::sregex_iterator it(boxes.begin(), boxes.end(), word), end; it != end; ++it) {
        tops.emplace((*it)[2], std::stod((*it)[1]));
    }
    return tops;
}

// Each word is set at the row that a hand count of its carriage control gives; "+" overprints.
TEST(LineDataCarriageControl, SpacesLinesAsItsCodesSay) {
    const struct {
        const char* definition;
        std::string spool;
        std::map<std::string, int> rows;
    } kCases[] = {
        {"ASA,ASCII,LF",
         "1ALPHA\n BRAVO\n0CHARLIE\n-DELTA\n+ECHO\n FOXTROT\n",
         {{"ALPHA", 1}, {"BRAVO", 2}, {"CHARLIE", 4}, {"DELTA", 7}, {"ECHO", 7}, {"FOXTROT", 8}}},
        {"MachineCode,ASCII,LF",
         "\x09"
         "ALPHA\n\x11"
         "BRAVO\n\x19"
         "CHARLIE\n\x01"
         "DELTA\n\x0B"
         "ECHO\n\x13"
         "FOXTROT\n",
         {{"ALPHA", 1}, {"BRAVO", 2}, {"CHARLIE", 4}, {"DELTA", 7}, {"ECHO", 8}, {"FOXTROT", 10}}},
        // Records without carriage control are printed whole, one to a line.
        {"S1P,ASCII,LF", "DELTA\nECHO\n\nFOXTROT\n", {{"DELTA", 1}, {"ECHO", 2}, {"FOXTROT", 4}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.definition);
        test::Converter converter;
        const std::string ini = converter.dir.write("lines.ini", iniFor(c.definition));
        const test::ProcessResult result = converter.convert(c.spool, {"-if:" + ini}, "report.txt");
        ASSERT_EQ(result.status, 0) << result.out << result.err;

        const std::map<std::string, double> tops = topsOfWords(converter);
        ASSERT_EQ(tops.size(), c.rows.size());
        // The rows of the first two words give the line spacing; every case has words on rows 1 and 2.
        std::map<int, double> topOfRow;
        for (const auto& [word, row] : c.rows) topOfRow.emplace(row, tops.count(word) ? tops.at(word) : -1);
        const double first = topOfRow.at(1);
        const double spacing = topOfRow.at(2) - first;
        ASSERT_GT(spacing, 8.0);
        for (const auto& [word, row] : c.rows) {
            ASSERT_TRUE(tops.count(word)) << word;
            EXPECT_NEAR(tops.at(word), first + (row - 1) * spacing, 0.5) << word;
        }
    }
}

/// The column at which a word starts on the first line that holds it, or npos.
size_t columnOf(const std::vector<std::string>& lines, const std::string& word) {
    for (const std::string& line : lines) {
        if (const size_t at = line.find(word); at != std::string::npos) return at;
    }
    return std::string::npos;
}

TEST(LineDataSamples, TheShippedReportsKeepTheirColumns) {
    const struct {
        const char* file;
        const char* definition;
    } kSamples[] = {{"linedata/report-asa.txt", "ASA,ASCII,LF,133"},
                    {"linedata/report-machine.ebc", "MachineCode,500,RDW"}};
    for (const auto& sample : kSamples) {
        SCOPED_TRACE(sample.file);
        test::Converter converter;
        const std::string ini = converter.dir.write("lines.ini", iniFor(sample.definition));
        const test::ProcessResult result =
            converter.convert(test::readFile(test::samplePath(sample.file)), {"-if:" + ini}, "report.txt");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        const std::vector<std::string> pages = convertedPages(converter, "-layout");
        ASSERT_EQ(pages.size(), 2U);

        const std::vector<std::string> first = linesOf(pages[0]);
        ASSERT_EQ(first.size(), 5U) << pages[0];
        EXPECT_THAT(first[0], ::testing::MatchesRegex("ACME SAVINGS BANK +STATEMENT OF ACCOUNT"));
        EXPECT_THAT(first[4], ::testing::MatchesRegex("Closing balance +250.00"));
        // The amounts stand in one column, and "Period" one place right of "STATEMENT", as in the report.
        const size_t amounts = columnOf(first, "100.00");
        EXPECT_EQ(columnOf(first, "150.00"), amounts) << pages[0];
        EXPECT_EQ(columnOf(first, "250.00"), amounts) << pages[0];
        EXPECT_EQ(columnOf(first, "Period"), columnOf(first, "STATEMENT") + 1) << pages[0];

        const std::vector<std::string> second = linesOf(pages[1]);
        ASSERT_EQ(second.size(), 2U) << pages[1];
        EXPECT_THAT(second[0], ::testing::MatchesRegex("ACME SAVINGS BANK +STATEMENT OF ACCOUNT +PAGE 2"));
        EXPECT_THAT(second[1], ::testing::MatchesRegex("Interest earned +4.17"));
    }
}

// A zero in a record, or a code point that the code page maps to "nomatch", stands for one character: the text
// goes on after it.
// The shipped script sets the records in Courier, which the mapping writes to AFP in CZ4200: columns of a report line
// up only in a face of fixed pitch, not in the Helvetica that stands in for fonts that it does not name.
TEST(LineDataSamples, TheShippedReportsAreWrittenToAFPInCourier) {
    test::Converter converter;
    std::string ini = iniFor("ASA,ASCII,LF,133");
    ini.replace(ini.find("OutputFormat=PDF"), std::strlen("OutputFormat=PDF"), "OutputFormat=AFP");
    const test::ProcessResult result =
        converter.convert(test::readFile(test::samplePath("linedata/report-asa.txt")),
                          {"-if:" + converter.dir.write("lines.ini", ini)}, "report.txt");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    std::vector<std::string> mappings;
    for (const std::string& name : converter.outputs()) {
        if (!name.ends_with(".afp")) continue;
        for (const std::string& data :
             test::dataOf(test::walkAfp(test::readFile(converter.outputPath(name))), FieldId::MapCodedFont)) {
            mappings.push_back(data);
        }
    }
    ASSERT_FALSE(mappings.empty());
    for (const std::string& data : mappings) {
        EXPECT_THAT(data, HasSubstr(test::ebcdic("CZ4200")));
        EXPECT_THAT(data, Not(HasSubstr(test::ebcdic("CZH"))));
    }
}

TEST(LineDataText, AZeroOrACodeWithoutACharacterKeepsTheRestOfTheRecord) {
    const struct {
        const char* definition;
        std::string spool;
        const char* firstLine;
    } kCases[] = {
        {"ASA,ASCII,LF", std::string("1ALPHA\0BRAVO\n CHARLIE\n", 22), "ALPHA BRAVO"},
        {"ASA,ASCII,FIXED,12", std::string("1ALPHA\0BRAVO CHARLIE   ", 24), "ALPHA BRAVO"},
        // X'42' is "nomatch" in the code page of this test.
        {"ASA,77,LF", "\xF1\xC1\xC2\x42\xC3\xC4\n\x40\xC3\xC8\xC1\xD9\xD3\xC9\xC5\n", "AB CD"},
        {"ASA,77,RDW",
         std::string("\x00\x0A\x00\x00\xF1\xC1\xC2\x42\xC3\xC4\x00\x0C\x00\x00\x40\xC3\xC8\xC1\xD9\xD3"
                     "\xC9\xC5",
                     22),
         "AB CD"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.definition);
        test::Converter converter;
        std::string codePage = test::readFile(test::programPath("afpcp/500.cp"));
        const size_t entry = codePage.find(" 42 00E2 E2");
        ASSERT_NE(entry, std::string::npos);
        codePage.replace(entry, 11, " 42 00E2 nomatch");
        converter.dir.write("cp/77.cp", codePage);

        std::string ini = iniFor(c.definition);
        ini.replace(ini.find("CpPath="), 0, "CpPath=" + converter.dir / "cp/" + "\n;");
        const test::ProcessResult result =
            converter.convert(c.spool, {"-if:" + converter.dir.write("lines.ini", ini)}, "report.txt");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        const std::vector<std::string> pages = convertedPages(converter);
        ASSERT_EQ(pages.size(), 1U);
        EXPECT_THAT(linesOf(pages[0]), ::testing::ElementsAre(c.firstLine, "CHARLIE"));
    }
}

// Hosts name code page 37 "037"; code page 500, the fallback, puts "[", "]", "!" and "|" elsewhere.
TEST(LineDataText, ACodePageNamedWithLeadingZerosIsReadFromTheFileOfItsNumber) {
    const std::string text = "PAY [NOW]! A|B";
    for (const auto& [name, encoding] : {std::pair{"37", "IBM037"}, {"037", "IBM037"}, {"01140", "IBM1140"}}) {
        SCOPED_TRACE(name);
        test::Converter converter;
        const std::string ini = converter.dir.write("lines.ini", iniFor(std::string("ASA,") + name + ",LF"));
        const std::string record = test::outputOf({"iconv", "-f", "ASCII", "-t", encoding}, "1" + text);
        const test::ProcessResult result = converter.convert(record, {"-if:" + ini}, "report.txt");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_THAT(result.out + result.err, ::testing::Not(HasSubstr("Unable to load codepage")));
        const std::vector<std::string> pages = convertedPages(converter);
        ASSERT_EQ(pages.size(), 1U);
        EXPECT_THAT(linesOf(pages[0]), ::testing::ElementsAre(text));
    }
}

// Code page 1208 is UTF-8, which is not shipped: code page 500 stands in and turns every character of the spool.
TEST(LineDataText, ACodePageThatIsNotShippedEndsWithTheStatusOfIgnoredObjects) {
    test::Converter converter;
    const std::string ini = converter.dir.write("lines.ini", iniFor("ASA,1208,LF"));
    const test::ProcessResult result = converter.convert("1Price 12.50\n", {"-if:" + ini}, "report.txt");
    EXPECT_EQ(result.status, 2) << result.out << result.err;
    EXPECT_THAT(result.out + result.err, HasSubstr("Warning! Unable to load codepage 1208.cp, using"));
    EXPECT_EQ(convertedPages(converter).size(), 1U);
}

// A descriptor too short to hold itself, one that claims more than the input holds, as in a cut file, or one that
// the file cuts would lose records without a word. The message says where the fault is.
TEST(LineDataFailures, ADescriptorTooShortOrCutShortEndsTheInputWithAnError) {
    const std::string first = bigEndian16(10) + std::string(2, '\0') + "1HELLO";
    const struct {
        std::string input;
        const char* message;
    } cases[] = {
        {first + bigEndian16(2) + "XX1LOST", "offset 0xA is shorter than itself: it states 2 bytes, 9 are left"},
        {first + bigEndian16(12) + "XX1CUT",
         "offset 0xA runs past the end of the input: it states 12 bytes, 8 are left"},
        {first + bigEndian16(12) + "X", "offset 0xA is cut short: it states 4 bytes, 3 are left"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        test::Converter converter;
        const std::string ini = converter.dir.write("lines.ini", iniFor("ASA,ASCII,RDW"));
        const test::ProcessResult result = converter.convert(c.input, {"-if:" + ini}, "broken.txt");
        EXPECT_EQ(result.status, 256 - 116);
        EXPECT_THAT(result.out + result.err, HasSubstr("Unable to read LPD Input file"));
        EXPECT_THAT(result.out + result.err,
                    HasSubstr(std::string("E116: Invalid line data record format (RDW record descriptor at ") +
                              c.message + ")"));
    }
}

// A record cut short while the second page is read, after machine code ended the first: the pages read so far go with
// the reader, before the fonts that their text uses.
TEST(LineDataFailures, ARecordCutShortAfterAWholePageEndsTheInputWithAnError) {
    const auto record = [](char control, const char* text) {
        return bigEndian16(std::strlen(text) + 5) + std::string(2, '\0') + control + toEbcdic(text);
    };
    const std::string cut = bigEndian16(54) + std::string(2, '\0') + "\x09" + toEbcdic("ABC");
    test::Converter converter;
    const std::string ini = converter.dir.write("lines.ini", iniFor("MachineCode,500,RDW"));
    const test::ProcessResult result =
        converter.convert(record('\x89', "PAGE ONE") + record('\x09', "HELLO") + cut, {"-if:" + ini}, "cut.ebc");
    EXPECT_EQ(result.status, 256 - 116) << result.out << result.err;
    EXPECT_THAT(result.out + result.err, HasSubstr("E116: Invalid line data record format (RDW record descriptor at "
                                                   "offset 0x17 runs past the end of the input: it states 54 bytes, 8 "
                                                   "are left)"));
}

// An empty descriptor that begins a page ends the input: records after it are lost, and that must show. Zeros after
// it only pad the file. Either way the output holds the pages read, and no blank one for the end.
TEST(LineDataFailures, RecordsAfterAnEmptyDescriptorThatEndsTheInputAreReported) {
    const std::string record = bigEndian16(10) + std::string(2, '\0') + "1HELLO";
    const std::string end = bigEndian16(0) + std::string(2, '\0');
    const struct {
        std::string after;
        int status;
    } cases[] = {{record, 2}, {std::string(100, '\0'), 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        test::Converter converter;
        const std::string ini = converter.dir.write("lines.ini", iniFor("ASA,ASCII,RDW"));
        const test::ProcessResult result = converter.convert(record + end + end + c.after, {"-if:" + ini}, "cut.txt");
        EXPECT_EQ(result.status, c.status) << result.out << result.err;
        EXPECT_EQ((result.out + result.err).find("the records after it are not read") != std::string::npos,
                  c.status == 2)
            << result.out << result.err;
        const std::vector<std::string> pages = convertedPages(converter);
        ASSERT_EQ(pages.size(), 1U);
        EXPECT_THAT(pages[0], HasSubstr("HELLO"));
    }
}

}  // namespace
