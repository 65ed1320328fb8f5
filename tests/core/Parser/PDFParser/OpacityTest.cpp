#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Content/woxGraphicObject.h"
#include "tests/core/Parser/PDFParser/PdfPageFile.h"
#include "tests/support/Converter.h"
#include "tests/support/PdfText.h"

// Marks drawn through a constant opacity (the /ca and /CA of a graphics state). The document model has no
// transparency: a translucent box or watermark comes out at full strength and can hide what lies beneath it.

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kWarning = "which the output draws opaque";

/// Graphics states of each opacity and of a soft mask, a font and a grey image of 2 by 2 samples. The group of the
/// mask paints the page black, writes a word and draws the image, and leaves a square white.
std::string resources(test::PdfPageFile& file) {
    const int font = file.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const int image =
        file.addStream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8",
                       std::string("\x00\x80\x80\x00", 4));
    const std::string named =
        "/Font << /F1 " + std::to_string(font) + " 0 R >> /XObject << /Img " + std::to_string(image) + " 0 R >>";
    const int group = file.addStream(
        "/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency /CS /DeviceGray >> "
        "/Resources << " +
            named + " >>",
        "0 g 0 0 200 200 re f BT /F1 12 Tf 20 150 Td (Mask) Tj ET q 50 0 0 50 120 120 cm /Img Do Q "
        "1 g 20 20 50 50 re f");
    // Transparency groups as drawing programs and office suites write them: opaque marks inside, painted with the
    // opacity, mask or blend mode of the state that draws the group.
    const std::string groupKind = "/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency >>";
    const int marked = file.addStream(groupKind, "1 0 0 rg 20 20 100 100 re f");
    const int empty = file.addStream(groupKind, "");
    return "/ExtGState << /Half << /ca 0.5 >> /HalfStroke << /CA 0.5 >> /Opaque << /ca 1 /CA 1 >> "
           "/None << /ca 0 /CA 0 >> /Mask << /SMask << /Type /Mask /S /Luminosity /G " +
           std::to_string(group) + " 0 R >> >> /NoMask << /SMask /None >> /Multiply << /BM /Multiply >> >> " +
           named.substr(0, named.size() - 3) + " /Group " + std::to_string(marked) + " 0 R /Empty " +
           std::to_string(empty) + " 0 R >>";
}

class Opacity : public test::PdfPageTest {
protected:
    woxPDFPage* parseContent(const std::string& content) {
        test::PdfPageFile file;
        const std::string inside = resources(file);
        return parse("opacity.pdf", file.text(inside, content));
    }
};

TEST_F(Opacity, AMarkDrawnThroughAnOpacityBelowOneIsDrawnAndCountedOnceForThePage) {
    struct Case {
        const char* name;
        const char* content;
        int counted;
    };
    const Case cases[] = {
        {"fill", "/Half gs 10 10 80 80 re f", 1},
        {"even-odd fill", "/Half gs 10 10 80 80 re f*", 1},
        {"stroke", "/HalfStroke gs 10 10 m 100 10 l S", 1},
        {"text", "/Half gs BT /F1 12 Tf 20 20 Td (Paid) Tj ET", 1},
        {"stroked text", "/HalfStroke gs BT 1 Tr /F1 12 Tf 20 20 Td (Paid) Tj ET", 1},
        {"filled and stroked text", "/HalfStroke gs BT 2 Tr /F1 12 Tf 20 20 Td (Paid) Tj ET", 1},
        {"image", "/Half gs q 50 0 0 50 20 20 cm /Img Do Q", 1},
        {"two marks", "/Half gs 10 10 80 80 re f 10 100 50 50 re f", 1},
        {"fill under a stroke opacity", "/HalfStroke gs 10 10 80 80 re f", 0},
        {"stroke under a fill opacity", "/Half gs 10 10 m 100 10 l S", 0},
        {"filled text under a stroke opacity", "/HalfStroke gs BT /F1 12 Tf 20 20 Td (Paid) Tj ET", 0},
        {"invisible text", "/Half gs BT 3 Tr /F1 12 Tf 20 20 Td (Paid) Tj ET", 0},
        {"a state restored before the mark", "q /Half gs Q 10 10 80 80 re f", 0},
        {"opaque", "/Opaque gs 10 10 80 80 re f", 0},
        {"fill in a blend mode", "/Multiply gs 10 10 80 80 re f", 1},
        {"group painted translucent", "/Half gs /Group Do", 1},
        {"group painted in a blend mode", "/Multiply gs /Group Do", 1},
        {"group painted opaque", "/Group Do", 0},
        {"translucent group without marks", "/Half gs /Empty Do /Opaque gs 10 10 80 80 re f", 0},
        {"opaque group after a translucent one without marks", "/Half gs /Empty Do /Opaque gs /Group Do", 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_TRUE(parseContent(test.content));
        EXPECT_EQ(unsupported(), test.counted);
        EXPECT_FALSE(objects().empty());
    }
}

TEST_F(Opacity, ATranslucentColourIsDrawnAsItShowsOverWhitePaper) {
    struct Case {
        const char* content;
        woxGraphicObject::woxColorSpace space;
        unsigned long value;
    };
    const Case cases[] = {
        {"/Half gs 1 0 0 rg 10 10 80 80 re f", woxGraphicObject::woxColorSpace::RGB, 0x8080FF},
        {"/Half gs 0 0 0 1 k 10 10 80 80 re f", woxGraphicObject::woxColorSpace::CMYK, 0x80},
        {"/HalfStroke gs 0 0 1 RG 10 10 m 100 10 l S", woxGraphicObject::woxColorSpace::RGB, 0xFF8080},
        {"/HalfStroke gs 0 0 1 rg 10 10 80 80 re f", woxGraphicObject::woxColorSpace::RGB, 0xFF0000},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.content);
        ASSERT_TRUE(parseContent(test.content));
        const std::vector<woxGraphicObject*> drawn = objects();
        ASSERT_EQ(drawn.size(), 1U);
        EXPECT_EQ(drawn[0]->getFGColorSpace(), test.space);
        EXPECT_EQ(static_cast<unsigned long>(drawn[0]->getForeColor()), test.value);
    }
}

TEST_F(Opacity, EachTextTakesTheColourOfItsOwnStateWhereTheTextBeforeItHadAnother) {
    // Each text differs from the one before in one thing only: a component, the space, the opacity.
    struct Case {
        const char* before;
        woxGraphicObject::woxColorSpace space;
        unsigned long value;
    };
    using enum woxGraphicObject::woxColorSpace;
    const Case cases[] = {
        {"", RGB, 0x000000},         {"0.5 g", RGB, 0x808080},        {"0.5 0 0 rg", RGB, 0x000080},
        {"/Half gs", RGB, 0x8080C0}, {"/Opaque gs", RGB, 0x000080},   {"0.5 0 0.5 rg", RGB, 0x800080},
        {"0 0 0 0.5 k", CMYK, 0x80}, {"0 0 0.5 0.5 k", CMYK, 0x8080}, {"0.5 0 0 0.5 k", CMYK, 0x80000080},
        {"0.5 g", RGB, 0x808080},
    };
    std::string content = "BT /F1 12 Tf";
    for (size_t i = 0; i < std::size(cases); ++i) {
        content += " " + std::string(cases[i].before) + " 1 0 0 1 20 " + std::to_string(20 + 14 * i) + " Tm (Paid) Tj";
    }
    ASSERT_TRUE(parseContent(content + " ET"));
    const std::vector<woxGraphicObject*> drawn = objects();
    ASSERT_EQ(drawn.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].before);
        EXPECT_EQ(drawn[i]->getFGColorSpace(), cases[i].space);
        EXPECT_EQ(static_cast<unsigned long>(drawn[i]->getForeColor()), cases[i].value);
    }
}

TEST_F(Opacity, AWhollyTransparentMarkIsLeftOutAndItsTextKeptUnseen) {
    for (const char* content :
         {"/None gs 10 10 80 80 re f", "/None gs 10 10 m 100 10 l S", "/None gs q 50 0 0 50 20 20 cm /Img Do Q"}) {
        SCOPED_TRACE(content);
        ASSERT_TRUE(parseContent(content));
        EXPECT_EQ(unsupported(), 0);
        EXPECT_TRUE(objects().empty());
    }
    ASSERT_TRUE(parseContent("/None gs BT /F1 12 Tf 20 20 Td (Paid) Tj ET"));
    EXPECT_EQ(unsupported(), 0);
    const std::vector<woxGraphicObject*> drawn = objects();
    ASSERT_EQ(drawn.size(), 1U);
    EXPECT_TRUE(drawn[0]->isSuppressed());
}

TEST_F(Opacity, WhatASoftMaskShapesIsLeftToTheRasteriserAndItsGroupMarksNothing) {
    struct Case {
        const char* name;
        const char* content;
        bool rasterised;
        size_t squares;
    };
    const Case cases[] = {
        {"under the mask", "/Mask gs 1 0 0 rg 20 20 100 100 re f", true, 1},
        {"in a group painted through the mask", "/Mask gs /Group Do", true, 1},
        {"in a group, and one after the state", "q /Mask gs /Group Do Q 1 0 0 rg 150 150 40 40 re f", true, 2},
        {"after the state of the mask", "q /Mask gs Q 1 0 0 rg 20 20 100 100 re f", false, 1},
        {"after the mask is cleared", "/Mask gs /NoMask gs 1 0 0 rg 20 20 100 100 re f", false, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_TRUE(parseContent(test.content));
        // The page's rendering shows the mark through the mask, so nothing is drawn opaque.
        EXPECT_EQ(unsupported(), 0);
        // The red squares alone: not the black page, the word or the image of the mask. The bracket of the clip to
        // the box of the mask's group, which is the page's, may stand around them.
        std::vector<woxGraphicObject*> drawn = objects();
        std::erase_if(drawn, [](const woxGraphicObject* object) {
            return object->getType() == GraphObjectType::BeginControl ||
                   object->getType() == GraphObjectType::EndControl;
        });
        ASSERT_EQ(drawn.size(), test.squares);
        for (const woxGraphicObject* square : drawn) {
            EXPECT_EQ(square->getType(), GraphObjectType::Area);
            EXPECT_EQ(static_cast<unsigned long>(square->getForeColor()), 0x0000FFUL);
        }
        EXPECT_EQ(drawn.front()->hasTobeRasterized(), test.rasterised);
        // What follows the state of the mask is the model's own again.
        if (test.squares > 1) {
            EXPECT_FALSE(drawn.back()->hasTobeRasterized());
        }
    }
}

TEST_F(Opacity, TextOutputLosesNothingByIt) {
    theIni().setOutputFormat(OutputFormat::ASCII);
    ASSERT_TRUE(parseContent("/Half gs 10 10 80 80 re f BT /F1 12 Tf 20 20 Td (Paid) Tj ET"));
    EXPECT_EQ(unsupported(), 0);
}

/// Two pages on which a half-transparent grey box lies over the words of a statement, over a shaded background
/// where asked.
std::string boxesOverText(bool shaded = false) {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    const std::string page =
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << /ExtGState << "
        "/Half << /ca 0.5 >> >> /Font << /F1 6 0 R >> /Shading << /Sh 7 0 R >> >> /Contents 5 0 R >>";
    pdf.add(page);
    pdf.add(page);
    pdf.addStream("", std::string(shaded ? "/Sh sh " : "") +
                          "BT /F1 14 Tf 20 100 Td (Balance due 42.00) Tj ET /Half gs 0.5 g 10 90 200 30 re f");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    pdf.add(
        "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 300 0] "
        "/Function << /FunctionType 2 /Domain [0 1] /C0 [0.8] /C1 [1] /N 1 >> >>");
    return pdf.text();
}

struct Road {
    std::vector<std::string> options;
    int status;
};

/// Converts on each road and expects its status, and the warning told once where it ends 2 and nowhere else.
template <size_t N>
void expectToldOnRoads(const std::string& input, const Road (&roads)[N]) {
    for (const Road& road : roads) {
        SCOPED_TRACE(road.options.front() + " " + road.options.back());
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(input, road.options, "statement.pdf");
        EXPECT_EQ(result.status, road.status) << result.out << result.err;
        if (road.status == 2) {
            EXPECT_TRUE(test::toldOnce(result, kWarning)) << result.out << result.err;
        } else {
            EXPECT_THAT(result.out + result.err, Not(HasSubstr(kWarning)));
        }
    }
}

TEST(OpacityRoads, ATranslucentBoxEndsTheRunTwoWhereItIsDrawnOpaqueAndIsToldOnce) {
    const Road roads[] = {
        {{"-PDF"}, 2},           {{"-AFP"}, 2},   {{"-TIFF", "-G4", "-pr:72"}, 2},
        {{"-PNG", "-pr:72"}, 2}, {{"-ASCII"}, 0}, {{"-TIFF", "-G4", "-nco", "-pr:72"}, 0},
    };
    const std::string input = boxesOverText();
    expectToldOnRoads(input, roads);
}

TEST(OpacityRoads, PageImagesThatDrawThePageWholeDrawItsTranslucencyAndTellNothing) {
    // A shading is drawn only by a rendering of the whole page, which shows the box as translucent as it is.
    const Road roads[] = {
        {{"-PDF"}, 2},
        {{"-AFP"}, 2},
        {{"-TIFF", "-G4", "-pr:72"}, 0},
        {{"-PNG", "-c", "-pr:72"}, 0},
    };
    expectToldOnRoads(boxesOverText(true), roads);
}

}  // namespace
