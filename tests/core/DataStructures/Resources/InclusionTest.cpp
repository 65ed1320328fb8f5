#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Content/woxBoxObject.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "core/DataStructures/Content/woxReferenceObjectList.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Resources/woxIncludedRes.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Resources/woxResGOCA.h"
#include "core/DataStructures/Resources/woxResObjectContainer.h"
#include "core/DataStructures/Resources/woxResOverlay.h"
#include "core/DataStructures/Resources/woxResPSEG.h"
#include "deplibs/wox/common/woxText.h"
#include "tests/support/NullVisitor.h"
#include "tests/support/PoolTest.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class Recorder : public test::NullVisitor {
public:
    int writeObjectReference(woxIncludedRes*, bool) override { return expands ? kExpandResource : 0; }
    int writeIndirectObjectReference(woxIncludedRes* entry) override { return note(entry->getResName()); }
    int writeIndirectObjectReference(woxMappedRes* entry) override { return note(entry->getMappedResName()); }

    int writeBoxObject(woxBoxObject* box) override {
        return note(formatText("%s@%g", box->getParent()->getName(), box->getIncludePos().x));
    }
    void writeContainerObject(woxContainerObject* container) override {
        note(formatText("%ld wide@%g", container->getSize().cx, container->getIncludePos().x));
        turns.push_back(container->getIAxisRot());
    }

    bool expands = true;
    std::vector<std::string> seen;
    std::vector<uint16_t> turns;

private:
    int note(std::string what) {
        seen.push_back(std::move(what));
        return 0;
    }
};

enum class Placed { Directly, ThroughList };

woxIncludedRes& include(woxMedia& media, woxRes& resource, float x, Placed placed) {
    auto made =
        std::make_unique<woxIncludedRes>(_woxFloatPoint{x, 0}, &resource, resource.getName(), resource.getType());
    woxIncludedRes& entry = *made;
    media.addInclRes(std::move(made));
    if (placed == Placed::ThroughList) {
        auto list = std::make_unique<woxReferenceObjectList>();
        entry.setMediaReferenceObject(list.get());
        media.addObject(std::move(list));
    }
    return entry;
}

class Inclusion : public test::PoolTest {
protected:
    Inclusion() {
        form.addObject(std::make_unique<woxBoxObject>());
        logo.addObject(std::make_unique<woxBoxObject>());
    }

    std::vector<std::string> write(woxPtocaPage& page) {
        page.write(&visitor);
        return std::exchange(visitor.seen, {});
    }

    woxResOverlay form{"FORM"};
    woxResOverlay logo{"LOGO"};
    woxPtocaPage page{theIni()};
    Recorder visitor;
};

class EachInclusion : public Inclusion, public ::testing::WithParamInterface<Placed> {};

TEST_P(EachInclusion, AnOverlayAppearsAtEveryPlace) {
    woxPtocaPage next{theIni()};
    include(page, form, 10, GetParam());
    include(page, form, 200, GetParam());
    include(next, form, 3000, GetParam());

    EXPECT_THAT(write(page), ElementsAre("FORM@10", "FORM@200"));
    EXPECT_THAT(write(next), ElementsAre("FORM@3000"));
    EXPECT_EQ(form.getParent(), nullptr) << "the page ends before the overlay does";
}

TEST_P(EachInclusion, AContainerKeepsTheSizeOfEveryPlace) {
    woxResObjectContainer photo("PHOTO");
    photo.addObject(std::make_unique<woxContainerObject>(theIni()));
    include(page, photo, 10, GetParam()).setObjectSize(240, 240);
    include(page, photo, 200, GetParam()).setObjectSize(480, 480);
    EXPECT_THAT(write(page), ElementsAre("240 wide@10", "480 wide@200"));
}

TEST_P(EachInclusion, AContainerIsTurnedOnceByItsInclusion) {
    woxResObjectContainer photo("PHOTO");
    photo.addObject(std::make_unique<woxContainerObject>(theIni()));
    for (const uint16_t degrees : {0, 90, 180, 270}) {
        woxIncludedRes& entry = include(page, photo, 10, GetParam());
        entry.setXOrientation(degrees);
        entry.setYOrientation((degrees + 90) % 360);
    }
    write(page);
    EXPECT_THAT(visitor.turns, ElementsAre(0, 90, 180, 270));
}

TEST_P(EachInclusion, OverlaysThatIncludeEachOtherAreWrittenOnce) {
    startLog("2");
    include(form, form, 0, GetParam());
    include(form, logo, 0, GetParam());
    include(logo, form, 0, GetParam());
    include(page, form, 0, GetParam());
    include(page, logo, 0, GetParam());

    form.fixAbsPosition(theCoordinateSystem());
    EXPECT_THAT(write(page), ::testing::UnorderedElementsAre("FORM@0", "LOGO@0", "LOGO@0", "FORM@0"));
    EXPECT_THAT(finishLog(), HasSubstr("Resource (FORM) includes itself"));
}

INSTANTIATE_TEST_SUITE_P(Placing, EachInclusion, ::testing::Values(Placed::Directly, Placed::ThroughList));

TEST_F(Inclusion, AnOutputThatKeepsReferencesLearnsWhatTheOverlayNeeds) {
    visitor.expands = false;
    form.addMappedRes(std::make_unique<woxMappedRes>(1, woxRes::ResType::Font, "X0FONT"));
    include(form, logo, 0, Placed::Directly);
    include(form, form, 0, Placed::Directly);
    include(page, form, 0, Placed::Directly);
    EXPECT_THAT(write(page), ElementsAre("FORM", "X0FONT", "LOGO"));
}

TEST_F(Inclusion, APageSegmentIsWrittenOnlyOnceItIsFixed) {
    woxResPSEG segment("S1");
    segment.addObject(std::make_unique<woxBoxObject>());
    segment.write(&visitor, {5, 0});
    EXPECT_EQ(console.take(), "Warning! fixAbsPosition() not called. Not able to display PSEG.");

    segment.fixAbsPosition(theCoordinateSystem());
    segment.write(&visitor, {6, 0});
    EXPECT_THAT(visitor.seen, ElementsAre("S1@6"));
    EXPECT_EQ(segment.getObjectList()->getElementAt(0)->getParent(), nullptr);
}

TEST_F(Inclusion, AGraphicsResourceIsWrittenOnlyForOutputsThatDrawIt) {
    woxResGOCA graphics("G1");
    graphics.addObject(std::make_unique<woxBoxObject>());
    theIni().setOutputFormat(OutputFormat::ASCII);
    graphics.write(&visitor, {});
    EXPECT_THAT(visitor.seen, IsEmpty());

    theIni().setOutputFormat(OutputFormat::PDFUA);
    graphics.write(&visitor, {});
    EXPECT_THAT(visitor.seen, ElementsAre("G1@0"));
}

TEST_F(Inclusion, AWalkPassesOverOtherKindsAndRemovedObjects) {
    woxResObjectContainer resource;
    resource.addObject(std::make_unique<woxBoxObject>());
    for (int i = 0; i < 3; ++i) resource.addObject(std::make_unique<woxContainerObject>(theIni()));
    const auto& objects = *resource.getObjectList();
    objects.getElementAt(2)->setRemove(true);

    EXPECT_EQ(resource.getFirstContainer(), objects.getElementAt(1));
    EXPECT_EQ(resource.getNextContainer(), objects.getElementAt(3));
    resource.removeAllObjects();
    EXPECT_EQ(resource.getNextContainer(), nullptr);
}

}  // namespace
