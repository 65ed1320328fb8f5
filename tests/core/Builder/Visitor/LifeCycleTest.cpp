#include <filesystem>
#include <fstream>
#include <string>

#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Resources/woxPageOffset.h"
#include "core/Program/Reports/woxStatistic.h"
#include "tests/core/Builder/Visitor/PageVisitor.h"

namespace {

struct VisitorLifeCycle : VisitorTest {
    VisitorLifeCycle() {
        woxStatistic::reInitialize();
        theIni().setOutputFilePath(inDirectory("").c_str());
        theIni().setFilenamePattern(R"("%s_%ld_%ld",SPOOLNAME,DOCID,PAGEID)");
    }

    std::string inDirectory(const char* name) const { return dir / name; }
};

TEST_F(VisitorLifeCycle, NamesFilesByCreationMode) {
    const struct {
        const char* mode;
        const char* wholeDocument;
        const char* singlePage;
    } cases[] = {
        {"ALL", "bills_1_0.pdf", "bills_1_7.pdf"},      {"DOC", "bills_0_0.pdf", "bills_41_3.pdf"},
        {"PAGE", "bills_41_1.pdf", "bills_41_1.pdf"},   {"DOC_INDEX", "bills_5_0.pdf", "bills_5_3.pdf"},
        {"DOC_COLD", "bills_5_0.pdf", "bills_5_3.pdf"}, {"DOC_MERGE", "Merge_41_0.pdf", "Merge_1_7.pdf"},
    };
    for (const auto& c : cases) {
        for (const bool singlePages : {false, true}) {
            theIni().setOPFileCreationMode(c.mode);
            theIni().setSinglePageOutput(singlePages);
            woxUtils::uiUniqueFileCount = 40;
            woxVisitor::forgetUniqueFileNames();
            woxDocument document(theIni(), "bills", woxDocument::kParsedDocType);
            document.setId(5);
            woxPtocaPage page{theIni()};

            ASSERT_EQ(visitor.initializeDoc(&document), 1);
            visitor.initializePage(&page);
            if (singlePages) {
                EXPECT_STREQ(page.getOutputFilename(), c.singlePage) << c.mode;
            } else {
                EXPECT_EQ(visitor.getOutputFileName(), inDirectory(c.wholeDocument)) << c.mode;
            }
        }
    }
}

TEST_F(VisitorLifeCycle, AMergeCountsOneFileAndARasterEngineNothing) {
    theIni().setOPFileCreationMode("DOC_MERGE");
    PageVisitor rasterEngine;
    rasterEngine.setOperationMode(woxVisitor::OperationMode::RasterEngine);
    for (woxVisitor* engine : {&visitor, &rasterEngine, &visitor}) {
        woxDocument document(theIni(), "bills", woxDocument::kParsedDocType);
        engine->initializeDoc(&document);
        engine->initializePage(nullptr);
    }
    EXPECT_EQ(visitor.initializeDoc(nullptr), -1);
    EXPECT_EQ(woxStatistic::getDocumentCounter(), 2);
    EXPECT_EQ(woxStatistic::getTotalPageCount(), 2);
    EXPECT_EQ(woxStatistic::getTotalOutputFileCount(), 1);
}

TEST_F(VisitorLifeCycle, RefusesToOverwriteItsInput) {
    std::ofstream(dir / "input") << "precious";
    std::filesystem::create_hard_link(dir / "input", dir / "bills_1_0.pdf");
    std::filesystem::create_symlink(dir / "input", dir / "bills_1_7.pdf");
    woxDocument document(theIni(), "bills", woxDocument::kParsedDocType);
    document.setInputFilename((dir / "input").c_str());
    EXPECT_TRUE(test::messageThrownBy([&] { visitor.initializeDoc(&document); }).starts_with("E098"));

    theIni().setSinglePageOutput(true);
    visitor.initializeDoc(&document);
    woxPtocaPage page{theIni()};
    EXPECT_TRUE(test::messageThrownBy([&] { visitor.initializePage(&page); }).starts_with("E098"));
}

TEST_F(VisitorLifeCycle, AnOffsetThatIsNotGivenIsTheFormDefinitions) {
    woxGlobalDSPool::getSingleton()->getPageOffset()->setPageOffset(11, 12);
    visitor.setPageOffset({5, woxVisitor::kOffsetNotGiven});
    EXPECT_EQ(visitor.getPageOffset(), (tagSIZE{11, 12}));
    visitor.setPageOffset({5, 6});
    EXPECT_EQ(visitor.getPageOffset(), (tagSIZE{5, 6}));
}

TEST_F(VisitorLifeCycle, OutputBufferHasOneOwner) {
    visitor.setOutputBuffer("%PDF-1.4", 4);
    visitor.setOutputBufferLength(-1);
    const woxMallocHandle<char> taken = visitor.takeOutputBuffer();
    EXPECT_EQ(std::string(taken.get(), visitor.getOutputBufferLength()), "%PDF");
    EXPECT_EQ(visitor.getOutputBuffer(), nullptr);
}

}  // namespace
