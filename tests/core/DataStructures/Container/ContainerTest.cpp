#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Resources/woxResObjectContainer.h"
#include "core/DataStructures/Resources/woxResOverlay.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "tests/support/NullVisitor.h"
#include "tests/support/PoolTest.h"
#include "tests/support/Process.h"

namespace {

using testing::HasSubstr;
using testing::MatchesRegex;
using testing::StartsWith;
using Compression = WOXIMG_COMPRESSION;
using Type = IOBObjIdentifier;

constexpr int kWidth = 44;
constexpr int kHeight = 32;

/// An image file by its name, and the ImageMagick options that make it of our picture.
struct Source {
    const char* file;
    std::vector<std::string> options;
};

const Source kJpeg{"a.jpg", {}};
const Source kGrayJpeg{"gray.jpg", {"-colorspace", "Gray"}};
const Source kCmykJpeg{"cmyk.jpg", {"-colorspace", "CMYK"}};
const Source kPng{"a.png", {"-define", "png:color-type=2"}};
const Source kBilevelPng{"bw.png", {"-threshold", "50%", "-type", "Bilevel"}};
const Source kGif{"a.gif", {}};
const Source kG4{"g4.tif", {"-threshold", "50%", "-compress", "Group4"}};
const Source kG3{"g3.tif", {"-threshold", "50%", "-compress", "Fax", "-define", "tiff:fill-order=lsb"}};
const Source kTwoStripFax{"strips.tif", {"-threshold", "50%", "-compress", "Fax", "-define", "tiff:rows-per-strip=16"}};
const Source kLzw{"lzw.tif", {"-type", "TrueColor", "-compress", "LZW"}};
const Source kAlphaLzw{"alpha.tif", {"-type", "TrueColorAlpha", "-compress", "LZW"}};
const Source kDeflatePalette{"zip.tif", {"-fx", "u*(1-j/255)", "-type", "Palette", "-compress", "Zip"}};
const Source kGrayTiff{"gray.tif", {"-colorspace", "Gray", "-compress", "Zip"}};
const Source kCmykTiff{"cmyk.tif", {"-colorspace", "CMYK", "-compress", "None"}};
const Source kDeepTiff{"deep.tif", {"-type", "TrueColor", "-depth", "16", "-compress", "None"}};

class Container : public test::PoolTest {
protected:
    Container() {
        woxImgProcessor::initializeLibrary();
        std::filesystem::create_directory(dir / "tmp");
        theIni().setTempPath((dir / "tmp/").c_str());
        theIni().setColor("on");
        pdf.setVisitorType("PDF");
        raster.setVisitorType("raster");
    }
    ~Container() override { woxImgProcessor::finalizeLibrary(); }

    /// Red above white, beside a blue bar, at 100 dots per inch.
    std::string make(const Source& source) {
        std::vector<std::string> command{"convert", "-size", "44x32", "xc:white", "+antialias"};
        command.insert(command.end(), {"-fill", "red", "-draw", "rectangle 0,0 31,15", "-fill", "blue", "-draw",
                                       "rectangle 32,0 43,31", "-alpha", "off", "-depth", "8", "-units",
                                       "PixelsPerInch", "-density", "100"});
        command.insert(command.end(), source.options.begin(), source.options.end());
        command.push_back(dir / source.file);
        test::outputOf(command);
        return command.back();
    }

    std::unique_ptr<woxContainerObject> inlineContainer(const std::string& path, Type type = Type::Raster) {
        auto container = std::make_unique<woxContainerObject>(theIni());
        container->setObjectType(type);
        container->setName("../x");
        container->setOCDOrigin(OCD_Origin::ObjectContainer);
        container->appendOCD(asBytes(test::readFile(path)));
        return container;
    }

    static std::string rgbOfFile(const std::string& path, const std::vector<std::string>& options = {}) {
        std::vector<std::string> command{"convert", path, "-colorspace", "sRGB"};
        command.insert(command.end(), options.begin(), options.end());
        command.insert(command.end(), {"-depth", "8", "rgb:-"});
        return test::outputOf(command);
    }

    /// The pixels that a reader sees who trusts the description: the data is wrapped in a TIFF file that says the same.
    std::string rgbOf(const woxContainerObject& container) {
        woxBytes storage;
        const woxByteSpan data = container.getPresentedData(storage);
        const _woxImgInfo& info = container.getPresentedImage()->info;
        if (info.compression == Compression::Jpeg) return rgbOfFile(dir.write("seen.jpg", asText(data)));

        woxBytes file{'I', 'I', 42, 0, 0, 0, 0, 0};
        appendBytes(file, data);
        file.resize((file.size() + 1) / 2 * 2);
        const size_t mapOffset = file.size();
        const size_t mapSize = container.getColorTable().empty() ? 0 : 1 << info.bitsPerPixel;
        for (const auto channel : {&_woxRGBQuad::red, &_woxRGBQuad::green, &_woxRGBQuad::blue}) {
            for (size_t i = 0; i < mapSize; ++i) {
                const auto colors = container.getColorTable();
                appendLittleEndian<2>(file, i < colors.size() ? colors[i].*channel * 257 : 0);
            }
        }

        const std::map<Compression, int> codes{{Compression::Uncompressed, 1},
                                               {Compression::G3_1D, 3},
                                               {Compression::G4, 4},
                                               {Compression::Lzw, 5},
                                               {Compression::Deflate, 8}};
        std::vector<std::array<size_t, 3>> tags{
            {256, 1, size_t(info.width)},
            {257, 1, size_t(info.height)},
            {258, 1, size_t(info.bitsPerSample)},
            {259, 1, size_t(codes.at(info.compression))},
            {262, 1, size_t(mapSize ? WOXIMG_PHOTOMETRIC::Palette : info.photometric)},
            {273, 1, 8},
            {277, 1, size_t(info.samplesPerPixel)},
            {279, 1, data.size()},
        };
        if (info.predictor > 1) tags.push_back({317, 1, size_t(info.predictor)});
        if (mapSize) tags.push_back({320, 3 * mapSize, mapOffset});

        storeLittleEndian<4>(&file[4], file.size());
        appendLittleEndian<2>(file, tags.size());
        for (const auto& [tag, count, value] : tags) {
            appendLittleEndian<2>(file, tag);
            appendLittleEndian<2>(file, 3);
            appendLittleEndian<4>(file, count);
            appendLittleEndian<4>(file, value);
        }
        appendLittleEndian<4>(file, 0);
        return rgbOfFile(dir.write("seen.tif", asText(file)));
    }

    /// The mean difference of a sample.
    static double distance(const std::string& a, const std::string& b) {
        if (a.size() != b.size() || a.empty()) return 255;
        double sum = 0;
        for (size_t i = 0; i < a.size(); ++i) sum += std::abs(static_cast<uint8_t>(a[i]) - static_cast<uint8_t>(b[i]));
        return sum / static_cast<double>(a.size());
    }

    /// Red, green and blue pages of one inch, rasterised in colour at 72 dots per inch.
    std::string makeThreePagePDF() {
        const std::string path = dir / "three.pdf";
        test::outputOf({"gs", "-q", "-o", path, "-sDEVICE=pdfwrite", "-g720x720", "-c",
                        "[[1 0 0] [0 1 0] [0 0 1]] {aload pop setrgbcolor clippath fill showpage} forall"});
        theIni().setPageResolution(72);
        // The default format type, G4, would rasterise the pages at one bit per pixel.
        theIni().setFormatType("LZW");
        return path;
    }

    bool isTempPathEmpty() const { return std::filesystem::is_empty(dir / "tmp"); }

    const std::vector<std::string> gray{"-grayscale", "Rec601Luma"};
    test::NullVisitor pdf;
    test::NullVisitor raster;
};

TEST_F(Container, UniqueNameHasTheExtensionOfItsType) {
    woxContainerObject container{theIni()};
    container.setName("X");
    EXPECT_THAT(container.getUniqueImgName(), MatchesRegex("X_cnt_[0-9]{10}"));
    container.setObjectType(Type::TIFF);
    container.setName("");
    EXPECT_THAT(container.getUniqueImgName(), MatchesRegex("cnt_[0-9]{10}\\.tif"));
    EXPECT_STREQ(woxContainerObject::getObjectTypeAsString(Type::BMP), "BMP");
    EXPECT_STREQ(woxContainerObject::getObjectTypeAsString(Type{-1}), "Unknown");
}

TEST_F(Container, FileGivesAnUnknownContainerItsType) {
    woxContainerObject container{theIni()};
    EXPECT_EQ(container.fillBuffer(dir.write("empty", "").c_str()), -1);
    EXPECT_THAT(console.take(), HasSubstr("is of length zero"));
    EXPECT_EQ(container.getIPImgInfo(), nullptr);

    EXPECT_EQ(container.fillBuffer(make(kPng).c_str()), 0);
    EXPECT_EQ(container.getObjectType(), Type::PNG);
    EXPECT_EQ(container.getUniqueColorsCount(woxImgProcessor::kNoColorLimit), 3);
}

TEST_F(Container, ImageForPDFIsWhatItsDescriptionSays) {
    struct Case {
        const Source& source;
        Compression inColor;
        Compression inGray;
    };
    using enum WOXIMG_COMPRESSION;
    const Case cases[] = {
        {kJpeg, Jpeg, Jpeg},     {kGrayJpeg, Jpeg, Jpeg},
        {kCmykJpeg, Jpeg, Jpeg}, {kPng, Jpeg, Jpeg},
        {kBilevelPng, G4, G4},   {kGif, Uncompressed, Jpeg},
        {kG4, G4, G4},           {kG3, G3_1D, G3_1D},
        {kTwoStripFax, G4, G4},  {kLzw, Lzw, Jpeg},
        {kAlphaLzw, Jpeg, Jpeg}, {kDeflatePalette, Uncompressed, Jpeg},
        {kCmykTiff, Jpeg, Jpeg}, {kGrayTiff, Uncompressed, Uncompressed},
    };
    for (const Case& c : cases) {
        const std::string path = make(c.source);
        for (const bool color : {true, false}) {
            SCOPED_TRACE(std::string(c.source.file) + (color ? " in colour" : " in grey"));
            theIni().setColor(color ? "on" : "off");
            const auto container = inlineContainer(path);
            container->createOPImage(&pdf);

            const Compression compression = container->getOPImgInfo()->compression;
            EXPECT_EQ(compression, color ? c.inColor : c.inGray);
            EXPECT_LE(distance(rgbOf(*container), color ? rgbOfFile(path) : rgbOfFile(path, gray)),
                      compression == Jpeg ? 12 : 0);
            EXPECT_EQ(container->getSize().cx, kWidth);
        }
    }
    const auto deep = inlineContainer(make(kDeepTiff));
    deep->createOPImage(&pdf);
    EXPECT_LE(distance(rgbOf(*deep), rgbOfFile(make(kPng))), 12);
}

TEST_F(Container, JpegPassesThroughUnlessAQualityIsSet) {
    for (const bool qualitySet : {false, true}) {
        if (qualitySet) theIni().setAttribute("JPEGQuality", "60", true);
        for (const Source& source : {kJpeg, kGrayJpeg, kCmykJpeg}) {
            SCOPED_TRACE(source.file);
            const std::string path = make(source);
            const auto container = inlineContainer(path);
            container->createOPImage(&pdf);
            EXPECT_EQ(asText(container->getPresentedImage()->data) != test::readFile(path), qualitySet);
            EXPECT_LE(distance(rgbOf(*container), rgbOfFile(path)), 12);
        }
    }
}

TEST_F(Container, RasterOutputGetsPlainRowsAndOthersNothing) {
    for (const Source& source : {kPng, kBilevelPng, kGif, kG4, kLzw, kGrayTiff, kDeflatePalette}) {
        SCOPED_TRACE(source.file);
        const std::string path = make(source);
        const auto container = inlineContainer(path);
        test::NullVisitor other;
        container->createOPImage(&other);
        EXPECT_EQ(container->getOPImgInfo(), nullptr);

        container->createOPImage(&raster);
        EXPECT_EQ(container->getOPImgInfo()->compression, Compression::Uncompressed);
        EXPECT_EQ(distance(rgbOf(*container), rgbOfFile(path)), 0);
    }
}

TEST_F(Container, DataThatIsNoImageFailsEveryTime) {
    const auto container = inlineContainer(dir.write("junk", std::string(100, 'x')), Type::JPEG);
    woxContainerObject empty{theIni()};
    empty.setObjectType(Type::JPEG);
    for (woxContainerObject* failing : {container.get(), container.get(), &empty}) {
        EXPECT_THAT(test::messageThrownBy([&] { failing->createOPImage(&pdf); }), StartsWith("E013: "));
    }
    EXPECT_EQ(container->saveAs((dir / "out").c_str(), "png", nullptr), -3);
    EXPECT_EQ(container->getUniqueColorsCount(10), -1);
    EXPECT_EQ(empty.getUniqueColorsCount(10), -2);
}

TEST_F(Container, APdfThatCannotBeRasterisedFailsOnlyTheOutputsThatDrawIt) {
    for (const Type type : {Type::PDFSinglePage, Type::PDFMultiPage}) {
        const auto container = inlineContainer(dir.write("broken.pdf", "%PDF-1.4\n% and nothing more\n"), type);
        test::NullVisitor other;
        EXPECT_EQ(test::messageThrownBy([&] { container->createOPImage(&other); }), "");
        EXPECT_EQ(container->getOPImgInfo(), nullptr);
        EXPECT_NE(test::messageThrownBy([&] { container->createOPImage(&pdf); }), "");
    }
}

TEST_F(Container, EachIncludeShowsItsOwnPartInMemoryAndOnDisk) {
    for (const bool onDisk : {false, true}) {
        for (const Source& source : {kJpeg, kG4, kBilevelPng, kDeflatePalette}) {
            SCOPED_TRACE(std::string(source.file) + (onDisk ? " on disk" : ""));
            const std::string path = make(source);
            const auto container = inlineContainer(path);
            if (onDisk) container->saveObjCntrDataToDisk();
            container->setMappingOption(toNumber(woxMappingOption::PositionAndTrim));
            container->setUnitsPerInch(container->getIPImgInfo()->xResolution);

            for (const tagSIZE area : {tagSIZE{kWidth, kHeight}, {35, 20}, {9, 30}, {kWidth, kHeight}}) {
                container->setSize(area);
                container->createOPImage(&pdf);
                const std::string crop = formatText("%ldx%ld+0+0", area.cx, area.cy);
                EXPECT_LE(distance(rgbOf(*container), rgbOfFile(path, {"-crop", crop})), 2) << crop;
                EXPECT_EQ(container->getTrimImgInfo() != nullptr, area.cx != kWidth);
            }
            EXPECT_EQ(container->getOPImageBuffer() == nullptr, onDisk);
        }
    }
    EXPECT_TRUE(isTempPathEmpty());
}

TEST_F(Container, DiskCacheStaysInTheTemporaryDirectoryAndSparesResourceFiles) {
    const std::string path = make(kJpeg);
    theIni().setSaveOCDataOnDisk("on");
    auto cached = inlineContainer(path);
    cached->saveObjCntrDataToDisk();
    auto external = std::make_unique<woxContainerObject>(theIni());
    ASSERT_EQ(external->fillBuffer(path.c_str()), 0);

    for (woxContainerObject* container : {cached.get(), external.get()}) {
        container->compress(&pdf);
        EXPECT_EQ(container->getBuffer(), nullptr);
        EXPECT_EQ(std::filesystem::path(container->getFileName()).parent_path(), dir / "tmp");
        EXPECT_EQ(test::readFile(container->getFileName()), test::readFile(path));
    }
    cached.reset();
    external.reset();
    EXPECT_TRUE(isTempPathEmpty());
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(Container, DataStaysInMemoryWhenTheCacheCannotBeWritten) {
    const auto container = inlineContainer(make(kJpeg));
    std::filesystem::remove(dir / "tmp");
    container->saveObjCntrDataToDisk();
    EXPECT_THAT(console.take(), HasSubstr("to write object container data."));
    EXPECT_FALSE(container->isDataSavedToDisk());
    container->createOPImage(&pdf);
    EXPECT_NE(container->getOPImageBuffer(), nullptr);
}

TEST_F(Container, SavedFilesShowTheSamePicture) {
    const std::pair<const char*, const char*> formats[] = {
        {"png", "PNG Zip"},   {"xyz", "PNG Zip"}, {"tif:lzw", "TIFF LZW"},   {"TIFF:JPG", "TIFF JPEG"},
        {"jpg", "JPEG JPEG"}, {"gif", "GIF LZW"}, {"tif:g4", "TIFF Group4"},
    };
    for (const Source& source : {kJpeg, kGrayJpeg, kCmykJpeg, kPng, kGif, kDeflatePalette, kG4, kBilevelPng}) {
        const std::string path = make(source);
        const auto container = inlineContainer(path);
        for (const auto& [format, identity] : formats) {
            SCOPED_TRACE(std::string(source.file) + " as " + format);
            const std::string saved = dir / "saved";
            ASSERT_EQ(container->saveAs(saved.c_str(), format, nullptr), 0);
            EXPECT_EQ(test::outputOf({"identify", "-format", "%m %C", saved}), identity);
            const bool fax = std::string_view(format) == "tif:g4";
            const std::vector<std::string> blur{"-grayscale", "Rec601Luma", "-scale", "4x4!"};
            EXPECT_LE(fax ? distance(rgbOfFile(saved, blur), rgbOfFile(path, blur))
                          : distance(rgbOfFile(saved), rgbOfFile(path)),
                      fax ? 50 : 12);
        }
    }

    theIni().setOutputFilePath(dir.path().c_str());
    const _FormatParameters half{.width = 22, .height = 16};
    startLog("2");
    ASSERT_EQ(inlineContainer(make(kPng))->saveAs("half.png", nullptr, &half), 0);
    EXPECT_THAT(finishLog(), testing::ContainsRegex("Format=png Params: Quality=0 Resize: W=22 H=16\r\n *"
                                                    "Error! Null format to save, using default \\(png\\)"));
    EXPECT_EQ(test::outputOf({"identify", "-format", "%m %wx%h", dir / "half.png"}), "PNG 22x16");
}

TEST_F(Container, IsPlacedThroughTheResourcesThatHoldIt) {
    woxPtocaPage page{theIni()};
    page.setResolution(240);
    woxResObjectContainer resource;
    resource.setParent(&page);
    resource.setIncludePos({100, 200});
    woxContainerObject container{theIni()};
    container.setUnitsPerInch(120);
    container.setAbsolutePos(10, 20);
    container.positionInPage(&resource, nullptr);
    EXPECT_EQ(container.getNativeAbsPos(), (_woxFloatPoint{120, 240}));

    woxResOverlay overlay;
    overlay.setResolution(480);
    overlay.setParent(&page);
    overlay.setIncludePos({1000, 2000});
    resource.setParent(&overlay);
    container.positionInPage(&resource, nullptr);
    EXPECT_EQ(container.getNativeAbsPos(), (_woxFloatPoint{1055, 2110}));
}

TEST_F(Container, EachIncludeOfAPDFShowsItsOwnPage) {
    const std::string path = makeThreePagePDF();
    startLog("DEBUG");

    for (const char* onDisk : {"off", "on"}) {
        SCOPED_TRACE(onDisk);
        theIni().setSaveOCDataOnDisk(onDisk);
        const auto container = inlineContainer(path, Type::PDFMultiPage);
        const std::string baseName = container->getUniqueImgName();
        const auto include = [&](uint64_t page) {
            container->setObjectOffset({_zul_object_offset_triplet_data::kPage, page - 1});
            container->createOPImage(&raster);
        };
        for (const int page : {2, 1, 2, 3}) {
            include(page);
            std::string color(3, '\0');
            color[page - 1] = '\xFF';
            EXPECT_EQ(rgbOf(*container).substr(0, 3), color);
            EXPECT_EQ(container->getUniqueImgName(), baseName + "000" + std::to_string(page));
        }
        EXPECT_THAT(test::messageThrownBy([&] { include(4); }), StartsWith("E013: "));
    }
    EXPECT_THAT(finishLog(), HasSubstr("Page 2 already has output buffer, using it"));
    EXPECT_TRUE(isTempPathEmpty());
}

TEST_F(Container, PDFPageKeepsTheAreaOfItsIncludeWhenItIsRasterised) {
    const std::string path = makeThreePagePDF();
    const auto sized = inlineContainer(path, Type::PDFMultiPage);
    const auto natural = inlineContainer(path, Type::PDFMultiPage);
    for (const uint64_t page : {1, 2, 1}) {
        SCOPED_TRACE(page);
        for (woxContainerObject* container : {sized.get(), natural.get()}) {
            container->setObjectOffset({_zul_object_offset_triplet_data::kPage, page - 1});
            if (container == sized.get()) container->setSize({300, 150});
            container->createOPImage(&raster);
        }
        EXPECT_EQ(sized->getSize(), (tagSIZE{300, 150}));
        EXPECT_EQ(natural->getSize(), (tagSIZE{72, 72}));
        EXPECT_EQ(natural->getUnitsPerInch(), 72);
    }
}

}  // namespace
