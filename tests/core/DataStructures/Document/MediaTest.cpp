#include <string>

#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Content/woxReferenceObject.h"
#include "core/DataStructures/Content/woxReferenceObjectList.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Resources/woxResObjectContainer.h"
#include "tests/core/DataStructures/Document/DocumentFixture.h"

namespace {

using ResType = woxRes::ResType;

class Media : public test::DocumentFixture {
protected:
    woxPtocaPage page{theIni()};
    woxMedia& media = page;
};

TEST_F(Media, NumbersAndCountsObjectsAndWalksThoseThatRemain) {
    media.addSFObject(line("below"), true);
    for (const char* name : {"a", "b", "c"}) media.addObject(line(name));
    media.addAnnotation(1, 2, 3, 4, "https://example.org", 1, 0, 0, 0);

    EXPECT_EQ(media.getObjectCount(GraphObjectType::Line), 4U);
    EXPECT_EQ(media.getObjectCount(GraphObjectType::Annotation), 0U);
    EXPECT_EQ(media.getNextLine(), nullptr);
    EXPECT_EQ(media.getFirstLine()->getSequenceId(), 2);
    media.getNextLine()->setRemove(true);
    media.getFirstLine();
    EXPECT_STREQ(media.getNextLine()->getAlternateText(), "c");

    media.getFirstLine();
    media.deleteObjects(_obj_category::Content);
    EXPECT_EQ(media.getNextLine(), nullptr);
    EXPECT_NE(media.getBelowSFObjectsList(), nullptr);
}

TEST_F(Media, FindsAnImageBehindAReference) {
    woxImageObject image{theIni()};
    woxLineObject noImage;
    for (woxGraphicObject* target : std::initializer_list<woxGraphicObject*>{nullptr, &noImage, &image}) {
        auto reference = std::make_unique<woxReferenceObject>();
        reference->setObject(target);
        media.addObject(std::move(reference));
    }
    EXPECT_EQ(media.getFirstImage(), &image);
    EXPECT_EQ(media.getFirstLine(), nullptr);
}

TEST_F(Media, OneSmallIocaImageCountsAsEmpty) {
    auto image = std::make_unique<woxImageObject>(theIni());
    image->setImageType(WOXIMG_IMGTYPE::Ioca);
    media.addObject(std::move(image));
    media.getFirstImage()->setData(woxBytes(100));

    theIni().setSkipObjSize(100);
    EXPECT_FALSE(page.isEmpty(theIni()));
    theIni().setSkipObjSize(101);
    EXPECT_TRUE(page.isEmpty(theIni()));
    media.addMediumInclRes(inclusion("FORM"));
    EXPECT_FALSE(page.isEmpty(theIni()));
}

TEST_F(Media, AnUnknownLocalIdKeepsTheActiveFont) {
    media.addMappedRes(std::make_unique<woxMappedRes>(44, ResType::Font, "X0GT10"));
    media.setActiveMappedRes(256 + 44);
    EXPECT_EQ(media.getActiveMappedRes(), nullptr);
    media.setActiveMappedRes(44);
    media.setActiveMappedRes(5);
    EXPECT_EQ(media.getActiveMappedRes(), media.getMappedRes(44));

    media.removeAllMappedRes();
    EXPECT_EQ(media.getActiveMappedRes(), nullptr);
}

TEST_F(Media, WalksEachPlacementOfASharedOverlay) {
    woxRes* logo = &registerOverlay("LOGO");
    media.addInclRes(inclusion("LOGO", {1, 2}));
    media.addInclRes(inclusion("LOGO", {3, 4}));
    EXPECT_FALSE(media.isOverlayFound("logo"));
    media.bind(theIni());

    EXPECT_EQ(media.getOverlay("logo"), logo);
    EXPECT_EQ(media.getFirstOverlay()->getIncludePos(), (_woxFloatPoint{1, 2}));
    EXPECT_EQ(media.getNextOverlay()->getIncludePos(), (_woxFloatPoint{3, 4}));
    EXPECT_EQ(logo->getSequenceId(), 2);
    EXPECT_EQ(media.getNextOverlay(), nullptr);
}

TEST_F(Media, WalksIncludedContainersBeforeItsOwn) {
    const auto container = [](const char* name) {
        auto object = std::make_unique<woxContainerObject>(theIni());
        object->setAlternateText(name);
        return object;
    };
    auto photo = std::make_unique<woxResObjectContainer>("PHOTO");
    photo->addObject(container("included "));
    theResources().add(std::move(photo));
    theResources().add(std::make_unique<woxResObjectContainer>("EMPTY"));
    media.addObject(container("own "));
    for (const char* name : {"EMPTY", "PHOTO", "PHOTO"})
        media.addInclRes(inclusion(name, {}, ResType::ObjectContainer));
    media.bind(theIni());

    for (int walk = 0; walk < 2; ++walk) {
        std::string seen;
        for (auto* object = media.getFirstContainer(); object; object = media.getNextContainer()) {
            seen += object->getAlternateText();
        }
        EXPECT_EQ(seen, "included included own ");
        EXPECT_EQ(media.getNextContainer(), nullptr);
    }
}

TEST_F(Media, AScriptIncludesAContainerByItsPath) {
    const struct {
        const char *path, *fileType, *name;
        IOBObjIdentifier type;
        uint16_t xDegrees, yDegrees;
    } cases[] = {
        {"/art/chart.final.eps", nullptr, "chart.final", IOBObjIdentifier::EPS, 0, 90},
        {"photo.dat", "JPEG", "photo", IOBObjIdentifier::JPEG, 270, 0},
        {"photo.jpg", nullptr, "photo", IOBObjIdentifier::Raster, 359, 89},
        {"photo", nullptr, "photo", IOBObjIdentifier::Raster, 90, 180},
    };
    for (const auto& c : cases) {
        media.includeObject(woxMedia::IncludeKind::ObjectContainer, c.path, 1, 2, 240, 3, 4, c.xDegrees, c.fileType,
                            true);

        const woxIncludedRes& entry = *media.getScriptIncludedResList()->getLast()->getInfo();
        EXPECT_STREQ(entry.getResName(), c.name);
        EXPECT_EQ(entry.getObjectType(), c.type);
        EXPECT_EQ(entry.getYOrientation(), c.yDegrees);
        EXPECT_EQ(entry.getMediaReferenceObject(), media.getBelowSFObjectsList()->getLast()->getInfo());
    }

    media.includeObject(woxMedia::IncludeKind::Barcode, "X", 0, 0, 240, 0, 0, 0, nullptr, false);
    media.includeObject(woxMedia::IncludeKind{0x5A}, "X", 0, 0, 240, 0, 0, 0, nullptr, false);
    EXPECT_EQ(media.getScriptIncludedResList()->getCount(), 4);
    EXPECT_EQ(console.take(), "Error! Invalid include object type (90), Ignoring ...\n");
}

}  // namespace
