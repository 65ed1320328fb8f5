#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "tests/core/Parser/PDFParser/PdfPageFile.h"

namespace {

using test::PdfPageFile;
using ::testing::HasSubstr;
using woxColorSpace = woxGraphicObject::woxColorSpace;

class GraphicsState : public test::PdfPageTest {
protected:
    /// The lines of the page, also those of the paths that dashed lines become.
    std::vector<woxLineObject*> lines() const {
        std::vector<woxLineObject*> found;
        for (woxGraphicObject* object : objects()) {
            if (auto* line = dynamic_cast<woxLineObject*>(object)) found.push_back(line);
            const auto* area = dynamic_cast<woxAreaObject*>(object);
            if (!area || !area->getObjectList()) continue;
            for (woxGraphicObject* part : *area->getObjectList()) {
                if (auto* line = dynamic_cast<woxLineObject*>(part)) found.push_back(line);
            }
        }
        return found;
    }
};

TEST_F(GraphicsState, RestoringTheStateBringsBackItsDash) {
    PdfPageFile file;
    ASSERT_TRUE(parse("dash.pdf", file.text("", "q [3] 0 d 10 10 m 100 10 l S Q 10 50 m 100 50 l S")));
    const std::vector<woxLineObject*> drawn = lines();
    ASSERT_EQ(drawn.size(), 2U);
    EXPECT_THAT(drawn[0]->getDashArray(), ::testing::ElementsAre(3.0F));
    EXPECT_TRUE(drawn[1]->getDashArray().empty());
}

TEST_F(GraphicsState, LogsTheDashOnThePageWithThePhaseAsTheFileGivesIt) {
    startLog("PDFINFO");
    PdfPageFile file;
    ASSERT_TRUE(parse("scaled.pdf", file.text("", "q 3.333333 0 0 3.333333 0 0 cm [3 2] 1 d 3 3 m 30 3 l S Q")));
    EXPECT_THAT(finishLog(), HasSubstr("LineDashPattern: DashArray=(10.00 6.67) SP=1.00\r\n"));
    // The line itself starts its pattern at the phase on the page, like its lengths.
    const std::vector<woxLineObject*> drawn = lines();
    ASSERT_EQ(drawn.size(), 1U);
    EXPECT_EQ(drawn[0]->getDashStartPos(), 3);
}

TEST_F(GraphicsState, RoundAndSquareEndsOfDashesAreDrawnAsDash) {
    // The outputs draw dashes with flat ends: the ends that reach beyond each dash become part of it, at the cost of
    // the gap after it, so that the pattern keeps its length and the dashes their ink.
    struct Case {
        const char* content;
        std::vector<float> dash;
        int phase;
    };
    const Case cases[] = {
        {"6 w 1 J [0 12] 0 d", {6, 6}, 3},
        {"6 w 1 J [0.5 12] 0 d", {6.5F, 6}, 3},
        {"6 w 2 J [10 10] 4 d", {16, 4}, 7},
        {"6 w 1 J [10 4] 0 d", {14, 0}, 3},
        {"6 w 1 J [0 10 5] 0 d", {6, 4, 5, 0, 15, 0}, 3},
        {"6 w 0 J [0.5 12] 0 d", {0.5F, 12}, 0},
        {"0 w 1 J [2 3] 0 d", {2, 3}, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.content);
        PdfPageFile file;
        ASSERT_TRUE(parse("ends.pdf", file.text("", std::string(test.content) + " 10 10 m 150 10 l S")));
        const std::vector<woxLineObject*> drawn = lines();
        ASSERT_EQ(drawn.size(), 1U);
        EXPECT_THAT(drawn[0]->getDashArray(), ::testing::Pointwise(::testing::FloatEq(), test.dash));
        EXPECT_EQ(drawn[0]->getDashStartPos(), test.phase);
    }
}

TEST_F(GraphicsState, FillColoursTakeTheModelSpaceOfTheirAlternate) {
    struct Case {
        const char* name;
        const char* setColour;
        woxColorSpace space;
        unsigned long value;
    };
    const Case cases[] = {
        {"cmyk", "0 0 0 1 k", woxColorSpace::CMYK, 0xFF},
        {"separation over cmyk", "/Cmyk cs 1 scn", woxColorSpace::CMYK, 0xFF000000},
        {"separation over rgb", "/Rgb cs 1 scn", woxColorSpace::RGB, 0x0000FF},
        {"gray", "1 g", woxColorSpace::RGB, 0xFFFFFF},
        {"rgb", "0 0 1 rg", woxColorSpace::RGB, 0xFF0000},
    };
    const std::string resources =
        "/ColorSpace << "
        "/Cmyk [/Separation /Spot /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0 0 0] /N 1 >>] "
        "/Rgb [/Separation /Spot /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 0 0] /N 1 >>] >>";
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PdfPageFile file;
        ASSERT_TRUE(parse("colour.pdf", file.text(resources, std::string(test.setColour) + " 10 10 80 80 re f")));
        const std::vector<woxGraphicObject*> drawn = objects();
        ASSERT_EQ(drawn.size(), 1U);
        EXPECT_EQ(drawn[0]->getFGColorSpace(), test.space);
        EXPECT_EQ(static_cast<unsigned long>(drawn[0]->getForeColor()), test.value);
    }
}

// A clip whose box reaches beyond the range of int on the page is decided as one that ends at the page's edge. Its
// size and edges were cast to int as they were, which is undefined there: a clip that cut its fill at x = 50 passed
// for one of no width, and was left out.
TEST_F(GraphicsState, AClipReachingBeyondTheRangeOfIntegersIsDecidedAsOneThatEndsAtThePage) {
    PdfPageFile file;
    const auto decision = [&](const std::string& clip) {
        EXPECT_TRUE(parse("clip.pdf", file.text("", "q " + clip + " W n 0 0 1 rg 10 10 80 80 re f Q")));
        std::vector<bool> rasterised = {page->assertToBeRasterized()};
        for (woxGraphicObject* object : objects()) rasterised.push_back(object->hasTobeRasterized());
        return rasterised;
    };
    const std::string far = "196000000000000000000";
    const std::pair<std::string, std::string> clips[] = {
        {"-" + far + " -" + far + " 392000000000000000000 392000000000000000000 re", "-10 -10 220 220 re"},
        {"-" + far + " 0 m 50 0 l 50 200 l -" + far + " 200 l h", "-10 0 m 50 0 l 50 200 l -10 200 l h"},
    };
    for (const auto& [farClip, pageClip] : clips) {
        SCOPED_TRACE(farClip);
        EXPECT_EQ(decision(farClip), decision(pageClip));
    }
}

}  // namespace
