#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxIPSPage.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxResNames.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/Parser/LPDParser/woxCarriageControlParsers.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AnsweringScript.h"
#include "tests/support/PoolTest.h"

namespace {

using namespace std::string_literals;
using ::testing::ElementsAreArray;
using RecordFormat = woxSpoolFileType::RecordFormat;
using Pages = std::vector<std::vector<std::string>>;

/// A fresh pool whose configuration holds a spool file type of these records.
void useRecords(RecordFormat format, int length, const char* codePage) {
    woxGlobalDSPool::destroy();
    theIni().setQuiet("on");
    theIni().setCodePagePath(test::sourcePath("data/afpcp/").c_str());
    auto definition = std::make_unique<woxSpoolFileType>();
    definition->setRecordFormat(format);
    definition->setRecordLength(length);
    definition->setCodePageFile(codePage);
    woxGlobalDSPool::getSingleton()->setSpoolFileType(std::move(definition));
    test::installResources();
    // Pages are bound to their fonts when they join the document.
    theResources().add(std::make_unique<woxAFPFont>(kDefaultResName));
}

/// Each document of the input as its pages, each page as its records, as read.
std::vector<Pages> documentsOf(woxDataParser& parser, const std::string& input) {
    parser.setStreamType(woxStream::TYPE_BUFFER);
    parser.setParseBuffer(reinterpret_cast<const unsigned char*>(input.data()), std::ssize(input));
    std::vector<Pages> documents;
    for (auto document = parser.parseFirst(nullptr); document; document = parser.parseNext(nullptr)) {
        Pages& pages = documents.emplace_back();
        for (woxPage* page : *document->getPageList()) {
            std::vector<std::string>& records = pages.emplace_back();
            woxMedia& media = page->getMedia();
            for (woxTextObject* text = media.getFirstText(); text; text = media.getNextText()) {
                records.emplace_back(asText(text->getOrgBytes()));
            }
        }
    }
    return documents;
}

/// The pages of an input that is one document, as it is without a script.
Pages pagesOf(woxDataParser& parser, const std::string& input) {
    std::vector<Pages> documents = documentsOf(parser, input);
    EXPECT_EQ(documents.size(), 1u);
    return documents.empty() ? Pages() : documents.front();
}

class LineDataRecords : public test::PoolTest {};

// A delimited record keeps a zero in its delimiter's place; one longer than the record length is cut, and its rest is
// the next record; an empty record is a record; the last one needs no delimiter.
TEST_F(LineDataRecords, EveryFormatDelimitsAndCutsRecordsAlike) {
    const struct {
        RecordFormat format;
        std::string input;
        std::vector<std::string> records;
    } kCases[] = {
        {RecordFormat::LF, "1ABC\n\n TOOLONGXY\n END", {"1ABC\0"s, "\0"s, " TOOLONG", "XY\0"s, " END"}},
        {RecordFormat::CR, "1ABC\r\r TOOLONGXY\r END", {"1ABC\0"s, "\0"s, " TOOLONG", "XY\0"s, " END"}},
        // A carriage return on its own is data.
        {RecordFormat::CRLF, "1ABC\r\n\r\n TOO\rLONG\r\n END", {"1ABC\0"s, "\0"s, " TOO\rLON", "G\0"s, " END"}},
        {RecordFormat::VAR, "1ABC\r\n\n TOOLONGXY\n END\r", {"1ABC\0\0"s, "\0"s, " TOOLONG", "XY\0"s, " END\0"s}},
        {RecordFormat::RDW,
         "\0\x08\0\0"s + "1ABC" + "\0\x04\0\0"s + "\0\x0E\0\0"s + " TOOLONGXY",
         {"1ABC", "", " TOOLONGXY"}},
        {RecordFormat::FIXED, "1ABC     TOOLONG END", {"1ABC    ", " TOOLONG", " END"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        useRecords(c.format, 8, "ASCII");
        woxS1PDataParser parser(theIni());
        const Pages pages = pagesOf(parser, c.input);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_THAT(pages[0], ElementsAreArray(c.records));
    }
}

// A report of 132 print positions and its carriage control fills a record of 133 bytes exactly: the line end after it
// ends it, and is no blank line of its own.
TEST_F(LineDataRecords, ARecordThatFillsTheRecordLengthEndsAtTheDelimiterAfterIt) {
    const struct {
        RecordFormat format;
        std::string input;
    } kCases[] = {
        {RecordFormat::LF, "1ABCDEFG\n END\n"},
        {RecordFormat::CR, "1ABCDEFG\r END\r"},
        {RecordFormat::CRLF, "1ABCDEFG\r\n END\r\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        useRecords(c.format, 8, "ASCII");
        woxS1PDataParser parser(theIni());
        const Pages pages = pagesOf(parser, c.input);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_THAT(pages[0], ElementsAreArray({"1ABCDEFG"s, " END\0"s}));
    }
}

// The records after an empty descriptor go on from the end of it; as the first record of a page, as where zeros pad
// the input, it ends the input, and no empty page is made for it.
TEST_F(LineDataRecords, AnEmptyDescriptorEndsThePage) {
    useRecords(RecordFormat::RDW, 80, "ASCII");
    const std::string empty(4, '\0');
    const std::string input =
        "\0\x07\0\0"s + "ONE" + "\0\x07\0\0"s + "TWO" + empty + "\0\x09\0\0"s + "THREE" + empty + empty;
    woxS1PDataParser parser(theIni());
    EXPECT_EQ(pagesOf(parser, input), (Pages{{"ONE", "TWO"}, {"THREE"}}));
}

TEST_F(LineDataRecords, CarriageControlsBreakPagesWhereAHandCountSays) {
    const uint8_t hexId[] = {0x5A, 0x41};
    const struct {
        const char* name;
        std::function<std::unique_ptr<woxDataParser>()> make;
        const char* codePage;
        std::string input;
        Pages pages;
    } kCases[] = {
        // EBCDIC "1" begins a page, EBCDIC " " does not; the last record begins a page of its own.
        {"ASA",
         [] { return std::make_unique<woxASADataParser>(theIni()); },
         "500",
         test::ebcdic("1A") + "\n" + test::ebcdic(" B") + "\n" + test::ebcdic("1C"),
         {{test::ebcdic("1A") + '\0', test::ebcdic(" B") + '\0'}, {test::ebcdic("1C")}}},
        // X'89' prints, then skips to channel 1: twice in a row, it ends two pages. X'8B' skips before printing.
        {"machine code",
         [] { return std::make_unique<woxMachineCodeDataParser>(theIni()); },
         "ASCII",
         // Octal, as hexadecimal escapes would take in the letters.
         "\011A\n\211B\n\211C\n\011D\n\213E\n",
         {{"\011A\0"s, "\211B\0"s}, {"\211C\0"s}, {"\011D\0"s}, {"\213E\0"s}}},
        // A record shorter than the id does not begin a page.
        {"hex id",
         [&] { return std::make_unique<woxHexIDDataParser>(theIni(), hexId); },
         "ASCII",
         "ZAone\nZ\nZAtwo",
         {{"ZAone\0"s, "Z\0"s}, {"ZAtwo"}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        useRecords(RecordFormat::LF, 80, c.codePage);
        const std::unique_ptr<woxDataParser> parser = c.make();
        EXPECT_EQ(pagesOf(*parser, c.input), c.pages);
    }
}

// The page limit is that of the settings the parser is given, not the pool's.
TEST_F(LineDataRecords, StopsAtTheLastPageThatItsSettingsAsk) {
    useRecords(RecordFormat::LF, 80, "500");
    woxIni settings;
    settings.initialize();
    settings.setQuiet("on");
    settings.setCodePagePath(test::sourcePath("data/afpcp/").c_str());
    settings.setEndPageId(1);
    const std::string input = test::ebcdic("1A") + "\n" + test::ebcdic("1B") + "\n" + test::ebcdic("1C");
    woxASADataParser limited(settings);
    EXPECT_EQ(pagesOf(limited, input), (Pages{{test::ebcdic("1A") + '\0'}}));
    woxASADataParser unlimited(theIni());
    EXPECT_EQ(pagesOf(unlimited, input).size(), 3u);
}

TEST_F(LineDataRecords, TracesItsEntryPointsForDevelopers) {
    useRecords(RecordFormat::LF, 80, "ASCII");
    theIni().setDevTestLevel("1");
    woxASADataParser parser(theIni());
    console.take();
    pagesOf(parser, "1ONE\n");
    EXPECT_EQ(console.take(),
              "[DataParser]: Begin: parseFirst\n[DataParser]: End: parseFirst\n"
              "[DataParser]: Begin: parseNext\n[DataParser]: End(E1): parseNext\n");
}

// Page answers: 0 appends, 3 drops and ends the document, an unknown even value appends, 4 appends and ends the
// document, 2 begins a document unless the current one is empty, an unknown odd value drops.
TEST_F(LineDataRecords, ThePageScriptSplitsAndDropsPages) {
    useRecords(RecordFormat::LF, 80, "ASCII");
    test::AnsweringScript script({0, 3, 8, 4, 2, 7});
    woxASADataParser parser(theIni());
    parser.setSFMethodsFactory(&script);
    EXPECT_EQ(documentsOf(parser, "1P1\n1P2\n1P3\n1P4\n1P5\n1P6\n"),
              (std::vector<Pages>{{{"1P1\0"s}}, {{"1P3\0"s}, {"1P4\0"s}}, {{"1P5\0"s}}}));
}

// Line answers: 3 drops the record and ends the page, 6 begins a page with this record and another with the next,
// 8 means nothing. A last record that is dropped leaves no empty page behind.
TEST_F(LineDataRecords, TheLineScriptDropsRecordsAndBreaksPages) {
    useRecords(RecordFormat::LF, 80, "ASCII");
    test::AnsweringScript script({}, {0, 3, 6, 8, 0, 3});
    woxSFDataParser parser(theIni());
    parser.setSFMethodsFactory(&script);
    EXPECT_EQ(documentsOf(parser, "A\nB\nC\nD\nE\nF\nG\n"),
              (std::vector<Pages>{{{"A\0"s}, {"C\0"s}, {"D\0"s, "E\0"s, "F\0"s}}}));
}

}  // namespace
