#include "core/Parser/PDFParser/woxPDFRasterBlocks.h"

#include <gmock/gmock.h>

#include <memory>
#include <vector>

#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/General/woxIni.h"
#include "tests/core/Parser/PDFParser/PdfPageFile.h"
#include "tests/support/PoolTest.h"

namespace {

/// Remembers the skipped objects, and takes black for the only standard OCA colour.
class RecordingPage : public woxPDFRasterBlocks::Page {
public:
    bool isSOCAColor(woxGraphicObject* object) override { return object->getForeColor() == 0; }
    void addToSkipObjects(woxGraphicObject* object) override { skipped.push_back(object); }
    void chkSkipObjects(_RBBox*) override { ++finished; }
    std::string describe(woxGraphicObject*) override { return "object"; }
    bool isShading(woxGraphicObject* object) override { return object == shading; }

    std::vector<woxGraphicObject*> skipped;
    int finished = 0;
    woxGraphicObject* shading = nullptr;
};

/// An A4 page at 240 units per inch, written at 240 dots per inch: "ROGTolerance" 20 is 20 units.
class RasterBlocks : public test::PoolTest {
protected:
    template <typename Object = woxLineObject>
    Object& add(_BBox box, bool marked, long color = 0) {
        auto object = std::make_unique<Object>();
        object->setRasterize(marked);
        object->setForeColor(color);
        object->setFGColorSpace(woxColorSpace::RGB);
        boxes.push_back(std::make_unique<_BBox>(box));
        items.push_back({object.get(), boxes.back().get()});
        Object& added = *object;
        objects.push_back(std::move(object));
        return added;
    }

    std::unique_ptr<woxLinkedList<_RBBox>> find() {
        woxPDFRasterBlocks finder(page, {1984, 2806}, 20, 1, false);
        return finder.find(items, &area);
    }

    static std::vector<_RBBox*> blocksOf(woxLinkedList<_RBBox>* list) {
        std::vector<_RBBox*> blocks;
        for (auto* node = list ? list->getFirst() : nullptr; node; node = list->getNext(node)) {
            blocks.push_back(node->getInfo());
        }
        return blocks;
    }

    RecordingPage page;
    std::vector<std::unique_ptr<woxGraphicObject>> objects;
    std::vector<std::unique_ptr<_BBox>> boxes;
    std::vector<woxPDFRasterBlocks::Item> items;
    _BBox area{};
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

class PageRasterBlocks : public test::PdfPageTest {};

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
