#include <memory>
#include <vector>

#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Content/woxReferenceObject.h"
#include "core/DataStructures/Content/woxReferenceObjectList.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxResPSEG.h"
#include "tests/support/NullVisitor.h"
#include "tests/support/PoolTest.h"

namespace {

using Point = _woxFloatPoint;

/// Unlike a real output, it leaves the include positions as it finds them.
struct LineRecorder : test::NullVisitor {
    int writeLineObject(woxLineObject* line) override {
        positions.push_back(line->getIncludePos());
        rotation = line->getIAxisRot();
        return 0;
    }
    std::vector<Point> positions;
    int rotation = -1;
};

struct ReferenceList : test::PoolTest {
    std::unique_ptr<woxReferenceObjectList> include(woxVisitor::ObjectList& content, Point position) {
        auto list = std::make_unique<woxReferenceObjectList>();
        list->setParent(&resource);
        list->setObjectList(&content);
        list->setIncludePos(position);
        return list;
    }

    woxResPSEG resource{"S1LOGO"};
    woxVisitor::ObjectList objects{true};
    woxLineObject* line = objects.add(std::make_unique<woxLineObject>());
    LineRecorder recorder;
};

TEST_F(ReferenceList, OneInclusionDoesNotDisplaceTheNext) {
    include(objects, {100, 200})->write(&recorder);
    include(objects, {30, 40})->write(&recorder);
    EXPECT_EQ(recorder.positions, (std::vector<Point>{{100, 200}, {30, 40}}));
}

TEST_F(ReferenceList, ScalesAndTurnsAnObjectForTheWriteOnly) {
    theCoordinateSystem().setResolution(1440);
    line->setUnitsPerInch(240);
    line->setIncludePos(10, 20);
    line->setIAxisRot(180);
    const auto list = include(objects, {100, 200});
    list->setIncludedRotation(270);
    list->write(&recorder);

    EXPECT_EQ(recorder.positions, (std::vector<Point>{{160, 320}}));
    EXPECT_EQ(recorder.rotation, 90);
    EXPECT_EQ(line->getIncludePos(), (Point{10, 20}));
    EXPECT_EQ(line->getIAxisRot(), 180);
    EXPECT_EQ(line->getParent(), nullptr);
    EXPECT_EQ(resource.getIncludedRotation(), 0);

    list->setIncludedRotation(180);
    list->write(&recorder);
    EXPECT_EQ(recorder.rotation, 0);
}

TEST_F(ReferenceList, NestedInclusionsAddUpAndStayWritable) {
    woxVisitor::ObjectList outer(true);
    woxReferenceObjectList* nested = outer.add(include(objects, {1, 2}));
    include(outer, {100, 200})->write(&recorder);
    nested->write(&recorder);
    EXPECT_EQ(recorder.positions, (std::vector<Point>{{101, 202}, {1, 2}}));
}

/// Stands in for an image and its output: the output image that it makes is the left trim.
struct CroppingImage : woxImageObject {
    CroppingImage() : woxImageObject(theIni()) {}
    void write(woxVisitor*) override {
        if (getOPImageBuffer().empty()) {
            setOPImageBuffer({static_cast<uint8_t>(getLeftTrim())});
            ++outputsMade;
        }
        written.push_back(getOPImageBuffer().front());
    }
    int outputsMade = 0;
    std::vector<int> written;
};

struct Reference : test::PoolTest {
    Reference() {
        trimmed.setObject(&image);
        trimmed.setLeftTrim(10);
        whole.setObject(&image);
    }

    CroppingImage image;
    woxReferenceObject trimmed;
    woxReferenceObject whole;
    test::NullVisitor visitor;
};

TEST_F(Reference, KeepsItsTrimmedOutputToItself) {
    trimmed.write(&visitor);
    whole.write(&visitor);
    trimmed.write(&visitor);
    EXPECT_EQ(image.written, (std::vector<int>{10, 0, 10}));
    EXPECT_EQ(image.outputsMade, 2);
    EXPECT_EQ(image.getOPImageLength(), 0u);
}

TEST_F(Reference, IsNotCroppedByTheImagesFirstPlacement) {
    image.setLeftTrim(5);
    image.write(&visitor);
    whole.write(&visitor);
    EXPECT_EQ(image.written, (std::vector<int>{5, 0}));
}

TEST_F(Reference, BoxTurnsAboutTheIncludePosition) {
    const struct {
        uint16_t rotation;
        _BBox box;
    } cases[] = {{0, {{50, 60}, {350, 160}}},
                 {90, {{-50, 60}, {50, 360}}},
                 {180, {{-250, -40}, {50, 60}}},
                 {270, {{50, -240}, {150, 60}}}};
    for (const auto& c : cases) {
        woxReferenceObject reference;
        reference.setIncludePos(50, 60);
        reference.setObjectSize({300, 100});
        reference.setIAxisRot(c.rotation);
        EXPECT_EQ(*reference.getBBox(), c.box) << c.rotation;
    }
}

}  // namespace

/// Keeps the size that the reference gave the image.
struct SizeRecorder : test::NullVisitor {
    int writeImageObject(woxImageObject* image) override {
        size = image->getSize();
        return 0;
    }
    tagSIZE size{};
};

TEST_F(Reference, GivesTheImageItsSizeBeyondSixteenBits) {
    // A full-page image of an A2 page at 2880 units an inch.
    woxImageObject shared{theIni()};
    woxReferenceObject reference;
    reference.setObject(&shared);
    reference.setObjectSize({47640, 67392});
    SizeRecorder recorder;
    reference.write(&recorder);
    EXPECT_EQ(recorder.size.cx, 47640);
    EXPECT_EQ(recorder.size.cy, 67392);
}
