#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxException.h"
#include "core/Builder/HTML/woxHTMLVisitor.h"
#include "core/DataStructures/Barcode/woxBarcodeObject.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Content/woxAnnotationObject.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxIncludedRes.h"
#include "core/DataStructures/Script/woxScriptCallback.h"
#include "core/DataStructures/Script/woxScriptExecutor.h"
#include "core/DataStructures/Script/woxVisitorMethodsFactory.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/Program/Reports/woxStatistic.h"
#include "tests/support/Paths.h"
#include "tests/support/PoolTest.h"
#include "tests/support/Process.h"

// Objects that no sample puts on a page, handed to a visitor script in the process.

namespace {

using Kind = woxInterpreterParameter::eParamType;
using Level = _zulsf_ProcessLevel;

// `check` evaluates Perl code with the object in $o and fails, with what it got, unless that is the text expected.
// Every write callback fails: an object that reaches the script shows.
constexpr const char* kScript = R"(
BEGIN {
    zul::Container->bootstrap; zul::Annotation->bootstrap; zul::GraphicObject->bootstrap; zul::Page->bootstrap;
    zul::Document->bootstrap; zul::Text->bootstrap; zul::Line->bootstrap;
}
sub check {
    my $o = pop;
    my ($code, $expected) = (@_, '');
    my $got = join(',', map { $_ // 'undef' } eval $code);
    $got = "died: $@" if $@;
    return $got eq $expected ? 0 : (-1, "$code gave $got");
}
sub writeLine { -7 } sub writeImage { -7 } sub writeVector { -7 }
# The phase, by the name that a refusal gives it.
sub phase { eval { zul::Document::getSize(0) }; $@ =~ /invalid in (\w*)/; $1 }
sub writeContainer { (-7, "writeContainer in " . phase()) }
sub writeAnnotation { (-7, "writeAnnotation in " . phase()) }
sub writeBarcode { (-7, "writeBarcode in " . phase()) }
sub writeText { (-7, "writeText in " . phase() . " at " . join(',', $_[0]->getXPos(), $_[0]->getYPos())) }
)";

class Objects : public ::testing::Test {
protected:
    void SetUp() override {
        // An object that the script does not draw is counted in the registry.
        if (!woxGlobalDSPool::getSingleton()->getGlobalRes()) test::installResources();
        ASSERT_EQ(executor.createScriptEngineAndMethodsFactory(), 0);
        ASSERT_EQ(executor.parseScript(dir.write("objects.pm", kScript).data()), 0);
    }

    /// The text of the error, or "" when the code gave what was expected.
    std::string check(std::string code, std::string expected, Kind kind, void* object,
                      Level level = Level::WriteImage) {
        woxInterpreterParameter codeText(Kind::String);
        codeText.setValue(code.data());
        // As bytes: what is expected may hold zeros.
        woxInterpreterParameter expectedText(Kind::Binary);
        expectedText.setBinaryValue(reinterpret_cast<const unsigned char*>(expected.data()), expected.size());
        woxInterpreterParameterList arguments{codeText, expectedText, objectParameter(kind, object)};
        try {
            runScriptCallback(*executor.getScriptMethodsFactory(), level, "check", &arguments, "check failed");
            return "";
        } catch (woxException* caught) {
            const std::unique_ptr<woxException> error(caught);
            return error->getExcMsg();
        }
    }

    /// What the script said when writing the object reached it, or "".
    static std::string scriptSays(woxGraphicObject& object, woxVisitor& visitor) {
        try {
            object.write(&visitor);
            return "";
        } catch (woxException* caught) {
            const std::unique_ptr<woxException> error(caught);
            return error->getExcMsg();
        }
    }
    /// Whether writing the object reached the script.
    static bool reachesScript(woxGraphicObject& object, woxVisitor& visitor) {
        return scriptSays(object, visitor).find("rc=-7") != std::string::npos;
    }

    test::TempDir dir;
    woxVisitorExecutor executor;
};

struct Case {
    const char* code;
    const char* expected;
};

TEST_F(Objects, AnnotationsReadAndChangeTheLink) {
    woxAnnotationObject link(100, 200, 50, 30, "http://a.example/", 1, 0xFF0000, 4);
    link.setUnitsPerInch(240);
    const Case cases[] = {
        {"$o->getURL()", "http://a.example/"},
        {"$o->setURL(''); $o->getURL()", ""},
        {"$o->setURL('http://b.example/'); $o->getURL()", "http://b.example/"},
        {"($o->getXPos(), $o->getYPos(), $o->getWidth(), $o->getHeight())", "100,200,50,30"},
        {"sprintf('%06X', $o->getColor())", "0000FF"},
        {"$o->setColor(0x1FF0000); sprintf('%06X', $o->getColor())", "FF0000"},
        {"$o->setWidth(70000); $o->getWidth()", "4464"},
        {"$o->setActionFlags(1); $o->setFlags(6); ($o->getActionFlags(), $o->getFlags())", "1,6"},
        {"($o->isSFObject() ? 1 : 0, $o->getTagId(), zul::GraphicObject::getType($o))", "0,-1,17"},
        {"eval { zul::Container::getName($o) }; $@ =~ /^zul::Container::getName\\(\\) -- THIS is not a blessed/ ? 1 : "
         "0",
         "1"},
        {"eval { $o->getURL(1) }; $@ =~ /^Usage: zul::Annotation::getURL\\(THIS\\)/ ? 1 : 0", "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(check(c.code, c.expected, Kind::Annotation, &link), "") << c.code;
    EXPECT_STREQ(link.getUrlText(), "http://b.example/");
    EXPECT_EQ(link.getForeColor(), 0x0000FF);

    EXPECT_THAT(check("$o->getXPos()", "", Kind::Annotation, &link, Level::Finalize),
                ::testing::HasSubstr("died: Error! \"Annotation->getXPos\" call is invalid in finalize at"));
}

TEST_F(Objects, AnnotationSizesFollowTheUnitBase) {
    woxAnnotationObject link(0, 0, 0, 0, nullptr, 0, 0, 0);
    link.setUnitsPerInch(240);
    zulsf_setUnitBase(_zulsf_UnitBase::Millimetres);
    EXPECT_EQ(check("$o->setWidth(10); $o->getWidth()", "9", Kind::Annotation, &link), "");
    zulsf_setUnitBase(_zulsf_UnitBase::Inches);
    EXPECT_EQ(check("$o->setXPos(1.5); $o->setBorderWidth(0.5); ($o->getXPos(), $o->getBorderWidth())", "1.5,0.5",
                    Kind::Annotation, &link),
              "");
    zulsf_setUnitBase(_zulsf_UnitBase::Pels);
    EXPECT_EQ(link.getWidth(), 94);
    EXPECT_EQ(link.getAbsoluteXPos(), 360);
    EXPECT_EQ(link.getBorderWidth(), 120);
    EXPECT_TRUE(link.isIAbsolute());
}

TEST_F(Objects, LinesHaveOneDirectionAndASixteenBitLengthInEveryUnitBase) {
    const struct {
        _zulsf_UnitBase unitBase;
        const char* code;
        const char* expected;
        float storedLength;
    } cases[] = {
        {_zulsf_UnitBase::Pels, "($o->isVertical() ? 1 : 0, $o->isHorizontal() ? 1 : 0)", "1,0", 0},
        {_zulsf_UnitBase::Pels, "$o->setHorizontal(1); $o->setVertical(0); $o->isHorizontal() ? 1 : 0", "1", 0},
        {_zulsf_UnitBase::Pels, "$o->setVertical('00'); ($o->isVertical() ? 1 : 0, $o->isHorizontal() ? 1 : 0)", "1,0",
         0},
        {_zulsf_UnitBase::Pels, "$o->setLength(70000); $o->getLength()", "4464", 4464},
        {_zulsf_UnitBase::Pels, "$o->setLength(-3); $o->getLength()", "-3", -3},
        {_zulsf_UnitBase::Millimetres, "$o->setLength(10.9); $o->getLength()", "9", 94},
        {_zulsf_UnitBase::Inches, "$o->setLength(2); $o->getLength()", "2", 480},
        {_zulsf_UnitBase::Inches, "$o->setLength(200); $o->getLength()", "-73", -17536},
    };
    for (const auto& each : cases) {
        woxLineObject line;
        line.setUnitsPerInch(240);
        zulsf_setUnitBase(each.unitBase);
        const std::string error = check(each.code, each.expected, Kind::Line, &line);
        zulsf_setUnitBase(_zulsf_UnitBase::Pels);
        EXPECT_EQ(error, "") << each.code;
        EXPECT_EQ(line.getLineLength(), each.storedLength) << each.code;
    }

    woxLineObject rule;
    rule.setUnitsPerInch(240);
    rule.setLineLength(100);
    zulsf_setUnitBase(_zulsf_UnitBase::Inches);
    EXPECT_EQ(check("$o->getLength()", "0", Kind::Line, &rule), "") << "a length is a whole number in the unit base";
    zulsf_setUnitBase(_zulsf_UnitBase::Pels);
}

TEST_F(Objects, InclusionsAndAnnotationsFarOnAFinePageKeepTheirPlaceOrStopAtTheEdgeOfTheirField) {
    // At 2880 pels an inch, 16 bits reach 22.75 inches.
    woxPtocaPage page{theIni()};
    page.getMedia().setResolution(2880);
    woxAnnotationObject link(0, 0, 0, 0, nullptr, 0, 0, 0);
    link.setUnitsPerInch(2880);
    zulsf_setUnitBase(_zulsf_UnitBase::Inches);
    EXPECT_EQ(check("$o->addOverlay('O1', 30, 2); $o->addPSEG('S1', 1, 40, 25, 3); "
                    "$o->addAnnotation(1, 1, 30, 2, 'https://example.com/', 0); 1",
                    "1", Kind::Page, static_cast<woxPage*>(&page)),
              "");
    EXPECT_EQ(check("$o->setWidth(23); $o->setHeight(22); ($o->getWidth(), $o->getHeight())", "22,22", Kind::Annotation,
                    &link),
              "");
    zulsf_setUnitBase(_zulsf_UnitBase::Pels);

    const woxMedia::IncludedResList* included = page.getMedia().getScriptIncludedResList();
    ASSERT_TRUE(included);
    ASSERT_EQ(included->getCount(), 2);
    auto entry = included->begin();
    EXPECT_EQ((*entry)->getIncludePos(), (_woxFloatPoint{86400, 5760})) << "the overlay";
    ++entry;
    EXPECT_EQ((*entry)->getIncludePos(), (_woxFloatPoint{2880, 115200})) << "the page segment";
    EXPECT_EQ((*entry)->getObjectSize().cx, 72000);
    EXPECT_EQ((*entry)->getObjectSize().cy, 8640);

    const woxMedia::ObjectList* objects = page.getMedia().getObjectList();
    ASSERT_TRUE(objects);
    ASSERT_EQ(objects->getCount(), 1);
    const auto& added = static_cast<const woxAnnotationObject&>(**objects->begin());
    EXPECT_EQ(added.getWidth(), UINT16_MAX) << "a width beyond 16 bits stops at their end";
    EXPECT_EQ(added.getHeight(), 5760);
    EXPECT_EQ(link.getWidth(), UINT16_MAX);
    EXPECT_EQ(link.getHeight(), 63360);
}

TEST_F(Objects, BoundaryBoxesTruncateAndHoldEdgesBeyondTheIntegerRange) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const struct {
        _woxFloatPoint min, max;
        const char* expected;
    } boxes[] = {
        {{10.9f, 20.2f}, {100.99f, 50.5f}, "20,10,100,50"},
        {{-0.5f, -7.9f}, {0.5f, 7.9f}, "-7,0,0,7"},
        {{kNaN, -1e30f}, {1e30f, kNaN}, "-9223372036854775808,0,9223372036854775807,0"},
    };
    for (const auto& box : boxes) {
        woxAreaObject area;
        area.setBBox(box.min, box.max);
        EXPECT_EQ(check("map { zul::GraphicObject::getBoundaryBox($o)->{$_} } qw(top left right bottom)", box.expected,
                        Kind::Vector, &area),
                  "")
            << box.expected;
    }
}

TEST_F(Objects, ContainersGiveTheirDataAndImages) {
    const std::string png = dir.write("blue.png", "");
    test::outputOf({"convert", "-size", "6x4", "xc:#0000FF", "-fill", "#FF0000", "-draw", "point 0,0", png});
    const std::string bytes = test::readFile(png);

    woxContainerObject container{theIni()};
    container.setName("BLUE");
    container.setObjectType(IOBObjIdentifier::PNG);
    container.setData(woxBytes(bytes.begin(), bytes.end()));
    container.setUnitsPerInch(240);
    const std::string saved = dir.path() + "/saved.png";
    const Case cases[] = {
        {"length($o->getData()) == $o->getDataLength() && $o->getData() eq $o->getData() ? 1 : 0", "1"},
        {"($o->getObjectType(), $o->getObjectTypeName(), $o->isImage() ? 1 : 0)", "32,PNG,1"},
        {"($o->getWidth(), $o->getHeight(), $o->getUniqueColorsCount(), $o->getUniqueColorsCount(1))", "6,4,2,1"},
        {"($o->getAngle(), $o->getDataOrigin(), $o->getPaginatedObjectType(), $o->getPaginatedObjectOffset())",
         "360,0,0,0"},
        {"$o->setAngle(0); $o->getAngle()", "0"},
        {"join ',', map { $o->getBoundaryBox()->{$_} } qw(top left right bottom)", "-1,-1,-1,-1"},
        {"$o->saveAs('SAVED', 'png', { Width => 12, Height => 8 })", "0"},
    };
    for (const Case& c : cases) {
        std::string code = c.code;
        if (const size_t at = code.find("SAVED"); at != std::string::npos) code.replace(at, 5, saved);
        EXPECT_EQ(check(code, c.expected, Kind::Container, &container), "") << c.code;
    }
    EXPECT_EQ(test::outputOf({"identify", "-format", "%m %wx%h", saved}), "PNG 12x8");
    EXPECT_EQ(check("$o->getData()", bytes, Kind::Container, &container), "");

    woxContainerObject pdf{theIni()};
    pdf.setObjectType(IOBObjIdentifier::PDFSinglePage);
    EXPECT_EQ(check("($o->saveAs('" + dir.path() + "/none.png', 'png'), $o->getData(), $o->getWidth())", "0,undef,-1",
                    Kind::Container, &pdf),
              "");
}

TEST_F(Objects, UndecodableContainerDataEndTheCallbackWithTheModelsError) {
    woxContainerObject broken{theIni()};
    broken.setObjectType(IOBObjIdentifier::PNG);
    broken.setData(woxBytes{0x89, 'P', 'N', 'G', 1, 2, 3});
    EXPECT_THAT(check("$o->getWidth()", "", Kind::Container, &broken), ::testing::HasSubstr("E013"));

    woxVisitorExecutor second;
    ASSERT_EQ(second.createScriptEngineAndMethodsFactory(), 0);
    ASSERT_EQ(second.parseScript(dir.write("trapping.pm", kScript).data()), 0);
    woxInterpreterParameter code(Kind::String);
    code.setValue(const_cast<char*>("eval { $o->getWidth() }; $@ =~ /E013/ ? 'trapped' : $@"));
    woxInterpreterParameter expected(Kind::String);
    expected.setValue(const_cast<char*>("trapped"));
    woxInterpreterParameterList arguments{code, expected, objectParameter(Kind::Container, &broken)};
    EXPECT_EQ(runScriptCallback(*second.getScriptMethodsFactory(), Level::WriteImage, "check", &arguments, "failed"),
              0);
}

TEST_F(Objects, RemovedObjectsReachNoScript) {
    woxHTMLVisitor visitor{theIni(), woxStatistic::outputCounts()};
    visitor.setScriptHandlerRef(executor.getVisitorMethodsFactory());

    woxLineObject line;
    woxImageObject image{theIni()};
    woxContainerObject container{theIni()};
    container.setObjectType(IOBObjIdentifier::PNG);
    woxAreaObject area;
    area.addObject(std::make_unique<woxLineObject>());

    EXPECT_TRUE(reachesScript(line, visitor));
    EXPECT_TRUE(reachesScript(area, visitor));
    for (woxGraphicObject* object : {static_cast<woxGraphicObject*>(&image), static_cast<woxGraphicObject*>(&container),
                                     static_cast<woxGraphicObject*>(&area)}) {
        object->setRemove(true);
        EXPECT_FALSE(reachesScript(*object, visitor)) << static_cast<int>(object->getType());
    }
    // A line's remove sets its own flag, which the base does not see.
    line.setRemove(true);
    EXPECT_FALSE(line.woxGraphicObject::isRemoved());
    EXPECT_FALSE(reachesScript(line, visitor));
}

TEST_F(Objects, WriteCallbacksSeeTheOutputPositionInThePhaseOfTheirKind) {
    woxHTMLVisitor visitor{theIni(), woxStatistic::outputCounts()};
    visitor.setScriptHandlerRef(executor.getVisitorMethodsFactory());
    visitor.setCoordinateSystemAxisOrigin();

    woxTextObject text{theIni()};
    text.setAbsolutePos(100, 50);
    text.setIAbsolute(true);
    text.setBAbsolute(true);
    text.setRelativeXPos(30);
    text.setIRelative(true);
    EXPECT_THAT(scriptSays(text, visitor), ::testing::HasSubstr("(rc=-7): writeText in writeText at 130,50"));
    EXPECT_EQ(text.getAbsoluteXPos(), 100) << "the position comes back after the callback";

    // Containers and annotations are written in the phase of images.
    woxContainerObject container{theIni()};
    container.setObjectType(IOBObjIdentifier::PNG);
    EXPECT_THAT(scriptSays(container, visitor), ::testing::HasSubstr("(rc=-7): writeContainer in writeImage"));
    woxAnnotationObject annotation(10, 10, 20, 20, "https://example.com", 1, 0, 0);
    EXPECT_THAT(scriptSays(annotation, visitor), ::testing::HasSubstr("(rc=-7): writeAnnotation in writeImage"));

    woxBarcodeObject barcode{theIni()};
    EXPECT_EQ(scriptSays(barcode, visitor), "") << "bar codes reach no script";
}

}  // namespace
