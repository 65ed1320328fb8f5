#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/Process.h"

namespace test {

/// How a test sees what an output drew: its first page read back as a grey page, at 72 pixels to the inch but for a
/// picture file, which keeps its own resolution.
enum class ReadBack {
    Pdf,          ///< the PDF as poppler draws it
    Picture,      ///< the picture file
    Afp,          ///< the AFP file, with the resource group beside it, converted back to PDF by the program
    AfpPng,       ///< the AFP file and its resources converted to a PNG page image by the program
    AfpTiffG4,    ///< the AFP file and its resources converted to a coded TIFF G4 page image by the program
    HtmlPage,     ///< the pictures of the HTML page laid on a white letter page where its markup puts them
    HtmlPicture,  ///< the first picture of the HTML page, alone: of what it shows, not of the page
};

/// An output of the program, and how a test reads back what it drew, for tests that take one input through several:
///
///     for (const Road& road : {kPdfRoad, kAfpRoad, kTiffG4Road}) {
///         SCOPED_TRACE(road.name);
///         Converter converter;
///         ASSERT_EQ(convertOn(road, input, converter).status, 0);
///         EXPECT_GE(inkScore(shownPage(converter, road.readBack), wanted), 0.95);
///     }
struct Road {
    const char* name;
    std::vector<std::string> options;
    ReadBack readBack;
    /// The status that a run on the road ends with, where a test expects one: 2 where the output says it left out
    /// something.
    int status = 0;
    /// Lines of the ini file's settings section.
    const char* settings = "";
};

inline const Road kPdfRoad = {"PDF", {"-PDF"}, ReadBack::Pdf};
inline const Road kAfpRoad = {"AFP, read back", {"-AFP"}, ReadBack::Afp};
inline const Road kTiffG4Road = {"TIFF G4", {"-TIFF", "-G4", "-pr:72"}, ReadBack::Picture};
inline const Road kPngRoad = {"PNG", {"-PNG", "-pr:72"}, ReadBack::Picture};

/// Converts the PDF `input`, as "input.pdf", on the road, under its settings where it has any.
ProcessResult convertOn(const Road& road, std::string_view input, const Converter& converter);

/// What the output of the converter's run shows. Throws where the output is not there or does not read back.
GreyPage shownPage(const Converter& converter, ReadBack readBack);

/// The AFP output of the converter's run converted by the program with `options`, its resource group named beside it
/// where it wrote one; the reader keeps what it wrote. Throws where it does not read back.
std::string readBackAfp(const Converter& converter, const Converter& reader, std::vector<std::string> options);

/// The path of the first picture that the HTML output of the converter's run shows; throws where it has none.
std::string htmlPictureOf(const Converter& converter);

/// How well the page that a road shows of the input matches `wanted` (see `inkScore`); throws with the program's
/// messages when the run does not end with the status the road expects.
double inkScoreOn(const Road& road, std::string_view input, const GreyPage& wanted);

}  // namespace test
