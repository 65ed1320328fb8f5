#include <cmath>
#include <memory>
#include <string>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxBoxObject.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "core/DataStructures/Content/woxCurveObject.h"
#include "core/DataStructures/Content/woxCurvedLineObjects.h"
#include "core/DataStructures/Content/woxMarkerObject.h"
#include "tests/support/NullVisitor.h"
#include "tests/support/PoolTest.h"

namespace {

using Area = test::PoolTest;
using Fill = woxAreaObject::eFillType;

template <typename... Objects>
std::unique_ptr<woxAreaObject> areaOf() {
    auto area = std::make_unique<woxAreaObject>();
    (area->addObject(std::make_unique<Objects>()), ...);
    return area;
}

struct Recorder : test::NullVisitor {
    int beginAreaObject(woxAreaObject*) override { return record("["); }
    void endAreaObject(woxAreaObject*) override { record("]"); }
    int writeLineObject(woxLineObject* line) override {
        return record("line@" + std::to_string(std::lround(line->getIncludePos().x)));
    }
    int writeBoxObject(woxBoxObject*) override { return record("box"); }
    int writeFilletObject(woxFilletObject*) override { return record("fillet"); }
    int writeFullArcObject(woxFullArcObject*) override { return record("full"); }
    int writePartialArcObject(woxPartialArcObject*) override { return record("partial"); }
    int writeMarkerObject(woxMarkerObject*) override { return record("marker"); }
    void writeCurveObject(woxCurveObject*) override { record("curve"); }

    int record(const std::string& call) {
        calls += call + ' ';
        return 0;
    }
    std::string calls;
};

TEST_F(Area, WritesItsObjectsInOrderAtItsOwnIncludePosition) {
    const auto area = areaOf<woxLineObject, woxBoxObject, woxFilletObject, woxFullArcObject, woxPartialArcObject,
                             woxMarkerObject, woxCurveObject>();
    area->getObjectList()->insert(static_cast<woxGraphicObject*>(nullptr), 1);
    area->setIncludePos(7, 0);
    area->fixAbsPosition(theCoordinateSystem());

    Recorder recorder;
    area->write(&recorder);
    EXPECT_EQ(recorder.calls, "[ line@7 box fillet full partial marker curve ] ");
    EXPECT_EQ(console.take(), "Warning! Cannot display null goca object.\n");
}

TEST_F(Area, WritesNothingWhenSuppressedOrEmpty) {
    Recorder recorder;
    const auto area = areaOf<woxLineObject>();
    area->setSuppress(true);
    area->write(&recorder);
    woxAreaObject().write(&recorder);
    EXPECT_EQ(recorder.calls, "");
}

TEST_F(Area, CountsGOCAObjectsOnce) {
    const auto filled = areaOf<woxLineObject, woxLineObject>();
    EXPECT_EQ(filled->getGOCAObjectCount(theIni()), 7);
    filled->addObject(std::make_unique<woxLineObject>());
    EXPECT_EQ(filled->getGOCAObjectCount(theIni()), 7);

    const auto stroked = areaOf<woxLineObject, woxLineObject>();
    stroked->setLineWidth(1);
    EXPECT_EQ(stroked->getGOCAObjectCount(theIni()), 8);
}

TEST_F(Area, CountsCurvesSubpathBracketsAndStructuredFields) {
    EXPECT_EQ(woxCurveObject().getGOCAOrderCount(100), (woxGOCAOrderCount{3, 410}));

    // 2100 points make a move and 34 polylines, which need two fields.
    theIni().setCurveSamplingFactor(2100);
    const auto area = areaOf<woxCurveObject, woxEndControlObject>();
    auto begin = std::make_unique<woxBeginControlObject>();
    begin->addFlags(ControlFlag::FirstSubpath);
    area->addObject(std::move(begin));
    EXPECT_EQ(area->getGOCAObjectCount(theIni()), 35 + 1 + 3 + 2 * 2);
}

TEST_F(Area, IsRasterizedWhenGOCACannotDrawItOrItIsTooLarge) {
    theIni().setOutputFormat(OutputFormat::AFP);
    const struct {
        const char* what;
        int limit, subpaths;
        Fill fill;
        bool rectangle, horizontal, rasterized;
    } cases[] = {
        {"no vectors allowed", 0, 1, Fill::EvenOdd, true, false, true},
        {"over the limit", 7, 1, Fill::EvenOdd, true, false, true},
        {"at the limit", 8, 1, Fill::NonZeroWinding, true, false, false},
        {"a slanted segment", -1, 1, Fill::EvenOdd, false, false, true},
        {"a horizontal segment", -1, 1, Fill::NonZeroWinding, false, true, false},
        {"winding fill", -1, 2, Fill::NonZeroWinding, false, false, true},
        {"even-odd fill", -1, 2, Fill::EvenOdd, false, false, false},
    };
    for (const auto& c : cases) {
        theIni().setMaxVectorObjects(c.limit);
        const auto area = areaOf<woxLineObject, woxLineObject>();
        area->setSubPathCount(c.subpaths);
        area->setFillType(c.fill);
        area->setPathRectangle(c.rectangle);
        area->setPathHLine(c.horizontal);
        EXPECT_EQ(area->hasObjectTobeRasterized(1, theIni()), c.rasterized) << c.what;
    }
}

// PDF output draws any path as the input gives it: a page of slanted strokes drawn as an image took a minute.
TEST_F(Area, KeepsAFillByTheWindingRuleAndASlantedSegmentAsVectorsInPDFOutput) {
    for (const OutputFormat format : {OutputFormat::PDF, OutputFormat::PDFA, OutputFormat::PDFUA}) {
        theIni().setOutputFormat(format);
        const auto winding = areaOf<woxLineObject, woxLineObject>();
        winding->setSubPathCount(2);
        winding->setFillType(Fill::NonZeroWinding);
        EXPECT_FALSE(winding->hasObjectTobeRasterized(1, theIni()));

        const auto slanted = areaOf<woxLineObject>();
        slanted->setSubPathCount(1);
        slanted->setFillType(Fill::None);
        EXPECT_FALSE(slanted->hasObjectTobeRasterized(1, theIni()));
    }
}

TEST_F(Area, CountsDistinctColoursUpToALimit) {
    const auto area = areaOf<woxBeginControlObject>();
    area->setForeColor(woxOCAColor::Blue);
    for (const long color : {woxOCAColor::Red, woxOCAColor::Blue, woxOCAColor::Green}) {
        area->addObject(std::make_unique<woxLineObject>(_woxFloatPoint(), 1, 1, color, true));
    }
    EXPECT_EQ(area->getUniqueColorsCount(woxAreaObject::kNoLimit, theIni()), 3);
    EXPECT_EQ(area->getUniqueColorsCount(2, theIni()), 2);
    EXPECT_EQ(area->getUniqueColorsCount(0, theIni()), 0);
    EXPECT_EQ(area->getUniqueColorsCount(-2, theIni()), -1);
}

}  // namespace
