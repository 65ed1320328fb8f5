// Images whose dictionaries claim sizes that their few bytes of data do not cover: each is left out and counted,
// without the memory or the time that its claimed size would take.
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <chrono>
#include <string>
#include <vector>

#include "deplibs/wox/common/woxChecked.h"
#include "tests/core/Parser/PDFParser/PdfPageFile.h"
#include "tests/support/Converter.h"

namespace {

using test::PdfPageFile;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kDraw = "q 100 0 0 100 50 50 cm /Im1 Do Q";
/// 100,000 by 100,000 pixels: 1.25 GB at one bit, 30 GB in RGB.
constexpr const char* kHuge = "/Width 100000 /Height 100000";

/// A few rows of Group 4: pass modes and the end of block.
const std::string kFewFaxRows = std::string(64, '\xFF') + std::string("\x00\x10\x01", 3);

struct Hostile {
    const char* name;
    std::string (*page)();
    const char* size;  ///< As the warning gives it.
};

std::string sharedImage(const std::string& entries, const std::string& data) {
    PdfPageFile file;
    file.addStream("/Type /XObject /Subtype /Image " + entries, data);
    return file.text("/XObject << /Im1 5 0 R >>", kDraw);
}

std::string softMasked(const std::string& imageSize, const std::string& maskSize) {
    PdfPageFile file;
    file.addStream("/Type /XObject /Subtype /Image " + maskSize + " /ColorSpace /DeviceGray /BitsPerComponent 8",
                   std::string(100, '\x80'));
    file.addStream("/Type /XObject /Subtype /Image " + imageSize +
                       " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /SMask 5 0 R",
                   test::deflated(std::string(300, '\x40')));
    return file.text("/XObject << /Im1 6 0 R >>", kDraw);
}

const Hostile kHostile[] = {
    {"Group4",
     [] {
         return sharedImage(std::string(kHuge) +
                                " /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /CCITTFaxDecode "
                                "/DecodeParms << /K -1 /Columns 100000 >>",
                            kFewFaxRows);
     },
     "1192 MiB"},
    {"FlateRGB",
     [] {
         return sharedImage(std::string(kHuge) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
                            test::deflated(std::string(3000, '\x80')));
     },
     "28610 MiB"},
    {"InlineStencil",
     [] { return PdfPageFile().text("", "q 100 0 0 100 50 50 cm BI /W 100000 /H 100000 /IM true ID \x80\x80 EI Q"); },
     "1192 MiB"},
    {"SoftMaskedImage", [] { return softMasked(kHuge, "/Width 10 /Height 10"); }, "28610 MiB"},
    {"SoftMaskOfSmallImage", [] { return softMasked("/Width 10 /Height 10", kHuge); }, "9537 MiB"},
};

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class OversizedImages : public test::PdfPageTest, public ::testing::WithParamInterface<Hostile> {};

TEST_P(OversizedImages, AreLeftOutAndCountedWithoutTheirClaimedMemory) {
    const std::string text = GetParam().page();
    // In a child process, whose peak starts near its size at the fork.
    EXPECT_EXIT(
        {
            const long before = peakKilobytes();
            const bool parsed = parse("hostile.pdf", text) != nullptr;
            const bool leftOut = parsed && objects().empty() && unsupported() == 1;
            std::exit(leftOut && peakKilobytes() - before < 64 * 1024 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_P(OversizedImages, EndTheRunWithStatusTwoAndAWarningOnEveryRoadThatDrawsThem) {
    const test::Converter converter;
    for (const std::vector<std::string>& road :
         std::vector<std::vector<std::string>>{{"-PDF"}, {"-AFP"}, {"-TIFF", "-G4"}, {"-TIFF", "-nco"}}) {
        SCOPED_TRACE(road.back());
        const auto start = std::chrono::steady_clock::now();
        const test::ProcessResult result = converter.convert(GetParam().page(), road, "hostile.pdf");
        EXPECT_LT(std::chrono::steady_clock::now() - start, test::runTimeBound(std::chrono::seconds(5)));
        EXPECT_EQ(result.status, 2);
        EXPECT_THAT(result.out + result.err, HasSubstr("E100: Memory allocation error: "));
        EXPECT_THAT(result.out + result.err, HasSubstr(std::string("needs ") + GetParam().size));
    }
    // ASCII output writes no picture, and so reads none: nothing is left out of it.
    const test::ProcessResult ascii = converter.convert(GetParam().page(), {"-ASCII"}, "hostile.pdf");
    EXPECT_EQ(ascii.status, 0);
    EXPECT_THAT(ascii.out + ascii.err, Not(HasSubstr("E100")));
}

INSTANTIATE_TEST_SUITE_P(All, OversizedImages, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<Hostile>& info) { return info.param.name; });

TEST(OversizedImageBound, AdmitsAnA3PageAt600DpiInRGB) {
    // 297 x 420 mm at 600 dpi: 7016 x 9921 pixels of 3 bytes.
    EXPECT_TRUE(boundedBitmapBytes(uint64_t{7016} * 3, 9921));
    EXPECT_FALSE(boundedBitmapBytes(uint64_t{12500}, 100000));
    EXPECT_FALSE(boundedBitmapBytes(UINT64_MAX, 2));
}

}  // namespace
