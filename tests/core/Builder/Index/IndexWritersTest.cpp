#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "core/Base/woxIni.h"
#include "core/Builder/Index/woxCListIndexImplementor.h"
#include "core/Builder/Index/woxCSVIndexImplementor.h"
#include "core/Builder/Index/woxRDFDescriptionIndexImplementor.h"
#include "core/Builder/Index/woxXMLIndexImplementor.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Index/woxGlobalAFPIndex.h"
#include "tests/support/NullVisitor.h"
#include "tests/support/PoolTest.h"
#include "tests/support/Process.h"

namespace {

using ::testing::HasSubstr;

class IndexWriters : public test::PoolTest {
protected:
    IndexWriters() {
        theIni().setIndexFilePath((dir / "").c_str());
        theIni().setOutputFilePath((dir / "").c_str());
        theIni().setOutputFormat("PDF");
    }

    static woxGlobalAFPIndex& registry() { return *woxGlobalDSPool::getSingleton()->getGlobalAFPIndex(); }

    static std::unique_ptr<woxPagePageGroupIndex> group(const char* name, const char* key, const char* value) {
        auto entry = std::make_unique<woxPagePageGroupIndex>(name, ObjectType::PageGroup);
        entry->addAttribute(key, value);
        return entry;
    }

    woxPage& addPage(const char* name, uint32_t id = 0) {
        woxPage* page = document->addPage(std::make_unique<woxPtocaPage>(theIni()), id);
        page->setName(name);
        page->setFlushed(true);
        return *page;
    }

    /// The document and its entries are gone before the index is written, as they may be in a run.
    void writeWith(woxIndexImplementor& writer) {
        test::NullVisitor visitor;
        document->write(&visitor);
        writer.addIndexes(document.get());
        document = std::make_unique<woxDocument>(theIni());
        registry().setDocIndexList(nullptr);
        writer.writeIndex(output.c_str());
    }

    template <typename Writer>
    std::string fileBy() {
        Writer writer(theIni());
        writeWith(writer);
        return test::readFile(writer.getIndexFileName());
    }

    static std::string query(const std::string& xml, const std::string& path) {
        const std::string result = test::outputOf({"xmllint", "--xpath", "string(" + path + ")", "-"}, xml);
        return result.substr(0, result.find_last_not_of('\n') + 1);
    }

    std::unique_ptr<woxDocument> document = std::make_unique<woxDocument>(theIni());
    const std::string output = dir.write("INDEX/a&b.c.pdf", "12345");
};

TEST_F(IndexWriters, CsvFillsTheFirstOfEachKeywordInTheTemplateOnly) {
    theIni().setIndexFormat("csv");
    theIni().setIndexRecordStructure("FILE_NAME;PAGE_GROUP_NAME;PAGE_NAME;INDEX;PAGE_COUNT;FILE_TYPE;FILE_SIZE;INDEX");
    registry().addDocIndex(group("G", "g", "0"));
    addPage("Bare");
    woxPage& afterGap = addPage("FILE_SIZE", 5);
    afterGap.addIndex("a", "1");
    afterGap.addIndex("b", "2");

    woxCSVIndexImplementor writer(theIni());
    writeWith(writer);
    EXPECT_EQ(test::readFile(dir / "a&b.c.csv"),
              "FILE_NAME;PAGE_GROUP_NAME;PAGE_NAME;INDEX;PAGE_COUNT;FILE_TYPE;FILE_SIZE;INDEX\r\n" + output +
                  ";G;;g=0;2;PDF;5;INDEX\r\n" + output + ";;FILE_SIZE;a=1;2;PDF;5;INDEX\r\n" + output +
                  ";;FILE_SIZE;b=2;2;PDF;5;INDEX\r\n");
}

TEST_F(IndexWriters, SinglePageCsvGivesEachPageItsOwnFile) {
    theIni().setIndexRecordStructure("PAGE_GROUP_NAME;PAGE_NAME;FILE_NAME;FILE_SIZE;PAGE_COUNT;INDEX");
    theIni().addPrivateKey("QUARRELBY");
    woxPage& first = addPage("P1");
    first.addIndex(group("G", "g", "0"));
    first.addIndex("a", "1");
    first.setOutputFilename("one,1.pdf");
    dir.write("one,1.pdf", "123");
    addPage("P2").addIndex("b", "2");
    woxPage& third = addPage("P3");
    third.addIndex("c", "3");
    third.setOutputFilename("three.pdf");

    EXPECT_EQ(fileBy<woxSPCSVIndexImplementor>(),
              "PAGE_GROUP_NAME;PAGE_NAME;FILE_NAME;FILE_SIZE;PAGE_COUNT;INDEX\r\n"
              "G;;;0;3;g=0\r\n;P1;\"one,1.pdf\";3;1;a=1\r\n;P2;FILE_NAME;0;1;b=2\r\n;P3;three.pdf;0;1;c=3\r\n");
}

// An index value must shift no column for any CSV reader, and no spreadsheet may take one for a formula.
TEST_F(IndexWriters, CsvQuotesEveryValueThatCouldLeaveItsField) {
    const struct {
        const char* value;
        const char* field;
    } cases[] = {
        {"=1+1,\"", "\"k==1+1,\"\"\""},
        {"Smith; John", "\"k=Smith; John\""},
        {"two\r\nlines", "\"k=two\r\nlines\""},
        {"-12.50", "k=-12.50"},
        {"plain", "k=plain"},
    };
    theIni().setIndexRecordStructure("PAGE_NAME;INDEX;FILE_TYPE");
    for (const auto& c : cases) addPage("P").addIndex("k", c.value);
    addPage("@SUM(A1)").addIndex("k", "v");
    const std::string csv = fileBy<woxCSVIndexImplementor>();
    for (const auto& c : cases) EXPECT_THAT(csv, HasSubstr(";" + std::string(c.field) + ";PDF\r\n")) << c.value;
    EXPECT_THAT(csv, HasSubstr("\r\n\"'@SUM(A1)\";k=v;PDF\r\n"));

    // Python's reader, as a spreadsheet would, finds three columns in every row and each value whole.
    const std::string rows =
        test::outputOf({"python3", "-c",
                        "import csv, io, sys\n"
                        "for row in list(csv.reader(io.StringIO(sys.stdin.read(), newline=''), delimiter=';'))[1:]:\n"
                        "    print(len(row), row[0], row[1].replace('\\r\\n', ' '))"},
                       csv);
    EXPECT_EQ(rows, "3 P k==1+1,\"\n3 P k=Smith; John\n3 P k=two lines\n3 P k=-12.50\n3 P k=plain\n3 '@SUM(A1) k=v\n");
}

// Templates may separate their fields with any character, not only the usual ones.
TEST_F(IndexWriters, CsvQuotesAValueThatHoldsTheTemplatesOwnSeparator) {
    theIni().setIndexRecordStructure("PAGE_NAME:INDEX FILE_TYPE");
    addPage("P").addIndex("time", "12:30");
    addPage("Q").addIndex("name", "Smith John");
    const std::string csv = fileBy<woxCSVIndexImplementor>();
    EXPECT_THAT(csv, HasSubstr("\r\nP:\"time=12:30\" PDF\r\n"));
    EXPECT_THAT(csv, HasSubstr("\r\nQ:\"name=Smith John\" PDF\r\n"));
}

// A template that quotes a keyword itself keeps its quotation marks: only those of the value are doubled.
TEST_F(IndexWriters, CsvDoesNotQuoteAKeywordTwice) {
    theIni().setIndexRecordStructure("FILE_TYPE,\"PAGE_NAME\",\"INDEX\",PAGE_COUNT");
    addPage("P").addIndex("k", "say \"hi\", then go");
    EXPECT_THAT(fileBy<woxCSVIndexImplementor>(), HasSubstr("\r\nPDF,\"P\",\"k=say \"\"hi\"\", then go\",1\r\n"));
}

TEST_F(IndexWriters, XmlGivesEveryTextBackUnchanged) {
    const char* awkward = "a&b <\"c\"> 'd'";
    registry().addDocIndex(group(awkward, "k", "v"));
    addPage(awkward).addIndex(awkward, awkward);
    const std::string xml = fileBy<woxXMLIndexImplementor>();
    for (const char* path : {"//@PageGroup", "//@Page", "//PageIndex//Name", "//PageIndex//Value"}) {
        EXPECT_EQ(query(xml, path), awkward) << path;
    }
    EXPECT_EQ(query(xml, "//@DocName"), output);
    EXPECT_EQ(query(xml, "//@Size"), "5");

    woxPage& page = addPage("P");
    page.addIndex(std::make_unique<woxAttributeElement>());
    page.setOutputFilename("INDEX/a&b.c.pdf");
    EXPECT_EQ(fileBy<woxSPXMLIndexImplementor>(),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<!DOCTYPE Index SYSTEM \"Index.dtd\" >\r\n"
              "<Index Doctype=\"PDF\" PageCount=\"1\" >\r\n\t<PageIndex Page=\"P\" Name=\"" +
                  dir / "INDEX/a&amp;b.c.pdf" +
                  "\" Size=\"5\">\r\n\t\t<Data>\r\n\t\t\t<Name> </Name>\r\n\t\t\t<Value> </Value>\r\n\t\t</Data>\r\n"
                  "\t</PageIndex>\r\n</Index>\r\n");
}

TEST_F(IndexWriters, XmlOfBothKindsIsValidByTheShippedDocumentType) {
    registry().addDocIndex(group("G", "k", "v"));
    woxPage& page = addPage("P1");
    page.addIndex("a", "1");
    page.setOutputFilename("INDEX/a&b.c.pdf");
    addPage("P2");
    const std::string whole = fileBy<woxXMLIndexImplementor>();
    addPage("P3").addIndex("b", "2");
    const std::string pages = fileBy<woxSPXMLIndexImplementor>();

    for (const std::string& xml : {whole, pages}) {
        const test::ProcessResult lint =
            test::run({"xmllint", "--valid", "--noout", "--path", test::programPath(""), "-"}, xml);
        EXPECT_EQ(lint.status, 0) << xml << lint.err;
        EXPECT_EQ(lint.err, "");
    }
}

TEST_F(IndexWriters, NoEntriesGiveNoFileAndNoAttributesOneBareRecord) {
    theIni().setIndexRecordStructure("PAGE_NAME;INDEX;FILE_SIZE");
    woxCSVIndexImplementor writer(theIni());
    writeWith(writer);
    EXPECT_EQ(writer.getIndexFileName(), nullptr);

    auto entries = std::make_unique<woxIndexEntryList>(true);
    entries->add(std::make_unique<woxPagePageGroupIndex>("P", ObjectType::Page));
    registry().setDocIndexList(std::move(entries));
    EXPECT_EQ(fileBy<woxCSVIndexImplementor>(), "PAGE_NAME;INDEX;FILE_SIZE\r\n;;5\r\n");
}

TEST_F(IndexWriters, AFileThatCannotBeWrittenFailsWithItsReasonAndLeavesNothing) {
    const auto failure = [&] {
        addPage("P").addIndex("a", "1");
        return test::messageThrownBy([&] { fileBy<woxXMLIndexImplementor>(); });
    };
    const std::string path = dir / "a&b.c.xml";
    const auto nothingUnfinished = [&] {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
            if (entry.path().extension() == ".part") return false;
        }
        return true;
    };

    // A link is written through, and not removed: it is not the program's.
    std::filesystem::create_symlink("/dev/full", path);
    EXPECT_EQ(failure(),
              "E075: Unable to write data into the stream: File " + path + ", ErrorMsg: No space left on device");
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_TRUE(nothingUnfinished());
    std::filesystem::remove(path);

    std::filesystem::create_directory(path);
    EXPECT_EQ(failure(), "E075: Unable to write data into the stream: File " + path + ", ErrorMsg: Is a directory");
    EXPECT_TRUE(nothingUnfinished());
}

TEST_F(IndexWriters, CListOutlivesItsWriterAndCutsLongTexts) {
    registry().addDocIndex(group("G", std::string(300, 'n').c_str(), "0"));
    addPage("P").addIndex("a", "1");
    woxIndexListHandle list;
    {
        woxCListIndexImplementor writer(theIni());
        writeWith(writer);
        list.reset(dynamic_cast<woxCListIndex&>(*writer.getIndex()).getIndexList());
    }
    EXPECT_EQ(list->name, std::string(255, 'n'));
    EXPECT_STREQ(list->next->value, "1");
    EXPECT_EQ(list->next->next, nullptr);
}

TEST_F(IndexWriters, RdfDescriptionIsUtf8AndAbsentWithoutAttributes) {
    const auto description = [&] {
        woxRDFDescriptionIndexImplementor writer(theIni());
        writeWith(writer);
        return std::string(asText(dynamic_cast<woxRDFDescriptionIndex&>(*writer.getIndex()).bytes()));
    };

    addPage("P").addIndex("Caf\xE9", "a&b</RDF>");
    const std::string rdf = description();
    EXPECT_TRUE(rdf.starts_with("  <rdf:Description") && rdf.ends_with("</rdf:Description>\n")) << rdf;
    EXPECT_NE(rdf.find("<zul:Name>Caf\xC3\xA9</zul:Name>"), std::string::npos);
    EXPECT_EQ(query("<x xmlns:rdf='urn:rdf'>" + rdf + "</x>", "//*[local-name()='Value']"), "a&b</RDF>");

    woxPage& page = addPage("Emptied");
    page.addIndex("a", "1");
    woxAttributeElement* only = page.getFirstIndex();
    only->getParent()->remove(only->getPreviousNode(), only->getCurrentNode());
    EXPECT_EQ(description(), "");
}

}  // namespace
