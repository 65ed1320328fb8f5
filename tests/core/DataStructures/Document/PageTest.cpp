#include <stdexcept>
#include <string>

#include "core/DataStructures/Document/woxIPSLPDPage.h"
#include "core/DataStructures/Document/woxMMDPage.h"
#include "core/DataStructures/Document/woxPageTextList.h"
#include "core/DataStructures/Document/woxRasterPage.h"
#include "core/DataStructures/Document/woxTiffPage.h"
#include "core/DataStructures/Index/woxPagePageGroupIndex.h"
#include "core/DataStructures/Metadata/ContentTag.h"
#include "core/DataStructures/Metadata/woxContentBlock.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "tests/core/DataStructures/Document/DocumentFixture.h"

namespace {

class Page : public test::DocumentFixture {
protected:
    Page() {
        for (const char* name : {"SCRIPT", "FORM", "LOGO"}) registerOverlay(name);
        sharedObjects.add(line("shared"));
    }

    /// Gives the page one of everything, in an order that is not that of writing.
    void fill(woxPage& page) {
        woxMedia& media = page.getMedia();
        auto block = std::make_unique<woxContentBlock>();
        block->setType(woxContentBlock::Type::Paragraph);
        block->addObject(sharedObjects.getElementAt(0), 7);
        page.addContentBlock(std::move(block));
        EXPECT_EQ(page.getTaggedObjectMap()->find(7)->object, sharedObjects.getElementAt(0));
        page.setCustomMediaObjectsList(&sharedObjects);
        page.setCustomObjectsList(std::make_unique<woxPage::ObjectList>(true));
        page.getCustomObjectsList()->add(line("custom"));
        media.addSFObject(line("above"), false);
        media.addObject(line("own"));
        media.addInclRes(inclusion("LOGO"));
        media.addMediumInclRes(inclusion("FORM"));
        media.addSFObject(line("below"), true);
        media.addScriptIncludedRes(inclusion("SCRIPT"));
        media.setMediumOffsetPosition(100, 200);
        page.addNOP(std::make_unique<woxNOP>("inside"));
        setNOPsBefore(page, {"before"});
        media.bind(theIni());
    }

    static void setNOPsBefore(woxPage& page, std::initializer_list<const char*> texts) {
        std::unique_ptr<woxNOPList> list;
        for (const char* text : texts) addToOwningList(list, std::make_unique<woxNOP>(text));
        page.setBeforePageNopList(std::move(list));
    }

    std::string written(woxPage&& page) {
        fill(page);
        page.write(&visitor);
        page.write(&visitor);
        return visitor.take();
    }

    woxPage::ObjectList sharedObjects{true};
};

TEST_F(Page, EachKindWritesItsLayersOnceAndInItsOwnOrder) {
    visitor.notesFontResets = true;
    const std::string onForm =
        "before page0 inside origin watermark SCRIPT - below FORM@medium - offset(100,200) LOGO - own /offset above "
        "block /page";

    EXPECT_EQ(written(woxPtocaPage(theIni())),
              "before page0 inside watermark origin SCRIPT - - below - FORM@medium - offset(100,200) LOGO - - own - "
              "/offset - above - custom - shared - block /page");
    EXPECT_EQ(written(woxIPSLPDPage(theIni())), onForm);
    EXPECT_EQ(written(woxMMDPage(theIni())), onForm);
    EXPECT_EQ(written(woxRasterPage(theIni())),
              "before page0 inside origin watermark SCRIPT - below LOGO - own above block /page");
    EXPECT_EQ(written(woxTiffPage(theIni())), "page0 tiff watermark /page");
}

TEST_F(Page, StaysUnflushedWhenItDidNotReachTheOutput) {
    struct FailingVisitor : test::NullVisitor {
        void finalizePage() override { throw std::runtime_error("disk full"); }
    } failing;
    visitor.open = false;
    woxPtocaPage afp{theIni()};
    woxRasterPage raster{theIni()};

    for (woxPage* page : std::initializer_list<woxPage*>{&afp, &raster}) {
        page->write(&visitor);
        EXPECT_THROW(page->write(&failing), std::runtime_error);
        EXPECT_FALSE(page->isFlushed());
    }
    EXPECT_EQ(visitor.take(), "");
}

TEST_F(Page, OnlyALargerMediumWidensTheCoordinateSystem) {
    woxPtocaPage page{theIni()};
    page.setSize(1700, 2200);
    page.setMediumWidth(2000.9F);
    page.setMediumHeight(100);
    page.write(&visitor);

    EXPECT_EQ(theCoordinateSystem().getIExtent(), 2000);
    EXPECT_EQ(theCoordinateSystem().getBExtent(), 2200);
}

TEST_F(Page, RecordsItsSinglePageOutput) {
    theIni().setSinglePageOutput(true);
    theIni().setOutputFilePath((dir / "").c_str());
    test::writeFile(dir / "1.pdf", "12345");
    woxPtocaPage onDisk{theIni()};
    onDisk.setOutputFilename("1.pdf");
    onDisk.write(&visitor);
    EXPECT_EQ(onDisk.getOutputFileSize(), 5U);

    theIni().setMemoryOutputStream(true);
    visitor.setOutputBuffer("one", 3);
    woxRasterPage inMemory{theIni()};
    inMemory.write(&visitor);
    visitor.setOutputBuffer("other", 5);
    EXPECT_EQ(asText({inMemory.getOutputBuffer(), inMemory.getOutputBufferLength()}), "one");
}

TEST_F(Page, ACopyNeverHarmsTheContentItShares) {
    auto original = afpPage(4);
    original->addObject(line("own"));
    woxPtocaPage copy(*original);

    woxPtocaPage back(*original);
    back.removeAllObjects();
    back.addMediumInclRes(inclusion("FORM"));
    back.setMediumOffsetPosition(1, 2);
    back.bind(theIni());
    back.write(&visitor);
    EXPECT_EQ(visitor.take(), "page0 watermark origin FORM@medium offset(1,2) /offset /page");
    EXPECT_EQ(back.getParseId(), 4U);

    original.reset();
    EXPECT_STREQ(copy.getFirstLine()->getAlternateText(), "own");
}

TEST_F(Page, WalksBothListsOfNOPRecordsWhileRecordsAreRemoved) {
    woxPtocaPage page{theIni()};
    EXPECT_EQ(page.getNOPListCount(), -1);
    setNOPsBefore(page, {"a", "b"});
    for (const char* text : {"x", "x", "c", "x"}) page.addNOP(std::make_unique<woxNOP>(text));

    std::string seen;
    for (woxNOP* record = page.getFirstNOP(); record; record = page.getNextNOP()) {
        seen += record->getValue();
        if (seen.back() == 'x') page.removeNOP(record->getPreviousNode(), record->getCurrentNode());
    }
    EXPECT_EQ(seen, "abxxcx");
    EXPECT_EQ(page.getNOPListCount(), 1);

    page.removeNOP(nullptr, page.getBeforePageNopList()->getFirst());
    EXPECT_EQ(page.getNOPListCount(), 1);
}

TEST_F(Page, GathersItsOwnAttributesInOneEntry) {
    woxPtocaPage page{theIni()};
    page.setName("P1");
    auto group = std::make_unique<woxPagePageGroupIndex>("G", ObjectType::PageGroup);
    group->addAttribute("g", "0");
    page.addIndex(std::move(group));
    page.addIndex("a", "1");
    page.addIndex("b", "2");

    EXPECT_EQ(page.getIndexList()->getCount(), 2);
    EXPECT_STREQ(page.getIndexList()->getElementAt(1)->getIndexedObjectName(), "P1");
    std::string names;
    for (auto* attribute = page.getFirstIndex(); attribute; attribute = page.getNextIndex()) {
        names += attribute->getAttributeName();
    }
    EXPECT_EQ(names, "gab");
}

TEST_F(Page, KeepsItsSettingsWithinBounds) {
    theIni().setPageRotation("90");
    theIni().setBWSampler("threshold:adaptive", false);
    woxPtocaPage page{theIni()};
    EXPECT_EQ(page.getThresholdLevel(), woxPage::kThresholdAdaptive);
    EXPECT_EQ(page.getRotation2(), 90);
    page.setRotation(45);
    EXPECT_EQ(page.getRotation2(), 0);

    page.setActiveMediumMapName("LONGERTHANEIGHT");
    EXPECT_STREQ(page.getActiveMediumMapName(), "LONGERTH");
    EXPECT_EQ(page.setBackgroundColor(woxColorSpace::Highlight, 1), -1);

    startLog("1");
    page.writeLog("O1%n%s");
    EXPECT_TRUE(finishLog().ends_with("O1%n%s"));
}

TEST_F(Page, TakesItsResolutionFromItsSettingsAndTheirRotationWhenAsked) {
    woxIni own;
    own.setIPSPageResolution(300);
    woxRasterPage page{own};
    EXPECT_EQ(page.getResolution(), 300);
    EXPECT_EQ(page.getRotation2(), 0);
    own.setPageRotation("270");
    EXPECT_EQ(page.getRotation2(), 270);
}

TEST_F(Page, FindsOnlyTheTagsThatLeadToIt) {
    woxRasterPage page{theIni()};
    page.setId(12);
    for (const char* targets : {",1,", ",12,", ",112,", ",3,12,"}) {
        auto tag = std::make_unique<de::tarn::ips::metainfo::ContentTag>();
        tag->setAllTargets(targets);
        page.addTag(std::move(tag));
    }

    EXPECT_STREQ(page.getFirstTag()->getAllTargets(), ",12,");
    page.removeTag();
    EXPECT_STREQ(page.getNextTag()->getAllTargets(), ",3,12,");
    EXPECT_EQ(page.getNextTag(), nullptr);
    EXPECT_EQ(page.getNextTag(), nullptr);
}

std::string outline(const woxPDFBookMark& bookmark) {
    std::string text = bookmark.getName();
    for (const woxPDFBookMark* child : elementsOf(bookmark.getSubBookMarkList())) text += "(" + outline(*child) + ")";
    return text;
}

TEST(BookMark, BuildsATreeFromLevelsAndDropsRepeatedEntries) {
    const struct {
        const char* name;
        int page, level;
    } entries[] = {{"A", 1, 1}, {"B", 1, 2}, {"C", 1, 3}, {"D", 1, 2}, {"a", 1, 0}, {"A", 2, 0}, {"E", 2, 4}};

    woxPDFBookMark top("top", 0);
    for (const auto& entry : entries) top.addSubBookMark(entry.name, entry.page, entry.level);
    EXPECT_EQ(outline(top), "top(A(B(C))(D))(A(E))");
}

TEST(NOP, NeverOffersMoreBytesThanItHolds) {
    woxNOP record("text");
    record.setEBCDICValue({0xC1, 0xC2});
    record.setLength(100);
    EXPECT_EQ(record.ebcdicBytes().size(), 2U);

    record.setEBCDICValue({});
    EXPECT_EQ(record.getLength(), 100);
    EXPECT_TRUE(record.ebcdicBytes().empty());
}

TEST_F(Page, UserTextsAreSortedBySelectorAndShareFonts) {
    woxPageTextList& list = *woxGlobalDSPool::getSingleton()->getPageTextList();
    const auto add = [&](int selector, const char* text, const char* fontName, int height) {
        list.addText(selector, {text, 10, 20, 90, 0xFF, 240, woxUserTextFont{fontName, "WinAnsi", 0, height}},
                     theIni());
    };
    const auto textAt = [](const woxPage::ObjectList* objects, int position) {
        return static_cast<woxTextObject*>(objects->getElementAt(position));
    };
    EXPECT_EQ(list.getEveryPageAndEveryOddPageObjectsList(), nullptr);

    add(-1, "odd", "helvetica", 100);
    add(0, "all", "HELVETICA", 100);
    add(5, "fifth", "Helvetica", 120);
    add(-3, "none", "Helvetica", 100);

    const auto* odd = list.getEveryPageAndEveryOddPageObjectsList();
    EXPECT_STREQ(textAt(odd, 0)->getText(), "all");
    EXPECT_STREQ(textAt(odd, 1)->getText(), "odd");
    EXPECT_EQ(list.getEveryPageAndEveryEvenPageObjectsList()->getCount(), 1);
    EXPECT_EQ(list.getUserText(-3), nullptr);
    EXPECT_EQ(textAt(odd, 0)->getRotation(), 270);

    const auto fifth = list.getUserText(5)->takeObjectList();
    woxAFPFont* font = textAt(odd, 0)->getAfpFont();
    EXPECT_EQ(textAt(odd, 1)->getAfpFont(), font);
    EXPECT_NE(textAt(fifth.get(), 0)->getAfpFont(), font);
    EXPECT_EQ(textAt(fifth.get(), 0)->getAfpFont()->getMappedCodePage(), font->getMappedCodePage());
}

}  // namespace
