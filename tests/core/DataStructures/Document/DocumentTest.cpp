#include <unistd.h>

#include <ctime>
#include <string>

#include "core/DataStructures/Document/woxUserData.h"
#include "core/DataStructures/Index/woxGlobalAFPIndex.h"
#include "core/DataStructures/Metadata/Comment.h"
#include "core/DataStructures/Metadata/ContentTag.h"
#include "core/Parser/woxDocumentParser.h"
#include "core/Program/Driver/woxDocLists.h"
#include "tests/core/DataStructures/Document/DocumentFixture.h"

namespace {

class PlainParser : public woxDocumentParser {
public:
    int open() override { return 0; }
    Type getType() const override { return Type::None; }
};

class Document : public test::DocumentFixture {
protected:
    Document() { woxDocument::resetCurrentPageNr(); }

    static std::string emptyPage(int id) {
        return formatText("page%d watermark origin offset(32768,32768) /offset /page", id);
    }

    woxDocument document{theIni(), "spool", woxDocument::kParsedDocType};
};

TEST_F(Document, WritesPagesInIdOrderWithItsNOPRecordsInFrontOfTheFirst) {
    document.addPage(afpPage(7), 3);
    document.addPage(afpPage(8), 1);
    document.addPage(afpPage(9), 2);
    document.addNOP(std::make_unique<woxNOP>("nop"));

    document.write(&visitor);

    EXPECT_EQ(visitor.take(), "nop " + emptyPage(1) + " " + emptyPage(2) + " " + emptyPage(3));
    EXPECT_EQ(console.take(), "Writing Page 1...\nWriting Page 2...\nWriting Page 3...\n");
    EXPECT_EQ(document.getSpoolFromPageId(), 7U);
    EXPECT_EQ(document.getSpoolToPageId(), 9U);
    EXPECT_EQ(document.getPage(7, false), document.getPage(3, true));

    document.write(&visitor);
    EXPECT_EQ(visitor.take(), "");
}

TEST_F(Document, SkipsTakenIdsAndRefusesDuplicatesAndUnknownScopes) {
    document.addPage(afpPage(), 1);
    document.addPage(afpPage(), 2);
    EXPECT_EQ(document.addPage(afpPage(), 0)->getId(), 3);

    woxPtocaPage refused{theIni()};
    refused.setName("P");
    EXPECT_FALSE(document.addPage(&refused, 3));
    refused.setScope(woxPage::Scope{5});
    EXPECT_FALSE(document.addPage(&refused, 6));
    EXPECT_EQ(console.take(),
              "Warning! Duplicate page (0,P), unable to add it to document (0,spool) ... Skipping\n"
              "Warning! Invalid scope (5) of page (0,P), unable to add it to document (0,spool) ... Skipping\n");

    document.write(&visitor);
    EXPECT_EQ(document.getPageCount(), 3);
    EXPECT_EQ(visitor.getPageCount(), 6);
    EXPECT_EQ(woxDocument::getCurrentPageNr(), 6U);
}

TEST_F(Document, AGapInTheIdsIsCountedAndLosesNoIndex) {
    PlainParser parser;
    document.addIndex("account", "42");
    parser.retrieveCurrentDocIndex(&document);
    document.addPage(afpPage(), 1)->addIndex("first", "a");
    document.addPage(afpPage(), 2'000'000'000)->addIndex("last", "z");
    EXPECT_EQ(document.getFirstPage(), nullptr);

    document.write(&visitor);

    EXPECT_EQ(woxDocument::getCurrentPageNr(), 2'000'000'000U);
    EXPECT_NE(document.getFirstPage(), nullptr);
    EXPECT_EQ(document.getNextPage(), nullptr);
    EXPECT_STREQ(document.getFirstIndex()->getAttributeValue(), "42");
    EXPECT_EQ(document.getNextIndex(), nullptr);

    std::string pairs;
    const auto list = createCIndexList(document);
    for (const auto* node = list.get(); node; node = node->next) pairs += formatText("%s=%s;", node->key, node->value);
    EXPECT_EQ(pairs, "account=42;first=a;last=z;");
}

TEST_F(Document, RemovesPagesInAnyOrderAndLeavesAGlobalOneAlive) {
    woxPtocaPage global{theIni()};
    global.setScope(woxPage::Scope::Global);
    for (const uint32_t id : {1, 2, 3, 4}) document.addPage(afpPage(id), id);
    document.addPage(&global, 5);
    document.write(&visitor);

    for (const uint32_t id : {2, 3, 5, 1}) document.removePage(id);

    EXPECT_EQ(document.getPageCount(), 1);
    EXPECT_EQ(document.getPlacedPages(), std::vector{document.getPage(4, true)});
    EXPECT_EQ(document.getPage(2, false), nullptr);
    EXPECT_EQ(document.addPage(afpPage(), 0)->getId(), 6);

    visitor.take();
    woxDocument next{theIni()};
    next.addPage(&global, 0);
    next.write(&visitor);
    EXPECT_EQ(visitor.take(), "");
    next.addPage(afpPage(), 0);
    next.write(&visitor);
    EXPECT_EQ(visitor.take(), emptyPage(1) + " " + emptyPage(2));
}

TEST_F(Document, TheAsciiInformationModeRepeatsThePagesUntilTextsOverlap) {
    theIni().setAsciiInfo(true);
    auto page = afpPage();
    page->setMinFontValues(60, 90);
    document.addPage(std::move(page), 0);
    document.addPage(afpPage(), 0);
    EXPECT_EQ(document.getDocumentMFWidth(), 60);

    document.write(&visitor);
    const std::string firstPass = visitor.take();
    document.clearFlushedMarks();
    visitor.overlaps = true;
    document.write(&visitor);

    EXPECT_EQ(visitor.take(), firstPass);
    EXPECT_EQ(document.getPageCount(), 0);
    EXPECT_EQ(document.getFirstPage(), nullptr);
}

TEST_F(Document, TheCostOfAPageDoesNotGrowWithTheirNumber) {
    theIni().setQuiet("on");
    const auto ticksFor = [](uint32_t count) {
        const std::clock_t start = std::clock();
        woxGlobalAFPIndex& indexes = *woxGlobalDSPool::getSingleton()->getGlobalAFPIndex();
        for (uint32_t n = 1; n <= count; ++n) {
            indexes.addAFPIndex(std::make_unique<woxPagePageGroupIndex>(int64_t{n}))->addAttribute("key", "value");
        }
        woxDocument large{theIni()};
        for (uint32_t n = 1; n <= count; ++n) {
            indexes.getAFPIndex(n);
            large.addPage(afpPage(n), 0)->addIndex(indexes.remove());
            EXPECT_EQ(large.getPage(n, true), large.getPage(n, false));
        }
        test::NullVisitor output;
        large.write(&output);
        EXPECT_EQ(large.getSpoolToPageId(), count);
        return std::clock() - start;
    };

    const std::clock_t few = ticksFor(10'000);
    // Ten times would be linear, and a hundred times quadratic.
    EXPECT_LT(ticksFor(100'000), 40 * few);
}

TEST_F(Document, NamesItsOutputFileOnlyWhenThereIsOneForEachDocument) {
    document.setId(1);
    EXPECT_EQ(document.getOutputFilename(), nullptr);

    theIni().setOPFileCreationMode("DOC_INDEX");
    theIni().setFilenamePattern("\"%s_%d\",SPOOLNAME,DOCID");
    document.setId(2);
    EXPECT_STREQ(document.getSimpleFilename(), "spool_2");
    EXPECT_STREQ(document.getOutputFilename(), "spool_2.pdf");

    theIni().setCustomFileExtension("out");
    document.setId(3);
    EXPECT_STREQ(document.getOutputFilename(), "spool_3.out");
}

TEST_F(Document, NamesItsOutputFileByTheSettingsItWasMadeWith) {
    woxIni own;
    own.setOPFileCreationMode("DOC_COLD");
    own.setFilenamePattern("\"cold%d\",DOCID");
    woxDocument cold{own, "spool", woxDocument::kParsedDocType};
    cold.setId(4);
    EXPECT_STREQ(cold.getOutputFilename(), "cold4.pdf");
}

TEST_F(Document, WalksGoOnAfterARemoval) {
    for (const char* name : {"a", "b", "c"}) {
        document.addComment(std::make_unique<woxComment>(name));
        auto tag = std::make_unique<de::tarn::ips::metainfo::ContentTag>();
        tag->woxTag::setName(name);
        document.addTag(std::move(tag));
    }

    document.removeComment(document.getFirstComment()->getNode());
    EXPECT_STREQ(document.getNextComment()->getValue(), "b");

    EXPECT_EQ(theResources().getMetainfoTagList(), document.getMetainfoTagList());
    theResources().setMetainfoTagList(nullptr);
    document.getFirstTag();
    document.getNextTag();
    document.removeTag();
    EXPECT_STREQ(document.getNextTag()->getName(), "c");
    EXPECT_EQ(document.getNextTag(), nullptr);
}

TEST_F(Document, KeepsPropertiesAttachmentsAndUserData) {
    document.addProperty(woxDocument::ModificationDate, "today");
    EXPECT_STREQ(document.getProperty("MODDATE"), "today");
    EXPECT_EQ(document.getProperty("ModificationDate"), nullptr);

    document.addAttachment("a.xml", "\"Invoice\"", nullptr, nullptr);
    EXPECT_STREQ(document.getAttachmentsList()->begin()->getDescription(), "Invoice");
    EXPECT_EQ(console.take(),
              "woxDocument: addAttachment: Filename=a.xml Description=\"Invoice\" Relationship=null MIMEType=null\n");

    auto record = std::make_unique<woxUserData>();
    record->setId("Key");
    record->setData(asBytes("abc").data(), 3);
    document.addUserData(std::move(record));
    EXPECT_EQ(document.getUserData("other"), nullptr);
    EXPECT_EQ(createCUserDataList(document)->length, 3U);

    document.getUserData("KEY")->setData(nullptr, 0);
    EXPECT_EQ(document.getFirstUserData()->getDataLength(), 3U);
    EXPECT_EQ(createCUserDataList(document)->length, 0U);
}

using DocumentParser = test::PoolTest;

TEST_F(DocumentParser, StopsAtThePageAfterTheLastRequestedOne) {
    const struct {
        int parseCount, endPage, pages;
        bool stops;
    } cases[] = {{0, 0, 1, true}, {-1, 0, 9999, false}, {-1, 5, 5, false}, {-1, 5, 6, true}, {2, 5, 3, true}};

    PlainParser parser;
    for (const auto& c : cases) {
        theIni().setPageParseCount(c.parseCount);
        theIni().setEndPageId(c.endPage);
        parser.setPageCount(c.pages);
        EXPECT_EQ(test::messageThrownBy([&] { parser.checkUserReqPages(); }).starts_with("I022"), c.stops) << c.pages;
    }
}

TEST_F(DocumentParser, NamesTheLogAfterTheInputAndTakesItsServicesAlong) {
    theIni().setLogPath((dir / "").c_str());
    theIni().setLogLevel("1");
    theIni().setDevTest(true);
    {
        PlainParser parser;
        EXPECT_NE(woxParser::pmIOStream, nullptr);
        theCoordinateSystem();
        parser.setFileName("in/spool.afp");
        parser.setParmList("-q %n");
        parser.initializeLog();
    }
    theLog().close();

    EXPECT_EQ(test::readFile(dir / ("spool.afp_" + std::to_string(getpid()) + ".log")),
              "List of Parameters : -q %n\r\nLog for file : in/spool.afp\r\n");
    EXPECT_EQ(woxParser::pmIOStream, nullptr);
    EXPECT_FALSE(woxGlobalDSPool::getSingleton()->isInstanceCreated(woxGlobalDSPool::DS_COORDINATE_SYSTEM));
}

}  // namespace
