#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/Parser/AFPParser/Image/woxImImageParser.h"
#include "core/Parser/AFPParser/Image/woxImageDataSpool.h"
#include "core/Parser/AFPParser/Image/woxIocaParser.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PoolTest.h"

namespace {

using namespace test;

/// An IM Image Input Descriptor at 240 units to the inch, with a default cell size and the colour if they are given.
std::string imDescriptor(int width, int height, int cellWidth = 0, int cellHeight = 0, int color = -1) {
    std::string data = hex("0000 0960 0960 0000 0000 0000") + hex("00 00") + u16(2400) + u16(2400) + u16(width) +
                       u16(height) + hex("0000 0000 2D00") + u16(cellWidth) + u16(cellHeight) + hex("0001");
    if (color >= 0) data += u16(color);
    return field(FieldId::ImageInputDescriptor, data);
}
std::string outputControl(int x, int y) {
    return field(FieldId::ImageOutputControl,
                 u24(x) + u24(y) + hex("0000 2D00 0000 0000 0000 0000") + u16(1000) + u16(1000) + hex("FFFF"));
}
std::string cellPosition(std::string_view data) {
    return field(FieldId::ImageCellPosition, data);
}
std::string raster(std::string_view bytes) {
    return field(FieldId::ImageRasterData, bytes);
}
std::string imImage(std::string_view content) {
    return enclosed(FieldId::BeginIMImage, "IM1", content);
}

std::string ioca(std::string_view content, std::string_view name = "IMG1") {
    return enclosed(FieldId::BeginImageObject, name, content);
}
std::string iocaEnvironment(std::string_view fields) {
    return enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1", fields);
}
std::string dataDescriptor(std::string_view selfDefining, int unitBase = 0) {
    return field(FieldId::ImageDataDescriptor,
                 u8(unitBase) + u16(2400) + u16(2400) + u16(16) + u16(2) + std::string(selfDefining));
}
std::string pictureData(std::string_view bytes) {
    return field(FieldId::ImagePictureData, bytes);
}

class ImageParserTest : public PoolTest {
protected:
    ~ImageParserTest() override { woxParser::pmIOStream = nullptr; }

    woxStructuredField* open(const std::string& bytes) {
        input_ = std::make_unique<woxIOStream>();
        input_->open(asBytes(bytes));
        woxParser::pmIOStream = input_.get();
        return input_->getSFIBlock();
    }
    /// The one image of the list that the parser returns.
    std::unique_ptr<woxImageObject> parseIm(const std::string& bytes) {
        const auto images = woxGlobalDSPool::getSingleton()->getImImageParser()->parse(open(bytes));
        std::vector<std::unique_ptr<woxImageObject>> taken = woxImImageParser::takeImages(*images);
        EXPECT_EQ(images->getCount(), 0);
        if (taken.size() != 1) throw std::logic_error("the list holds " + std::to_string(taken.size()) + " images");
        return std::move(taken.front());
    }
    std::unique_ptr<woxImageObject> parseIoca(const std::string& bytes) {
        return woxGlobalDSPool::getSingleton()->getIocaParser()->parse(open(bytes));
    }
    /// A directory for spill files, with the image cache at `megabytes`.
    std::string spillInto(float megabytes) {
        const std::string spill = dir / "spill";
        std::filesystem::create_directories(spill);
        theIni().setTempPath(spill.c_str());
        theIni().setImageMaxCacheSize(megabytes);
        return spill;
    }

    std::unique_ptr<woxIOStream> input_;
};

std::string dataOf(const woxCell& cell) {
    return std::string(asText(cell.getCellData()));
}

TEST_F(ImageParserTest, AnImImageWithoutCellsIsOneCellOfAllItsRasterData) {
    const std::unique_ptr<woxImageObject> image = parseIm(
        imImage(outputControl(0x000120, 30) + imDescriptor(16, 2) + raster(hex("F0 0F")) + raster(hex("AA 55"))));
    EXPECT_STREQ(image->getImgName(), "IM1");
    EXPECT_EQ(image->getUnitsPerInch(), 240);
    EXPECT_EQ(image->getSize(), (tagSIZE{16, 2}));
    EXPECT_EQ(image->getAbsolutePos(), (_woxFloatPoint{288, 30}));
    EXPECT_EQ(image->getBAxisRot(), 90);
    ASSERT_EQ(image->getCellCount(), 1);
    const woxCell& cell = *image->getCellList()->getElementAt(0);
    EXPECT_EQ(dataOf(cell), hex("F0 0F AA 55"));
    EXPECT_EQ(cell.getCellSize(), (tagSIZE{16, 2}));
    EXPECT_EQ(cell.getScanLineCount(), 2);
    EXPECT_EQ(cell.getScanLineWidth(), 2);
}

TEST_F(ImageParserTest, EachCellPositionStartsACellOfItsOwn) {
    const std::string cells = cellPosition(u16(0) + u16(0) + u16(0xFFFF) + u16(8) + u16(0xFFFF) + u16(16)) +
                              raster(hex("11 22")) + cellPosition(u16(8) + u16(4)) +
                              cellPosition(u16(16) + u16(8) + u16(8) + u16(1)) + raster(hex("33"));
    startLog("2");
    const std::unique_ptr<woxImageObject> image = parseIm(imImage(imDescriptor(32, 16, 8, 2) + cells));
    const std::string log = finishLog();
    EXPECT_TRUE(image->isCelled());
    EXPECT_FALSE(image->isSimpleImage());
    ASSERT_EQ(image->getCellCount(), 2);
    const woxCell& first = *image->getCellList()->getElementAt(0);
    EXPECT_EQ(first.getCellSize(), (tagSIZE{8, 8}));
    EXPECT_EQ(first.getFillRectSize(), (tagSIZE{8, 16}));
    EXPECT_EQ(dataOf(first), hex("11 22"));
    const woxCell& second = *image->getCellList()->getElementAt(1);
    EXPECT_EQ(second.getAbsolutePos(), (_woxFloatPoint{16, 8}));
    EXPECT_EQ(second.getFillRectSize(), (tagSIZE{8, 1}));
    EXPECT_EQ(dataOf(second), hex("33"));
    EXPECT_NE(log.find("ERROR: XFilSize missing in IMAGE CELL POSITION: D3AC7B"), std::string::npos);
}

TEST_F(ImageParserTest, ACellWithoutWidthIsSkippedAndCountedOnlyWhenItHoldsData) {
    theIni().setQuiet("on");
    struct Case {
        const char* what;
        std::string cells;
        int cellCount;
        int undrawn;
    };
    const Case cases[] = {
        {"a cell of 8 by 2", cellPosition(u16(0) + u16(0) + u16(8) + u16(2)) + raster(hex("AA 55")), 1, 0},
        {"a cell without width, with data", cellPosition(u16(0) + u16(0) + u16(0) + u16(2)) + raster(hex("AA 55")), 0,
         1},
        {"a cell without width or data", cellPosition(u16(0) + u16(0) + u16(0) + u16(2)) + raster(""), 0, 0},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.what);
        const int before = theResources().getUndrawnObjectCount();
        const std::unique_ptr<woxImageObject> image = parseIm(imImage(imDescriptor(8, 2) + expected.cells));
        EXPECT_EQ(image->getCellCount(), expected.cellCount);
        EXPECT_EQ(theResources().getUndrawnObjectCount() - before, expected.undrawn);
    }
}

TEST_F(ImageParserTest, AnImImageTakesTheDefaultColourOrItsOwn) {
    struct Case {
        int color;  ///< -1: none given
        long foreground;
        unsigned long pageDefault;
    };
    for (const Case& c : {Case{-1, 8, 8}, Case{2, 2, 2}, Case{0xFF07, woxOCAColor::Black, 0x123}}) {
        SCOPED_TRACE(c.color);
        woxImImageParser& parser = *woxGlobalDSPool::getSingleton()->getImImageParser();
        parser.setPPDefColor(0x123);
        const std::unique_ptr<woxImageObject> image = parseIm(imImage(imDescriptor(8, 1, 0, 0, c.color)));
        EXPECT_EQ(image->getForeColor(), c.foreground);
        EXPECT_EQ(c.color == 0xFF07 ? image->getPPDefColor() : parser.getPPDefColor(), c.pageDefault);
        EXPECT_EQ(image->getCellCount(), 0);
    }
}

TEST_F(ImageParserTest, CellDataBeyondTheCacheGoesThroughAPrivateFileAndComesBackTheSame) {
    std::string bytes;
    for (int i = 0; i < 40; ++i) bytes += static_cast<char>(i * 7);
    const std::string image = imImage(imDescriptor(16, 10) + raster(bytes.substr(0, 10)) +
                                      raster(bytes.substr(10, 20)) + raster(bytes.substr(30)));
    for (const float cache : {5.0F, 0.00001F}) {
        SCOPED_TRACE(cache);
        const std::string spill = spillInto(cache);
        const std::unique_ptr<woxImageObject> parsed = parseIm(image);
        EXPECT_EQ(dataOf(*parsed->getCellList()->getElementAt(0)), bytes);
        EXPECT_TRUE(std::filesystem::is_empty(spill));
    }
}

// A temporary file that cannot be written fails as an output file does, not as one that would replace the input.
TEST_F(ImageParserTest, ASpillFileThatCannotBeMadeRaisesE075AndLeavesNothing) {
    theIni().setTempPath((dir / "missing/").c_str());
    theIni().setImageMaxCacheSize(0.000001F);
    const std::string failure = "E075: Unable to write data into the stream: File " + dir / "missing/skarvelXXXXXX";
    EXPECT_NE(messageThrownBy([&] { parseIm(imImage(imDescriptor(8, 4) + raster(hex("01 02 03 04")))); }).find(failure),
              std::string::npos);
    EXPECT_NE(messageThrownBy([&] { parseIoca(ioca(pictureData(hex("01 02 03 04")))); }).find(failure),
              std::string::npos);
}

TEST_F(ImageParserTest, ASpillFileIsRemovedWhenTheObjectEndsEarly) {
    const std::string spill = spillInto(0.000001F);
    const std::string cut = imImage(imDescriptor(8, 4) + raster(hex("01 02 03 04")));
    EXPECT_NE(messageThrownBy([&] { parseIm(cut.substr(0, cut.size() - 3)); }), "");
    EXPECT_TRUE(std::filesystem::is_empty(spill));
}

using test::FileSizeLimit;

TEST_F(ImageParserTest, ASpillFileThatFallsShortRaisesE075OrE073AndIsRemoved) {
    const std::string spill = spillInto(0.000001F);
    // Small data waits in the file's buffer until it is read back; large data is written at once.
    for (const size_t size : {size_t{64}, size_t{1} << 16}) {
        SCOPED_TRACE(size);
        const std::string bytes(size, 'x');
        {
            woxImageDataSpool data(theIni());
            const FileSizeLimit limit(16);
            EXPECT_NE(messageThrownBy([&] {
                          data.append(asBytes(bytes), "IMG1");
                          data.take();
                      }).find("E075"),
                      std::string::npos);
        }
        EXPECT_TRUE(std::filesystem::is_empty(spill));
    }
    woxImageDataSpool data(theIni());
    data.append(asBytes(std::string(size_t{1} << 16, 'x')), "IMG1");
    ASSERT_TRUE(data.isSpilled());
    std::filesystem::resize_file(data.spillPath(), 10);
    EXPECT_NE(messageThrownBy([&] { data.take(); }).find("E073"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(spill));
}

TEST_F(ImageParserTest, SharesCellsBySizeWhenTheUserAsksForIt) {
    theIni().setPrivateKey("KORVANE");
    theIni().setPKEYParam("IM1");
    const std::unique_ptr<woxImageObject> first = parseIm(imImage(imDescriptor(8, 2) + raster(hex("01 02"))));
    const std::unique_ptr<woxImageObject> second = parseIm(imImage(imDescriptor(8, 2) + raster(hex("03 04"))));
    const woxCell* a = first->getCellList()->getElementAt(0)->getRefCell();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, second->getCellList()->getElementAt(0)->getRefCell());
    EXPECT_EQ(dataOf(*a), hex("01 02"));
}

TEST_F(ImageParserTest, AnIocaImageKeepsItsPictureDataAsItCame) {
    const std::string environment = iocaEnvironment(
        field(FieldId::ObjectAreaPosition, hex("01 17 00FF38 000010 0000 2D00 00 000000 000000 1234 2D00 00")) +
        dataDescriptor(hex("F7 02 01 0B F6 04 00 00 00 08")));
    startLog("2");
    const std::unique_ptr<woxImageObject> image =
        parseIoca(ioca(environment + pictureData(hex("70 00 91 01 FF")) + pictureData(hex("93 00 71 00")), "IMG1"));
    const std::string log = finishLog();
    EXPECT_TRUE(image->isIocaImage());
    EXPECT_STREQ(image->getImgName(), "IMG1");
    EXPECT_EQ(image->getAbsolutePos(), (_woxFloatPoint{-200, 16}));
    EXPECT_EQ(image->getXocaOrent(), 65535);
    EXPECT_NE(log.find("Warning! Illegal Value for object content's  X axis rotation: 4660"), std::string::npos);
    EXPECT_EQ(image->getXResol(), 2400);
    EXPECT_EQ(image->getXSize(), 16);
    EXPECT_EQ(image->getIOCA_FCNSET(), woxImageObject::FunctionSet::Fs11);
    EXPECT_NE(log.find("IOCA Function Set (FS11-Presentation Level, not tiled) : 11"), std::string::npos);
    EXPECT_EQ(image->getForeColor(), 8);
    EXPECT_EQ(image->getFGColorSpace(), woxColorSpace::SOCA);
    EXPECT_TRUE(image->getIDDFunctinSet());
    EXPECT_EQ(asText(image->getImageBuffer()), hex("70 00 91 01 FF 93 00 71 00"));
}

TEST_F(ImageParserTest, TheDescriptorScanSkipsAFieldItDoesNotKnowByItsLength) {
    // A colour value of F6 F7 inside an extended bilevel colour must not be taken for fields.
    const std::unique_ptr<woxImageObject> image =
        parseIoca(ioca(iocaEnvironment(dataDescriptor(hex("F4 05 00 00 F6 F7 00 F7 02 01 0A"), 1))));
    EXPECT_EQ(image->getIOCA_FCNSET(), woxImageObject::FunctionSet::Fs10);
    EXPECT_FALSE(image->getIDDFunctinSet());
    EXPECT_EQ(image->getUnitBase(), 1);
    EXPECT_EQ(image->getImageDataLength(), 0u);
}

TEST_F(ImageParserTest, WarnsOfAnEndNameThatDiffersAndNotOfOneInAnotherCase) {
    const auto warned = [&](std::string_view endName) {
        startLog("1");
        parseIoca(field(FieldId::BeginImageObject, name("IMG1")) + field(FieldId::EndImageObject, name(endName)));
        return finishLog().find("Warning! Mismatch between image Begin SFI name") != std::string::npos;
    };
    EXPECT_FALSE(warned("img1"));
    EXPECT_TRUE(warned("IMG2"));
}

TEST_F(ImageParserTest, PictureDataBeyondTheCacheComesBackTheSame) {
    std::string bytes;
    for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i);
    const std::string spill = spillInto(0.0001F);
    const std::unique_ptr<woxImageObject> image =
        parseIoca(ioca(pictureData(bytes.substr(0, 100)) + pictureData(bytes.substr(100))));
    EXPECT_EQ(asText(image->getImageBuffer()), bytes);
    EXPECT_TRUE(std::filesystem::is_empty(spill));
}

TEST_F(ImageParserTest, CutOrDamagedObjectsEndWithAnErrorAndNoCrash) {
    const std::string objects[] = {
        imImage(outputControl(1, 2) + imDescriptor(16, 2, 8, 2) + cellPosition(u16(0) + u16(0) + u16(8) + u16(2)) +
                raster(hex("01 02"))),
        ioca(iocaEnvironment(field(FieldId::ObjectAreaPosition, hex("01 17 000010 000010 0000 2D00")) +
                             dataDescriptor(hex("F7 02 01 0A F6 04 00"))) +
             pictureData(hex("70 00"))),
    };
    for (const std::string& object : objects) {
        for (size_t length = 1; length < object.size(); ++length) {
            SCOPED_TRACE(length);
            const bool isIm = object.compare(3, 3, hex("D3A87B")) == 0;
            EXPECT_NE(messageThrownBy(
                          [&] { isIm ? parseIm(object.substr(0, length)) : parseIoca(object.substr(0, length)); }),
                      "");
        }
    }
}

/// The image objects of the sample, from their begin field to their end field. Without their area, the fields that
/// need the triplet parser are left out.
std::vector<std::string> sampleImages(bool withArea) {
    const std::string file = readFile(samplePath("images.afp"));
    std::vector<std::string> images;
    std::string* current = nullptr;
    for (size_t at = 0; at + 3 <= file.size();) {
        const size_t length = static_cast<uint8_t>(file[at + 1]) << 8 | static_cast<uint8_t>(file[at + 2]);
        const std::string type = file.substr(at + 3, 3);
        const bool usesTriplets = type == hex("D3A66B") || type == hex("D3ABFB");
        if (type == hex("D3A8FB")) current = &images.emplace_back();
        if (current && (withArea || !usesTriplets)) *current += file.substr(at, length + 1);
        if (type == hex("D3A9FB")) current = nullptr;
        at += length + 1;
    }
    return images;
}

TEST_F(ImageParserTest, ReadsTheBilevelGreyAndColourImagesOfTheSample) {
    const std::vector<std::string> images = sampleImages(false);
    ASSERT_EQ(images.size(), 4u);
    const int bitsPerPixel[] = {1, 8, 8, 8};
    for (size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        const std::unique_ptr<woxImageObject> image = parseIoca(images[i]);
        EXPECT_STREQ(image->getImgName(), ("IMG0000" + std::to_string(i + 1)).c_str());
        EXPECT_EQ(image->getXResol(), 720);
        EXPECT_EQ(image->getIOCA_FCNSET(),
                  i == 0 ? woxImageObject::FunctionSet::Fs10 : woxImageObject::FunctionSet::Fs11);
        _woxImgInfo* info = image->getIPImgInfo();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->width, 403);
        EXPECT_EQ(info->height, 301);
        EXPECT_GE(info->bitsPerPixel, bitsPerPixel[i]);
    }
}

TEST_F(ImageParserTest, ReadsTheSampleImagesWithTheirObjectArea) {
    for (const std::string& object : sampleImages(true)) {
        const std::unique_ptr<woxImageObject> image = parseIoca(object);
        EXPECT_EQ(image->getUnitsPerInch(), 240);
        EXPECT_EQ(image->getMappingOption(), woxMappingOption::ScaleToFill);
    }
}

}  // namespace
