#include <gmock/gmock.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Resources/woxFORMDEF.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMediumMap.h"
#include "core/DataStructures/Resources/woxResObjectContainer.h"
#include "core/DataStructures/Resources/woxResPSEG.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/Parser/AFPParser/Document/woxModcaParser.h"
#include "core/Parser/AFPParser/Resources/woxFormDefParser.h"
#include "core/Parser/AFPParser/Resources/woxObjectContainerParser.h"
#include "core/Parser/AFPParser/Resources/woxPSEGParser.h"
#include "core/Parser/AFPParser/Resources/woxResGroupParser.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "deplibs/wox/common/woxHandles.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"
#include "tests/support/PdfText.h"
#include "tests/support/PoolTest.h"
#include "tests/support/RemoteFiles.h"

namespace {

using namespace test;
using ::testing::AllOf;
using ::testing::HasSubstr;
using enum woxRes::ResType;
namespace fs = std::filesystem;

std::string segment(std::string_view name, std::string_view content = {}) {
    return enclosed(FieldId::BeginPageSegment, name, content);
}

/// Makes the bytes the shared input stream while it lives.
class SharedInput {
public:
    explicit SharedInput(const std::string& bytes, bool spool = true) : input_(as_bytes(bytes)) {
        input_.open();
        input_.setSpoolStream(spool);
        previous_ = std::exchange(woxParser::pmIOStream, &input_);
    }
    SharedInput(const SharedInput&) = delete;
    SharedInput& operator=(const SharedInput&) = delete;
    ~SharedInput() { woxParser::pmIOStream = previous_; }

    woxIOStream& stream() { return input_; }

private:
    static woxByteSpan as_bytes(const std::string& text) {
        return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
    }

    woxIOStream input_;
    woxIOStream* previous_ = nullptr;
};

class Resources : public PoolTest {
protected:
    Resources() {
        woxIni& ini = theIni();
        ini.setQuiet("on");
        ini.setTempPath(directory("tmp").c_str());
        ini.setResourcePath(directory("res").c_str());
        ini.setResourceGroup("0");
    }

    std::string directory(std::string_view name) const {
        fs::create_directories(dir / name);
        return (dir / name) + "/";
    }

    woxPSEGParser& segments() { return *woxGlobalDSPool::getSingleton()->getPSEGParser(); }
    woxFormDefParser& forms() { return *woxGlobalDSPool::getSingleton()->getFormDefParser(); }

    /// Whether a page segment of that name is found outside the input, and where.
    std::string externalSegmentFile(const char* name) {
        std::unique_ptr<woxRes> found = segments().parse(name, woxResLocation::External, nullptr);
        return found ? orEmpty(found->getPhysicalName()) : "";
    }
};

// The search

TEST_F(Resources, FindsANamedExtensionWhateverItsCase) {
    theIni().setPageSegExtension("psg");
    const std::string path = dir.write("res/S1LOGO.PSG", segment("S1LOGO"));
    EXPECT_EQ(externalSegmentFile("s1logo"), path);
}

TEST_F(Resources, AnyExtensionPassesOverFilesOfOtherKinds) {
    // Whatever the directory's order, neither the text, the empty file nor the overlay hides the page segment.
    dir.write("res/S1LOGO.txt", "not AFP at all\n");
    dir.write("res/S1LOGO.dat", "");
    dir.write("res/S1LOGO.ovl", enclosed(FieldId::BeginOverlay, "S1LOGO", ""));
    const std::string path = dir.write("res/s1logo.seg", field(FieldId::NoOperation, ebcdic("x")) + segment("S1LOGO"));
    EXPECT_EQ(externalSegmentFile("S1LOGO"), path);
}

TEST_F(Resources, SearchesOwnPathsThenResourcePathThenTheInputsDirectory) {
    theIni().setPageSegmentPathList(directory("own").c_str());
    woxResParser::setInputFilename((dir / "input/spool.afp").c_str());
    const std::string own = dir.write("own/S1.psg", segment("S1"));
    const std::string resources = dir.write("res/S1.psg", segment("S1"));
    const std::string input = dir.write("input/S1.psg", segment("S1"));

    EXPECT_EQ(externalSegmentFile("S1"), own);
    fs::remove(own);
    woxResParser::setInputFilename((dir / "input/spool.afp").c_str());  // a new input asks the disk again
    EXPECT_EQ(externalSegmentFile("S1"), resources);
    fs::remove(resources);
    woxResParser::setInputFilename((dir / "input/spool.afp").c_str());
    EXPECT_EQ(externalSegmentFile("S1"), input);
    woxResParser::setInputFilename(nullptr);
}

TEST_F(Resources, NamesThatLeaveTheDirectoryAreNeverFound) {
    dir.write("S1.psg", segment("S1"));
    dir.write("res/sub/S1.psg", segment("S1"));
    for (const char* name : {"../S1", "sub/S1", "S*", "S1\x01"}) EXPECT_EQ(externalSegmentFile(name), "") << name;
    EXPECT_EQ(woxGlobalRes::parseResource(&segments(), "../S1", nullptr), nullptr);
}

TEST_F(Resources, StrictFindsOnlyTheNamedExtension) {
    theIni().setPageSegExtension("psg");
    dir.write("res/S1.seg", segment("S1"));
    EXPECT_NE(externalSegmentFile("S1"), "");
    theIni().setStrict("on");
    woxResParser::setInputFilename(nullptr);
    EXPECT_EQ(externalSegmentFile("S1"), "");
}

TEST_F(Resources, ReadingAResourceFileGivesTheSharedStreamBack) {
    dir.write("res/S1.psg", segment("S1"));
    SharedInput input(field(FieldId::BeginPage, name("P1")) + field(FieldId::EndPage, name("P1")));
    woxAFPParser reader(theIni());
    ASSERT_EQ(reader.getSFIBlock()->id(), FieldId::BeginPage);

    std::unique_ptr<woxRes> found = segments().parse("S1", woxResLocation::External, nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->getName(), "S1");
    EXPECT_EQ(woxParser::pmIOStream, &input.stream());
    EXPECT_EQ(reader.getSFIBlock()->id(), FieldId::EndPage);
}

// Resource groups

TEST_F(Resources, RegistersThePageSegmentsOfAnInlineGroup) {
    SharedInput input(afp::resourceGroup(segment("S1") + segment("")));
    woxResGroupParser& groups = *woxGlobalDSPool::getSingleton()->getResGroupParser();
    groups.parse(input.stream().getSFIBlock());

    woxRes* first = theResources().getResource("S1", PageSegment);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isFound());
    EXPECT_TRUE(first->isInline());
    EXPECT_EQ(groups.getResCachePath(), nullptr);  // "ResourceGroup" is "0"
}

TEST_F(Resources, RegistersTheImagesOfAnInlineGroupAsObjectContainers) {
    // Once inside a Begin Resource that says it holds an image, once standing in the group alone.
    const std::string picture = field(FieldId::ImagePictureData, hex("70 00 91 01 FF 93 00 71 00"));
    const std::string wrapped =
        field(FieldId::BeginResource,
              name("RES1") + u16(0) + triplet(TripletId::ResourceObjectType, hex("06") + std::string(7, '\0'))) +
        enclosed(FieldId::BeginImageObject, "IMG1", picture) + field(FieldId::EndResource, name("RES1"));
    SharedInput input(afp::resourceGroup(wrapped + enclosed(FieldId::BeginImageObject, "IMG2", picture)));
    woxGlobalDSPool::getSingleton()->getResGroupParser()->parse(input.stream().getSFIBlock());

    for (const char* resourceName : {"RES1", "IMG2"}) {
        SCOPED_TRACE(resourceName);
        auto* container =
            dynamic_cast<woxResObjectContainer*>(theResources().getResource(resourceName, ObjectContainer));
        ASSERT_NE(container, nullptr);
        EXPECT_TRUE(container->isFound());
        EXPECT_TRUE(container->isInline());
        ASSERT_NE(container->getFirstObject(), nullptr);
        EXPECT_EQ(container->getObjectList()->getCount(), 1);
    }
    EXPECT_STREQ(theResources().getResource("RES1", ObjectContainer)->getAliasName(), "IMG1");
}

TEST_F(Resources, AnObjectContainerIsFoundByItsFullNameToo) {
    // The data-object font of a page names the container by the full name that the resource group gave it.
    auto container = std::make_unique<woxResObjectContainer>("RES00001");
    container->setAliasName("Liberation Sans");
    container->setInline(true);
    woxRes* registered = theResources().add(std::move(container));

    EXPECT_EQ(theResources().getResource("RES00001", ObjectContainer), registered);
    EXPECT_EQ(theResources().getResource("liberation sans", ObjectContainer), registered);
    EXPECT_EQ(theResources().getResource("Liberation Sans", Overlay), nullptr);
}

TEST_F(Resources, CopiesResourcesUnderSafeNamesIntoAPrivateDirectory) {
    theIni().setResourceGroup("n");
    const std::string copied = segment("../../x");
    SharedInput input(afp::resourceGroup(copied));
    woxResGroupParser& groups = *woxGlobalDSPool::getSingleton()->getResGroupParser();
    groups.parse(input.stream().getSFIBlock());

    ASSERT_NE(groups.getResCachePath(), nullptr);
    const fs::path cache = groups.getResCachePath();
    EXPECT_EQ(cache.parent_path(), fs::path(dir / "tmp"));
    struct stat status {};
    ASSERT_EQ(stat(cache.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700);
    EXPECT_EQ(readFile(cache / "%2E%2E%2F%2E%2E%2Fx.psg"), copied);
    EXPECT_FALSE(fs::exists(dir / "x.psg"));

    woxRes* registered = theResources().getResource("../../x", PageSegment);
    ASSERT_NE(registered, nullptr);
    EXPECT_STREQ(registered->getPhysicalName(), (cache / "%2E%2E%2F%2E%2E%2Fx.psg").c_str());
}

TEST_F(Resources, ALaterResourceOfTheSameNameLeavesTheCopyOfTheFirstAlone) {
    // One group for each document of the input, and in each a page segment of one name, and one without a name.
    theIni().setResourceGroup("n");
    const auto content = [](const char* text) { return field(FieldId::NoOperation, ebcdic(text)); };
    const std::string first = segment("S1", content("first")), second = segment("S1", content("second"));
    const std::string blank = segment("", content("blank one")), otherBlank = segment("", content("blank two"));
    SharedInput input(afp::resourceGroup(first + blank) + afp::resourceGroup(second + otherBlank));
    woxResGroupParser& groups = *woxGlobalDSPool::getSingleton()->getResGroupParser();
    groups.parse(input.stream().getSFIBlock());
    groups.parse(input.stream().getSFIBlock());

    EXPECT_EQ(theResources().getResource("S1", PageSegment), theResources().getNotUsed(0, PageSegment));
    const std::string copies[] = {first, blank, second, otherBlank};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        woxRes* registered = theResources().getNotUsed(i, PageSegment);
        ASSERT_NE(registered, nullptr);
        EXPECT_EQ(readFile(registered->getPhysicalName()), copies[i]);
    }
    // Nothing in the directory is hidden from a reader of it.
    EXPECT_THAT(filesIn(groups.getResCachePath()),
                ::testing::UnorderedElementsAre("%20.psg", "%20~1.psg", "S1.psg", "S1~1.psg"));
}

TEST_F(Resources, ACopyThatCannotBeCompletedFailsTheGroupAndIsRemoved) {
    ASSERT_TRUE(fs::exists("/dev/full")) << "the test needs the device that is always full";
    theIni().setResourceGroup("n");
    woxResGroupParser& groups = *woxGlobalDSPool::getSingleton()->getResGroupParser();
    SharedInput first(afp::resourceGroup(segment("S1")));
    groups.parse(first.stream().getSFIBlock());
    ASSERT_NE(groups.getResCachePath(), nullptr);
    const fs::path full = fs::path(groups.getResCachePath()) / "S2.psg";
    fs::create_symlink("/dev/full", full);

    SharedInput second(afp::resourceGroup(segment("S2")));
    EXPECT_THAT(messageThrownBy([&] { groups.parse(second.stream().getSFIBlock()); }), ::testing::StartsWith("E075"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(full)));
    EXPECT_EQ(theResources().getResource("S2", PageSegment), nullptr);
}

TEST_F(Resources, AGroupInAFileLeavesTheSharedStreamAlone) {
    const std::string file = dir.write("group.afp", afp::resourceGroup(segment("S1")));
    SharedInput input(field(FieldId::BeginPage, name("P1")));
    woxGlobalDSPool::getSingleton()->getResGroupParser()->parse(file.c_str());

    EXPECT_NE(theResources().getResource("S1", PageSegment), nullptr);
    EXPECT_EQ(woxParser::pmIOStream, &input.stream());
}

TEST_F(Resources, AGroupInAFileThatStopsShortKeepsTheResourcesItHoldsWhole) {
    // A producer that leaves its resource file unclosed: the reader must not take the file's end for the input's.
    const std::string begin = field(FieldId::BeginResourceGroup, name("G1"));
    const struct {
        const char* what;
        std::string content;
        bool hasFirst;
    } cases[] = {
        {"without End Resource Group", begin + segment("S1"), true},
        {"cut inside its second resource", begin + segment("S1") + field(FieldId::BeginPageSegment, name("S2")), true},
        {"cut after its beginning", begin, false},
    };
    for (const auto& [what, content, hasFirst] : cases) {
        SCOPED_TRACE(what);
        if (const woxRes* earlier = theResources().getResource("S1", PageSegment)) theResources().remove(earlier);
        const std::string file = dir.write("group.afp", content);
        SharedInput input(field(FieldId::BeginPage, name("P1")));
        woxGlobalDSPool::getSingleton()->getResGroupParser()->parse(file.c_str());

        EXPECT_EQ(theResources().getResource("S1", PageSegment) != nullptr, hasFirst);
        EXPECT_EQ(theResources().getResource("S2", PageSegment), nullptr);
        EXPECT_EQ(woxParser::pmIOStream, &input.stream());
    }
}

TEST(ResourceFile, AnUnclosedResourceFileLeavesTheDocumentToBeConverted) {
    const std::string overlay = afp::overlay("O1", afp::text("From the overlay"));
    const std::string resource =
        enclosed(FieldId::BeginResource, "O1", overlay,
                 u16(0) + triplet(TripletId::ResourceObjectType, hex("FC") + std::string(7, '\0')));
    const std::string include = field(FieldId::IncludePageOverlay, name("O1") + u24(0) + u24(0));
    const std::string input = afp::document(afp::page("P1", include + afp::text("Dear customer", 100, 600)) +
                                            afp::page("P2", afp::text("Second page")));
    for (const char* format : {"-ASCII", "-PDF", "-AFP"}) {
        SCOPED_TRACE(format);
        Converter converter;
        const std::string file =
            converter.dir.write("unclosed.res", field(FieldId::BeginResourceGroup, name("G1")) + resource);
        const ProcessResult result = converter.convert(input, {format, "-rf:" + file});
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        ASSERT_FALSE(converter.outputs().empty()) << result.out << result.err;
        if (std::string(format) == "-ASCII") {
            EXPECT_THAT(readFile(converter.onlyOutput()),
                        AllOf(HasSubstr("Dear customer"), HasSubstr("From the overlay"), HasSubstr("Second page")));
        }
    }
}

// Form definitions

std::string mediumMap(std::string_view name, std::string_view fields = {}) {
    return enclosed(FieldId::BeginMediumMap, name, fields);
}

std::string mediumDescriptor(int width, int height) {
    return field(FieldId::MediumDescriptor, hex("00 00") + u16(2400) + u16(2400) + u24(width) + u24(height) + u8(0));
}

std::string pagePosition(int x, int y) {
    return field(FieldId::PagePositionFormat1, u24(x) + u24(y));
}

TEST_F(Resources, FormDefinitionsPassTheirEnvironmentToEveryMediumMap) {
    const std::string environment =
        enclosed(FieldId::BeginDocumentEnvironmentGroup, "", mediumDescriptor(2550, 3300) + pagePosition(10, 20));
    const std::string form =
        enclosed(FieldId::BeginFormMap, "F1TEST",
                 environment + mediumMap("M1") + mediumMap("M2", mediumDescriptor(100, 200) + pagePosition(30, 40)) +
                     mediumMap("M3", field(FieldId::MediumCopyCount, hex("0001 0003 00 01")) +
                                         field(FieldId::MediumModificationControl, hex("01FF F402 F901 FC04")) +
                                         field(FieldId::MediumModificationControl, hex("02FF 77F4 03")) +
                                         field(FieldId::MapMediumOverlay, hex("0C000000 05 00 0000") + name("O1BACK")) +
                                         field(FieldId::MediumModificationControl, hex("03FF F205"))));
    dir.write("res/F1TEST.fde", form);
    woxModcaParser& documents = *woxGlobalDSPool::getSingleton()->getModcaParser();

    std::unique_ptr<woxRes> formDef = forms().parse("F1TEST", woxResLocation::External, nullptr);
    ASSERT_NE(formDef, nullptr);
    EXPECT_EQ(formDef->getType(), FormDef);

    auto* first = dynamic_cast<woxMediumMap*>(theResources().getResource("M1", MediumMap));
    auto* second = dynamic_cast<woxMediumMap*>(theResources().getResource("M2", MediumMap));
    auto* third = dynamic_cast<woxMediumMap*>(theResources().getResource("M3", MediumMap));
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(documents.getActiveMediumMap(), first);
    EXPECT_STREQ(documents.getActiveMedMapName(), "M1");

    EXPECT_EQ(first->getXmSize(), 2550);
    EXPECT_EQ(first->getYmSize(), 3300);
    EXPECT_EQ(first->getPageOffsetPosition(), (tagSIZE{10, 20}));
    EXPECT_EQ(second->getXmSize(), 100);
    EXPECT_EQ(second->getPageOffsetPosition(), (tagSIZE{30, 40}));
    EXPECT_EQ(third->getXmSize(), 2550);                           // the environment's, not the second map's
    EXPECT_EQ(third->getPageOffsetPosition(), (tagSIZE{30, 40}));  // the last page position
    EXPECT_EQ(forms().getPageOffset(), (tagSIZE{10, 20}));

    const woxMediumModifications* duplex = third->fetchMedModifications(1);
    ASSERT_NE(duplex, nullptr);
    EXPECT_EQ(duplex->getDuplexControl(), woxMediumModifications::kDuplex);
    EXPECT_EQ(duplex->getConstantFormsControl(), 1);
    EXPECT_EQ(duplex->getNupFormatControl(), 4);
    EXPECT_EQ(third->fetchMedModifications(2)->getDuplexControl(), woxMediumModifications::kTumbleDuplex);
    EXPECT_THAT(third->fetchMedModifications(3)->getOverlayIDArray(), ::testing::ElementsAre(5));
    EXPECT_STREQ(third->fetchOverlayName(5), "O1BACK");
    const woxCopySubgroup* copies = third->fetchCopySubgroup(2);
    ASSERT_NE(copies, nullptr);
    EXPECT_EQ(copies->getMMCId(), 1);
}

TEST_F(Resources, TheRegistryLoadsAMediumMapWithItsFormDefinition) {
    dir.write("res/F1TWO.fde", enclosed(FieldId::BeginFormMap, "F1TWO", mediumMap("F1TWO") + mediumMap("OTHER")));
    woxRes* map = theResources().get("F1TWO", MediumMap);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isFound());
    EXPECT_FALSE(map->isInline());
    EXPECT_NE(theResources().getResource("OTHER", MediumMap), nullptr);
}

TEST_F(Resources, PagePositionsReadEachGroupByItsLengthAndStopAtALengthOutOfRange) {
    const std::string positions = hex("01") +                                               // format 2
                                  hex("0A") + u24(100) + hex("FFFFEC 2D00 01") +            // no flags, no control
                                  hex("0B") + u24(200) + u24(300) + hex("0000 02 05") +     // with flags
                                  hex("0C") + u24(400) + u24(500) + hex("8700 00 00 07") +  // with a control
                                  hex("09") + u24(600) + u24(700) + hex("0000");            // not a group
    dir.write("res/F1POS.fde",
              enclosed(FieldId::BeginFormMap, "F1POS", mediumMap("M1", field(FieldId::PagePosition, positions))));
    theIni().setQuiet("off");
    ASSERT_NE(forms().parse("F1POS", woxResLocation::External, nullptr), nullptr);

    auto* map = dynamic_cast<woxMediumMap*>(theResources().getResource("M1", MediumMap));
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getPagePositionList(), nullptr);
    std::vector<std::string> read;
    for (const woxPagePosition* position : *map->getPagePositionList()) {
        read.push_back(std::to_string(position->getXOrigin()) + "," + std::to_string(position->getYOrigin()) + " " +
                       std::to_string(static_cast<int>(position->getPageOrientation())) + " side " +
                       std::to_string(position->getSheetSide()) + " flags " + std::to_string(position->getPageFlags()) +
                       " control " + std::to_string(position->getPageModificationControlId()));
    }
    EXPECT_THAT(read,
                ::testing::ElementsAre("100,-20 90 side 1 flags 0 control 255", "200,300 0 side 2 flags 5 control 255",
                                       "400,500 270 side 0 flags 0 control 7"));
    EXPECT_EQ(map->getPageOffsetPosition(), (tagSIZE{400, 500}));  // the origin of the last group read
    EXPECT_THAT(console.take(), HasSubstr("Warning! Invalid repeating group length page format 2 (RGLength): 0x09\n"));
}

TEST_F(Resources, AFormDefinitionWithoutItsEndGivesNothing) {
    dir.write("res/F1CUT.fde", field(FieldId::BeginFormMap, name("F1CUT")) + mediumMap("M1"));
    EXPECT_EQ(forms().parse("F1CUT", woxResLocation::External, nullptr), nullptr);
    auto* kept = dynamic_cast<woxMediumMap*>(theResources().getResource("M1", MediumMap));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getParent(), nullptr);  // its form definition is gone
}

// Object containers

std::string container(std::string_view name, int registryId, std::string_view data) {
    // Object Classification with a registered object identifier of the kind.
    const std::string classification =
        triplet(0x10, hex("00 01 0000 0000") + hex("06072B12000401") + u8(1) + u8(registryId) + std::string(7, '\0'));
    std::string fields;
    for (size_t start = 0; start < data.size(); start += 100) {
        fields += field(FieldId::ObjectContainerData, data.substr(start, 100));
    }
    return enclosed(FieldId::BeginObjectContainer, name, fields, classification);
}

constexpr char kOnePixelJpeg[] =
    "\xFF\xD8\xFF\xE0\x00\x10\x4A\x46\x49\x46\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xFF\xDB\x00\x43"
    "\x00\x10\x0B\x0C\x0E\x0C\x0A\x10\x0E\x0D\x0E\x12\x11\x10\x13\x18\x28\x1A\x18\x16\x16\x18\x31\x23"
    "\x25\x1D\x28\x3A\x33\x3D\x3C\x39\x33\x38\x37\x40\x48\x5C\x4E\x40\x44\x57\x45\x37\x38\x50\x6D\x51"
    "\x57\x5F\x62\x67\x68\x67\x3E\x4D\x71\x79\x70\x64\x78\x5C\x65\x67\x63\xFF\xC0\x00\x0B\x08\x00\x01"
    "\x00\x01\x01\x01\x11\x00\xFF\xC4\x00\x14\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x07\xFF\xC4\x00\x14\x10\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\x40\x7F\xFF\xD9";

TEST_F(Resources, ContainersAboveTheLimitAreSpooledAndReadBack) {
    // One white pixel, as ImageMagick writes it: the parser asks the image library for its description.
    const std::string jpeg(kOnePixelJpeg, sizeof kOnePixelJpeg - 1);
    theIni().setImageMaxCacheSize(0.0001f);  // about 100 bytes
    SharedInput input(container("C1", 23, jpeg));
    woxObjectContainerParser& parser = *woxGlobalDSPool::getSingleton()->getObjectContainerParser();

    std::unique_ptr<woxRes> read = parser.parse("C1", woxResLocation::Inline, nullptr);
    ASSERT_NE(read, nullptr);
    auto* object = static_cast<woxContainerObject*>(static_cast<woxResObjectContainer&>(*read).getFirstObject());
    ASSERT_NE(object, nullptr);
    const woxByteSpan data = object->getData();
    EXPECT_EQ(std::string(data.begin(), data.end()), jpeg);
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}

TEST_F(Resources, FontsStayInAPrivateSpoolFileUnderTheirOwnExtension) {
    const std::string font = "OTTO" + std::string(300, 'f');
    SharedInput input(container("../F1", 51, font));

    std::unique_ptr<woxRes> read =
        woxGlobalDSPool::getSingleton()->getObjectContainerParser()->parse("../F1", woxResLocation::Inline, nullptr);
    ASSERT_NE(read, nullptr);
    auto* object = static_cast<woxContainerObject*>(static_cast<woxResObjectContainer&>(*read).getFirstObject());
    const fs::path spooled = orEmpty(object->getFileName());
    EXPECT_EQ(spooled.parent_path(), fs::path(dir / "tmp"));
    EXPECT_TRUE(spooled.filename().string().ends_with("_%2E%2E%2FF1.otf")) << spooled;
    EXPECT_EQ(readFile(spooled), font);
    EXPECT_EQ(fs::status(spooled).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(Resources, AContainerFileIsReadWhateverTheSharedStreamHolds) {
    // Under a PDF or image input the shared stream holds no stream, or there is none; under AFP it is the input's.
    struct File {
        const char* name;
        IOBObjIdentifier kind;
        const char* extension;
        std::string content;
    };
    const File files[] = {
        {"PIC", IOBObjIdentifier::Raster, "jpg", std::string(kOnePixelJpeg, sizeof kOnePixelJpeg - 1)},
        {"DOC", IOBObjIdentifier::PDFSinglePage, "pdf", PdfText::letterPage("", "").text()},
    };
    for (const File& file : files) dir.write(std::string("res/") + file.name + "." + file.extension, file.content);

    woxIOStream unopened;
    SharedInput afpInput(field(FieldId::BeginPage, name("P1")));
    woxIOStream* const shared[] = {&unopened, nullptr, &afpInput.stream()};
    woxObjectContainerParser& parser = *woxGlobalDSPool::getSingleton()->getObjectContainerParser();
    for (woxIOStream* stream : shared) {
        const woxScopeExit restore(
            [previous = std::exchange(woxParser::pmIOStream, stream)] { woxParser::pmIOStream = previous; });
        for (const File& file : files) {
            const std::string label = std::string(file.name) + (stream == &unopened ? " with an unopened stream"
                                                                : stream            ? " with an AFP input"
                                                                                    : " without a stream");
            theResources().expectContainer(file.kind, file.extension);
            std::unique_ptr<woxRes> read = parser.parse(file.name, woxResLocation::External, nullptr);
            ASSERT_NE(read, nullptr) << label;
            const auto* object =
                static_cast<const woxContainerObject*>(static_cast<woxResObjectContainer&>(*read).getFirstObject());
            ASSERT_NE(object, nullptr) << label;
            EXPECT_EQ(object->getObjectType(), file.kind) << label;
            const woxByteSpan data = object->getData();
            EXPECT_EQ(std::string(data.begin(), data.end()), file.content) << label;
            EXPECT_EQ(woxParser::pmIOStream, stream) << label;
        }
    }
}

// A logical location's stream is the pool's, and a search that ends on it makes it the shared one.

TEST_F(Resources, ResourcesOnALogicalLocationAreReadAndTheSharedStreamGivenBack) {
    const std::string jpeg(kOnePixelJpeg, sizeof kOnePixelJpeg - 1);
    dir.write("remote/S1", segment("S1"));
    dir.write("remote/PIC.jpg", jpeg);
    const RemoteFiles& served = serveLogicalLocation("Share", dir / "remote");
    theIni().setPageSegmentPathList("@Share");
    theIni().setObjectContainerPathList("@Share");
    SharedInput input(field(FieldId::BeginPage, name("P1")) + field(FieldId::EndPage, name("P1")));
    woxAFPParser reader(theIni());
    ASSERT_EQ(reader.getSFIBlock()->id(), FieldId::BeginPage);

    std::unique_ptr<woxRes> segmentRead = segments().parse("S1", woxResLocation::External, nullptr);
    ASSERT_NE(segmentRead, nullptr);
    EXPECT_STREQ(segmentRead->getPhysicalName(), "@Share/S1");
    EXPECT_EQ(woxParser::pmIOStream, &input.stream());

    // Twice: the second search opens the remote file again.
    woxObjectContainerParser& containers = *woxGlobalDSPool::getSingleton()->getObjectContainerParser();
    for (int time = 1; time <= 2; ++time) {
        theResources().expectContainer(IOBObjIdentifier::Raster, "jpg");
        std::unique_ptr<woxRes> read = containers.parse("PIC", woxResLocation::External, nullptr);
        ASSERT_NE(read, nullptr) << time;
        const auto* object =
            static_cast<const woxContainerObject*>(static_cast<woxResObjectContainer&>(*read).getFirstObject());
        ASSERT_NE(object, nullptr) << time;
        const woxByteSpan data = object->getData();
        EXPECT_EQ(std::string(data.begin(), data.end()), jpeg) << time;
        EXPECT_EQ(woxParser::pmIOStream, &input.stream()) << time;
    }
    EXPECT_EQ(served.opened(), 3);
    EXPECT_EQ(reader.getSFIBlock()->id(), FieldId::EndPage);
}

TEST_F(Resources, FontLookUpsOnALogicalLocationGiveTheSharedStreamBack) {
    dir.write("remote/C0H200A0", "font");
    dir.write("remote/T1V10500", "code page");
    dir.write("res/S1.psg", segment("S1"));
    serveLogicalLocation("Share", dir / "remote");
    theIni().setAFPFontPathList("@Share");
    SharedInput input(field(FieldId::BeginPage, name("P1")));

    const std::pair<const char*, std::function<std::string()>> lookUps[] = {
        {"character set of the registry", [] { return theResources().hasCharSetFile("C0H200A0") ? "found" : ""; }},
        {"character set of a PDF page", [] { return woxPDFPage::getPhysicalName("C0H200A0", Font); }},
        {"code page of a PDF page", [] { return woxPDFPage::getPhysicalName("T1V10500", CodePage); }},
    };
    for (const auto& [label, lookUp] : lookUps) {
        EXPECT_NE(lookUp(), "") << label;
        EXPECT_EQ(woxParser::pmIOStream, &input.stream()) << label;
        // What the parsers open next is their own file again.
        std::unique_ptr<woxRes> local = segments().parse("S1", woxResLocation::External, nullptr);
        ASSERT_NE(local, nullptr) << label;
        EXPECT_STREQ(local->getName(), "S1") << label;
    }
}

// A form definition of one medium map, M1, that prints two copies of each page.
std::string formWithOneMap(std::string_view extraMap = {}) {
    const std::string twoCopies = field(FieldId::MediumCopyCount, hex("0001 0002 00 01")) +
                                  field(FieldId::MediumModificationControl, hex("01FF"));
    return enclosed(FieldId::BeginFormMap, "F1ONE", mediumMap("M1", twoCopies) + std::string(extraMap));
}

// The pages of M2 would print with the copies of M1, which the form definition is given to change.
TEST(MediumMapInvocation, OfAMapThatAGivenFormDefinitionLacksEndsWithTheStatusOfIgnoredObjects) {
    const std::string pages = field(FieldId::InvokeMediumMap, name("M1")) + afp::page("P1", afp::text("FIRST")) +
                              field(FieldId::InvokeMediumMap, name("M2")) + afp::page("P2", afp::text("SECOND")) +
                              field(FieldId::InvokeMediumMap, name("M2")) + afp::page("P3", afp::text("THIRD"));
    const std::string inlineForm = afp::resourceGroup(afp::resource("F1ONE", 0xFE, formWithOneMap()));
    const std::string lost = "Warning! Medium map M2 is in no form definition given";
    struct Case {
        const char* what;
        std::string input;
        std::string formFile;
        int status;
    };
    const Case cases[] = {
        {"in the resource group", inlineForm + afp::document(pages), "", 2},
        {"in the file the settings name", afp::document(pages), formWithOneMap(), 2},
        {"named by the settings and nowhere", afp::document(pages), "none", 2},
        {"that holds both maps", afp::document(pages), formWithOneMap(mediumMap("M2")), 0},
        {"none given", afp::document(pages), "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Converter converter;
        std::vector<std::string> options = {"-PDF"};
        if (!c.formFile.empty()) {
            fs::create_directories(converter.dir / "forms");
            if (c.formFile != "none") converter.dir.write("forms/F1ONE", c.formFile);
            options.insert(options.end(), {"-fd:F1ONE", "-fdp:" + converter.dir / "forms"});
        }
        const ProcessResult result = converter.convert(c.input, options);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_EQ(toldOnce(result, lost), c.status == 2) << result.err;
        const std::string words = outputOf({"pdftotext", converter.onlyOutput(), "-"});
        for (const char* word : {"FIRST", "SECOND", "THIRD"}) EXPECT_THAT(words, HasSubstr(word));
    }
}

// The pages of a form definition that the user names and that is nowhere are set up with the default form instead.
TEST(FormDefinitionOfTheSettings, ThatIsFoundNowhereEndsWithTheStatusOfIgnoredObjects) {
    const struct {
        const char* what;
        const char* file;
        int status;
    } cases[] = {{"in its folder", "F1ONE", 0}, {"nowhere", "F1TWO", 2}};
    for (const auto& [what, file, status] : cases) {
        SCOPED_TRACE(what);
        Converter converter;
        fs::create_directories(converter.dir / "forms");
        converter.dir.write(std::string("forms/") + file, formWithOneMap());
        const ProcessResult result = converter.convert(afp::document(afp::page("P1", afp::text("FIRST"))),
                                                       {"-PDF", "-fd:F1ONE", "-fdp:" + converter.dir / "forms"});
        EXPECT_EQ(result.status, status) << result.err;
        EXPECT_EQ((result.out + result.err).find("E058: Resource (F1ONE) not found") != std::string::npos, status == 2);
        EXPECT_THAT(outputOf({"pdftotext", converter.onlyOutput(), "-"}), HasSubstr("FIRST"));
    }
}

TEST_F(Resources, AMediumMapIsMissingWhereTheSettingsNameAFormDefinitionForIt) {
    EXPECT_EQ(theResources().getMediumMap("M2"), nullptr);
    EXPECT_EQ(theResources().getMissingIncludeCount(), 0) << "no form definition is given";

    theIni().addFormdef("F1NONE = M1, M2,");
    EXPECT_EQ(theResources().getMediumMap("M3"), nullptr);
    EXPECT_EQ(theResources().getMissingIncludeCount(), 0) << "no form definition is given for M3";
    EXPECT_EQ(theResources().getMediumMap("M2"), nullptr);
    EXPECT_EQ(theResources().getMediumMap("M2"), nullptr) << "each invocation counts";
    EXPECT_EQ(theResources().getMissingIncludeCount(), 2);
}

}  // namespace
