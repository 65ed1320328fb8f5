#include "core/Parser/PDFParser/woxPDFRasterBlocks.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "tests/core/Parser/PDFParser/PdfPageFile.h"
#include "tests/support/Paths.h"
#include "tests/support/PoolTest.h"

namespace {

std::vector<_RBBox*> blocksOf(woxLinkedList<_RBBox>* list) {
    std::vector<_RBBox*> blocks;
    for (auto* node = list ? list->getFirst() : nullptr; node; node = list->getNext(node)) {
        blocks.push_back(node->getInfo());
    }
    return blocks;
}

/// Remembers the skipped objects, and takes black for the only standard OCA colour.
class RecordingPage : public woxPDFRasterBlocks::Page {
public:
    bool isSOCAColor(woxGraphicObject* object) override { return object->getForeColor() == 0; }
    void addToSkipObjects(woxGraphicObject* object) override { skipped.push_back(object); }
    void chkSkipObjects(_RBBox*) override { ++finished; }
    std::string describe(woxGraphicObject*) override { return "object"; }
    bool isShading(woxGraphicObject* object) override { return object == shading; }
    bool keepsTextBeneathBlocks() override { return keepsText; }

    std::vector<woxGraphicObject*> skipped;
    int finished = 0;
    woxGraphicObject* shading = nullptr;
    bool keepsText = false;
};

/// An A4 page at 240 units per inch, written at 240 dots per inch: "ROGTolerance" 20 is 20 units.
class RasterBlocks : public test::PoolTest {
protected:
    template <typename Object = woxLineObject>
    Object& add(_BBox box, bool marked, long color = 0) {
        std::unique_ptr<Object> object;
        if constexpr (std::is_constructible_v<Object, const woxIni&>) {
            object = std::make_unique<Object>(theIni());
        } else {
            object = std::make_unique<Object>();
        }
        object->setRasterize(marked);
        object->setForeColor(color);
        object->setFGColorSpace(woxColorSpace::RGB);
        boxes.push_back(std::make_unique<_BBox>(box));
        items.push_back({object.get(), boxes.back().get()});
        Object& added = *object;
        objects.push_back(std::move(object));
        return added;
    }

    std::unique_ptr<woxLinkedList<_RBBox>> find(int method = woxPDFRasterBlocks::kNonOverlapping) {
        woxPDFRasterBlocks finder(page, media, 20, 1, logging);
        return finder.findRasterBlocks(method, items, &area);
    }

    /// The boxes of the blocks that the method makes.
    std::vector<_BBox> boxesBy(int method) {
        area = {};
        const auto list = find(method);
        std::vector<_BBox> found;
        for (const _RBBox* block : blocksOf(list.get())) found.push_back(*block->bbox);
        return found;
    }

    RecordingPage page;
    std::vector<std::unique_ptr<woxGraphicObject>> objects;
    std::vector<std::unique_ptr<_BBox>> boxes;
    std::vector<woxPDFRasterBlocks::Item> items;
    _BBox area{};
    _woxFloatPoint media{1984, 2806};
    woxPDFRasterBlocks::Logging logging;
};

TEST_F(RasterBlocks, JoinsMarkedObjectsWithinTheTolerance) {
    for (const auto& [gap, count] : {std::pair{15.0f, 1}, std::pair{25.0f, 2}}) {
        SCOPED_TRACE(gap);
        items.clear();
        add({{100, 100}, {200, 120}}, true);
        add({{200 + gap, 100}, {300 + gap, 120}}, true);
        const auto list = find();
        const auto blocks = blocksOf(list.get());
        ASSERT_EQ(blocks.size(), static_cast<size_t>(count));
        EXPECT_EQ(blocks[0]->objectCount, 3 - count);
        EXPECT_EQ(area, (_BBox{{100, 100}, {300 + gap, 120}}));
    }
}

TEST_F(RasterBlocks, LeavesUnmarkedObjectsOutsideAndCutsBlocksToThePage) {
    add({{-10, 2700}, {2000, 2900}}, true);
    woxLineObject& white = add({{0, 2750}, {100, 2760}}, false, 0xFFFFFF);
    add({{3000, 10}, {3100, 20}}, false);  // far away: no block reaches it
    const auto list = find();
    const auto blocks = blocksOf(list.get());
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(*blocks[0]->bbox, (_BBox{{0, 2700}, {1984, 2806}}));
    EXPECT_EQ(blocks[0]->objectCount, 1);
    EXPECT_FALSE(white.hasTobeRasterized());
    EXPECT_THAT(page.skipped, testing::Contains(&white));
    EXPECT_EQ(page.finished, 1);
}

TEST_F(RasterBlocks, AnOverlappingObjectOfAnotherColourTakesTheBlocksColourAway) {
    add({{100, 100}, {200, 200}}, true);
    woxLineObject& red = add({{150, 150}, {400, 160}}, false, 0x0000FF);
    const auto list = find();
    const auto blocks = blocksOf(list.get());
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_TRUE(red.hasTobeRasterized());
    EXPECT_FALSE(blocks[0]->uniqueColor);
    EXPECT_TRUE(blocks[0]->socaColor);
    EXPECT_EQ(*blocks[0]->bbox, (_BBox{{100, 100}, {400, 200}}));
}

TEST_F(RasterBlocks, AnOverlappingTextIsTakenInOrKeptBeneathAsThePageSays) {
    // A slanted watermark's box over a line of a statement, and a word that the block reaches once grown.
    for (const bool keeps : {false, true}) {
        SCOPED_TRACE(keeps);
        items.clear();
        page.keepsText = keeps;
        woxTextObject& watermark = add<woxTextObject>({{100, 100}, {300, 300}}, true);
        woxTextObject& line = add<woxTextObject>({{50, 200}, {500, 220}}, false);
        woxTextObject& word = add<woxTextObject>({{480, 230}, {520, 240}}, false);
        for (woxTextObject* text : {&watermark, &line, &word}) text->setText("Balance due");
        const auto list = find();
        const auto blocks = blocksOf(list.get());
        ASSERT_EQ(blocks.size(), 1u);
        // The block shows the texts wherever they stay: it grows over them either way.
        EXPECT_EQ(*blocks[0]->bbox, (_BBox{{50, 100}, {520, 300}}));
        EXPECT_TRUE(watermark.hasTobeRasterized());
        EXPECT_EQ(line.hasTobeRasterized(), !keeps);
        EXPECT_EQ(word.hasTobeRasterized(), !keeps);
    }
}

TEST_F(RasterBlocks, ABlockWithAShadingHasNoColourOfItsOwn) {
    // Its last piece was black, a standard OCA colour.
    page.shading = &add({{100, 100}, {200, 200}}, true);
    const auto list = find();
    const auto blocks = blocksOf(list.get());
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_FALSE(blocks[0]->uniqueColor);
}

TEST_F(RasterBlocks, JoinsTheSlicesOfOneImageSideBySide) {
    add<woxImageObject>({{100, 100}, {200, 200}}, true);
    add<woxImageObject>({{200, 100}, {300, 150}}, true);
    add<woxImageObject>({{300, 100}, {400, 140}}, true);
    const auto list = find();
    const auto blocks = blocksOf(list.get());
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0]->objectCount, 3);
    EXPECT_TRUE(woxPDFRasterBlocks::canImageBeCombined({{200, 50}, {300, 200}}, {{100, 100}, {200, 200}}));
    EXPECT_FALSE(woxPDFRasterBlocks::canImageBeCombined({{201, 100}, {300, 200}}, {{100, 100}, {200, 200}}));
}

TEST_F(RasterBlocks, MakesNoBlockWithoutMarkedObjects) {
    add({{100, 100}, {200, 200}}, false);
    EXPECT_EQ(find(), nullptr);
}

TEST_F(RasterBlocks, TheSimpleMethodsCutARunOfMarkedObjectsWhereTheNextIsFarOrUnmarked) {
    // In the page's order: a run at the top, interrupted at the bottom, and the run's neighbour after it.
    add({{100, 100}, {200, 120}}, true);
    add({{100, 1000}, {200, 1020}}, true);
    add({{210, 100}, {300, 120}}, true);
    add({{1500, 1500}, {1600, 1520}}, false);
    add({{1500, 1530}, {1600, 1550}}, true);
    const _BBox top{{100, 100}, {300, 120}}, bottom{{100, 1000}, {200, 1020}}, low{{1500, 1530}, {1600, 1550}};
    EXPECT_THAT(boxesBy(woxPDFRasterBlocks::kSimple), testing::ElementsAre(top, bottom, low));
    EXPECT_EQ(area, (_BBox{{100, 100}, {1600, 1550}}));
    EXPECT_THAT(boxesBy(woxPDFRasterBlocks::kSimpleByObjectOrder),
                testing::ElementsAre(_BBox{{100, 100}, {200, 120}}, bottom, _BBox{{210, 100}, {300, 120}}, low));
    EXPECT_THAT(boxesBy(0), testing::IsEmpty());
    EXPECT_THAT(boxesBy(4), testing::IsEmpty());
    // Neither marks nor boxes change.
    EXPECT_FALSE(objects[3]->hasTobeRasterized());
    EXPECT_EQ(*items[0].box, (_BBox{{100, 100}, {200, 120}}));
}

TEST_F(RasterBlocks, TheSimpleMethodsJoinEveryMarkedObjectWithinTheTolerance) {
    for (const int method : {woxPDFRasterBlocks::kSimple, woxPDFRasterBlocks::kSimpleByObjectOrder}) {
        SCOPED_TRACE(method);
        items.clear();
        add({{100, 100}, {200, 120}}, true);
        add({{215, 100}, {300, 120}}, true, 0x0000FF);  // 15 units on, another colour
        add({{100, 125}, {200, 145}}, true);
        const auto list = find(method);
        const auto blocks = blocksOf(list.get());
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0]->objectCount, 3);
        EXPECT_EQ(*blocks[0]->bbox, (_BBox{{100, 100}, {300, 145}}));
        EXPECT_FALSE(blocks[0]->uniqueColor);
        EXPECT_FALSE(blocks[0]->socaColor);
        EXPECT_TRUE(page.skipped.empty());
    }
}

TEST_F(RasterBlocks, TheObjectOrderPassesOverAMarkedObjectWithoutABox) {
    add({{100, 100}, {200, 120}}, true);
    auto boxless = std::make_unique<woxLineObject>();
    boxless->setRasterize(true);
    items.push_back({boxless.get(), nullptr});
    add({{205, 100}, {300, 120}}, true);
    const auto list = find(woxPDFRasterBlocks::kSimpleByObjectOrder);
    const auto blocks = blocksOf(list.get());
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0]->objectCount, 2);
    EXPECT_EQ(*blocks[0]->bbox, (_BBox{{100, 100}, {300, 120}}));
}

TEST_F(RasterBlocks, ABlockWithinAnotherIsAbsorbedWhateverTheMethod) {
    for (const int method :
         {woxPDFRasterBlocks::kSimple, woxPDFRasterBlocks::kNonOverlapping, woxPDFRasterBlocks::kSimpleByObjectOrder}) {
        SCOPED_TRACE(method);
        items.clear();
        add({{100, 100}, {500, 500}}, true);
        add({{1000, 1000}, {1010, 1010}}, false);
        add({{600, 300}, {610, 310}}, true);
        // Inside the first block once it is grown by the tolerance, and of another colour.
        add({{510, 510}, {515, 515}}, true, 0x0000FF);
        const auto list = find(method);
        const auto blocks = blocksOf(list.get());
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(*blocks[0]->bbox, (_BBox{{100, 100}, {515, 515}}));
        EXPECT_EQ(blocks[0]->objectCount, 2);
        EXPECT_FALSE(blocks[0]->uniqueColor);
        EXPECT_EQ(*blocks[1]->bbox, (_BBox{{600, 300}, {610, 310}}));
    }
}

TEST_F(RasterBlocks, BlocksBeyondThePageEdgeAreAbsorbedAsBefore) {
    // Cut to the page, both boxes end left of where they begin; the first reaches the second all the same.
    for (const int method : {woxPDFRasterBlocks::kNonOverlapping, woxPDFRasterBlocks::kSimpleByObjectOrder}) {
        SCOPED_TRACE(method);
        items.clear();
        add({{3000, 100}, {3100, 120}}, true);
        add({{3200, 100}, {3300, 120}}, true);
        add({{100, 100}, {200, 120}}, true);
        const auto list = find(method);
        const auto blocks = blocksOf(list.get());
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[method == woxPDFRasterBlocks::kNonOverlapping ? 1 : 0]->objectCount, 2);
    }
}

TEST_F(RasterBlocks, TheSimpleMethodsTraceEachKeptBlockWithItsObjects) {
    add({{100, 100}, {200, 120}}, true);
    add({{100, 300}, {200, 320}}, true);
    for (const auto& [method, counted] :
         {std::pair{woxPDFRasterBlocks::kSimple, true}, std::pair{woxPDFRasterBlocks::kSimpleByObjectOrder, false}}) {
        SCOPED_TRACE(method);
        startLog("ALL");
        logging = {true, true};
        find(method);
        const std::string log = finishLog();
        EXPECT_THAT(log, testing::HasSubstr("\nRasterBlockId=1, UniqueColor=Y, SOCAColor=Y, Top-Left:(100.00,100.00), "
                                            "Bottom-Right:(200.00,120.00)\n\tobject\nRasterBlockId=2,"));
        EXPECT_EQ(log.find("Number of RasterBlocks before deleting Embedded Blocks: 2") != std::string::npos, counted);
        EXPECT_EQ(log.find("Number of RasterBlocks after deleting Embedded Blocks: 2") != std::string::npos, counted);
    }
}

TEST_F(RasterBlocks, TheNonOverlappingMethodTracesItsMergesAndPrunesForDevelopers) {
    add({{100, 10}, {200, 20}}, false);  // above the core, and pruned
    add({{100, 100}, {200, 120}}, true);
    add({{210, 100}, {300, 120}}, true);  // 10 units on, within the tolerance
    startLog("ALL");
    logging = {true, false};
    find();
    const std::string log = finishLog();
    for (const char* line : {"\nTry to delete non overlapping objects that occur above current raster Block\n\tobject",
                             "\nMerging Objects\n\tCombine\n\t\tRasterBlock=> TL=100.00,100.00 BR=200.00,120.00, "
                             "TLWithTolerance=80.00,80.00 "
                             "BRWithTolerance=220.00,140.00\n\t\tobjectCombine=Y",
                             ", Colorspace=RGB, Color=0x00000000"}) {
        EXPECT_THAT(log, testing::HasSubstr(line));
    }
}

TEST_F(RasterBlocks, AbsorbsEmbeddedBlocksAmongManyWithoutComparingEveryPair) {
    // A map of 40,000 small marked marks, each cut off from the next by an unmarked one, and one large block over
    // the first of them.
    media = {10000, 10000};
    add({{0, 0}, {995, 995}}, true);
    for (int row = 0; row < 200; ++row) {
        for (int column = 0; column < 200; ++column) {
            const float x = static_cast<float>(column) * 50, y = static_cast<float>(row) * 50;
            add({{x, y}, {x + 2, y + 2}}, false);
            add({{x + 4, y + 4}, {x + 6, y + 6}}, true);
        }
    }
    const auto list = find(woxPDFRasterBlocks::kSimpleByObjectOrder);
    const auto blocks = blocksOf(list.get());
    // The large block grown by the tolerance holds the marks that end by 1015: 21 x 21 of them.
    ASSERT_EQ(blocks.size(), 40000u - 21 * 21 + 1);
    EXPECT_EQ(*blocks[0]->bbox, (_BBox{{0, 0}, {1006, 1006}}));
    EXPECT_EQ(blocks[0]->objectCount, 1 + 21 * 21);
    EXPECT_EQ(*blocks[1]->bbox, (_BBox{{1054, 4}, {1056, 6}}));
}

class PageRasterBlocks : public test::PdfPageTest {
protected:
    /// Every object left to the raster output lies in a block, so the page shows it.
    void expectEveryMarkedObjectInABlock() {
        const auto blocks = blocksOf(page->getRasterBlocks());
        for (woxGraphicObject* object : objects()) {
            if (!object->hasTobeRasterized() || !object->getBBox()) continue;
            const _BBox& box = *object->getBBox();
            EXPECT_TRUE(std::ranges::any_of(blocks, [&](const _RBBox* block) {
                return block->bbox->min.x <= box.min.x && block->bbox->min.y <= box.min.y &&
                       box.max.x <= block->bbox->max.x && box.max.y <= block->bbox->max.y;
            })) << page->getObjectLogInfo(object);
        }
    }
};

TEST_F(PageRasterBlocks, EachMethodGroupsTheRasterisedAreasOfAPage) {
    theIni().setMaxVectorObjects(0);
    theIni().setPrivateKey("UseGD");
    // Two triangles side by side at the top, 4 points apart, with one at the bottom drawn between them, and a
    // rule that stays vector.
    const char* content =
        "0 g 10 150 m 30 150 l 30 170 l h f 10 10 m 30 10 l 30 30 l h f 34 150 m 54 150 l 54 170 l h f "
        "0 0 1 rg 100 100 80 1 re f";
    test::PdfPageFile file;
    for (const auto& [method, count] :
         {std::pair{woxPDFRasterBlocks::kSimple, 2}, std::pair{woxPDFRasterBlocks::kSimpleByObjectOrder, 3},
          std::pair{woxPDFRasterBlocks::kNonOverlapping, 2}}) {
        SCOPED_TRACE(method);
        // Parsed for page images drawn object by object, which have no analysis, and then analysed by the method.
        theIni().setOutputFormat(OutputFormat::AFP);
        theIni().setCodedOutput("off");
        ASSERT_TRUE(parse("areas.pdf", file.text("", content)));
        ASSERT_EQ(page->getRasterBlocks(), nullptr);
        theIni().setCodedOutput("on");
        ASSERT_EQ(page->findBoundingBox(), 4);
        page->findRasterBlocks(method);
        const auto blocks = blocksOf(page->getRasterBlocks());
        ASSERT_EQ(blocks.size(), static_cast<size_t>(count));
        // The first block holds the triangles at the top, and the union of the blocks reaches the bottom one.
        EXPECT_NEAR(blocks[0]->bbox->min.x, 10, 2);
        EXPECT_NEAR(blocks[0]->bbox->max.x, count == 2 ? 54 : 30, 2);
        EXPECT_NEAR(page->getMinRaster().y, 30, 2);
        EXPECT_NEAR(page->getMaxRaster().y, 190, 2);
        EXPECT_TRUE(blocks[0]->uniqueColor);
        expectEveryMarkedObjectInABlock();
        for (woxGraphicObject* object : objects()) {
            EXPECT_EQ(object->hasTobeRasterized(), object->getType() == GraphObjectType::Area);
        }
    }
}

TEST_F(PageRasterBlocks, TextsBeneathAMarkedImageAreBoxedAsAFullWalkBoxesThem) {
    // Without a log, the page measures a text only when a soft mask or a block asks for its box.
    ASSERT_EQ(theLog().getLogFlags(), LogFlag::None);
    ASSERT_FALSE(theIni().isDevTest());
    theIni().setOutputFormat(OutputFormat::PDF);
    // A soft-masked image is marked for what lies beneath it, one with a colour key for itself.
    const std::string grey = "/Type /XObject /Subtype /Image /ColorSpace /DeviceGray /BitsPerComponent 8 ";
    for (const bool masked : {true, false}) {
        SCOPED_TRACE(masked ? "soft mask" : "colour key");
        test::PdfPageFile file;
        const int mask = file.addStream(grey + "/Width 2 /Height 2", std::string("\x00\xff\xff\x00", 4));
        const int image = masked ? file.addStream(grey + "/Width 2 /Height 2 /SMask " + std::to_string(mask) + " 0 R",
                                                  std::string(4, '\x40'))
                                 : file.addStream(grey + "/Width 2 /Height 2 /Mask [255 255]", std::string(4, '\x40'));
        // A face of its own, for the box is measured with the font's program.
        const std::string program = test::readFile(test::programPath("extfont/LiberationSerif-Italic.ttf"));
        const int fontFile = file.addStream("/Length1 " + std::to_string(program.size()), program);
        const int descriptor = file.add(
            "<< /Type /FontDescriptor /FontName /LiberationSerif-Italic /Flags 32 /FontBBox [-200 -300 1100 1000] "
            "/ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 " +
            std::to_string(fontFile) + " 0 R >>");
        const std::string resources = "/XObject << /Im1 " + std::to_string(image) +
                                      " 0 R >> /Font << /F1 << /Type /Font /Subtype /TrueType /BaseFont "
                                      "/LiberationSerif-Italic /Encoding /WinAnsiEncoding /FontDescriptor " +
                                      std::to_string(descriptor) + " 0 R >> >>";
        ASSERT_TRUE(parse("beneath.pdf", file.text(resources,
                                                   "BT /F1 12 Tf 60 100 Td (Beneath) Tj ET "
                                                   "BT /F1 12 Tf 10 10 Td (Apart) Tj ET "
                                                   "q 100 0 0 100 50 50 cm /Im1 Do Q")));
        std::vector<woxGraphicObject*> texts, images;
        for (woxGraphicObject* object : objects()) {
            (object->getType() == GraphObjectType::Text ? texts : images).push_back(object);
        }
        ASSERT_EQ(texts.size(), 2u);
        ASSERT_EQ(images.size(), 1u);
        // The image's block takes in the text beneath it, and leaves the other one to the output.
        EXPECT_TRUE(images[0]->hasTobeRasterized());
        EXPECT_TRUE(texts[0]->hasTobeRasterized());
        EXPECT_FALSE(texts[1]->hasTobeRasterized());
        const auto bound = blocksOf(page->getRasterBlocks());
        ASSERT_EQ(bound.size(), 1u);
        ASSERT_TRUE(bound[0]->bbox && texts[0]->getBBox());
        const _BBox block = *bound[0]->bbox;
        const _BBox beneath = *texts[0]->getBBox();
        EXPECT_TRUE(block.min.x <= beneath.min.x && block.min.y <= beneath.min.y && beneath.max.x <= block.max.x &&
                    beneath.max.y <= block.max.y);
        EXPECT_EQ(bound[0]->objectCount, 2);

        // A walk that measures every text finds the same block.
        page->findBoundingBox();
        page->findRasterBlocks(woxPDFRasterBlocks::kNonOverlapping);
        const auto again = blocksOf(page->getRasterBlocks());
        ASSERT_EQ(again.size(), 1u);
        ASSERT_TRUE(again[0]->bbox);
        EXPECT_EQ(*again[0]->bbox, block);
        EXPECT_EQ(again[0]->objectCount, 2);
    }
}

TEST_F(PageRasterBlocks, ListsTheObjectsInBothOrdersForDevelopers) {
    theIni().setOutputFormat(OutputFormat::AFP);
    theIni().setDevTestLevel("10");
    startLog("ALL");
    test::PdfPageFile file;
    ASSERT_TRUE(parse("sorted.pdf", file.text("", "0 g 100 100 50 50 re f 20 20 60 1 re f")));
    const std::string log = finishLog();
    const size_t topLeft = log.find("\nList of Objects, Sorted by Top Left Position");
    const size_t bottomRight = log.find("\nList of Objects, Sorted by Bottom Right Position");
    ASSERT_NE(topLeft, std::string::npos);
    ASSERT_NE(bottomRight, std::string::npos);
    ASSERT_LT(topLeft, bottomRight);
    // Each object of the page once in each list.
    const auto entries = [&](size_t from, size_t to) {
        size_t count = 0;
        for (size_t at = log.find("\n\t", from); at < to; at = log.find("\n\t", at + 1)) ++count;
        return count;
    };
    EXPECT_EQ(entries(topLeft, bottomRight), 2u);
    EXPECT_GE(entries(bottomRight, log.size()), 2u);
}

TEST_F(PageRasterBlocks, CodedOutputGetsABlockAroundTheShadingAndLeavesTheRuleVector) {
    theIni().setOutputFormat(OutputFormat::AFP);
    test::PdfPageFile file;
    const std::string shading =
        "/Shading << /Sh1 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [20 0 120 0] /Function << "
        "/FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [0 0 0] /N 1 >> >> >>";
    ASSERT_TRUE(parse("page.pdf", file.text(shading, "q 20 100 100 80 re W n /Sh1 sh Q 0 0 1 rg 20 10 150 2 re f")));
    woxLinkedList<_RBBox>* blocks = page->getRasterBlocks();
    ASSERT_TRUE(blocks);
    ASSERT_EQ(blocks->getCount(), 1);
    const _RBBox& block = *blocks->getFirst()->getInfo();
    ASSERT_TRUE(block.bbox);
    // The shading's box holds the page origin; y is counted down from the top of the 200-point page.
    EXPECT_NEAR(block.bbox->max.x, 120, 2);
    EXPECT_NEAR(block.bbox->max.y, 100, 2);
    EXPECT_FALSE(block.uniqueColor && block.socaColor);
    EXPECT_EQ(page->getMinRaster(), block.bbox->min);
    EXPECT_EQ(page->getMaxRaster(), block.bbox->max);
    for (woxGraphicObject* object : objects()) {
        if (object->getType() == GraphObjectType::Line) {
            EXPECT_FALSE(object->hasTobeRasterized());
        }
    }

    theIni().setOutputFormat(OutputFormat::ASCII);
    ASSERT_TRUE(parse("ascii.pdf", file.text(shading, "q 20 100 100 80 re W n /Sh1 sh Q")));
    EXPECT_EQ(page->getRasterBlocks(), nullptr);
}

TEST_F(PageRasterBlocks, AGradientEndingInBlackNeverGivesItsBlockOneColour) {
    theIni().setOutputFormat(OutputFormat::AFP);
    test::PdfPageFile file;
    const std::string shading =
        "/Shading << /Sh1 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [20 0 120 0] /Function << "
        "/FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [0 0 0] /N 1 >> >> >>";
    // Alone, and in a clip with a black fill beside it: black is a standard OCA colour, but a gradient is no one
    // colour, so its block is rendered in full.
    for (const char* content :
         {"q 20 100 100 80 re W n /Sh1 sh Q", "q 30 30 m 150 60 l 30 150 l h W n /Sh1 sh 0 g 20 0 150 150 re f Q"}) {
        ASSERT_TRUE(parse("black.pdf", file.text(shading, content))) << content;
        woxLinkedList<_RBBox>* blocks = page->getRasterBlocks();
        ASSERT_TRUE(blocks && blocks->getCount() == 1) << content;
        const _RBBox& block = *blocks->getFirst()->getInfo();
        EXPECT_FALSE(block.uniqueColor && block.socaColor) << content;
    }
}

}  // namespace
