#include <Outline.h>
#include <PDFDoc.h>
#include <XRef.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "pdfext/woxPDFAction.h"
#include "pdfext/woxXPDFParams.h"
#include "tests/pdfext/PdfDocs.h"

namespace {

class Actions : public ::testing::Test {
protected:
    Actions() { woxXPDFParams::create(nullptr, "/"); }
    ~Actions() override { woxXPDFParams::destroy(); }

    /// Object 4 of a one-page document is `object`; the catalog has `catalogEntries`.
    PDFDoc& documentWith(const std::string& object, const std::string& catalogEntries = "") {
        test::PdfText pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R " + catalogEntries + " >>");
        pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
        pdf.add(object);
        pdf.addStream("/Type /EmbeddedFile /Subtype /video#2Fmpeg", "movie");
        doc = test::openPdf(pdf.text());
        return *doc;
    }

    std::unique_ptr<woxPDFAction> parsed(const std::string& action) {
        PDFDoc& pdf = documentWith(action);
        return woxPDFAction::parseAction(pdf.getXRef()->fetch(4, 0), std::nullopt);
    }

    std::unique_ptr<PDFDoc> doc;
};

struct KindCase {
    const char* action;
    woxActionKind kind;
};

TEST_F(Actions, TellEveryNamedKindApart) {
    const KindCase cases[] = {
        {"<< /S /GoTo /D [3 0 R /Fit] >>", woxActionKind::GoTo},
        {"<< /S /GoToR /F (other.pdf) /D [0 /Fit] >>", woxActionKind::GoToR},
        {"<< /S /Launch /F (app) >>", woxActionKind::Launch},
        {"<< /S /URI /URI (http://example.com) >>", woxActionKind::URI},
        {"<< /S /Named /N /NextPage >>", woxActionKind::Named},
        {"<< /S /Movie /T (Intro) >>", woxActionKind::Movie},
        {"<< /S /JavaScript /JS (app.alert(1)) >>", woxActionKind::JavaScript},
        {"<< /S /SubmitForm /F (http://example.com) >>", woxActionKind::SubmitForm},
        {"<< /S /Hide /T (field) >>", woxActionKind::Hide},
        {"<< /S /Sound /Sound 5 0 R >>", woxActionKind::Sound},
        {"<< /S /Rendition /JS (play()) >>", woxActionKind::Rendition},
        {"<< /S /Thread /D 1 >>", woxActionKind::Thread},
        {"<< /S /SetOCGState /State [] >>", woxActionKind::SetOCGState},
        {"<< /S /Trans /Trans << >> >>", woxActionKind::Transition},
        {"<< /S /GoTo3DView /TA 1 0 R /V 0 >>", woxActionKind::GoTo3DView},
        {"<< /S /GoToE /D /chapter >>", woxActionKind::EmbeddedGoTo},
        {"<< /S /Foo >>", woxActionKind::Unknown},
    };
    for (const KindCase& test : cases) {
        SCOPED_TRACE(test.action);
        const std::unique_ptr<woxPDFAction> action = parsed(test.action);
        ASSERT_TRUE(action);
        EXPECT_EQ(action->getKind(), test.kind);
    }
    EXPECT_STREQ(parsed("<< /S /Foo >>")->getName(), "Foo");
}

TEST_F(Actions, RefuseWhatIsNoUsableAction) {
    for (const char* action : {"<< /D [3 0 R /Fit] >>", "<< /S (GoTo) >>", "<< /S /GoTo /D 5 >>",
                               "<< /S /GoToR /D [0 /Fit] >>", "<< /S /Movie >>", "[/GoTo]"}) {
        SCOPED_TRACE(action);
        EXPECT_FALSE(parsed(action));
    }
}

TEST_F(Actions, KeepTheTextsThatTheLogReports) {
    const auto movie = parsed("<< /S /Movie /T (Intro) /Operation /Stop >>");
    EXPECT_STREQ(movie->getTitle(), "Intro");
    EXPECT_STREQ(movie->getOperation(), "Stop");
    EXPECT_EQ(parsed("<< /S /Movie /Annot 3 0 R >>")->getOperation(), nullptr);

    const auto embedded = parsed("<< /S /GoToE /D /chapter >>");
    EXPECT_EQ(embedded->getFileName(), nullptr);
    EXPECT_STREQ(embedded->getNamedDest(), "chapter");
    const auto remote = parsed("<< /S /GoToR /F << /Unix (unix.pdf) /F (plain.pdf) >> /D (start) >>");
    EXPECT_STREQ(remote->getFileName(), "unix.pdf");
    EXPECT_STREQ(remote->getNamedDest(), "start");
    EXPECT_STREQ(parsed("<< /S /URI /URI (http://example.com/a) >>")->getURI(), "http://example.com/a");
    EXPECT_STREQ(parsed("<< /S /Named /N /NextPage >>")->getName(), "NextPage");
}

TEST_F(Actions, ReadTheMediaOfRenditions) {
    EXPECT_STREQ(parsed("<< /S /Rendition /JS (play()) >>")->getMimeType(), "Javascript");
    EXPECT_STREQ(parsed("<< /S /Rendition >>")->getMimeType(), "");

    const auto clip = parsed(
        "<< /S /Rendition /OP 0 /R << /S /MR /N (Trailer) /C << /S /MCD /N (Clip) /CT (video/mp4) "
        "/D << /Type /Filespec /F (clip.mp4) >> >> >> >>");
    EXPECT_STREQ(clip->getName(), "Trailer");
    EXPECT_STREQ(clip->getMediaClipType(), "MCD");
    EXPECT_STREQ(clip->getMediaClipName(), "Clip");
    EXPECT_STREQ(clip->getMediaFileName(), "clip.mp4");
    EXPECT_STREQ(clip->getMimeType(), "video/mp4");

    // Without a content type, the embedded file's subtype says what the media is.
    const auto embedded =
        parsed("<< /S /Rendition /OP 0 /R << /S /MR /C << /S /MCD /D << /F (clip.mpg) /EF << /F 5 0 R >> >> >> >> >>");
    EXPECT_STREQ(embedded->getMimeType(), "video/mpeg");
    EXPECT_STREQ(parsed("<< /S /Rendition /OP 0 /R << /S /SR /N (Choice) >> >>")->getMediaClipType(), nullptr);
}

TEST_F(Actions, DestinationsRememberWhatTheFileGaveAsNull) {
    const auto xyz = parsed("<< /S /GoTo /D [3 0 R /XYZ null 700 null] >>");
    const woxPDFDestination* dest = xyz->getDest();
    ASSERT_TRUE(dest);
    EXPECT_EQ(dest->kind, destXYZ);
    EXPECT_TRUE(dest->pageIsRef);
    EXPECT_EQ(dest->pageRef.num, 3);
    EXPECT_TRUE(dest->leftNull);
    EXPECT_FALSE(dest->topNull);
    EXPECT_TRUE(dest->zoomNull);
    EXPECT_DOUBLE_EQ(dest->top, 700);

    // A null corner of a rectangle is accepted; another non-number makes the view a plain fit.
    const auto rect = parsed("<< /S /GoTo /D [3 0 R /FitR 10 null 30 40] >>");
    ASSERT_TRUE(rect->getDest());
    EXPECT_EQ(rect->getDest()->kind, destFitR);
    EXPECT_TRUE(rect->getDest()->bottomNull);
    EXPECT_DOUBLE_EQ(rect->getDest()->right, 30);
    for (const char* fit : {"[3 0 R /FitR 10 /x 30 40]", "[3 0 R /FitH /x]", "[3 0 R /FitBV (left)]"}) {
        SCOPED_TRACE(fit);
        const auto action = parsed(std::string("<< /S /GoTo /D ") + fit + " >>");
        ASSERT_TRUE(action && action->getDest());
        EXPECT_EQ(action->getDest()->kind, destFit);
    }

    // A remote page is a number, counted from 1.
    EXPECT_EQ(parsed("<< /S /GoToR /F (x.pdf) /D [4 /FitH null] >>")->getDest()->pageNum, 5);
    for (const char* bad : {"[3 0 R]", "[3 0 R /Zoom]", "[(page) /Fit]", "[3 0 R /XYZ /left]", "[3 0 R /FitR 1 2]"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parsed(std::string("<< /S /GoTo /D ") + bad + " >>"));
    }
}

TEST_F(Actions, OpenActionsAreDictionariesOnly) {
    EXPECT_FALSE(woxPDFAction::openAction(documentWith("null", "/OpenAction [3 0 R /Fit]").getXRef()));
    const auto open =
        woxPDFAction::openAction(documentWith("<< /S /JavaScript /JS (x) >>", "/OpenAction 4 0 R").getXRef());
    ASSERT_TRUE(open);
    EXPECT_EQ(open->getKind(), woxActionKind::JavaScript);
    EXPECT_FALSE(woxPDFAction::openAction(documentWith("null").getXRef()));
}

TEST_F(Actions, AnnotationsAndOutlineItemsGiveTheirActions) {
    PDFDoc& pdf = documentWith("<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /A << /S /URI /URI (x) >> >>");
    EXPECT_EQ(woxPDFAction::ofAnnotation(pdf.getXRef()->fetch(4, 0))->getKind(), woxActionKind::URI);
    EXPECT_FALSE(woxPDFAction::ofAnnotation(pdf.getXRef()->fetch(3, 0)));

    test::PdfText text;
    text.add("<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>");
    text.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    text.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    text.add("<< /Type /Outlines /First 5 0 R /Last 6 0 R /Count 2 >>");
    // /Dest wins over /A.
    text.add("<< /Title (One) /Parent 4 0 R /Next 6 0 R /Dest [3 0 R /Fit] /A << /S /URI /URI (x) >> >>");
    text.add("<< /Title (Two) /Parent 4 0 R /Prev 5 0 R /A << /S /Thread /D 0 >> >>");
    doc = test::openPdf(text.text());
    const std::vector<OutlineItem*>* items = doc->getOutline()->getItems();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2U);
    EXPECT_EQ(woxPDFAction::ofOutlineItem(doc->getXRef(), *(*items)[0])->getKind(), woxActionKind::GoTo);
    EXPECT_EQ(woxPDFAction::ofOutlineItem(doc->getXRef(), *(*items)[1])->getKind(), woxActionKind::Thread);
}

}  // namespace
