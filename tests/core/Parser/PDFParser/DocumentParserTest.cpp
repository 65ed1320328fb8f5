#include <Error.h>
#include <Parser.h>
#include <Stream.h>
#include <gmock/gmock.h>

#include <PDFDoc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Metadata/ContentTag.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/Parser/PDFParser/woxPDFDocumentParser.h"
#include "core/Parser/PDFParser/woxPDFFontIdentity.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "core/Parser/PDFParser/woxPDFRenderer.h"
#include "pdfext/woxPDFAction.h"
#include "pdfext/xpdfLibrary.h"
#include "tests/support/AnsweringScript.h"
#include "tests/support/LiveHeap.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"
#include "tests/support/PoolTest.h"
#include "tests/support/Process.h"

namespace {

using ::testing::HasSubstr;

class DocumentParser : public test::PoolTest {
protected:
    DocumentParser() { theIni().setCodePagePath(codePages.c_str()); }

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

    /// The first document of the file that Ghostscript makes of the PostScript.
    std::unique_ptr<woxDocument> parsedPS(const std::string& name, const std::string& postscript) {
        return open(gsPDF(name, postscript)).parseFirst(nullptr);
    }

    woxPDFDocumentParser& opened() { return *parser; }

    const std::string codePages = test::programPath("afpcp") + "/";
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
    EXPECT_THAT(
        test::messageThrownBy([&] { open(locked); }),
        HasSubstr(
            "no password opens it: give its owner password as -ps:<owner> or its user password as -ps:,<user> at " +
            locked));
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

/// Two pages in Helvetica: the page tree's kids, the second page's content and the objects from 8 on as given.
std::string twoPagePDF(const std::string& kids, int count, const std::string& secondContent,
                       const std::string& eighth = "") {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const std::string page =
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R "
        ">> >> /Contents ";
    pdf.add(page + "5 0 R >>");
    pdf.addStream("", "BT /F1 24 Tf 72 700 Td (One) Tj ET");
    pdf.add(page + "7 0 R >>");
    pdf.add(secondContent);
    if (!eighth.empty()) pdf.add(eighth);
    return pdf.text();
}

// The library only warns of a page it cannot read or decode, and draws nothing: such a blank page must not pass
// for a converted one.
TEST_F(DocumentParser, CountsPagesThatTheLibraryCannotDraw) {
    const std::string two = test::pdfStream("", "BT /F1 24 Tf 72 700 Td (Two) Tj ET");
    const struct {
        const char* name;
        std::string pdf;
        int unsupported;
    } cases[] = {
        {"sound", twoPagePDF("4 0 R 6 0 R", 2, two), 0},
        {"kid of another type", twoPagePDF("4 0 R 8 0 R", 2, two, "42"), 1},
        {"count beyond the kids", twoPagePDF("4 0 R", 2, two), 1},
        {"undecodable content", twoPagePDF("4 0 R 6 0 R", 2, test::pdfStream("/Filter /FlateDecode", "no zlib")), 1},
        {"empty page", twoPagePDF("4 0 R 6 0 R", 2, test::pdfStream("", "")), 0},
    };
    for (const auto& [name, pdf, unsupported] : cases) {
        SCOPED_TRACE(name);
        const std::string path = dir / "pages.pdf";
        std::ofstream(path, std::ios::binary) << pdf;
        woxPDFDocumentParser& parser = open(path);
        int pages = 0;
        for (std::unique_ptr<woxDocument> document = parser.parseFirst(nullptr); document;
             document = parser.parseNext(nullptr)) {
            pages += document->getPageCount();
        }
        EXPECT_EQ(pages, 2);
        EXPECT_EQ(parser.getUnsupportedObjectCount(), unsupported);
    }
}

// The library rebuilds the cross-reference table of a file whose table sends it to the wrong place for a page, and
// the last object of the catalog's number that it then finds may be no dictionary: the page is left blank and told of.
// The objects after the file's last cross-reference section are told of too, as an update cut short.
TEST_F(DocumentParser, GoesOnWhereARebuiltTableMakesTheCatalogNoDictionary) {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>";
    pdf.add(page);
    pdf.add("<< /Title (Damaged) >>");
    std::string text = pdf.text(4);
    const size_t pageEntry = text.find("65535 f \n") + 9 + 2 * 20;
    text.replace(pageEntry, 10, "0000000001");
    text += "3 0 obj\n" + page + "\nendobj\n1 0 obj\n" + test::pdfStream("", "abc") + "\nendobj\n";
    const std::string path = dir / "rebuilt.pdf";
    std::ofstream(path, std::ios::binary) << text;

    woxPDFDocumentParser& parser = open(path);
    int pages = 0;
    for (std::unique_ptr<woxDocument> document = parser.parseFirst(nullptr); document;
         document = parser.parseNext(nullptr)) {
        pages += document->getPageCount();
        EXPECT_STREQ(document->getProperty(woxDocument::Tagged), "no");
    }
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(parser.getUnsupportedObjectCount(), 2);
}

// The library has one message callback for the whole process. Rendering a PDF container for the output of a page
// comes between two pages of the input, and must give the parser's callback back: else the library's complaints about
// the next page reach no one, and a damaged page passes for a converted one.
TEST_F(DocumentParser, HearsTheLibraryOnThePagesAfterAContainerIsRendered) {
    const std::string container = gsPDF("container.pdf", "0 0 1 setrgbcolor clippath fill showpage");
    const std::string path = dir / "pages.pdf";
    std::ofstream(path, std::ios::binary)
        << twoPagePDF("4 0 R 6 0 R", 2, test::pdfStream("/Filter /FlateDecode", "no zlib"));
    const XPDFErrorHandler before = xpdf_getErrorHandler();
    theIni().setOPFileCreationMode("PAGE");
    woxPDFDocumentParser& parser = open(path);
    ASSERT_NE(parser.parseFirst(nullptr), nullptr);
    // As each include of a container does: one renderer for each page that it draws.
    for (int include = 0; include < 2; ++include) {
        woxPDFRenderer renderer(theIni());
        ASSERT_EQ(renderer.open(container.c_str()), 0) << renderer.getErrorMessage();
        ASSERT_EQ(renderer.renderPageAsPNG(1, (dir / "container.png").c_str(), 72), 0) << renderer.getErrorMessage();
        renderer.close();
    }
    console.take();

    const std::unique_ptr<woxDocument> second = parser.parseNext(nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPageCount(), 1);
    EXPECT_EQ(parser.getUnsupportedObjectCount(), 1);
    EXPECT_THAT(console.take(), HasSubstr("Warning! Page 2 of the PDF is left blank after a library error"));
    error(errIO, -1, "a read that failed");
    EXPECT_TRUE(woxPDFDocumentParser::isErrorTriggered());
    EXPECT_STREQ(woxPDFDocumentParser::getErrorMessage(), "a read that failed");

    this->parser.reset();
    EXPECT_EQ(xpdf_getErrorHandler(), before);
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

// pdfTeX, groff and browsers name the targets of outline items, in the catalog's /Dests or in its name tree, as
// often as they give them: they are bookmarks like the others, and only a name that the file lacks is unsupported.
TEST_F(DocumentParser, TurnsOutlinesToNamedDestinationsIntoBookmarks) {
    const std::string dests = "/Dests << /second [4 0 R /Fit] >>";
    const std::string tree = "/Names << /Dests << /Names [(third) [5 0 R /XYZ 0 792 0]] >> >>";
    const std::string treeOfActions = "/Names << /Dests << /Names [(third) << /D [5 0 R /Fit] >>] >> >>";
    const struct {
        const char* name;
        std::string catalog;
        const char* dest;
        const char* target;      ///< Null where no bookmark is made.
        std::string extra = "";  ///< Object 8, where the catalog's name tree refers to it.
    } cases[] = {
        {"explicit", "", "[4 0 R /Fit]", "2"},
        {"name in /Dests", dests, "/second", "2"},
        {"string in the name tree", tree, "(third)", "3"},
        {"string in the name tree, to a dictionary", treeOfActions, "(third)", "3"},
        {"name the file lacks", dests, "/missing", nullptr},
        // The library looks in /Dests alone where the catalog has it, though both hold the document's names.
        {"string in the name tree of a catalog that has /Dests too", dests + " " + tree, "(third)", "3"},
        {"name in /Dests of a catalog that has a name tree too", dests + " " + tree, "/second", "2"},
        {"name in neither", dests + " " + tree, "(fourth)", nullptr},
        // A look-up reads the kids whose limits hold the name; a tree whose limits lead nowhere is read whole.
        {"string in a leaf of a tree, by the leaves' limits",
         "/Names << /Dests << /Kids [<< /Limits [(a) (b)] /Names [(a) [3 0 R /Fit] (b) [4 0 R /Fit]] >> 8 0 R] >> >>",
         "(third)", "3", "<< /Limits [(s) (u)] /Names [(s) [3 0 R /Fit] (third) [5 0 R /Fit] (u) [4 0 R /Fit]] >>"},
        {"string in a leaf of a tree whose limits leave it out",
         "/Names << /Dests << /Kids [<< /Limits [(a) (b)] /Names [(a) [3 0 R /Fit] (third) [5 0 R /Fit]] >>] >> >>",
         "(third)", "3"},
        {"string in a leaf of a tree whose limits leave it out, in a catalog that has /Dests too",
         dests + " /Names << /Dests << /Kids [<< /Limits [(x) (z)] /Names [(third) [5 0 R /Fit]] >>] >> >>", "(third)",
         "3"},
        {"string in a tree with a node that is its own kid",
         "/Names << /Dests << /Kids [8 0 R << /Names [(third) [5 0 R /Fit]] >>] >> >>", "(third)", "3",
         "<< /Kids [8 0 R] >>"},
        {"string a tree lacks", "/Names << /Dests << /Kids [8 0 R] >> >>", "(third)", nullptr,
         "<< /Limits [(a) (z)] /Names [(s) [3 0 R /Fit]] >>"},
    };
    for (const auto& [name, catalog, dest, target, extra] : cases) {
        SCOPED_TRACE(name);
        test::PdfText pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R /Outlines 6 0 R " + catalog + " >>");
        pdf.add("<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
        for (int page = 0; page < 3; ++page) pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
        pdf.add("<< /Type /Outlines /First 7 0 R /Last 7 0 R /Count 1 >>");
        pdf.add("<< /Title (Item) /Parent 6 0 R /Dest " + std::string(dest) + " >>");
        if (!extra.empty()) pdf.add(extra);
        const std::string path = dir / "named.pdf";
        std::ofstream(path, std::ios::binary) << pdf.text();
        parser.reset();
        woxPDFDocumentParser& opened = open(path);

        const auto& tags = theResources().getMetainfoTagList();
        ASSERT_TRUE(tags);
        ASSERT_EQ(tags->getCount(), target ? 1 : 0);
        EXPECT_EQ(opened.getUnsupportedObjectCount(), target ? 0 : 1);
        if (!target) continue;
        const auto* tag = dynamic_cast<const de::tarn::ips::metainfo::ContentTag*>(tags->getFirst()->getInfo());
        ASSERT_TRUE(tag);
        EXPECT_STREQ(tag->getTargetName(), target);
    }
}

// A manual names the target of each of hundreds of outline items in a name tree of several levels, whose nodes the
// look-ups keep while the outline is read: every item still leads to its own page, whichever leaf holds its name.
TEST_F(DocumentParser, GivesEachOutlineItemThePageThatANameTreeOfSeveralLevelsNames) {
    constexpr int kPages = 5, kMiddles = 3, kLeavesEach = 4, kNamesEach = 10;
    constexpr int kNames = kMiddles * kLeavesEach * kNamesEach;
    const auto nameOf = [](int index) {
        char name[8];
        std::snprintf(name, sizeof name, "n%03d", index);
        return std::string(name);
    };
    const auto ref = [](int number) { return std::to_string(number) + " 0 R"; };
    const auto pageOf = [](int index) { return 1 + (index * 7) % kPages; };
    // Objects: the catalog, the page tree and its pages, the outline and its items, then the tree from its root on,
    // the middle nodes and their leaves, and last the two limits of the first leaf, given by reference.
    const int firstPage = 3, outline = firstPage + kPages, firstItem = outline + 1, root = firstItem + kNames;
    const int firstMiddle = root + 1, firstLeaf = firstMiddle + kMiddles;
    const int leafLimits = firstLeaf + kMiddles * kLeavesEach;

    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R /Outlines " + ref(outline) + " /Names << /Dests " + ref(root) + " >> >>");
    std::string kids;
    for (int page = 0; page < kPages; ++page) kids += ref(firstPage + page) + " ";
    pdf.add("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>");
    for (int page = 0; page < kPages; ++page) pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    pdf.add("<< /Type /Outlines /First " + ref(firstItem) + " /Last " + ref(firstItem + kNames - 1) + " >>");
    // The items ask for the names out of order, so that look-ups go from leaf to leaf.
    for (int item = 0; item < kNames; ++item) {
        const int name = (item * 37) % kNames;
        std::string entries = "/Title (" + nameOf(name) + ") /Parent " + ref(outline) + " /Dest (" + nameOf(name) + ")";
        if (item > 0) entries += " /Prev " + ref(firstItem + item - 1);
        if (item + 1 < kNames) entries += " /Next " + ref(firstItem + item + 1);
        pdf.add("<< " + entries + " >>");
    }
    std::string middles;
    for (int middle = 0; middle < kMiddles; ++middle) middles += ref(firstMiddle + middle) + " ";
    pdf.add("<< /Kids [" + middles + "] >>");
    constexpr int kNamesOfAMiddle = kLeavesEach * kNamesEach;
    for (int middle = 0; middle < kMiddles; ++middle) {
        std::string leaves;
        for (int leaf = 0; leaf < kLeavesEach; ++leaf) leaves += ref(firstLeaf + middle * kLeavesEach + leaf) + " ";
        pdf.add("<< /Limits [(" + nameOf(middle * kNamesOfAMiddle) + ") (" +
                nameOf((middle + 1) * kNamesOfAMiddle - 1) + ")] /Kids [" + leaves + "] >>");
    }
    for (int leaf = 0; leaf < kMiddles * kLeavesEach; ++leaf) {
        const int first = leaf * kNamesEach, last = first + kNamesEach - 1;
        std::string names;
        for (int name = first; name <= last; ++name) {
            names += "(" + nameOf(name) + ") [" + ref(firstPage + pageOf(name) - 1) + " /Fit] ";
        }
        const std::string limits =
            leaf == 0 ? ref(leafLimits) + " " + ref(leafLimits + 1) : "(" + nameOf(first) + ") (" + nameOf(last) + ")";
        pdf.add("<< /Limits [" + limits + "] /Names [" + names + "] >>");
    }
    pdf.add("(" + nameOf(0) + ")");
    pdf.add("(" + nameOf(kNamesEach - 1) + ")");
    const std::string path = dir / "tree.pdf";
    std::ofstream(path, std::ios::binary) << pdf.text();

    woxPDFDocumentParser& opened = open(path);
    EXPECT_EQ(opened.getUnsupportedObjectCount(), 0);
    const auto& tags = theResources().getMetainfoTagList();
    ASSERT_TRUE(tags);
    ASSERT_EQ(tags->getCount(), kNames);
    int item = 0;
    for (const auto* node = tags->getFirst(); node; node = tags->getNext(node), ++item) {
        const auto* tag = dynamic_cast<const de::tarn::ips::metainfo::ContentTag*>(node->getInfo());
        ASSERT_TRUE(tag);
        const int name = (item * 37) % kNames;
        EXPECT_STREQ(tag->getName(), nameOf(name).c_str());
        EXPECT_STREQ(tag->getTargetName(), std::to_string(pageOf(name)).c_str()) << nameOf(name);
    }
}

/// A page, a name tree of destinations in `leaves` leaves of a hundred names each, as a manual names each target of
/// its links, and an outline of an item for each leaf: to a name of the leaf where `named`, or else to the page.
std::string outlineBesideANameTree(int leaves, bool named) {
    constexpr int kNamesOfALeaf = 100;
    const auto nameOf = [](int leaf, int entry) {
        char name[16];
        std::snprintf(name, sizeof name, "(d%04d-%03d)", leaf, entry);
        return std::string(name);
    };
    const int firstLeaf = 6, firstItem = firstLeaf + leaves;
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R /Names << /Dests 5 0 R >> >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    pdf.add("<< /Type /Outlines /First " + std::to_string(firstItem) + " 0 R /Last " +
            std::to_string(firstItem + leaves - 1) + " 0 R /Count " + std::to_string(leaves) + " >>");
    std::string kids;
    for (int leaf = 0; leaf < leaves; ++leaf) kids += std::to_string(firstLeaf + leaf) + " 0 R ";
    pdf.add("<< /Kids [" + kids + "] >>");
    for (int leaf = 0; leaf < leaves; ++leaf) {
        std::string names;
        for (int entry = 0; entry < kNamesOfALeaf; ++entry) names += nameOf(leaf, entry) + " [3 0 R /XYZ 0 200 0] ";
        pdf.add("<< /Limits [" + nameOf(leaf, 0) + " " + nameOf(leaf, kNamesOfALeaf - 1) + "] /Names [" + names +
                "] >>");
    }
    for (int item = 0; item < leaves; ++item) {
        const int self = firstItem + item;
        std::string links = " /Parent 4 0 R";
        if (item > 0) links += " /Prev " + std::to_string(self - 1) + " 0 R";
        if (item + 1 < leaves) links += " /Next " + std::to_string(self + 1) + " 0 R";
        pdf.add("<< /Title (Item " + std::to_string(item) + ")" + links + " /Dest " +
                (named ? nameOf(item, kNamesOfALeaf / 2) : std::string("[3 0 R /Fit]")) + " >>");
    }
    return pdf.text();
}

// The outline of a manual names its targets in a name tree of tens of thousands of names, which the look-ups read leaf
// by leaf. Nothing else names them, so nothing of what they read is held once the outline is read: the document holds
// as much as with an outline that gives each page itself.
TEST_F(DocumentParser, HoldsNoneOfTheNameTreeThatItsOutlineWasLookedUpInOnceItIsRead) {
    static constexpr int kLeaves = 200;
    const auto heldAfterOpening = [this](bool named) {
        const std::string path = dir / (named ? "named.pdf" : "explicit.pdf");
        std::ofstream(path, std::ios::binary) << outlineBesideANameTree(kLeaves, named);
        parser.reset();
        const size_t before = test::liveHeapBytes();
        woxPDFDocumentParser& opened = open(path);
        const size_t held = test::liveHeapBytes() - before;
        const auto& tags = theResources().getMetainfoTagList();
        EXPECT_EQ(tags ? tags->getCount() : 0, kLeaves) << (named ? "named" : "explicit");
        EXPECT_EQ(opened.getUnsupportedObjectCount(), 0);
        return held;
    };
    const size_t explicitly = heldAfterOpening(false);
    const size_t byName = heldAfterOpening(true);
    // The leaves read take some megabytes: each name and its destination are a handful of the library's objects.
    EXPECT_LT(byName, explicitly + (size_t{512} << 10)) << "explicit: " << explicitly << " bytes, named: " << byName;
}

/// A page and an outline of items nested `depth` deep, each leading to the page; the deepest item's /First is `last`.
std::string nestedOutline(int depth, const std::string& last = "") {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    pdf.add("<< /Type /Outlines /First 5 0 R /Last 5 0 R >>");
    for (int level = 0; level < depth; ++level) {
        const int self = 5 + level;
        const std::string kids = level + 1 < depth ? " /First " + std::to_string(self + 1) + " 0 R" : last;
        pdf.add("<< /Title (Level " + std::to_string(level) + ") /Parent " + std::to_string(self - 1) +
                " 0 R /Dest [3 0 R /Fit]" + kids + " >>");
    }
    return pdf.text();
}

/// How deep the tags below the first of the list go, counting that one.
int depthOfTags() {
    int depth = 0;
    const auto& tags = theResources().getMetainfoTagList();
    for (const auto* node = tags ? tags->getFirst() : nullptr; node;) {
        ++depth;
        const auto* children = node->getInfo()->getChildrenList();
        node = children ? children->getFirst() : nullptr;
    }
    return depth;
}

// The library reads an outline in quadratic time and frees it by recursion: 100,000 nested items took minutes, then
// ended the run with SIGSEGV.
TEST_F(DocumentParser, ReadsADeepOutlineOnceAndCutsItWithAWarning) {
    const std::string path = dir / "deep.pdf";
    std::ofstream(path, std::ios::binary) << nestedOutline(100000);
    startLog("INWARN");
    woxPDFDocumentParser& opened = open(path);
    EXPECT_THAT(finishLog(), HasSubstr("The outline of the PDF nests deeper than 256 levels"));
    EXPECT_EQ(depthOfTags(), 256);
    EXPECT_EQ(opened.getUnsupportedObjectCount(), 1);

    // An item that holds itself, or one above it, ends its branch.
    for (const std::string loop : {" /First 5 0 R", " /First 7 0 R", " /First 4 0 R"}) {
        SCOPED_TRACE(loop);
        std::ofstream(path, std::ios::binary) << nestedOutline(3, loop);
        parser.reset();
        EXPECT_EQ(open(path).getUnsupportedObjectCount(), 0);
        EXPECT_EQ(depthOfTags(), 3);
    }
}

// An electronic invoice carries its XML as a file beside its pages; no output has a place for it, so the run says so.
TEST_F(DocumentParser, CountsTheFilesThatThePDFCarries) {
    for (const bool embedded : {false, true}) {
        SCOPED_TRACE(embedded ? "a file embedded" : "none");
        test::PdfText pdf;
        pdf.add(std::string("<< /Type /Catalog /Pages 2 0 R ") +
                (embedded ? "/Names << /EmbeddedFiles << /Names [(factur-x.xml) 4 0 R] >> >> " : "") + ">>");
        pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
        pdf.add("<< /Type /Filespec /F (factur-x.xml) /UF (factur-x.xml) /EF << /F 5 0 R >> >>");
        pdf.addStream("/Type /EmbeddedFile /Subtype /text#2Fxml", "<Invoice/>");
        const std::string path = dir / "invoice.pdf";
        std::ofstream(path, std::ios::binary) << pdf.text();
        parser.reset();
        EXPECT_EQ(open(path).getUnsupportedObjectCount(), embedded ? 1 : 0);
    }
}

// An open action that only shows a page of the document leaves nothing out; one that does something else is not done.
TEST_F(DocumentParser, CountsAnOpenActionOnlyWhereItDoesMoreThanShowAPage) {
    const struct {
        const char* name;
        const char* openAction;
        int unsupported;
    } cases[] = {
        {"destination array", "[3 0 R /XYZ null null 0]", 0},
        {"GoTo a page", "<< /S /GoTo /D [3 0 R /Fit] >>", 0},
        {"GoTo a named destination", "<< /S /GoTo /D (start) >>", 0},
        {"GoTo a name the file lacks", "<< /S /GoTo /D (missing) >>", 1},
        {"JavaScript", "<< /S /JavaScript /JS (app.alert(1)) >>", 1},
        {"URI", "<< /S /URI /URI (https://example.com/) >>", 1},
    };
    for (const auto& [name, openAction, unsupported] : cases) {
        SCOPED_TRACE(name);
        test::PdfText pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R /Names << /Dests << /Names [(start) [3 0 R /Fit]] >> >> /OpenAction " +
                std::string(openAction) + " >>");
        pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
        const std::string path = dir / "open.pdf";
        std::ofstream(path, std::ios::binary) << pdf.text();
        parser.reset();
        EXPECT_EQ(open(path).getUnsupportedObjectCount(), unsupported);
    }
}

struct TextRun {
    std::string text;
    float x, y, rotation;
    int height;
    int fontId;
};

woxPage* firstPage(const woxDocument& document) {
    return document.getPageList() && document.getPageList()->getCount() > 0 ? *document.getPageList()->begin()
                                                                            : nullptr;
}

std::vector<TextRun> runsOf(woxPage* anyPage) {
    std::vector<TextRun> runs;
    auto* page = dynamic_cast<woxPDFPage*>(anyPage);
    if (!page || !page->getObjectList()) return runs;
    for (woxGraphicObject* object : *page->getObjectList()) {
        if (object->getType() != GraphObjectType::Text) continue;
        auto* text = static_cast<woxTextObject*>(object);
        runs.push_back({text->getText() ? text->getText() : "", text->getAbsolutePos().x, text->getAbsolutePos().y,
                        text->getRotation(), text->getCurrentFontHeight(), text->getCodedFontLocalId()});
    }
    return runs;
}

TEST_F(DocumentParser, TurnsShownStringsIntoPlacedTextRuns) {
    theIni().setIPSPageResolution(720);
    // For other outputs the turned runs would be rasterised, which needs a file of the font that is not embedded.
    theIni().setOutputFormat(OutputFormat::ASCII);
    // Under a turned CTM, a scaled text matrix and a rise: the cases where the position and the rotation go wrong
    // when read from the text matrix alone.
    const std::unique_ptr<woxDocument> document =
        parsedPS("text.pdf",
                 "<</PageSize [612 792]>> setpagedevice /Helvetica findfont 12 scalefont setfont "
                 "72 700 moveto (Hello World) show 72 650 moveto (Again) show "
                 "gsave 300 300 translate 90 rotate 0 0 moveto (Up) show grestore "
                 "gsave 400 400 translate 30 rotate 0 0 moveto (Slant) show grestore "
                 "/Helvetica findfont 20 scalefont setfont 72 600 moveto (Big) show showpage");
    ASSERT_TRUE(document);
    const std::vector<TextRun> runs = runsOf(firstPage(*document));
    ASSERT_EQ(runs.size(), 5U);
    EXPECT_EQ(runs[0].text, "Hello World");
    EXPECT_NEAR(runs[0].x, 720, 1);
    EXPECT_NEAR(runs[0].y, (792 - 700) * 10, 1);
    EXPECT_EQ(runs[0].height, 120);
    EXPECT_FLOAT_EQ(runs[0].rotation, 0);
    EXPECT_FALSE(std::signbit(runs[0].rotation));
    // One font at one size is one page font.
    EXPECT_EQ(runs[1].fontId, runs[0].fontId);
    EXPECT_EQ(runs[2].text, "Up");
    EXPECT_FLOAT_EQ(runs[2].rotation, 90);
    EXPECT_NEAR(runs[2].x, 3000, 1);
    EXPECT_NEAR(runs[2].y, (792 - 300) * 10, 1);
    EXPECT_NEAR(runs[3].rotation, 30, 0.01);
    EXPECT_EQ(runs[4].height, 200);
    EXPECT_NE(runs[4].fontId, runs[0].fontId);
    EXPECT_EQ(opened().getUnsupportedObjectCount(), 0);
}

TEST_F(DocumentParser, GivesTextTurnedNearlyARightAngleTheAxesOfThatAngle) {
    theIni().setIPSPageResolution(720);
    theIni().setOutputFormat(OutputFormat::ASCII);
    // A page scanned a little askew: its words keep their slant, and read along the axes they nearly lie on.
    struct Case {
        const char* degrees;
        uint16_t inlineAxis;
    };
    const Case cases[] = {{"0.7", 0},     {"-0.7", 0},    {"44", 0},     {"89.3", 270}, {"90.7", 270},
                          {"179.3", 180}, {"180.7", 180}, {"269.3", 90}, {"270.7", 90}, {"316", 0}};
    for (const auto& [degrees, inlineAxis] : cases) {
        SCOPED_TRACE(degrees);
        const std::unique_ptr<woxDocument> document =
            parsedPS(std::string("askew") + degrees + ".pdf",
                     std::string("<< /AutoRotatePages /None >> setdistillerparams /Helvetica findfont 12 scalefont "
                                 "setfont 300 400 translate ") +
                         degrees + " rotate 0 0 moveto (Askew) show showpage");
        ASSERT_TRUE(document);
        auto* page = dynamic_cast<woxPDFPage*>(firstPage(*document));
        ASSERT_TRUE(page && page->getObjectList());
        const woxGraphicObject* text = nullptr;
        for (const woxGraphicObject* object : *page->getObjectList()) {
            if (object->getType() == GraphObjectType::Text) text = object;
        }
        ASSERT_TRUE(text);
        EXPECT_EQ(text->getIAxisRot(), inlineAxis);
        EXPECT_EQ(text->getBAxisRot(), (inlineAxis + 90) % 360);
        EXPECT_NEAR(text->getRotation(), std::fmod(std::stof(degrees) + 360, 360), 0.01);
    }
}

/// The box of the first word of a page as pdftotext sees it, in points from the top left of the shown page.
struct WordBox {
    double xMin, yMin, xMax, yMax;
};

WordBox firstWordBox(const std::string& path) {
    const std::string html = test::outputOf({"pdftotext", "-bbox", path, "-"});
    WordBox box{};
    const size_t at = html.find("<word ");
    if (at == std::string::npos) return box;
    std::sscanf(html.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &box.xMin, &box.yMin,
                &box.xMax, &box.yMax);
    return box;
}

TEST_F(DocumentParser, PlacesTextOfTurnedPagesWhereTheyShowIt) {
    theIni().setIPSPageResolution(720);
    theIni().setOutputFormat(OutputFormat::ASCII);
    const std::string upright = gsPDF("upright.pdf",
                                      "<</PageSize [612 792]>> setpagedevice /Helvetica findfont 12 scalefont "
                                      "setfont 72 700 moveto (Hello) show showpage");
    // The page rotation, the text rotation it gives, and where the string starts on its box.
    struct Case {
        int pageRotation;
        float textRotation;
        bool startsAtRight, startsAtBottom, runsAlongX;
    };
    const Case cases[] = {
        {0, 0, false, true, true},
        {90, 270, true, false, false},
        {180, 180, true, false, true},
        {270, 90, false, true, false},
    };
    for (const Case& turned : cases) {
        SCOPED_TRACE(turned.pageRotation);
        const std::string path = dir / ("turned" + std::to_string(turned.pageRotation) + ".pdf");
        test::outputOf({"qpdf", "--rotate=+" + std::to_string(turned.pageRotation), upright, path});
        const WordBox box = firstWordBox(path);
        const std::unique_ptr<woxDocument> document = open(path).parseFirst(nullptr);
        ASSERT_TRUE(document);
        const std::vector<TextRun> runs = runsOf(firstPage(*document));
        ASSERT_EQ(runs.size(), 1U);
        EXPECT_FLOAT_EQ(runs[0].rotation, turned.textRotation);
        // The start lies on the baseline at the leading edge, in points within 1 of what pdftotext shows.
        const double x = runs[0].x / 10.0, y = runs[0].y / 10.0;
        if (turned.runsAlongX) {
            EXPECT_NEAR(x, turned.startsAtRight ? box.xMax : box.xMin, 1);
            EXPECT_GT(y, box.yMin);
            EXPECT_LT(y, box.yMax);
        } else {
            EXPECT_NEAR(y, turned.startsAtBottom ? box.yMax : box.yMin, 1);
            EXPECT_GT(x, box.xMin);
            EXPECT_LT(x, box.xMax);
        }
    }
}

TEST_F(DocumentParser, CountsWhatItDoesNotConvert) {
    // An annotation is left out of the page, and the run must not pass that off as a complete conversion.
    const std::unique_ptr<woxDocument> document =
        parsedPS("annotation.pdf",
                 "/Helvetica findfont 12 scalefont setfont 72 700 moveto (Kept) show "
                 "[ /Rect [72 72 144 144] /Border [0 0 0] /Action << /Subtype /URI /URI "
                 "(http://example.com/) >> /Subtype /Link /ANN pdfmark showpage");
    ASSERT_TRUE(document);
    const std::vector<TextRun> runs = runsOf(firstPage(*document));
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].text, "Kept");
    EXPECT_EQ(opened().getUnsupportedObjectCount(), 1);
}

std::vector<woxGraphicObject*> objectsOf(woxPage* anyPage) {
    std::vector<woxGraphicObject*> objects;
    auto* page = dynamic_cast<woxPDFPage*>(anyPage);
    if (page && page->getObjectList()) {
        for (woxGraphicObject* object : *page->getObjectList()) objects.push_back(object);
    }
    return objects;
}

TEST_F(DocumentParser, DrawsAxisPathsAsRulesAndOtherPathsAsAreas) {
    theIni().setIPSPageResolution(720);
    // At 720 units per inch a point is 10 device units, and y runs down from the top of the 792-point page.
    const std::unique_ptr<woxDocument> document = parsedPS("paths.pdf",
                                                           "<</PageSize [612 792]>> setpagedevice 2 setlinewidth "
                                                           "newpath 72 700 moveto 372 700 lineto stroke "
                                                           "100 100 200 10 rectfill "
                                                           "newpath 72 72 moveto 300 300 lineto stroke showpage");
    ASSERT_TRUE(document);
    const std::vector<woxGraphicObject*> objects = objectsOf(firstPage(*document));
    ASSERT_EQ(objects.size(), 3U);

    // The stroked line: a rule as wide as the pen, centred on the line.
    ASSERT_EQ(objects[0]->getType(), GraphObjectType::Line);
    const auto* line = static_cast<woxLineObject*>(objects[0]);
    EXPECT_TRUE(line->isILine());
    EXPECT_FALSE(line->isGOCALine());
    EXPECT_FLOAT_EQ(line->getAbsolutePos().x, 720);
    EXPECT_FLOAT_EQ(line->getAbsolutePos().y, 920 - 10);
    EXPECT_FLOAT_EQ(line->getLineWidth(), 20);
    EXPECT_FLOAT_EQ(line->getLineLength(), 3000);

    // The filled rectangle: one rule from its top left corner, growing upward, as large as the rectangle: the pen
    // draws only strokes.
    ASSERT_EQ(objects[1]->getType(), GraphObjectType::Line);
    const auto* box = static_cast<woxLineObject*>(objects[1]);
    EXPECT_TRUE(box->isILine());
    EXPECT_FLOAT_EQ(box->getAbsolutePos().x, 1000);
    EXPECT_FLOAT_EQ(box->getAbsolutePos().y, 6920);
    EXPECT_FLOAT_EQ(box->getLineLength(), 2000);
    EXPECT_FLOAT_EQ(box->getLineWidth(), -100);

    // The diagonal: an outlined area holding one GOCA line between the brackets of its subpath.
    ASSERT_EQ(objects[2]->getType(), GraphObjectType::Area);
    const auto* area = static_cast<woxAreaObject*>(objects[2]);
    EXPECT_TRUE(area->isDrawBoundary());
    EXPECT_EQ(area->getPatternSymbol(), PatternSymbolType::NO_FILL);
    EXPECT_EQ(area->getTotalPoints(), 2);
    EXPECT_FLOAT_EQ(area->getMinPoint().x, 720);
    EXPECT_FLOAT_EQ(area->getMinPoint().y, (792 - 300) * 10);
    EXPECT_FLOAT_EQ(area->getMaxPoint().x, 3000);
    EXPECT_FLOAT_EQ(area->getMaxPoint().y, (792 - 72) * 10);
    // Its box, from which a raster block would be cut, holds the stroke: the pen of 20 units reaches 10 beyond the
    // path, and up to 14 at a cap on the slant.
    const _BBox* covered = objects[2]->getBBox();
    ASSERT_TRUE(covered);
    EXPECT_FLOAT_EQ(covered->min.x, 720 - 15);
    EXPECT_FLOAT_EQ(covered->max.y, (792 - 72) * 10 + 15);
    ASSERT_TRUE(area->getObjectList());
    std::vector<GraphObjectType> children;
    for (woxGraphicObject* child : *area->getObjectList()) children.push_back(child->getType());
    EXPECT_THAT(children, ::testing::ElementsAre(GraphObjectType::BeginControl, GraphObjectType::Line,
                                                 GraphObjectType::EndControl));
    const auto* begin = static_cast<woxBeginControlObject*>(*area->getObjectList()->begin());
    EXPECT_EQ(begin->getFlags(),
              ControlFlag::FirstSubpath | ControlFlag::LastSubpath | ControlFlag::Stroked | ControlFlag::OpenSubpath);
    EXPECT_EQ(opened().getUnsupportedObjectCount(), 0);
}

TEST_F(DocumentParser, KeepsRulesLowOnTheLargestPagesAndTurnedShapesWhole) {
    // At the default 2880 units per inch the foot of an A4 page lies beyond what 16 bits hold.
    const std::unique_ptr<woxDocument> document =
        parsedPS("turned.pdf",
                 "<</PageSize [595 842]>> setpagedevice 1 setlinewidth "
                 "newpath 72 10 moveto 372 10 lineto stroke "
                 "gsave 300 400 translate 30 rotate "
                 "newpath 0 0 moveto 200 0 lineto stroke 0 50 200 100 rectfill "
                 "newpath 0 200 moveto 200 200 lineto 200 300 lineto 0 300 lineto closepath stroke "
                 "grestore showpage");
    ASSERT_TRUE(document);
    const std::vector<woxGraphicObject*> objects = objectsOf(firstPage(*document));
    ASSERT_EQ(objects.size(), 4U);

    ASSERT_EQ(objects[0]->getType(), GraphObjectType::Line);
    const auto* rule = static_cast<woxLineObject*>(objects[0]);
    EXPECT_TRUE(rule->isILine());
    EXPECT_NEAR(rule->getAbsolutePos().y, (842 - 10) * 40, 40);
    EXPECT_FLOAT_EQ(rule->getLineLength(), 300 * 40);

    // The turned line, the turned filled rectangle and the turned outline are areas, not rules or their boxes.
    for (size_t i = 1; i < objects.size(); ++i) {
        ASSERT_EQ(objects[i]->getType(), GraphObjectType::Area) << i;
        const auto* area = static_cast<woxAreaObject*>(objects[i]);
        ASSERT_TRUE(area->getObjectList());
        const auto lines = std::ranges::count_if(
            *area->getObjectList(), [](woxGraphicObject* child) { return child->getType() == GraphObjectType::Line; });
        EXPECT_EQ(lines, i == 1 ? 1 : 4) << i;
    }
    EXPECT_EQ(opened().getUnsupportedObjectCount(), 0);
}

TEST_F(DocumentParser, BracketsWhatAClipEncloses) {
    theIni().setIPSPageResolution(720);
    // Each clip ends with the restore of the state that set it; the line after the last one is drawn unclipped.
    const std::unique_ptr<woxDocument> document =
        parsedPS("clip.pdf",
                 "<</PageSize [612 792]>> setpagedevice /Helvetica findfont 12 scalefont setfont "
                 "gsave newpath 50 50 100 50 rectclip 60 60 moveto (In) show "
                 "newpath 55 55 40 40 rectclip 60 70 20 10 rectfill grestore "
                 "newpath 72 700 moveto 372 700 lineto stroke showpage");
    ASSERT_TRUE(document);
    const std::vector<woxGraphicObject*> objects = objectsOf(firstPage(*document));
    std::vector<GraphObjectType> types;
    for (woxGraphicObject* object : objects) types.push_back(object->getType());
    ASSERT_THAT(
        types, ::testing::ElementsAre(GraphObjectType::BeginControl, GraphObjectType::Text, GraphObjectType::EndControl,
                                      GraphObjectType::BeginControl, GraphObjectType::Area, GraphObjectType::EndControl,
                                      GraphObjectType::Line));

    // Text inside the first clip: only the mark for text drawn is gone.
    const auto* first = static_cast<woxBeginControlObject*>(objects[0]);
    EXPECT_EQ(first->getFlags(), ControlFlag::ClipBegin | ControlFlag::OnlyText);
    ASSERT_TRUE(first->getClipObject());
    EXPECT_TRUE(first->getClipObject()->isPathRectangle());
    EXPECT_FLOAT_EQ(first->getClipObject()->getMinPoint().x, 500);
    EXPECT_FLOAT_EQ(first->getClipObject()->getMaxPoint().y, (792 - 50) * 10);
    const auto* firstEnd = static_cast<woxEndControlObject*>(objects[2]);
    EXPECT_EQ(firstEnd->getBeginControlRef(), first);
    EXPECT_EQ(firstEnd->getFlags(), ControlFlag::ClipEnd);

    // A fill inside a clip is an area, never a rule, and clears both marks. The clip's box is the intersection.
    const auto* second = static_cast<woxBeginControlObject*>(objects[3]);
    EXPECT_EQ(second->getFlags(), ControlFlag::ClipBegin);
    ASSERT_TRUE(second->getClipObject());
    EXPECT_FLOAT_EQ(second->getClipObject()->getMinPoint().x, 550);
    EXPECT_FLOAT_EQ(second->getClipObject()->getMinPoint().y, (792 - 95) * 10);
    EXPECT_FLOAT_EQ(second->getClipObject()->getMaxPoint().x, 950);
    EXPECT_EQ(static_cast<woxEndControlObject*>(objects[5])->getBeginControlRef(), second);
    EXPECT_EQ(opened().getUnsupportedObjectCount(), 0);
}

TEST_F(DocumentParser, ConvertsTheLetterToItsWords) {
    const std::unique_ptr<woxDocument> document = open(test::samplePath("letter.pdf")).parseFirst(nullptr);
    ASSERT_TRUE(document);
    std::string words;
    for (const TextRun& run : runsOf(firstPage(*document))) words += run.text + " ";
    EXPECT_THAT(words, HasSubstr("Annual notice"));
    // WinAnsi text keeps its accented letters as single bytes.
    EXPECT_THAT(words, HasSubstr("gr\xF6\xDF"
                                 "e"));
}

// The page answers split and drop pages as for line data: 0 appends, 3 drops and ends the document, an unknown even
// value appends, 4 appends and ends the document, 2 begins a document unless the current one is empty, an unknown odd
// value drops, 5 drops and ends the document.
TEST_F(DocumentParser, ThePageScriptSplitsAndDropsPages) {
    theIni().setOPFileCreationMode("DOC_COLD");
    std::string postscript = "/Helvetica findfont 12 scalefont setfont ";
    for (int page = 1; page <= 9; ++page) postscript += "72 700 moveto (P" + std::to_string(page) + ") show showpage ";
    woxPDFDocumentParser& parser = open(gsPDF("pages.pdf", postscript));
    test::AnsweringScript script({0, 3, 8, 4, 2, 7, 2, 5, 0});
    parser.setSFMethodsFactory(&script);

    std::vector<std::vector<std::string>> documents;
    for (auto document = parser.parseFirst(nullptr); document; document = parser.parseNext(nullptr)) {
        std::vector<std::string>& pages = documents.emplace_back();
        for (woxPage* page : *document->getPageList()) {
            for (const TextRun& run : runsOf(page)) pages.push_back(run.text);
        }
    }
    EXPECT_EQ(documents, (std::vector<std::vector<std::string>>{{"P1"}, {"P3", "P4"}, {"P5"}, {"P7"}, {"P9"}}));
}

/// An action written as PDF object text, read without a document.
std::unique_ptr<woxPDFAction> actionFrom(const std::string& text) {
    Object object;
    {
        auto* stream = new MemStream(text.data(), 0, static_cast<Goffset>(text.size()), Object(objNull));
        Parser reader(nullptr, stream, false);
        object = reader.getObj();
    }
    return woxPDFAction::parseAction(object, std::nullopt);
}

TEST_F(DocumentParser, DescribesEachActionKindForTheLog) {
    const std::pair<const char*, const char*> cases[] = {
        {"<< /S /GoTo /D [2 /Fit] >>", "A=PageGoto, D=3"},
        {"<< /S /GoTo /D (intro) >>", "A=NamedDestinationGoto, D=intro"},
        {"<< /S /GoToR /F (other.pdf) /D [4 /Fit] >>", "A=RemoteGoto, D=other.pdf(Page-5)"},
        {"<< /S /GoToR /F (other.pdf) /D /start >>", "A=RemoteGoto, D=other.pdf(start)"},
        {"<< /S /Launch /F (tool) >>", "A=Launch, APP=tool"},
        {"<< /S /URI /URI (http://example.com) >>", "A=URI Load, URI=http://example.com"},
        {"<< /S /Named /N /NextPage >>", "A=Named, D=NextPage"},
        {"<< /S /Movie /T (Intro) /Operation /Play >>", "A=PlayMovie, T=Intro, OP=Play"},
        {"<< /S /JavaScript /JS (x) >>", ""},
        {"<< /S /SubmitForm >>", ""},
        {"<< /S /Hide /T (f) >>", "A=Hide"},
        {"<< /S /Sound >>", "A=Sound"},
        {"<< /S /Rendition /OP 0 /R << /C << /S /MCD /CT (video/mp4) /D << /F (clip.mp4) >> >> >> >>",
         "A=Rendition, MFN=\"clip.mp4\", MT=video/mp4"},
        {"<< /S /Thread >>", "A=Thread"},
        {"<< /S /SetOCGState >>", "A=Set-OCG-State"},
        {"<< /S /Trans >>", "A=Transition"},
        {"<< /S /GoTo3DView >>", "A=GoTo3DView"},
        {"<< /S /GoToE /F (inner.pdf) /D (start) >>", "A=EmbeddedGoto, D=inner.pdf(start)"},
        {"<< /S /Foo >>", "A=Unknown"},
    };
    woxPDFDocumentParser parser;
    for (const auto& [text, description] : cases) {
        SCOPED_TRACE(text);
        const std::unique_ptr<woxPDFAction> action = actionFrom(text);
        ASSERT_TRUE(action);
        EXPECT_EQ(parser.buildActionLogInfo(action.get()), description);
    }
    // A name from the PDF is cut only where the format says so.
    const std::string longName(600, 'n');
    const std::unique_ptr<woxPDFAction> remote = actionFrom("<< /S /GoToR /F (other.pdf) /D (" + longName + ") >>");
    ASSERT_TRUE(remote);
    EXPECT_EQ(parser.buildActionLogInfo(remote.get()), "A=RemoteGoto, D=other.pdf(" + longName + ")");
}

TEST_F(DocumentParser, LogsNullCoordinatesOfOutlineDestinations) {
    const std::string path = gsPDF("null.pdf",
                                   "showpage showpage "
                                   "[/Title (Top) /Page 2 /View [/XYZ null 700 null] /OUT pdfmark");
    startLog("PDFINFO,INWARN");
    open(path);
    EXPECT_THAT(finishLog(), HasSubstr("oln> T=Top, A=PageGoto, D=2, FitXYZ,  Left=null, Top=700.00, Zoom=null"));
}

TEST_F(DocumentParser, FillsPropertiesFromTheInformationOfThePDF) {
    const std::string path = gsPDF("info.pdf", "[/Title (Annual Report) /Keywords (a b) /DOCINFO pdfmark showpage");
    woxPDFDocumentParser& opened = open(path);
    woxDocument document{theIni()};
    opened.processDocumentProperties(opened.getPDFDocument(), &document);
    EXPECT_STREQ(document.getProperty(woxDocument::Title), "Annual Report");
    EXPECT_STREQ(document.getProperty(woxDocument::Keywords), "a b");
    EXPECT_THAT(document.getProperty(woxDocument::Producer), HasSubstr("Ghostscript"));
    EXPECT_EQ(document.getProperty(woxDocument::Author), nullptr);
    EXPECT_STREQ(document.getProperty(woxDocument::PageCount), "1");
    ASSERT_TRUE(document.getMetaDataStream());
    EXPECT_THAT(document.getMetaDataStream(), HasSubstr("Annual Report"));
}

/// One page of text for each font: each page has its own copy of the font dictionary, with its widths apart, as a
/// file joined from the files of many statements has.
std::string pagesWithFontCopies(const std::vector<std::string>& widths) {
    test::PdfText pdf;
    const int pages = static_cast<int>(widths.size());
    std::string kids;
    for (int i = 0; i < pages; ++i) kids += std::to_string(3 + 4 * i) + " 0 R ";
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    for (int i = 0; i < pages; ++i) {
        const std::string first = std::to_string(3 + 4 * i);
        const auto ref = [&](int offset) { return std::to_string(3 + 4 * i + offset) + " 0 R"; };
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 " + ref(2) +
                " >> >> /Contents " + ref(1) + " >>");
        pdf.addStream("", "BT /F1 24 Tf 72 700 Td (Page " + first + ") Tj ET");
        pdf.add(
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding /FirstChar 32 "
            "/LastChar 35 /Widths " +
            ref(3) + " >>");
        pdf.add(widths[i]);
    }
    return pdf.text();
}

// Each font of the input is a resource that lasts for the input: a copy of one font for each statement of a spool
// would make the memory grow with the pages.
TEST_F(DocumentParser, KeepsOneFontForTheCopiesOfAFont) {
    theIni().setOutputFormat(OutputFormat::ASCII);
    const std::string path = dir / "copies.pdf";
    const std::string narrow = "[278 278 355 556]";
    std::ofstream(path, std::ios::binary)
        << pagesWithFontCopies({narrow, narrow, "[278 278 355 600]", "[ 278 278 355 556 ]"});
    std::vector<woxAFPFont*> fonts;
    for (std::unique_ptr<woxDocument> document = open(path).parseFirst(nullptr); document;
         document = opened().parseNext(nullptr)) {
        for (woxPage* page : *document->getPageList()) {
            for (woxGraphicObject* object : *dynamic_cast<woxPDFPage&>(*page).getObjectList()) {
                if (object->getType() == GraphObjectType::Text) {
                    fonts.push_back(static_cast<woxTextObject*>(object)->getAfpFont());
                }
            }
        }
    }
    ASSERT_EQ(fonts.size(), 4U);
    EXPECT_NE(fonts[0], nullptr);
    EXPECT_EQ(fonts[1], fonts[0]);
    EXPECT_NE(fonts[2], fonts[0]) << "other widths are another font";
    EXPECT_EQ(fonts[3], fonts[0]) << "the same widths written otherwise";
}

// Fonts are equal only where they draw alike, programs and all; a Type 3 font stays apart, and a font that cannot be
// compared cheaply is not compared.
TEST_F(DocumentParser, WritesEqualFormsOnlyForFontsThatDrawAlike) {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    const auto ref = [](int number) { return " " + std::to_string(number) + " 0 R"; };
    const auto font = [](const std::string& entries) {
        return "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica " + entries + " >>";
    };
    const std::string cmap = "begincmap 1 beginbfchar <20> <0020> endbfchar endcmap";
    const int plain = pdf.add(font("/ToUnicode" + ref(pdf.addStream("", cmap))));
    const int equal = pdf.add(font("/ToUnicode" + ref(pdf.addStream("", cmap))));
    const int other = pdf.add(font("/ToUnicode" + ref(pdf.addStream("", "begincmap endcmap"))));
    const auto embeddedFont = [&](const std::string& program) {
        const int file = pdf.addStream("/Length1 4", program);
        return pdf.add(font("/FontDescriptor" + ref(pdf.add("<< /FontFile" + ref(file) + " >>"))));
    };
    const int embedded = embeddedFont("abcd");
    const int embeddedAgain = embeddedFont("abcd");
    const int otherProgram = embeddedFont("abce");
    const int type3 = pdf.add("<< /Type /Font /Subtype /Type3 /CharProcs << >> >>");
    const int loop = type3 + 1;
    pdf.add("[" + ref(loop) + " ]");
    const int looped = pdf.add(font("/Loop" + ref(loop)));
    const std::string path = dir / "fonts.pdf";
    std::ofstream(path, std::ios::binary) << pdf.text();
    open(path);
    PDFDoc doc(std::make_unique<GooString>(path));
    ASSERT_TRUE(doc.isOk());
    const auto formOf = [&](int number) {
        return pdffontidentity::writtenForm(doc.getXRef(), doc.getXRef()->fetch(number, 0));
    };

    ASSERT_TRUE(formOf(plain));
    EXPECT_EQ(formOf(equal), formOf(plain)) << "equal maps in objects of their own";
    ASSERT_TRUE(formOf(other));
    EXPECT_NE(formOf(other), formOf(plain));
    ASSERT_TRUE(formOf(embedded));
    EXPECT_EQ(formOf(embeddedAgain), formOf(embedded)) << "the same program in objects of its own";
    EXPECT_NE(formOf(otherProgram), formOf(embedded)) << "one byte of the program differs";
    for (const int apart : {type3, looped}) {
        SCOPED_TRACE(apart);
        EXPECT_FALSE(formOf(apart));
    }

    woxPDFFontIdentity identity(0);
    EXPECT_EQ(identity.numberFor(doc.getXRef(), plain, 0), plain);
    EXPECT_EQ(identity.numberFor(doc.getXRef(), equal, 0), plain);
    EXPECT_EQ(identity.numberFor(doc.getXRef(), other, 0), other);
    EXPECT_EQ(identity.numberFor(doc.getXRef(), embedded, 0), embedded);
    EXPECT_EQ(identity.numberFor(doc.getXRef(), embeddedAgain, 0), embedded);
    EXPECT_EQ(identity.numberFor(doc.getXRef(), otherProgram, 0), otherProgram);
    EXPECT_EQ(identity.numberFor(doc.getXRef(), type3, 0), type3);

    // Page by page, only what the page before asked about is kept, and an answer forgotten comes out the same.
    identity.beginPage();
    EXPECT_EQ(identity.numberFor(doc.getXRef(), equal, 0), plain);
    identity.beginPage();
    EXPECT_EQ(identity.answerCount(), 1U) << "the fonts of two pages back are forgotten";
    identity.beginPage();
    EXPECT_EQ(identity.answerCount(), 0U);
    EXPECT_EQ(identity.numberFor(doc.getXRef(), equal, 0), plain) << "the first equal font still stands for it";
    EXPECT_EQ(identity.numberFor(doc.getXRef(), plain, 0), plain);
    EXPECT_EQ(identity.numberFor(doc.getXRef(), embeddedAgain, 0), embedded);
    EXPECT_EQ(identity.numberFor(doc.getXRef(), otherProgram, 0), otherProgram);
}

}  // namespace
