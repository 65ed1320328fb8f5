#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/DataStructures/Content/woxBoxObject.h"
#include "core/DataStructures/Document/woxIPSLPDPage.h"
#include "core/DataStructures/Document/woxMMDPage.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Document/woxTiffPage.h"
#include "core/DataStructures/Resources/woxIncludedRes.h"
#include "core/DataStructures/Resources/woxMediumMap.h"
#include "tests/support/PoolTest.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Modifications = woxMediumModifications;

class MediumMap : public test::PoolTest {
protected:
    MediumMap() {
        map.setXmBase(woxMediumMap::kTenInches);
        map.setXmUnits(2400);
        map.setPageOffsetPosition(7, 9);
    }

    /// A copy subgroup with modifications, and an overlay, of its own.
    Modifications& addSide(uint8_t id, uint8_t duplex, const char* overlay) {
        auto modifications = std::make_unique<Modifications>(id);
        Modifications& side = *modifications;
        side.setDuplexControl(duplex);
        side.addOverlayID(id);
        map.addMappedOverlay(id, overlay);
        map.addMediumModification(std::move(modifications));
        map.addCopySubgroup(id, id, id);
        map.formMMCOverlayList();
        return side;
    }

    void addPosition(int x, uint8_t controlId = 0, uint8_t flags = 0) {
        auto position = std::make_unique<woxPagePosition>(x, 0);
        position->setPageModificationControlId(controlId);
        position->setPageFlags(flags);
        map.addPagePosition(std::move(position));
    }

    void addControl(uint8_t id, char overlay) {
        auto includes = std::make_unique<woxPageModificationControl::IncludeList>(true);
        auto* include = includes->add(std::make_unique<_woxResourceObjectInclude>());
        include->objectType = _woxResourceObjectInclude::kOverlay;
        include->name[0] = overlay;
        auto control = std::make_unique<woxPageModificationControl>();
        control->setId(id);
        control->setResObjectIncludeList(std::move(includes));
        map.addPageModificationControl(std::move(control));
    }

    template <typename Page = woxPtocaPage>
    Page& print() {
        Page* page = pages.add(std::make_unique<Page>(theIni()));
        page->setResolution(240);
        page->getMedia().addObject(std::make_unique<woxBoxObject>());
        map.apply(page, &pages);
        return *page;
    }

    std::vector<long> offsetsOfNext(int count) {
        std::vector<long> offsets;
        while (count-- > 0) offsets.push_back(print().getMediumOffsetPosition().cx);
        return offsets;
    }

    /// The medium overlays of each page so far.
    std::vector<std::string> overlays() const {
        std::vector<std::string> result;
        for (woxPage* page : pages) {
            result.emplace_back();
            for (auto* entry : elementsOf(page->getMedia().getMediumInclResList()))
                result.back() += entry->getResName();
        }
        return result;
    }

    woxMediumMap map{"MAP"};
    woxLinkedList<woxPage> pages{true};
};

TEST_F(MediumMap, PagesTakeTheCopySubgroupsInTurnUntilTheMapIsInvokedAgain) {
    addSide(1, Modifications::kDuplex, "F");
    addSide(2, Modifications::kDuplex, "B");
    offsetsOfNext(3);
    map.resetLastCopyCount();
    EXPECT_STREQ(print().getActiveMediumMapName(), "MAP");
    EXPECT_THAT(overlays(), ElementsAre("F", "B", "F", "F"));
}

TEST_F(MediumMap, BothKindsOfDuplexHaveTwoSidesToASheet) {
    Modifications& side = addSide(1, Modifications::kDuplex, "F");
    side.setNupFormatControl(2);
    addPosition(1);
    addPosition(2);
    EXPECT_THAT(offsetsOfNext(4), ElementsAre(1, 2, 7, 7)) << "without a position the page offset holds";

    addPosition(3);
    addPosition(4);
    for (const uint8_t duplex : {Modifications::kDuplex, Modifications::kTumbleDuplex}) {
        side.setDuplexControl(duplex);
        map.resetMMPageNr();
        EXPECT_THAT(offsetsOfNext(5), ElementsAre(1, 2, 3, 4, 1));
    }

    side.setDuplexControl(0);
    side.setNupFormatControl(0);
    EXPECT_THAT(offsetsOfNext(2), ElementsAre(1, 1));
}

TEST_F(MediumMap, AConstantBackFollowsEachPageThatCanBeCopied) {
    addSide(1, Modifications::kDuplex, "F");
    Modifications& back = addSide(2, Modifications::kDuplex, "B");
    back.setConstantFormsControl(Modifications::kConstantForms);

    const woxPtocaPage& front = print();
    print<woxMMDPage>();
    print<woxIPSLPDPage>();
    EXPECT_THAT(overlays(), ElementsAre("F", "B", "F", "B", "F"));

    woxPage& backPage = *pages.getElementAt(1);
    EXPECT_TRUE(backPage.isConstantBack());
    EXPECT_EQ(backPage.getAppliedMedMod(), &back);
    EXPECT_EQ(backPage.getMedia().getObjectList(), nullptr);
    EXPECT_EQ(front.getObjectList()->getCount(), 1);
}

TEST_F(MediumMap, ThePagePositionChoosesThePageModificationControls) {
    addSide(1, Modifications::kSimplex, "F").setNupFormatControl(4);
    addControl(1, 'a');
    addControl(2, 'b');
    addPosition(0, 2);
    addPosition(0, 0xFF);
    addPosition(0, 9);
    addPosition(0, 1, woxPagePosition::kNoModificationControl);
    offsetsOfNext(4);
    EXPECT_THAT(overlays(), ElementsAre("Fb", "Fab", "F", "F"));
}

TEST_F(MediumMap, ScalesOffsetsByTheUnitBase) {
    addSide(1, Modifications::kSimplex, "F");
    map.setPageOffsetPosition(720, 0);
    const struct {
        uint8_t base;
        int16_t units;
        long offset;
        int resolution;
    } cases[] = {
        {woxMediumMap::kTenInches, 14400, 120, 1440},
        {woxMediumMap::kTenCentimetres, 945, 720, 238},
        {woxMediumMap::kNoUnitBase, 0, woxMedia::kNoMediumOffset, 0},
    };
    for (const auto& each : cases) {
        map.setXmBase(each.base);
        map.setXmUnits(each.units);
        EXPECT_THAT(offsetsOfNext(1), ElementsAre(each.offset));
        EXPECT_EQ(map.getResolution(), each.resolution);
    }
}

TEST_F(MediumMap, LeavesATiffPageAlone) {
    addSide(1, Modifications::kSimplex, "F");
    EXPECT_EQ(print<woxTiffPage>().getAppliedMediumMap(), nullptr);
    EXPECT_THAT(overlays(), ElementsAre(IsEmpty()));
}

TEST_F(MediumMap, WarnsOfAnUnmappedOverlayAndHoldsEightIds) {
    auto modifications = std::make_unique<Modifications>(1);
    for (int i = 0; i < Modifications::kMaxIds; ++i) EXPECT_EQ(modifications->addOverlayID(0x1A), 1);
    EXPECT_EQ(modifications->addOverlayID(2), -1);
    map.addMediumModification(std::move(modifications));
    map.formMMCOverlayList();
    EXPECT_THAT(console.take(), ::testing::StartsWith("Warning! Overlay name not found in medium map for id 0x1a\n"));
}

TEST_F(MediumMap, CopyNumbersWrapAroundTheSubgroups) {
    for (int copy : {1, 2, 3}) map.addCopySubgroup(copy, copy, copy);
    EXPECT_EQ(map.fetchCopySubgroup(5)->getMMCId(), 2);
    EXPECT_EQ(map.fetchCopySubgroup(6)->getMMCId(), 3);
    EXPECT_EQ(map.fetchCopySubgroup(0), nullptr);
}

}  // namespace
