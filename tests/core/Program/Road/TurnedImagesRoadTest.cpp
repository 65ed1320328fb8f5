// Images of a PDF drawn under a matrix that turns or slants them, through the outputs that draw them.

#include <gmock/gmock.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"
#include "tests/support/Road.h"

namespace test {
namespace {

/// A letter page that draws a grey image of 4 x 4 samples, black in its top row and in the first sample of its bottom
/// row, so that every turn and mirroring of it differs, under the matrix given: an image of the resources, or one
/// written in the content.
std::string pageDrawing(const std::string& matrix, bool inlineImage) {
    std::string samples(16, '\xff');
    for (int column = 0; column < 4; ++column) samples[column] = '\0';
    samples[12] = '\0';
    if (inlineImage) {
        return PdfText::letterPage("", "q " + matrix + " cm BI /W 4 /H 4 /CS /G /BPC 8 ID " + samples + "\nEI Q")
            .text();
    }
    PdfText pdf = PdfText::letterPage("/XObject << /Im0 5 0 R >>", "q " + matrix + " cm /Im0 Do Q");
    pdf.addStream("/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceGray /BitsPerComponent 8",
                  samples);
    return pdf.text();
}

struct Drawing {
    const char* matrix;
    bool inlineImage;
};

/// Converts a page that draws the image under `matrix` on each road, and expects each page to show it as poppler
/// shows the input; PDF output draws it once, not a second time where a raster block hides it.
void expectDrawnAsTheInputShowsIt(const char* matrix, bool inlineImage, std::initializer_list<Road> roads) {
    SCOPED_TRACE(std::string(matrix) + (inlineImage ? ", inline" : ""));
    Converter source;
    const std::string input = pageDrawing(matrix, inlineImage);
    writeFile(source.dir / "input.pdf", input);
    const GreyPage wanted = greyPdfPageOf(source.dir / "input.pdf");
    const long inked = static_cast<long>(inkedSquares(wanted).size());
    ASSERT_GT(inked, 40);
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Converter converter;
        const ProcessResult result = convertOn(road, input, converter);
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        // Edges may fall a square either way, and the renderer draws the samples of a half turn read back from
        // AFP with soft edges; an image left upright or misplaced differs in several times as many.
        EXPECT_LE(differingSquares(shownPage(converter, road.readBack), wanted), inked / 3);
        if (road.readBack == ReadBack::Pdf) {
            EXPECT_EQ(imagesDrawnIn(converter.onlyOutput()), 1);
        }
    }
}

TEST(TurnedImagesRoad, EveryOutputDrawsTheImageWhereAndAsTurnedAsTheInputDoes) {
    const Drawing drawings[] = {
        {"138.56 80 -60 103.92 300 300", false},  // turned 30 degrees
        {"138.56 80 -60 103.92 300 300", true},   // the same, written in the content
        {"0 160 -120 0 400 300", false},          // a quarter turn
        {"-160 0 0 -120 400 400", false},         // a half turn
        {"0 -160 120 0 300 500", false},          // three quarters
        {"160 0 60 120 200 300", false},          // slanted
    };
    for (const Drawing& drawing : drawings) {
        expectDrawnAsTheInputShowsIt(drawing.matrix, drawing.inlineImage,
                                     {{"PDF", {"-PDF", "-c"}, ReadBack::Pdf},
                                      {"AFP", {"-AFP"}, ReadBack::Afp},
                                      {"PNG", {"-PNG", "-c", "-pr:72"}, ReadBack::Picture},
                                      {"TIFF", {"-TIFF", "-c", "-pr:72"}, ReadBack::Picture},
                                      {"TIFF no coded output", {"-TIFF", "-G4", "-nco", "-pr:72"}, ReadBack::Picture}});
    }
}

TEST(TurnedImagesRoad, EveryOutputDrawsTheImageUnderEachAxisAlignedMatrixAsTheInputDoes) {
    // The four turns, each also mirrored: a quarter turn that flips swaps the image's axes without turning it back.
    const char* const matrices[] = {
        "160 0 0 120 300 300",    // upright
        "0 160 -120 0 420 300",   // a quarter turn
        "-160 0 0 -120 460 420",  // a half turn
        "0 -160 120 0 300 460",   // three quarters
        "160 0 0 -120 300 420",   // upside down
        "0 160 120 0 300 300",    // a quarter turn, mirrored
        "-160 0 0 120 460 300",   // left to right
        "0 -160 -120 0 420 460",  // three quarters, mirrored
    };
    for (const char* matrix : matrices) {
        for (const bool inlineImage : {false, true}) {
            expectDrawnAsTheInputShowsIt(matrix, inlineImage,
                                         {{"PDF", {"-PDF", "-c"}, ReadBack::Pdf},
                                          {"AFP", {"-AFP"}, ReadBack::Afp},
                                          {"PNG", {"-PNG", "-c", "-pr:72"}, ReadBack::Picture}});
        }
    }
}

/// The width and height of each image that the pages of a PDF file draw, as `pdfimages` lists them.
std::vector<std::pair<int, int>> imageSizesIn(const std::string& pdf) {
    std::istringstream lines(outputOf({"pdfimages", "-list", pdf}));
    std::vector<std::pair<int, int>> sizes;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        int page = 0, number = 0, width = 0, height = 0;
        std::string type;
        if (fields >> page >> number >> type >> width >> height && type == "image") sizes.emplace_back(width, height);
    }
    return sizes;
}

// A quarter turn that also mirrors reads the image's rows as the page's columns. The outputs write the image itself
// with its samples turned over its diagonal, at its own resolution, and not a picture of the part of the page that it
// covers: PDF output draws an image of 3 by 6 samples for one of 6 by 3, and so does the PDF made of AFP output; HTML
// shows that image as its one picture.
TEST(TurnedImagesRoad, AQuarterTurnThatMirrorsWritesTheImageItselfTurnedOverItsDiagonal) {
    // Black in the first column, and in the last sample of the top row, so that each turn and mirroring differs.
    std::string samples(18, '\xff');
    for (int row = 0; row < 3; ++row) samples[6 * row] = '\0';
    samples[5] = '\0';
    const std::pair<int, int> turnedOver{3, 6};
    for (const char* matrix : {"0 160 120 0 300 300", "0 -160 -120 0 420 460"}) {
        for (const bool inlineImage : {false, true}) {
            SCOPED_TRACE(std::string(matrix) + (inlineImage ? ", inline" : ""));
            std::string input;
            if (inlineImage) {
                input = PdfText::letterPage(
                            "", std::string("q ") + matrix + " cm BI /W 6 /H 3 /CS /G /BPC 8 ID " + samples + "\nEI Q")
                            .text();
            } else {
                PdfText pdf =
                    PdfText::letterPage("/XObject << /Im0 5 0 R >>", std::string("q ") + matrix + " cm /Im0 Do Q");
                pdf.addStream(
                    "/Type /XObject /Subtype /Image /Width 6 /Height 3 /ColorSpace /DeviceGray /BitsPerComponent 8",
                    samples);
                input = pdf.text();
            }
            Converter source;
            writeFile(source.dir / "input.pdf", input);
            const GreyPage wanted = greyPdfPageOf(source.dir / "input.pdf");
            for (const Road& road :
                 {Road{"PDF", {"-PDF", "-c"}, ReadBack::Pdf}, Road{"AFP", {"-AFP"}, ReadBack::Afp}}) {
                SCOPED_TRACE(road.name);
                Converter converter;
                const ProcessResult result = convertOn(road, input, converter);
                ASSERT_EQ(result.status, 0) << result.out << result.err;
                EXPECT_LE(differingSquares(shownPage(converter, road.readBack), wanted),
                          static_cast<long>(inkedSquares(wanted).size()) / 4);
                const Converter reader;
                const std::string pdf =
                    road.readBack == ReadBack::Pdf ? converter.onlyOutput() : readBackAfp(converter, reader, {"-PDF"});
                EXPECT_THAT(imageSizesIn(pdf), testing::ElementsAre(turnedOver));
            }
            // HTML shows the image itself, turned over, as its only picture; the browser turns it where the markup
            // says, which the pictures laid on a page here do not follow.
            Converter html;
            const ProcessResult result = convertOn({"HTML", {"-HTML"}, ReadBack::HtmlPage}, input, html);
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            EXPECT_EQ(outputOf({"identify", "-format", "%w %h", htmlPictureOf(html)}), "3 6");
            EXPECT_EQ(html.outputs().size(), 2u) << testing::PrintToString(html.outputs());
        }
    }
}

}  // namespace
}  // namespace test
