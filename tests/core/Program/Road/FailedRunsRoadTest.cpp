// A run that ends with an error partway leaves no file that looks like a whole output, on every road: only the files
// of the pages, or of a split run's documents, that were finished before the failure stay.

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"

namespace test {
namespace {

using ::testing::Each;
using ::testing::EndsWith;
using ::testing::Not;
using ::testing::SizeIs;

constexpr int kStatusOutOfMemory = 156;  // E100: a page image beyond its bound
constexpr int kStatusAfpLibrary = 55;    // E201: a page over the 32,767 units of an AFP page
constexpr int kStatusMissingEnd = 250;   // E006: the input ends inside a document

/// A PDF of square pages of these sides in points, each with a line of text. A side of 14,400 points is 48,000 units
/// at 240 to the inch, over what an AFP page or a page image may hold.
std::string pdfOfPages(const std::vector<int>& sides) {
    PdfText pdf;
    const int count = static_cast<int>(sides.size());
    const int font = 3 + 2 * count;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int page = 0; page < count; ++page) kids += std::to_string(3 + 2 * page) + " 0 R ";
    pdf.add("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
    for (int page = 0; page < count; ++page) {
        const std::string side = std::to_string(sides[page]);
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + side + " " + side + "] /Resources << /Font << /F1 " +
                std::to_string(font) + " 0 R >> >> /Contents " + std::to_string(4 + 2 * page) + " 0 R >>");
        pdf.addStream("", "BT /F1 24 Tf 72 72 Td (Page " + std::to_string(page + 1) + ") Tj ET");
    }
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    return pdf.text();
}

/// The first half of a statements spool of six pages: its first two pages are whole, then the input ends inside the
/// document.
std::string cutStatements() {
    const std::string whole = readFile(samplePath("statements.afp"));
    return whole.substr(0, whole.size() / 2);
}

/// A whole statements spool, then one cut as above.
std::string wholeThenCutStatements() {
    return readFile(samplePath("statements.afp")) + cutStatements();
}

/// What a road makes of a page, which decides how it fails.
enum class Output { Document, Afp, Picture };

struct Road {
    const char* name;
    std::vector<std::string> options;
    Output output = Output::Document;
    bool pageFiles = false;  ///< one file for each page, which is finished with its page
};

struct Failure {
    const char* name;
    std::function<std::string()> input;
    const char* inputName;
    std::vector<std::string> options;
    /// The status on the roads of each kind of output.
    int documentStatus;
    int afpStatus;
    int pictureStatus;
    size_t pagesBefore;      ///< the pages finished before the failure
    size_t documentsBefore;  ///< the documents of a split run finished before the failure
};

const Road kRoads[] = {
    {"PDF", {"-c"}},
    {"PDFA", {"-PDFA"}},
    {"AFP", {"-AFP"}, Output::Afp},
    {"ASCII", {"-ASCII"}},
    {"HTML", {"-of:HTML"}},
    {"PNG", {"-PNG"}, Output::Picture, true},
    {"TIFF", {"-TIFF"}, Output::Picture},
    {"TIFFG4", {"-TIFF", "-G4"}, Output::Picture},
};

const Failure kFailures[] = {
    {"OversizedFirstPage",
     [] {
         return pdfOfPages({14400, 612});
     },
     "input.pdf",
     {},
     0,
     kStatusAfpLibrary,
     kStatusOutOfMemory,
     0,
     0},
    {"OversizedLaterPage",
     [] {
         return pdfOfPages({612, 14400});
     },
     "input.pdf",
     {},
     0,
     kStatusAfpLibrary,
     kStatusOutOfMemory,
     1,
     0},
    {"CutInput", cutStatements, "input.afp", {}, kStatusMissingEnd, kStatusMissingEnd, kStatusMissingEnd, 2, 0},
    {"CutLaterDocumentOfASplitRun",
     wholeThenCutStatements,
     "input.afp",
     {"-DOC"},
     kStatusMissingEnd,
     kStatusMissingEnd,
     kStatusMissingEnd,
     8,
     1},
};

class FailedRun : public testing::TestWithParam<std::tuple<Failure, Road>> {};

TEST_P(FailedRun, LeavesOnlyTheFilesFinishedBeforeTheFailure) {
    const auto& [failure, road] = GetParam();
    const int wanted = road.output == Output::Afp       ? failure.afpStatus
                       : road.output == Output::Picture ? failure.pictureStatus
                                                        : failure.documentStatus;
    const Converter converter;
    std::vector<std::string> options = road.options;
    options.insert(options.end(), failure.options.begin(), failure.options.end());
    const ProcessResult result = converter.convert(failure.input(), options, failure.inputName);
    ASSERT_EQ(result.status, wanted) << result.out << result.err;
    if (wanted == 0) return;

    const std::vector<std::string> left = converter.outputs();
    if (road.pageFiles) {
        EXPECT_THAT(left, SizeIs(failure.pagesBefore));
        EXPECT_THAT(left, Each(EndsWith(".png")));
    } else {
        EXPECT_THAT(left, SizeIs(failure.documentsBefore)) << testing::PrintToString(left);
        EXPECT_THAT(left, Each(Not(EndsWith(".part"))));
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, FailedRun, testing::Combine(testing::ValuesIn(kFailures), testing::ValuesIn(kRoads)),
                         [](const testing::TestParamInfo<std::tuple<Failure, Road>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace test
