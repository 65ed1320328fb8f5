#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Resources/woxResOverlay.h"
#include "core/DataStructures/Resources/woxResPSEG.h"
#include "tests/core/DataStructures/Image/ImageFixture.h"
#include "tests/support/NullVisitor.h"

namespace test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;
using Kind = WOXIMG_IMGTYPE;
using ImageObject = ImageTest;

struct CountingVisitor : NullVisitor {
    int writeImageObject(woxImageObject*) override { return ++images; }
    int images = 0;
};

struct Page : woxMedia {
    Page() : woxMedia(mediaType::AFPPage) {}
};

bool isWritten(woxImageObject& image) {
    CountingVisitor visitor;
    image.write(&visitor);
    return visitor.images == 1;
}

TEST_F(ImageObject, IsPlacedThroughTheResourcesThatHoldIt) {
    Page page;
    woxResOverlay overlay;
    overlay.setResolution(1440);
    overlay.woxRes::setParent(&page);
    overlay.setIncludePos({1000, 2000});
    woxResPSEG onPage;
    onPage.setParent(&page);
    onPage.setIncludePos({10, 20});
    woxResPSEG inOverlay;
    inOverlay.setParent(&overlay);
    inOverlay.setIncludePos({600, 60});

    const struct {
        Kind kind;
        woxRes* holder;
        uint16_t rotation;
        uint8_t reference;
        _woxFloatPoint expected;
    } cases[] = {
        {Kind::Im, nullptr, 0, 255, {300, 600}},       {Kind::Ioca, nullptr, 0, 255, {600, 1200}},
        {Kind::Goca, nullptr, 90, 255, {-300, 700}},   {Kind::Goca, nullptr, 45, 255, {0, 0}},
        {Kind::Ioca, &overlay, 0, 255, {1100, 2200}},  {Kind::Ioca, &overlay, 90, 255, {800, 2100}},
        {Kind::Ioca, &overlay, 180, 255, {900, 1800}}, {Kind::Ioca, &overlay, 270, 255, {1200, 1900}},
        {Kind::Im, &overlay, 360, 255, {1300, 2600}},  {Kind::Ioca, &onPage, 0, 255, {600, 1200}},
        {Kind::Ioca, &onPage, 0, 0, {610, 1220}},      {Kind::Im, &onPage, 0, 255, {310, 620}},
        {Kind::Ioca, &inOverlay, 0, 1, {1200, 2210}},
    };
    for (const auto& [kind, holder, rotation, reference, expected] : cases) {
        woxImageObject image{theIni()};
        image.setImageType(kind);
        image.setUnitsPerInch(480);
        image.setAbsolutePos(600, 1200);
        image.setIncludePos(300, 400);
        image.setIAxisRot(rotation);
        image.setRefCoordinateSystem(reference);
        image.setParent(holder);
        if (!holder) image.setPresentationMedia(woxGraphicObject::MediaType::Page);
        overlay.setIncludedRotation(rotation);

        ASSERT_TRUE(isWritten(image));
        EXPECT_FLOAT_EQ(image.getNativeAbsX(), expected.x) << expected.y;
        EXPECT_FLOAT_EQ(image.getNativeAbsY(), expected.y) << expected.x;
    }
}

TEST_F(ImageObject, HasABoxOnTheSideToWhichItIsRotated) {
    const std::pair<uint16_t, _BBox> cases[] = {{0, {{10, 10}, {110, 60}}},
                                                {90, {{-40, 10}, {10, 110}}},
                                                {180, {{-90, -40}, {10, 10}}},
                                                {270, {{10, -90}, {60, 10}}}};
    for (const auto& [rotation, box] : cases) {
        woxImageObject image{theIni()};
        image.setAbsolutePos(10, 10);
        image.setSize(100, 50);
        image.setIAxisRot(rotation);
        EXPECT_EQ(*image.getBBox(), box) << rotation;
    }
}

TEST_F(ImageObject, IsTrimmedBySignedOffsetsAndNotWrittenOutsideItsArea) {
    const struct {
        int16_t offset;
        tagSIZE trimmed;
        bool written;
    } cases[] = {{0, {100, 40}, true}, {30, {70, 40}, true}, {-20, {}, true}, {100, {1, 40}, false}, {-120, {}, false}};
    for (const auto& [offset, trimmed, written] : cases) {
        const ImagePtr image = iocaImage(g4(ioca::rings(120, 40)), {100, 100}, woxMappingOption::PositionAndTrim);
        image->setXocaOset(offset);
        EXPECT_EQ(image->getTrimSize(), trimmed) << offset;
        EXPECT_EQ(isWritten(*image), written) << offset;
    }
}

TEST_F(ImageObject, IsSkippedByKindInADevelopmentRun) {
    configure({{"DevTestLevel", "64"}});
    EXPECT_FALSE(isWritten(*iocaImage(g4(ioca::rings(8, 8)))));
    EXPECT_EQ(console.take(), "[ImageObject]: Skipping IOCA Image Writing\n");
    EXPECT_TRUE(isWritten(*simpleImage(ioca::rings(8, 8))));
}

TEST_F(ImageObject, DescribesItsInput) {
    const Picture gray = ioca::gradient(8, 8, 8);
    const std::string withoutResolution =
        ioca::segment(ioca::imageSize(8, 8, 0) + ioca::sdf(ioca::Field::IdeSize, u8(8)) + ioca::imageData(gray.pixels));
    const ImagePtr image = iocaImage(withoutResolution);
    image->setUnitBase(1);
    image->setXResol(1181);
    EXPECT_EQ(image->getIPImgInfo()->xResolution, 300);
    EXPECT_EQ(image->getColorDepth(), 8);
    EXPECT_EQ(image->getUniqueColorsCount(-1), 15);
    EXPECT_EQ(image->getWidthFromData(1), 8);
    EXPECT_EQ(image->getWidthFromData(2), 0);
    image->setIOCA_FCNSET(woxImageObject::FunctionSet::Fs42);
    EXPECT_EQ(image->getColorDepth(), 32);

    EXPECT_EQ(fileImage(redAndBlue({"png24:-"}))->getColorDepth(), 24);
    EXPECT_THAT(messageThrownBy([] { iocaImage("no image")->getIPImgInfo(); }), StartsWith("E013: "));
}

TEST_F(ImageObject, IsSavedInItsColours) {
    const ImagePtr image = fileImage(redAndBlue({"png24:-"}), true);
    theIni().setOutputFilePath(dir.path().c_str());
    const std::pair<const char*, const char*> formats[] = {
        {"png", "PNG"}, {nullptr, "PNG"}, {"xyz", "PNG"},       {"bmp", "BMP"},       {"GIF", "GIF"},
        {"pcx", "PCX"}, {"jpg", "JPEG"},  {"tiff:lzw", "TIFF"}, {"tif:jpeg", "TIFF"}, {"tiff:uncompressed", "TIFF"}};
    for (const auto& [format, name] : formats) {
        SCOPED_TRACE(orEmpty(format));
        ASSERT_EQ(image->saveAs("saved", format, nullptr), 0);
        EXPECT_THAT(outputOf({"identify", "-format", "%m", dir / "saved"}), StartsWith(name));
        const Picture picture{32, 32, 24, convert({dir / "saved", "-depth", "8", "rgb:-"})};
        EXPECT_THAT(colorAt(picture, 4, 4), LooksLike("FF0000"));
        EXPECT_THAT(colorAt(picture, 27, 27), LooksLike("0000FF"));
    }
}

TEST_F(ImageObject, IsSavedAsABitmapOrAnOverlay) {
    const ImagePtr image = fileImage(redAndBlue({"png24:-"}), true);
    const std::string path = dir / "saved";
    ASSERT_EQ(image->saveAs(path.c_str(), "DIB", nullptr), 0);
    const std::string bitmap = readFile(path);
    ASSERT_GE(bitmap.size(), 40u);
    EXPECT_EQ(loadLittleEndian<uint32_t>(asBytes(bitmap).data() + 4), 32u);  // the width in the bitmap's header

    // The overlay holds the input's own coding, which can only be JPEG or fax data.
    const ImagePtr jpeg = fileImage(redAndBlue({"jpg:-"}));
    ASSERT_EQ(jpeg->saveAs(path.c_str(), "afp", nullptr), 0);
    const std::string overlay = readFile(path);
    ASSERT_GE(overlay.size(), 9u);
    EXPECT_EQ(overlay[0], '\x5A');
    EXPECT_EQ(overlay.substr(3, 3), "\xD3\xA8\xDF");  // Begin Overlay
}

TEST_F(ImageObject, IsSavedBilevelOrGrayWithBlackStillBlack) {
    const Picture half = ioca::bilevel(32, 32, [](int, int y) { return y < 16; });
    const std::string gray = convert({"-size", "32x32", "xc:white", "-draw", "rectangle 0,0 31,15", "jpg:-"});
    const ImagePtr images[] = {simpleImage(half), iocaImage(g4(half)), fileImage(gray),
                               fileImage(convert({"-", "png24:-"}, gray), true)};
    const std::string path = dir / "saved";
    for (const char* color : {"on", "off"}) {
        theIni().setColor(color);
        for (const ImagePtr& image : images) {
            for (const char* format : {"png", "jpeg", "gif", "tiff", "TIF:G3", "tiff:lzw", "tiff:jpg"}) {
                SCOPED_TRACE(formatText("%s of kind %d, colour %s", format, toNumber(image->getImageType()), color));
                EXPECT_EQ(image->saveAs(path.c_str(), format, nullptr), 0);
                const Picture picture{32, 32, 24, run({"convert", path, "-depth", "8", "rgb:-"}).out};
                if (picture.pixels.empty()) continue;
                EXPECT_THAT(colorAt(picture, 4, 4), LooksLike("000000"));
                EXPECT_THAT(colorAt(picture, 4, 27), LooksLike("FFFFFF"));
            }
        }
    }
    for (const auto& [format, scheme] : {std::pair{"tiff", "CCITT Group 4"}, std::pair{"tiff:g3", "CCITT Group 3"}}) {
        images[0]->saveAs(path.c_str(), format, nullptr);
        EXPECT_THAT(outputOf({"tiffinfo", path}), HasSubstr(scheme));
    }
}

TEST_F(ImageObject, IsSavedInItsForegroundColourAtTheSizeAndQualityAsked) {
    const ImagePtr image = simpleImage(ioca::bilevel(32, 32, [](int, int) { return true; }));
    image->setForeColor(woxOCAColor::Red);
    const std::string path = dir / "saved";
    const _FormatParameters request{.quality = 35, .width = 16};
    ASSERT_EQ(image->saveAs(path.c_str(), "jpeg", &request), 0);
    EXPECT_EQ(outputOf({"identify", "-format", "%wx%h %Q", path}), "16x32 35");
    EXPECT_THAT(convert({path, "rgb:-"}).substr(0, 3), LooksLike("FF0000"));
}

TEST_F(ImageObject, ReportsASaveThatFails) {
    startLog("1");
    const ImagePtr image = simpleImage(ioca::rings(8, 8));
    EXPECT_EQ(image->saveAs(nullptr, "png", nullptr), -1);
    EXPECT_EQ(image->saveAs((dir / "missing/saved").c_str(), "png", nullptr), -3);
    EXPECT_THAT(messageThrownBy([] { woxImageObject(theIni()).saveAs("saved", "png", nullptr); }), StartsWith("E045"));
    EXPECT_THAT(finishLog(), HasSubstr("Error! Unable to save image as png, Reason: "));
}

TEST_F(ImageObject, PassesOnlyTheStreamThatTheOutputWouldWrite) {
    woxImageObject image{theIni()};
    _woxImgInfo info;
    info.compression = WOXIMG_COMPRESSION::Jpeg;
    info.bitsPerPixel = 24;
    image.setCompressedDataInfo(&info);
    EXPECT_FALSE(image.isPassable(OutputFormat::JPEG, WOXIMG_ENCODETYPE::Jpeg, true));
    image.setCompressedData({1});
    EXPECT_TRUE(image.isPassable(OutputFormat::JPEG, WOXIMG_ENCODETYPE::Jpeg, true));
    EXPECT_FALSE(image.isPassable(OutputFormat::JPEG, WOXIMG_ENCODETYPE::Jpeg, false));
    EXPECT_FALSE(image.isPassable(OutputFormat::TIFF, WOXIMG_ENCODETYPE::TiffG4, true));
    EXPECT_FALSE(image.isPassable(OutputFormat::PDF, WOXIMG_ENCODETYPE::Jpeg, true));
}

TEST_F(ImageObject, GetsAnIdThatNoOtherPictureHas) {
    const auto idOf = [](const char* data, int objectId = -1, woxImgFlip flip = woxImgFlip::None) {
        woxImageObject image{theIni()};
        image.setImageData(asBytes(data));
        image.setUniqueImgName("Img0001000007");
        image.setObjectId(objectId);
        image.setFlip(flip);
        image.generateMD5Id();
        if (*data && flip == woxImgFlip::None) {
            EXPECT_EQ(image.getMD5Id(), upperCase(outputOf({"md5sum"}, data).substr(0, 32)));
        }
        return std::string(image.generateUniqueId());
    };
    EXPECT_EQ(idOf("abc"), "A4B0B6");
    EXPECT_NE(idOf("abc", 12, woxImgFlip::Vertical), idOf("abc", 12));
    EXPECT_EQ(idOf("478"), "A99506");
    EXPECT_EQ(idOf("1831"), "A99507");
    EXPECT_EQ(idOf("478"), "A99506");
    EXPECT_EQ(idOf("", 42), "000042");
    EXPECT_EQ(idOf(""), "I0001000007");
}

}  // namespace
}  // namespace test
