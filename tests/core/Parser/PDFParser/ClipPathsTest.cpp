#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "core/Base/woxFormats.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/Parser/PDFParser/woxPDFClipRegion.h"
#include "tests/core/Parser/PDFParser/PdfPageFile.h"

// The clips of a PDF page: the paths that each one narrows, and the region that a clip's path lets show.

namespace {

using test::PdfPageFile;

class ClipPaths : public test::PdfPageTest {
protected:
    std::vector<woxBeginControlObject*> clips() const {
        std::vector<woxBeginControlObject*> found;
        for (woxGraphicObject* object : objects()) {
            if (object->getType() == GraphObjectType::BeginControl) {
                found.push_back(static_cast<woxBeginControlObject*>(object));
            }
        }
        return found;
    }
};

TEST_F(ClipPaths, AClipSetWhileAnotherHoldsCarriesThePathsThatItNarrows) {
    const struct {
        const char* name;
        const char* content;
        std::vector<size_t> enclosing;  ///< of each clip, in page order
    } cases[] = {
        // The box of a form or of a pattern's cell is such a clip.
        {"inside a triangle",
         "q 20 20 m 180 20 l 100 180 l h W n q 0 0 100 100 re W n 0 g 0 0 200 200 re f Q Q",
         {0, 1, 0}},
        {"inside a triangle in one state",
         "20 20 m 180 20 l 100 180 l h W n 0 0 100 100 re W n 0 g 0 0 200 200 re f",
         {0, 1}},
        {"inside a triangle, then a ring",
         "q 20 20 m 180 20 l 100 180 l h W n 10 10 100 100 re 30 30 20 20 re W* n "
         "0 0 60 60 re W n 0 g 0 0 200 200 re f Q",
         {0, 1, 2}},
        // A rectangle along the page's axes that holds the new clip cuts nothing of it.
        {"inside a rectangle",
         "q 10 10 180 180 re W n q 20 20 m 180 20 l 100 180 l h W n 0 g 0 0 200 200 re f Q Q",
         {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PdfPageFile file;
        ASSERT_TRUE(parse("clips.pdf", file.text("", c.content)));
        std::vector<size_t> enclosing;
        for (const woxBeginControlObject* clip : clips()) enclosing.push_back(clip->getEnclosingClips().size());
        EXPECT_EQ(enclosing, c.enclosing);
    }
}

// PDF output writes the triangle as a clip; AFP output cannot, and draws what the triangle cuts as an image.
TEST_F(ClipPaths, OnlyTheOutputsThatCannotClipRasteriseWhatAPathCutsWithinItsBox) {
    const char* content = "q 20 20 m 180 20 l 100 180 l h W n 0 g 90 40 20 20 re f 20 20 160 20 re f Q";
    for (const OutputFormat format : {OutputFormat::PDF, OutputFormat::AFP}) {
        SCOPED_TRACE(format == OutputFormat::PDF ? "PDF" : "AFP");
        theIni().setOutputFormat(format);
        PdfPageFile file;
        ASSERT_TRUE(parse("triangle.pdf", file.text("", content)));
        std::vector<bool> rasterised;
        for (woxGraphicObject* object : objects()) {
            if (object->getType() != GraphObjectType::BeginControl && object->getType() != GraphObjectType::EndControl)
                rasterised.push_back(object->hasTobeRasterized());
        }
        // The square well inside the triangle, then the band along its foot, whose ends the triangle cuts off.
        EXPECT_EQ(rasterised, (std::vector<bool>{false, format == OutputFormat::AFP}));
    }
}

TEST_F(ClipPaths, TheRegionOfAClipHoldsOnlyTheBoxesThatItsPathAndRuleLetShow) {
    // The page is 200 points high, and its device counts y down.
    constexpr const char* kRing = "20 20 160 160 re 60 60 80 80 re";
    constexpr const char* kCircle =
        "180 100 m 180 144.18 144.18 180 100 180 c 55.82 180 20 144.18 20 100 c "
        "20 55.82 55.82 20 100 20 c 144.18 20 180 55.82 180 100 c h";
    const struct {
        const char* name;
        std::string clip;
        _BBox box;
        bool holds;
    } cases[] = {
        {"even-odd ring, in its hole", kRing + std::string(" W* n"), {{80, 80}, {120, 120}}, false},
        {"even-odd ring, in its frame", kRing + std::string(" W* n"), {{25, 25}, {50, 50}}, true},
        {"even-odd ring, across its inner edge", kRing + std::string(" W* n"), {{50, 90}, {70, 110}}, false},
        {"non-zero ring, in its hole", kRing + std::string(" W n"), {{80, 80}, {120, 120}}, true},
        {"circle, in its middle", kCircle + std::string(" W n"), {{60, 60}, {140, 140}}, true},
        {"circle, in a corner of its box", kCircle + std::string(" W n"), {{22, 22}, {40, 40}}, false},
        {"circle, beyond it", kCircle + std::string(" W n"), {{150, 10}, {190, 30}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PdfPageFile file;
        ASSERT_TRUE(parse("clip.pdf", file.text("", c.clip + " 0 g 0 0 200 200 re f")));
        ASSERT_EQ(clips().size(), 1U);
        ASSERT_TRUE(clips()[0]->getClipObject());
        EXPECT_EQ(woxPDFClipRegion(*clips()[0]->getClipObject()).holds(c.box), c.holds);
    }
}

}  // namespace
