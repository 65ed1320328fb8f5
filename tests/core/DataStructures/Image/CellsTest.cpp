#include "tests/core/DataStructures/Image/ImageFixture.h"

namespace test {
namespace {

using testing::HasSubstr;
using Cells = ImageTest;

ImagePtr celledImage(tagSIZE size) {
    auto image = std::make_unique<woxImageObject>(theIni());
    image->setImgName("LOGO");
    image->setSimpleImage(false);
    image->setSize(size);
    return image;
}

std::string pbm(const Picture& picture) {
    return formatText("P4\n%d %d\n", picture.width, picture.height) + picture.pixels;
}

TEST_F(Cells, MergeToWhatImageMagickComposes) {
    const Picture below = ioca::noise(16, 9);
    const Picture above = ioca::noise(10, 4);
    dir.write("below.pbm", pbm(below));
    dir.write("above.pbm", pbm(above));
    for (int x = 0; x < 8; ++x) {
        const ImagePtr image = celledImage({45, 14});
        image->addCell(cellOf(below, {static_cast<float>(x), 1}));
        image->addCell(cellOf(above, {static_cast<float>(x + 5), 3}, {27, 10}));
        image->fixAbsPosition(theCoordinateSystem());

        const std::string composed =
            convert({"-size", "45x14", "xc:white", dir / "below.pbm", "-geometry", formatText("+%d+1", x), "-composite",
                     "-size", "27x10", "tile:" + dir / "above.pbm", "-geometry", formatText("+%d+3", x + 5),
                     "-composite", "pbm:-"});
        EXPECT_EQ(pbm({45, 14, 1, textOf(image->getImageBuffer())}), composed) << x;
    }
}

TEST_F(Cells, WidenTheImageButNeverShrinkIt) {
    for (const auto& [size, expected] : {std::pair<tagSIZE, tagSIZE>{{90, 30}, {100, 80}}, {{120, 50}, {120, 80}}}) {
        const ImagePtr image = celledImage(size);
        image->addCell(cellOf(ioca::noise(8, 8), {92, 32}));
        image->addCell(cellOf(ioca::noise(8, 8), {52, 72}));
        image->fixAbsPosition(theCoordinateSystem());
        image->fixAbsPosition(theCoordinateSystem());
        EXPECT_EQ(image->getFullImageSize(), expected);
    }
}

TEST_F(Cells, ThatCoverNothingSuppressTheImage) {
    const ImagePtr image = celledImage({8, 8});
    image->addCell(cellOf(ioca::noise(8, 8), {}, {0, 8}));
    image->fixAbsPosition(theCoordinateSystem());
    EXPECT_TRUE(image->isSuppressed());
    EXPECT_EQ(console.take(), "Warning! Cell (1) of image (LOGO) has Zero fill size (W=0,H=8), Skipping the cell\n");
}

TEST_F(Cells, WithTooLittleDataOrRoomAreClippedAndLogged) {
    startLog("2");
    const ImagePtr image = celledImage({});
    image->setFullImageSize(tagSIZE{16, 2});
    image->createImageBuffer();
    image->copyCellToImg(woxCell({-2, 0}, {10, 3}, woxBytes{0xFF, 0xFF}));
    EXPECT_EQ(textOf(image->getImageBuffer()), hex("FF00 F000"));
    const std::string log = finishLog();
    EXPECT_THAT(log, HasSubstr("Warning! Insufficient Cell Image Data. Name: LOGO"));
    EXPECT_THAT(log, HasSubstr("Warning! Image Data out of index for image \"LOGO\""));
}

TEST_F(Cells, FillTheirRectangle) {
    const struct {
        tagSIZE cell, fill;
        const char *data, *filled;
        tagSIZE filledSize;
    } cases[] = {
        {{16, 2}, {20, 5}, "ABCD 1234", "ABCDA0 123410 ABCDA0 123410 ABCDA0", {20, 5}},
        // Tiles of a width that is no multiple of 8 follow each other without a gap.
        {{10, 2}, {25, 3}, "805020", "80601800 40902400 80601800", {25, 3}},
        {{3, 2}, {8, 2}, "AC", "B6 6D", {8, 2}},
        {{16, 2}, {}, "ABCD 1234", "ABCD 1234", {16, 2}},
        {{10, 2}, {10, 2}, "FF7FF0", "FF40 FFC0", {16, 2}},
        {{10, 3}, {}, "FFFF", "FFC0 FC00 0000", {16, 3}},
        {{0, 2}, {8, 8}, "FF", "", {8, 8}},
    };
    for (const auto& [size, fill, data, filled, filledSize] : cases) {
        woxCell cell({}, size, asBytes(hex(data)));
        cell.setFillRectSize(fill);
        cell.fillData(theIni(), "LOGO");
        EXPECT_EQ(textOf(cell.getFillRectData()), hex(filled)) << data;
        EXPECT_EQ(cell.getFillRectSize(), filledSize);
        EXPECT_EQ(cell.isDataFilled(), size.cx != 0);
    }
}

TEST_F(Cells, StayApartAndShareTheirFillWhenSwitchesAsk) {
    configure({{"PKEY", "CELLS,KORVANE"}, {"PKEYParam", "LOGO"}});
    const auto reference = cellOf(ioca::noise(8, 2), {}, {24, 4});
    auto cell = std::make_unique<woxCell>(*reference);
    cell->setRefCell(reference.get());
    const ImagePtr image = celledImage({24, 4});
    image->addCell(std::move(cell));
    image->fixAbsPosition(theCoordinateSystem());

    EXPECT_TRUE(image->getImageBuffer().empty());
    ASSERT_EQ(reference->getFillRectDataLength(), 12U);
    EXPECT_EQ(image->getCellList()->getElementAt(0)->getFillRectData().data(), reference->getFillRectData().data());
}

TEST_F(Cells, EncodeThemselvesForPDF) {
    const Picture picture = ioca::noise(64, 40);
    for (const auto& [flags, compression] :
         {std::pair{"on", WOXIMG_COMPRESSION::Deflate}, std::pair{"off", WOXIMG_COMPRESSION::G4}}) {
        configure({{"ImageProcessFlags", flags}});
        const auto cell = cellOf(picture);
        cell->createOPImageForPDF(theIni(), false);
        EXPECT_EQ(cell->getOPImgInfo()->compression, compression);
        EXPECT_EQ(decoded(*cell->getOPImgInfo(), cell->getOPImageBuffer()).pixels, picture.pixels);
    }
    EXPECT_THAT(messageThrownBy([] { woxCell().createOPImageForPDF(theIni(), true); }), HasSubstr("E013: "));
}

TEST_F(Cells, AreHalvedOnlyAboveTheLimit) {
    configure({{"PKEY", "DownSampleImage"}});
    for (const auto& [width, expected] : {std::pair{451, 225}, std::pair{450, 450}}) {
        const auto cell = cellOf(ioca::noise(8, 2), {}, {width, 10});
        cell->fillData(theIni(), nullptr);
        cell->createOPImageForPDF(theIni(), true);
        EXPECT_EQ(cell->getOPImgInfo()->width, expected);
        EXPECT_NE(cell->getOPImageLength(), 0U);
    }
}

}  // namespace
}  // namespace test
