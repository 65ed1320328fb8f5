#include <gmock/gmock.h>

#include <PDFDoc.h>

#include <fstream>
#include <string>

#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Metadata/ContentTag.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/General/woxIni.h"
#include "core/Parser/PDFParser/woxPDFDocumentParser.h"
#include "tests/support/Paths.h"
#include "tests/support/PoolTest.h"
#include "tests/support/Process.h"

namespace {

using ::testing::HasSubstr;

class DocumentParser : public test::PoolTest {
protected:
    woxPDFDocumentParser& open(const std::string& path) {
        parser = std::make_unique<woxPDFDocumentParser>();
        parser->setStreamType(woxStream::TYPE_FILE);
        parser->setFileName(path.c_str());
        parser->initialize();
        return *parser;
    }

    std::string gsPDF(const std::string& name, const std::string& postscript) {
        const std::string path = dir / name;
        test::outputOf({"gs", "-q", "-o", path, "-sDEVICE=pdfwrite", "-c", postscript});
        return path;
    }

    std::unique_ptr<woxPDFDocumentParser> parser;
};

TEST_F(DocumentParser, CountsAndSizesPagesOfEveryProducer) {
    const std::string ghostscript =
        gsPDF("gs.pdf",
              "<</PageSize [612 792]>> setpagedevice showpage <</PageSize [842 595]>> setpagedevice "
              "showpage showpage");
    const std::string cairo = dir / "cairo.pdf";
    test::outputOf({"pdftocairo", "-pdf", ghostscript, cairo});

    for (const std::string& path : {ghostscript, cairo}) {
        SCOPED_TRACE(path);
        woxPDFDocumentParser& opened = open(path);
        EXPECT_EQ(opened.getPageCount(), 3);
        EXPECT_DOUBLE_EQ(opened.getPDFDocument()->getPageCropWidth(1), 612);
        EXPECT_DOUBLE_EQ(opened.getPDFDocument()->getPageCropHeight(2), 595);
    }
    for (const char* sample : {"letter.pdf", "statements.pdf", "rotated.pdf", "images.pdf"}) {
        SCOPED_TRACE(sample);
        const std::string info = test::outputOf({"pdfinfo", test::samplePath(sample)});
        const size_t at = info.find("Pages:");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(open(test::samplePath(sample)).getPageCount(), std::stol(info.substr(at + 6)));
    }
}

TEST_F(DocumentParser, OpensEncryptedFilesWithEitherPassword) {
    const std::string plain = gsPDF("plain.pdf", "showpage showpage");
    const std::string locked = dir / "locked.pdf";
    test::outputOf({"qpdf", "--encrypt", "u", "o", "256", "--", plain, locked});

    EXPECT_THAT(test::messageThrownBy([&] { open(locked); }), HasSubstr("E231"));
    EXPECT_THAT(test::messageThrownBy([&] { open(locked); }), HasSubstr("at PDFDoc()"));
    theIni().setPDFSecurityOwnerPwd("o");
    EXPECT_EQ(open(locked).getPageCount(), 2);
    theIni().setPDFSecurityOwnerPwd("");
    theIni().setPDFSecurityUserPwd("u");
    EXPECT_EQ(open(locked).getPageCount(), 2);
    theIni().setPDFSecurityUserPwd("wrong");
    EXPECT_THAT(test::messageThrownBy([&] { open(locked); }), HasSubstr("E231"));
}

TEST_F(DocumentParser, DamagedInputEndsInE231) {
    const std::string text = dir / "text.pdf";
    std::ofstream(text) << "This is no PDF at all.\n";
    const std::string cut = dir / "cut.pdf";
    const std::string whole = test::readFile(test::samplePath("letter.pdf"));
    std::ofstream(cut, std::ios::binary) << whole.substr(0, 40);

    for (const std::string& path : {text, cut, std::string(dir / "missing.pdf")}) {
        SCOPED_TRACE(path);
        EXPECT_THAT(test::messageThrownBy([&] { open(path); }), HasSubstr("E231: libXPDF Error"));
    }
}

TEST_F(DocumentParser, TurnsPageOutlinesIntoBookmarks) {
    const std::string path = gsPDF("outline.pdf",
                                   "showpage showpage showpage "
                                   "[/Title (Chapter 1) /Page 3 /Count 1 /OUT pdfmark "
                                   "[/Title (Section) /Page 2 /OUT pdfmark "
                                   "[/Title (Web) /Action << /Subtype /URI /URI (http://example.com) >> /OUT pdfmark");
    woxPDFDocumentParser& opened = open(path);

    const auto& tags = theResources().getMetainfoTagList();
    ASSERT_TRUE(tags);
    ASSERT_EQ(tags->getCount(), 1);
    const auto* chapter = dynamic_cast<const de::tarn::ips::metainfo::ContentTag*>(tags->getFirst()->getInfo());
    ASSERT_TRUE(chapter);
    EXPECT_STREQ(chapter->getName(), "Chapter 1");
    EXPECT_STREQ(chapter->getTargetName(), "3");
    ASSERT_TRUE(chapter->getChildrenList());
    EXPECT_EQ(chapter->getChildrenList()->getCount(), 1);
    // The link to the web gives no bookmark and counts as unsupported.
    EXPECT_EQ(opened.getUnsupportedObjectCount(), 1);
}

TEST_F(DocumentParser, StopsClearlyWhereThePageContentIsNotBuilt) {
    woxPDFDocumentParser& opened = open(test::samplePath("letter.pdf"));
    EXPECT_THROW(opened.parseFirst(nullptr), std::runtime_error);
}

}  // namespace
