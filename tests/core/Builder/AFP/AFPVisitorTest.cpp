#include "core/Builder/AFP/woxAFPVisitor.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/DataStructures/Content/woxCurveObject.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxNOP.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Fonts/Model/FontResource.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxFORMDEF.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMediumMap.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/Program/Reports/woxStatistic.h"
#include "deplibs/wox/libafp/Document/Spool.h"
#include "deplibs/wox/libafp/General/DataPool.h"
#include "deplibs/wox/libafp/Resources/ResourceGroup.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpWalker.h"
#include "tests/support/Console.h"
#include "tests/support/Converter.h"
#include "tests/support/PoolTest.h"
#include "tests/support/Process.h"
#include "tests/support/Type3FontBuilder.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// Letter-size pages at 240 units per inch, written by an AFP output into the test's directory.
class AFPOutput : public test::PoolTest {
protected:
    AFPOutput() {
        woxStatistic::reInitialize();
        theIni().setOutputFilePath((dir.path() + "/").c_str());
        theIni().setOPFileCreationMode("DOC");
        theIni().setOutputFormat(OutputFormat::AFP);
        for (woxPtocaPage& page : pages) {
            page.getMedia().setSize(2040, 2640);
            page.getMedia().setResolution(240);
        }
    }

    /// Writes the pages, each drawn by `draw`, and gives the fields of the output.
    template <typename Draw>
    std::vector<test::WalkedField> write(woxAFPVisitor& visitor, size_t pageCount, Draw draw) {
        visitor.initializeDoc(&document);
        for (size_t i = 0; i < pageCount; ++i) {
            visitor.initializePage(&pages[i]);
            draw(visitor);
            visitor.finalizePage();
        }
        visitor.finalizeDoc();
        visitor.setExceptionProcess(false);
        visitor.cleanup();
        path = orEmpty(visitor.getOutputFileName());
        bytes = test::readFile(path);
        return test::walkAfp(bytes);
    }

    /// Writes one page with the objects that `draw` writes inside the area, and gives the one graphics data field.
    template <typename Draw>
    std::string graphicsOfArea(woxAFPVisitor& visitor, woxAreaObject& area, Draw draw) {
        return onlyGraphicsOf(write(visitor, 1, [&](woxVisitor& v) {
            v.beginAreaObject(&area);
            draw(v);
            v.endAreaObject(&area);
        }));
    }

    /// A cubic Bézier curve at 240 units per inch through its start, two control points and its end.
    static void makeBezier(woxCurveObject& curve, std::initializer_list<_woxFloatPoint> points) {
        curve.setCurveType(woxCurveObject::CurveType::CubicBezier);
        curve.setUnitsPerInch(240);
        for (const _woxFloatPoint point : points) curve.addPoint(point);
    }

    /// Empty, and a failure, unless there is exactly one.
    static std::string onlyGraphicsOf(const std::vector<test::WalkedField>& fields) {
        const auto graphics = test::dataOf(fields, FieldId::GraphicsData);
        EXPECT_EQ(graphics.size(), 1u);
        return graphics.size() == 1 ? graphics.front() : std::string();
    }

    static size_t countOf(const std::vector<test::WalkedField>& fields, FieldId id) {
        return static_cast<size_t>(std::ranges::count(fields, id, &test::WalkedField::id));
    }

    woxDocument document{theIni(), "bills", woxDocument::kParsedDocType};
    woxPtocaPage pages[3]{woxPtocaPage(theIni()), woxPtocaPage(theIni()), woxPtocaPage(theIni())};
    std::string path;
    std::string bytes;
};

TEST_F(AFPOutput, WritesADocumentOfPagesWithItsInformationComments) {
    woxAFPVisitor visitor{theIni(), woxStatistic::outputCounts()};
    const auto fields = write(visitor, 2, [](woxVisitor&) {});
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(bytes.front(), '\x5A');
    EXPECT_EQ(fields.front().id, FieldId::BeginDocument);
    EXPECT_EQ(fields.back().id, FieldId::EndDocument);
    EXPECT_EQ(countOf(fields, FieldId::BeginPage), 2u);
    for (size_t i = 1; i <= 9; ++i) EXPECT_EQ(fields[i].id, FieldId::NoOperation) << i;
    const std::string producer = test::outputOf({"iconv", "-f", "IBM500", "-t", "UTF-8"}, fields[1].data);
    EXPECT_THAT(producer, HasSubstr("Producer"));
    EXPECT_FALSE(visitor.isInitialized());
    EXPECT_EQ(visitor.getCurrentPageNo(), 2);
}

TEST_F(AFPOutput, LeavesOutTheSwitchedOffBracketsAndPrefixes) {
    theIni().setAFPOutputFlags("off,off,off,off");
    theIni().setOPFileCreationMode("DOC_INDEX");
    woxAFPVisitor visitor{theIni(), woxStatistic::outputCounts()};
    const auto fields = write(visitor, 1, [](woxVisitor&) {});
    EXPECT_NE(bytes.front(), '\x5A');
    EXPECT_EQ(countOf(fields, FieldId::BeginDocument), 0u);
    EXPECT_EQ(countOf(fields, FieldId::BeginPageGroup), 0u);
    EXPECT_EQ(countOf(fields, FieldId::BeginPage), 1u);
}

TEST_F(AFPOutput, GivesInMemoryTheBytesThatItWritesToAFile) {
    theIni().setDevTestLevel("32");  // no information comments, which hold the time
    woxLineObject rule({100, 50}, 10, 480, woxOCAColor::Black, true);
    rule.setUnitsPerInch(240);
    rule.setIAbsolute(true);
    rule.setBAbsolute(true);
    const auto draw = [&](woxVisitor& v) { v.writeLineObject(&rule); };
    woxAFPVisitor toFile{theIni(), woxStatistic::outputCounts()};
    write(toFile, 2, draw);
    const std::string written = bytes;

    theIni().setMemoryOutputStream(true);
    woxAFPVisitor toMemory{theIni(), woxStatistic::outputCounts()};
    toMemory.initializeDoc(&document);
    for (int i = 0; i < 2; ++i) {
        toMemory.initializePage(&pages[i]);
        draw(toMemory);
        toMemory.finalizePage();
    }
    toMemory.finalizeDoc();
    EXPECT_EQ(toMemory.getOutputBufferLength(), 0) << "known only once the file is finished";
    toMemory.cleanup();
    ASSERT_GT(toMemory.getOutputBufferLength(), 0);
    const std::string held(toMemory.getOutputBuffer(), static_cast<size_t>(toMemory.getOutputBufferLength()));
    EXPECT_EQ(held, written);

    test::Converter reader;
    const test::ProcessResult read = reader.convert(held, {"-PDF"}, "memory.afp");
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(test::outputOf({"qpdf", "--show-npages", reader.onlyOutput()}), "2\n");
}

TEST_F(AFPOutput, WritesEveryCharacterOfATwoByteRunByItsWidths) {
    // A font of PDF input with two-byte codes: its presented text has one byte for each character.
    theIni().setTextPresentationFidelity("OChar");
    woxAFPVisitor visitor{theIni(), woxStatistic::outputCounts()};
    woxAFPFont font("C0TEST00", "T1TEST00");
    font.setEncoding("Identity-H");
    font.setHeight(100);
    font.setPhysicalFileName(100, nullptr, "C0TEST00", "T1TEST00", nullptr, nullptr, nullptr, nullptr, nullptr,
                             tagWOX_PHYSICAL_FONT_FILE_NAME::Origin::Mapped);
    auto header = std::make_unique<de::tarn::ips::FontHeader>();
    header->setWidthExcept({de::tarn::ips::_WidthExcept{0, 0xFFFF, 1}});
    header->setWidthArrayExists(true);
    font.setFontResource(std::make_unique<de::tarn::ips::FontResource>());
    font.getFontResource()->setHeader(std::move(header));

    woxTextObject run{theIni()};
    run.setAfpFont(&font);
    run.setText("ABCD");
    run.setTextLen(8);
    run.setOrgBytes(woxBytes{0, 'A', 0, 'B', 0, 'C', 0, 'D'});
    run.setUnitsPerInch(240);
    run.setAbsolutePos(100, 200);
    run.setIAbsolute(true);
    run.setBAbsolute(true);
    run.setIAxisRot(0);
    run.setBAxisRot(90);
    const auto fields = write(visitor, 1, [&](woxVisitor& v) { v.writeTextObject(&run); });
    ASSERT_EQ(test::dataOf(fields, FieldId::PresentationTextData).size(), 1u);
    // One code point for each character, of one word.
    EXPECT_EQ(test::presentedCodePoints(fields).size(), 4u);
}

// Presentation text that leaves the space to the font (SVI X'FFFF') must not set one of 32,767 units instead.
TEST_F(AFPOutput, LeavesTheSpaceToTheFontWhereTheInputDoesInEveryWriter) {
    const struct {
        const char* fidelity;
        bool widths;
    } cases[] = {{"Text", false}, {"Char", true}, {"OChar", false}, {"OChar", true}};
    for (const auto& [fidelity, widths] : cases) {
        SCOPED_TRACE(std::string(fidelity) + (widths ? " with widths" : ""));
        theIni().setTextPresentationFidelity(fidelity);
        woxAFPVisitor visitor{theIni(), woxStatistic::outputCounts()};
        woxAFPFont font("C0TEST00", "T1TEST00");
        font.setHeight(100);
        font.setPhysicalFileName(100, nullptr, "C0TEST00", "T1TEST00", nullptr, nullptr, nullptr, nullptr, nullptr,
                                 tagWOX_PHYSICAL_FONT_FILE_NAME::Origin::Mapped);
        if (widths) {
            auto header = std::make_unique<de::tarn::ips::FontHeader>();
            header->setWidthExcept({de::tarn::ips::_WidthExcept{0, 0xFF, 1}});
            header->setWidthArrayExists(true);
            font.setFontResource(std::make_unique<de::tarn::ips::FontResource>());
            font.getFontResource()->setHeader(std::move(header));
        }
        woxTextObject run{theIni()};
        run.setAfpFont(&font);
        run.setText("AB CD");
        run.setTextLen(5);
        run.setOrgBytes(woxBytes{'A', 'B', ' ', 'C', 'D'});
        run.setUnitsPerInch(240);
        run.setAbsolutePos(100, 200);
        run.setIAbsolute(true);
        run.setBAbsolute(true);
        run.setIAxisRot(0);
        run.setBAxisRot(90);
        run.setVariableSpaceIncrement(woxTextObject::kIncrementNotSet);
        const auto fields = write(visitor, 1, [&](woxVisitor& v) { v.writeTextObject(&run); });
        ASSERT_EQ(test::presentedCodePoints(fields).size(), widths ? 4u : 5u);
        for (const std::string& increment : test::sequencesOf(fields, 0xC4)) EXPECT_EQ(increment, test::hex("FFFF"));
        // Within an inch of the start, as the five characters of ten points are.
        for (const std::string& move : test::sequencesOf(fields, 0xC6)) {
            EXPECT_LT(static_cast<uint8_t>(move[0]) << 8 | static_cast<uint8_t>(move[1]), 2 * 1440);
        }
    }
}

// A raster font has glyphs of one size: text of another that it has no resources for is not written, but told of.
TEST_F(AFPOutput, TellsOfTextInARasterFontThatHasNoResourcesAtItsSize) {
    woxAFPVisitor visitor{theIni(), woxStatistic::outputCounts()};
    woxAFPFont font("C0TEST00", "T1TEST00");
    font.setHeight(120);
    font.setPhysicalFileName(100, nullptr, "C0TEST00", "T1TEST00", nullptr, nullptr, nullptr, nullptr, nullptr,
                             tagWOX_PHYSICAL_FONT_FILE_NAME::Origin::Mapped);
    woxTextObject run{theIni()};
    run.setAfpFont(&font);
    run.setText("AB");
    run.setTextLen(2);
    run.setUnitsPerInch(240);
    run.setAbsolutePos(100, 200);
    run.setIAbsolute(true);
    run.setBAbsolute(true);
    test::ConsoleCapture console;
    const auto fields = write(visitor, 1, [&](woxVisitor& v) {
        v.writeTextObject(&run);
        v.writeTextObject(&run);
    });
    EXPECT_THAT(test::presentedCodePoints(fields), testing::IsEmpty());
    EXPECT_EQ(theResources().getUndrawnObjectCount(), 2);
    const std::string told = console.take();
    EXPECT_THAT(told,
                HasSubstr("Warning! Text in font C0TEST00 is not written: the font has no AFP resources at its size"));
    EXPECT_EQ(told.find("Warning!"), told.rfind("Warning!")) << "told once";
}

TEST_F(AFPOutput, DrawsAOnePixelImageAsARuleOfItsColourOnceItIsDecoded) {
    theIni().setColor("on");
    const auto onePixel = [](const std::string& bytes) {
        auto image = std::make_unique<woxImageObject>(theIni());
        image->setImageType(WOXIMG_IMGTYPE::Gif);
        image->setImageBuffer(woxBytes(bytes.begin(), bytes.end()));
        _woxImgInfo info;
        info.imageType = WOXIMG_IMGTYPE::Gif;
        info.width = info.height = 1;
        image->setIPImgInfo(&info);
        image->setInline(true);
        image->setUnitsPerInch(240);
        image->setAbsolutePos(100, 100);
        image->setSize(1, 1);
        return image;
    };

    const auto green = onePixel(test::outputOf({"convert", "-size", "1x1", "xc:#00FF00", "gif:-"}));
    woxAFPVisitor visitor{theIni(), woxStatistic::outputCounts()};
    const auto fields = write(visitor, 1, [&](woxVisitor& v) { v.writeImageObject(green.get()); });
    EXPECT_EQ(countOf(fields, FieldId::BeginImageObject), 0u);
    const auto text = test::dataOf(fields, FieldId::PresentationTextData);
    ASSERT_EQ(text.size(), 1u);
    // Set Extended Text Colour: RGB, 8 bits a component, green.
    EXPECT_THAT(text.front(), HasSubstr(test::hex("01 0000 0000 0808 0800 00FF 00")));

    // One that cannot be decoded is written as any other image, which reports what is wrong with it.
    const auto broken = onePixel("GIF89a");
    woxAFPVisitor other{theIni(), woxStatistic::outputCounts()};
    other.initializeDoc(&document);
    other.initializePage(&pages[0]);
    EXPECT_THAT(test::messageThrownBy([&] { other.writeImageObject(broken.get()); }), HasSubstr("E013"));
    other.cleanup();
}

/// A bilevel image of 16 pels, as PDF input gives an image that it shares: at its include position.
class AFPOutputOfSharedImage : public AFPOutput {
protected:
    AFPOutputOfSharedImage() {
        const woxImgDIBPtr bitmap = woxImgDIBUtils::createDIB(16, 16, 1, 240, 240, {}, WOXIMG_PHOTOMETRIC::BlackIsZero);
        image.setImageType(WOXIMG_IMGTYPE::Dib);
        image.setImageBuffer(woxBytes(bitmap->block().begin(), bitmap->block().end()));
        image.setInline(false);
        image.setUnitsPerInch(240);
        image.setIncludePos({100, 200});
        image.setAbsolutePos(100, 200);
        image.setSize(16, 16);
    }

    /// Writes the image on a page and gives the fields of the output and of its resource file.
    std::pair<std::vector<test::WalkedField>, std::string> writeImage() {
        woxAFPVisitor visitor{theIni(), woxStatistic::outputCounts()};
        auto fields = write(visitor, 1, [&](woxVisitor& v) { v.writeImageObject(&image); });
        std::string resources = path;
        resources.replace(resources.size() - 3, 3, "rgp");
        return {std::move(fields), test::readFile(resources)};
    }

    woxImageObject image{theIni()};
};

TEST_F(AFPOutputOfSharedImage, IncludesItAsAPageSegmentThatHoldsItAtItsOrigin) {
    const auto [fields, resources] = writeImage();
    const auto includes = test::dataOf(fields, FieldId::IncludePageSegment);
    ASSERT_EQ(includes.size(), 1u);
    EXPECT_EQ(includes.front().substr(8), test::u24(100) + test::u24(200));
    const auto positions = test::dataOf(test::walkAfp(resources), FieldId::ObjectAreaPosition);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions.front().substr(2, 6), test::u24(0) + test::u24(0));
}

/// The page segment of a resource file, renamed S1ABCDEF: its fields from Begin to End Page Segment.
std::string segmentIn(const std::string& resources) {
    std::string segment;
    bool inside = false;
    for (const test::WalkedField& field : test::walkAfp(resources)) {
        inside |= field.id == FieldId::BeginPageSegment;
        const bool named = field.id == FieldId::BeginPageSegment || field.id == FieldId::EndPageSegment;
        if (inside) segment += test::field(field.id, named ? test::name("S1ABCDEF") : field.data);
        if (field.id == FieldId::EndPageSegment) break;
    }
    return segment;
}

// The digest is of the image's data alone: a segment that an earlier run made of it may show it at another size.
TEST_F(AFPOutputOfSharedImage, TakesThePageSegmentOfTheCacheThatIsNamedByItsDigestWhereItShowsThePlacedSize) {
    const std::string atOwnSize = segmentIn(writeImage().second);
    image.setSize(8, 8);
    image.setIncludePos({100, 200});
    const std::string atHalfSize = segmentIn(writeImage().second);
    image.setSize(16, 16);
    image.generateMD5Id();
    ASSERT_TRUE(image.getMD5Id());
    const std::string cache = dir / ("S1ABCDEF." + std::string(image.getMD5Id()));
    const struct {
        const char* what;
        std::string segment;
        bool taken;
    } cases[] = {
        {"made at the placed size", atOwnSize, true},
        {"made at another size", atHalfSize, false},
        {"that does not tell its size", test::enclosed(FieldId::BeginPageSegment, "S1ABCDEF", ""), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        image.setUniqueId(nullptr);  // as a new run finds it
        test::writeFile(cache, c.segment);
        const auto [fields, resources] = writeImage();
        const auto includes = test::dataOf(fields, FieldId::IncludePageSegment);
        ASSERT_EQ(includes.size(), 1u);
        EXPECT_EQ(includes.front().substr(0, 8) == test::ebcdic("S1ABCDEF"), c.taken);
        EXPECT_EQ(resources.find(c.segment) != std::string::npos, c.taken) << "copied as it stands";
        const auto areas = test::dataOf(test::walkAfp(resources), FieldId::ObjectAreaDescriptor);
        ASSERT_EQ(areas.size(), 1u);
        EXPECT_EQ(areas.front().substr(areas.front().size() - 6), test::u24(16) + test::u24(16));
    }
}

// Interchange set two has no Include Page Segment, and without a resource group a made-up segment exists nowhere.
TEST_F(AFPOutputOfSharedImage, IsWrittenOnThePageWhereNoPageSegmentCanHoldIt) {
    const struct {
        const char* level;
        const char* resourceGroup;
    } cases[] = {{"modcais2", "n"}, {"modcap", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + ", resource group " + c.resourceGroup);
        theIni().setAFPComplianceLevel(c.level);
        theIni().setResourceGroup(c.resourceGroup);
        woxAFPVisitor visitor{theIni(), woxStatistic::outputCounts()};
        const auto fields = write(visitor, 1, [&](woxVisitor& v) { v.writeImageObject(&image); });
        EXPECT_EQ(countOf(fields, FieldId::IncludePageSegment), 0u);
        EXPECT_EQ(countOf(fields, FieldId::BeginImageObject), 1u);
        const auto positions = test::dataOf(fields, FieldId::ObjectAreaPosition);
        ASSERT_EQ(positions.size(), 1u);
        EXPECT_EQ(positions.front().substr(2, 6), test::u24(100) + test::u24(200));
        EXPECT_FALSE(std::filesystem::exists(dir / "bills.rgp"));
    }
}

TEST_F(AFPOutput, PassesANOPBeforeThePageToTheDocumentByteForByte) {
    woxAFPVisitor visitor{theIni(), woxStatistic::outputCounts()};
    visitor.initializeDoc(&document);
    woxNOP nop;
    nop.setEBCDICValue(woxBytes{0xC1, 0xC2});
    nop.setLength(2);
    visitor.writeNOP(&nop, true);
    visitor.initializePage(&pages[0]);
    visitor.finalizePage();
    visitor.cleanup();
    const auto comments =
        test::dataOf(test::walkAfp(test::readFile(orEmpty(visitor.getOutputFileName()))), FieldId::NoOperation);
    EXPECT_EQ(comments.back(), "\xC1\xC2");
}

TEST_F(AFPOutput, InvokesARotationMediumMapOnceAndPutsItsFormMapInTheResourceFile) {
    theIni().setPageRotation("90");
    woxAFPVisitor visitor{theIni(), woxStatistic::outputCounts()};
    const auto fields = write(visitor, 3, [](woxVisitor&) {});
    EXPECT_EQ(countOf(fields, FieldId::InvokeMediumMap), 1u);
    EXPECT_THAT(test::dataOf(fields, FieldId::InvokeMediumMap).front(), HasSubstr("\xD7\xC7\xD9\xD6\xE3\xF0\xF9\xF0"));

    std::string resources = path;
    resources.replace(resources.size() - 3, 3, "rgp");
    const auto group = test::walkAfp(test::readFile(resources));
    EXPECT_EQ(countOf(group, FieldId::BeginFormMap), 1u);
    EXPECT_EQ(countOf(group, FieldId::BeginMediumMap), 2u);
    const auto positions = test::dataOf(group, FieldId::PagePosition);
    EXPECT_TRUE(std::ranges::any_of(
        positions, [](const std::string& data) { return data.find(std::string("\x2D\x00", 2)) != std::string::npos; }));
}

TEST_F(AFPOutput, SharesOneRotationFormMapWithEveryMediumMapThatTheOutputFilesOfTheRunInvoke) {
    theIni().setResourceGroup("1");
    for (const char* rotation : {"90", "180", "90"}) {
        SCOPED_TRACE(rotation);
        theIni().setPageRotation(rotation);
        woxAFPVisitor visitor{theIni(), woxStatistic::outputCounts()};
        EXPECT_EQ(countOf(write(visitor, 1, [](woxVisitor&) {}), FieldId::InvokeMediumMap), 1u);
    }
    // As the driver does at the end of the input.
    woxGlobalDSPool* pool = woxGlobalDSPool::getSingleton();
    wox::afp::Spool* shared = pool->getAFPLibResourceSpool();
    ASSERT_TRUE(shared);
    shared->finalize();
    shared->getResourceGroup()->close();
    pool->deleteInstance(woxGlobalDSPool::DS_AFPLIB_RESOURCE_SPOOL);

    const auto group = test::walkAfp(test::readFile(dir / "bills.rgp"));
    EXPECT_EQ(countOf(group, FieldId::BeginFormMap), 1u);
    EXPECT_THAT(test::dataOf(group, FieldId::BeginMediumMap),
                ElementsAre(HasSubstr(test::ebcdic("PGROT000")), HasSubstr(test::ebcdic("PGROT090")),
                            HasSubstr(test::ebcdic("PGROT180"))));
}

TEST_F(AFPOutput, WithoutResourceGroupStillInvokesTheMediumMapAndWritesNoFile) {
    theIni().setPageRotation("90");
    theIni().setResourceGroup("0");
    woxAFPVisitor visitor{theIni(), woxStatistic::outputCounts()};
    const auto fields = write(visitor, 1, [](woxVisitor&) {});
    EXPECT_EQ(countOf(fields, FieldId::InvokeMediumMap), 1u);
    std::string resources = path;
    resources.replace(resources.size() - 3, 3, "rgp");
    EXPECT_FALSE(std::filesystem::exists(resources));
}

// The print file would name a form definition that the resource file lacks, or holds empty.
TEST_F(AFPOutput, InvokesANamedMediumMapOnlyWhenItsFormDefinitionCanBeCopied) {
    const struct {
        const char* form;
        const char* map;
        bool fileThere;
    } cases[] = {{"F1THERE", "M1THERE", true}, {"F1GONE", "M1GONE", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const std::string file = dir / (std::string(c.form) + ".fde");
        const std::string form =
            test::enclosed(FieldId::BeginFormMap, c.form, test::enclosed(FieldId::BeginMediumMap, c.map, ""));
        if (c.fileThere) test::writeFile(file, form);
        auto definition = std::make_unique<woxFORMDEF>(c.form);
        definition->setPhysicalName(file.c_str());
        definition->setFound(true);
        auto* registered = static_cast<woxFORMDEF*>(theResources().add(std::move(definition)));
        auto map = std::make_unique<woxMediumMap>(c.map);
        map->setParent(registered);
        map->setFound(true);
        theResources().add(std::move(map));
        pages[0].setActiveMediumMapName(c.map);

        woxAFPVisitor visitor{theIni(), woxStatistic::outputCounts()};
        const auto fields = write(visitor, 1, [](woxVisitor&) {});
        EXPECT_EQ(countOf(fields, FieldId::InvokeMediumMap), c.fileThere ? 1u : 0u);
        std::string resources = path;
        resources.replace(resources.size() - 3, 3, "rgp");
        const std::string group = std::filesystem::exists(resources) ? test::readFile(resources) : std::string();
        EXPECT_EQ(group.find(form) != std::string::npos, c.fileThere);
        EXPECT_EQ(countOf(test::walkAfp(group), FieldId::BeginResource), c.fileThere ? 1u : 0u);
    }
}

TEST_F(AFPOutput, PlacesATurnedRuleFromTheOtherCorner) {
    woxAFPVisitor visitor{theIni(), woxStatistic::outputCounts()};
    woxLineObject rule({100, 50}, 10, 480, woxOCAColor::Black, true);
    rule.setUnitsPerInch(240);
    rule.setIAbsolute(true);
    rule.setBAbsolute(true);
    rule.setIAxisRot(90);
    rule.setBAxisRot(180);
    const auto fields = write(visitor, 1, [&](woxVisitor& v) { v.writeLineObject(&rule); });
    const auto text = test::dataOf(fields, FieldId::PresentationTextData);
    ASSERT_EQ(text.size(), 1u);
    // Absolute Move Inline to 50 and Absolute Move Baseline to 1940 (2040 - 100).
    EXPECT_THAT(text.front(), HasSubstr(std::string("\xC7\x00\x32", 3)));
    EXPECT_THAT(text.front(), HasSubstr(std::string("\xD3\x07\x94", 3)));
}

TEST_F(AFPOutput, PlacesTheRulesOfTheNextInputOfAMergeInThatInputsCoordinateSystem) {
    woxAFPVisitor visitor{theIni(), woxStatistic::outputCounts()};
    // The coordinate system ends with the parser of an input; a merge starts the visitor again for the next one.
    woxGlobalDSPool::getSingleton()->deleteInstance(woxGlobalDSPool::DS_COORDINATE_SYSTEM);
    visitor.initialize();
    woxLineObject rule({100, 50}, 10, 480, woxOCAColor::Black, true);
    rule.setUnitsPerInch(240);
    rule.setIAbsolute(true);
    rule.setBAbsolute(true);
    const auto fields = write(visitor, 1, [&](woxVisitor& v) { v.writeLineObject(&rule); });
    const auto text = test::dataOf(fields, FieldId::PresentationTextData);
    ASSERT_EQ(text.size(), 1u);
    // Absolute Move Inline to 100 and Absolute Move Baseline to 50.
    EXPECT_THAT(text.front(), HasSubstr(std::string("\xC7\x00\x64", 3)));
    EXPECT_THAT(text.front(), HasSubstr(std::string("\xD3\x00\x32", 3)));
}

TEST_F(AFPOutput, PutsTheType3FontsOfItsTextIntoTheResourceFileWithMadeUpGlyphIds) {
    // Two fonts of one character set, each with a code page of its own, and a third one that no text is written in,
    // as when its text went into an image. Code 67 has no glyph.
    woxCodePage codePages[3];
    woxTextObject runs[2]{woxTextObject(theIni()), woxTextObject(theIni())};
    for (const int i : {0, 1, 2}) {
        const std::string codePageName = std::string("T1TEST") + static_cast<char>('A' + i) + "0";
        codePages[i].setCodePageName(codePageName.c_str());
        codePages[i].createAndInitMappingTable(woxCodePage::kSingleByteSize);
        woxAFPFont* font = woxGlobalDSPool::getSingleton()->getGlobalRes()->getFontResource(
            std::to_string(12 + i).c_str(), "Face", "Face", false, false, 10, true);
        ASSERT_TRUE(font);
        auto representation = std::make_unique<woxType3FontRepresentation>();
        representation->setUniqueId(i < 2 ? "C0TEST3A" : "C0TEST3C");
        representation->setFontResolution(240);
        representation->setHeight(100);
        test::setType3Glyphs(*representation,
                             {{65, {"A", 10, {"##", "##"}}, 2}, {66, {"B", 10, {"#"}}, 1}, {68, {"D", 10, {"#"}}, 1}},
                             &codePages[i]);
        font->setIPFontRepresentation(std::move(representation));
        font->setMappedCodePage(&codePages[i]);
        font->setCodePageName(codePageName.c_str());
        font->setPhysicalFileName(static_cast<float>(font->getHeight()), nullptr, nullptr, codePageName.c_str(),
                                  nullptr, nullptr, nullptr, nullptr, nullptr,
                                  tagWOX_PHYSICAL_FONT_FILE_NAME::Origin::Mapped);
        if (i == 2) continue;
        runs[i].setAfpFont(font);
        runs[i].setText("AB");
        runs[i].setTextLen(2);
        runs[i].setOrgText("AB");
        runs[i].setUnitsPerInch(240);
        runs[i].setAbsolutePos(100, 200 + 100 * i);
        runs[i].setIAbsolute(true);
        runs[i].setBAbsolute(true);
    }
    woxAFPVisitor visitor{theIni(), woxStatistic::outputCounts()};
    write(visitor, 1, [&](woxVisitor& v) {
        for (woxTextObject& run : runs) v.writeTextObject(&run);
    });

    std::string resources = path;
    resources.replace(resources.size() - 3, 3, "rgp");
    const auto group = test::walkAfp(test::readFile(resources));
    EXPECT_EQ(countOf(group, FieldId::BeginFont), 1u);
    EXPECT_EQ(countOf(group, FieldId::BeginCodePage), 2u);
    const auto entry = [](std::string_view gcgid, int codePoint) {
        return test::ebcdic(gcgid) + test::u8(0) + test::u8(codePoint);
    };
    const std::string index = entry("ZULID000", 65) + entry("ZULID001", 66) + entry("ZULID002", 68);
    EXPECT_THAT(test::dataOf(group, FieldId::CodePageIndex), ElementsAre(index, index));
    const auto characters = test::dataOf(group, FieldId::FontIndex);
    ASSERT_EQ(characters.size(), 1u);
    ASSERT_EQ(characters.front().size(), 3u * 28);
    for (const int i : {0, 1, 2})
        EXPECT_EQ(characters.front().substr(28u * i, 8), test::ebcdic("ZULID00" + std::to_string(i))) << i;
    const std::string written = test::readFile(resources);
    EXPECT_THAT(written, Not(HasSubstr(test::ebcdic("C0TEST3C"))));
    EXPECT_THAT(written, Not(HasSubstr(test::ebcdic("T1TESTC0"))));
}

TEST_F(AFPOutput, WritesTheObjectsOfARasterBlockAsTheyAreAndReportsTheBlockOnlyToDevelopers) {
    woxLineObject rule({100, 50}, 10, 480, woxOCAColor::Black, true);
    rule.setUnitsPerInch(240);
    rule.setIAbsolute(true);
    rule.setBAbsolute(true);
    woxBeginControlObject begin;
    begin.setFlags(ControlFlag::RasterBlockBegin);
    woxEndControlObject end;
    end.setFlags(ControlFlag::RasterBlockEnd);
    const auto block = [&](woxVisitor& v) {
        v.beginControlObject(&begin);
        v.writeLineObject(&rule);
        v.endControlObject(&end);
    };

    woxAFPVisitor plain{theIni(), woxStatistic::outputCounts()};
    const auto bare =
        test::dataOf(write(plain, 1, [&](woxVisitor& v) { v.writeLineObject(&rule); }), FieldId::PresentationTextData);
    for (const bool developer : {false, true}) {
        SCOPED_TRACE(developer);
        theIni().setDevTest(developer);
        startLog("1");
        woxAFPVisitor visitor{theIni(), woxStatistic::outputCounts()};
        EXPECT_EQ(test::dataOf(write(visitor, 1, block), FieldId::PresentationTextData), bare);
        const std::string log = finishLog();
        const auto count = [&](const char* line) {
            size_t found = 0;
            for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++found;
            return found;
        };
        EXPECT_EQ(count("ProgramError: woxAFPVisitor::initializeRasterBlock called"), developer ? 1u : 0u);
        EXPECT_EQ(count("ProgramError: woxAFPVisitor::finalizeRasterBlock called"), developer ? 1u : 0u);
    }
}

TEST_F(AFPOutput, LogsThroughTheObjectLibraryInEveryRunOfTheProgram) {
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        wox::initializeLibrary();
        startLog("1,INFO");
        woxAFPVisitor visitor{theIni(), woxStatistic::outputCounts()};
        write(visitor, 1, [](woxVisitor&) {});
        EXPECT_THAT(finishLog(), HasSubstr("[AFPout] INFO    : Begin Document"));
        // As the program does at the end of each run.
        wox::finalizeLibrary();
    }
}

TEST_F(AFPOutput, AFullDiskIsAnError) {
    std::filesystem::create_symlink("/dev/full", dir.path() + "/bills.afp");
    woxAFPVisitor visitor{theIni(), woxStatistic::outputCounts()};
    visitor.initializeDoc(&document);
    for (int i = 0; i < 3; ++i) {
        visitor.initializePage(&pages[0]);
        try {
            visitor.finalizePage();
        } catch (woxException* caught) {
            std::unique_ptr<woxException> ignored(caught);
        }
    }
    EXPECT_FALSE(test::messageThrownBy([&] { visitor.cleanup(); }).empty());
    EXPECT_FALSE(visitor.isInitialized());
}

TEST_F(AFPOutput, SamplesABezierCurveIntoOneMoveAndSixtyThreeLinePoints) {
    woxAreaObject area;
    area.setUnitsPerInch(240);
    woxCurveObject curve;
    makeBezier(curve, {_woxFloatPoint{100, 100}, {200, 400}, {400, 400}, {500, 100}});
    woxAFPVisitor visitor{theIni(), woxStatistic::outputCounts()};
    const std::string orders = graphicsOfArea(visitor, area, [&](woxVisitor& v) { v.writeCurveObject(&curve); });
    // Set Current Position, then Line at Current Position with 63 points of four bytes.
    EXPECT_EQ(orders.find(std::string("\x21\x04", 2)), orders.rfind(std::string("\x21\x04", 2)));
    EXPECT_NE(orders.find(std::string("\x21\x04", 2)), std::string::npos);
    EXPECT_NE(orders.find(std::string("\x81\xFC", 2)), std::string::npos);
}

TEST_F(AFPOutput, HoldsALineWidthBeyondItsByteAtTheEndOfTheByte) {
    woxAreaObject area;
    area.setUnitsPerInch(240);
    area.setLineWidth(1e7f);
    woxLineObject line;
    line.setGOCALine(true);
    line.setUnitsPerInch(240);
    line.setAbsolutePos(100, 100);
    line.setLineTo(200, 300);

    woxAFPVisitor visitor{theIni(), woxStatistic::outputCounts()};
    // Set Fractional Line Width with the whole multiplier at 255, where a cast would have wrapped it.
    EXPECT_THAT(graphicsOfArea(visitor, area, [&](woxVisitor& v) { v.writeLineObject(&line); }),
                HasSubstr(test::hex("1102 FF")));
}

TEST_F(AFPOutput, KeepsWhatLiesBeyondSixteenBitsOffThePageAndReportsIt) {
    // Wrapped into 16 bits, x = -39811 would be 25725, well on the page; 100000 would be -31072.
    woxAreaObject area;
    area.setUnitsPerInch(240);
    woxLineObject line;
    line.setGOCALine(true);
    line.setUnitsPerInch(240);
    line.setAbsolutePos(100, 100);
    line.setLineTo(-39811, 100);
    woxCurveObject curve;
    makeBezier(curve, {_woxFloatPoint{100, 100}, {200, 1e9f}, {400, 1e9f}, {500, 100}});
    woxLineObject rule({100000, 50}, 10, 480, woxOCAColor::Black, true);
    rule.setUnitsPerInch(240);
    rule.setIAbsolute(true);
    rule.setBAbsolute(true);

    startLog("2");
    woxAFPVisitor visitor{theIni(), woxStatistic::outputCounts()};
    const auto fields = write(visitor, 1, [&](woxVisitor& v) {
        v.beginAreaObject(&area);
        v.writeLineObject(&line);
        v.writeCurveObject(&curve);
        v.endAreaObject(&area);
        v.writeLineObject(&rule);
    });
    const std::string log = finishLog();

    const std::string orders = onlyGraphicsOf(fields);
    // Line from (100, -100) to (-32768, -100).
    EXPECT_THAT(orders, HasSubstr(test::hex("C108 0064 FF9C 8000 FF9C")));
    // The curve's points between its ends lie far below the page: at the end of the range, as far as AFP goes.
    const size_t points = orders.find(test::hex("81FC"));
    ASSERT_NE(points, std::string::npos);
    ASSERT_GE(orders.size(), points + 2 + 63 * 4);
    for (int i = 0; i < 63; ++i) {
        const size_t at = points + 2 + 4 * static_cast<size_t>(i) + 2;
        const auto y =
            static_cast<int16_t>(static_cast<uint8_t>(orders[at]) << 8 | static_cast<uint8_t>(orders[at + 1]));
        EXPECT_EQ(y, i < 62 ? INT16_MIN : -100) << i;
    }
    const auto text = test::dataOf(fields, FieldId::PresentationTextData);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_THAT(text.front(), HasSubstr(test::hex("C7 7FFF"))) << "Absolute Move Inline to the end of the range";

    size_t reported = 0;
    for (size_t at = log.find("Out Of Page Bounds"); at != std::string::npos;
         at = log.find("Out Of Page Bounds", at + 1))
        ++reported;
    EXPECT_EQ(reported, 3u) << log;
}

TEST_F(AFPOutput, GivesTextTheColourThatTheComplianceLevelAllows) {
    using Space = wox::Drawable::ColorSpace;
    struct Case {
        const char* level;
        const char* color;
        woxColorSpace space;
        unsigned long value;
        Space written;
        unsigned long expected;
    };
    const Case cases[] = {
        {"modcap", "off", woxColorSpace::RGB, 0x0000FF, Space::RGB, 0x4D4D4D},  // red as its grey
        {"modcap", "on", woxColorSpace::RGB, 0x0000FF, Space::RGB, 0x0000FF},
        {"modcais2", "on", woxColorSpace::RGB, 0x0000FF, Space::StandardOCA, 2},
        {"modcais2", "off", woxColorSpace::RGB, 0xFFFFFF, Space::StandardOCA, 0xFF08},
        // Without colour, other spaces are judged as the RGB they stand for: white, grey or black.
        {"modcais1", "off", woxColorSpace::CMYK, 0x00000000, Space::StandardOCA, 7},
        {"modcais1", "off", woxColorSpace::CMYK, 0x00000080, Space::StandardOCA, 15},
        {"modcais1", "off", woxColorSpace::CMYK, 0xFF000000, Space::StandardOCA, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.color + " " + std::to_string(c.value));
        theIni().setAFPComplianceLevel(c.level);
        theIni().setColor(c.color);
        theIni().processAFPColors();
        woxAFPVisitor visitor{theIni(), woxStatistic::outputCounts()};
        woxTextObject text{theIni()};
        text.setFGColorSpace(c.space);
        text.setForeColor(static_cast<long>(c.value));
        const _woxAFPColor color = visitor.evaluateAFPColor(text);
        EXPECT_EQ(color.space, c.written);
        EXPECT_EQ(color.value, c.expected);
    }
}

TEST(AFPDashes, FindWhereThePatternStartsAndRefuseOneThatNeverAdvances) {
    using Start = woxAFPVisitor::DashStart;
    const float pattern[] = {10, 5};
    const auto at = [&](int start) { return woxAFPVisitor::getStartDashLength(pattern, start); };
    ASSERT_TRUE(at(12));
    EXPECT_FLOAT_EQ(at(12)->remaining, 3);
    EXPECT_FALSE(at(12)->dash);
    EXPECT_FLOAT_EQ(at(20)->remaining, 5);
    EXPECT_TRUE(at(20)->dash);
    EXPECT_EQ(at(20)->index, 0);
    EXPECT_FLOAT_EQ(at(-4)->remaining, 10);
    const float one[] = {4};
    EXPECT_FLOAT_EQ(woxAFPVisitor::getStartDashLength(one, 9)->remaining, 3);
    const float halves[] = {0.5f, 0.5f};
    EXPECT_FLOAT_EQ(woxAFPVisitor::getStartDashLength(halves, 2000000000)->remaining, 0.5f) << "a far start ends";
    const float zeros[] = {0, 0};
    EXPECT_FALSE(woxAFPVisitor::getStartDashLength(zeros, 0));
    (void)Start{};
}

}  // namespace
