// Memory that runs out ends the run with E100 on every road, and leaves no file that looks whole.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/Converter.h"
#include "tests/support/PdfText.h"
#include "tests/support/SanitizerOptions.h"

namespace test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr int kStatusOutOfMemory = 156;

/// A page of one grey image of 16,000 pixels square: 244 MiB of pixels, within what an image may take, and more than
/// a run limited to 500 MB can hold beside the rest.
std::string pdfOfALargeImage() {
    constexpr int kSide = 16000;
    PdfText pdf = PdfText::letterPage("/XObject << /Im0 5 0 R >>", "q 500 0 0 500 50 150 cm /Im0 Do Q");
    pdf.addStream(
        "/Type /XObject /Subtype /Image /Width 16000 /Height 16000 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8 /Filter /FlateDecode",
        deflated(std::string(size_t{kSide} * kSide, '\0')));
    return pdf.text();
}

/// While it lives, memory runs out for the runs that this process starts, as it does in a run limited to 500 MB. The
/// address sanitizer maps terabytes of shadow, so there a run is not limited; instead any one allocation of more than
/// 200 MB fails, and returns null where the sanitizer would end the process.
class MemoryRunsOut {
#if defined(__SANITIZE_ADDRESS__)
    SanitizerOptions options_{"allocator_may_return_null=1:max_allocation_size_mb=200"};
#else
    AddressSpaceLimit limit_{rlim_t{500} << 20};
#endif
};

struct Road {
    const char* name;
    std::vector<std::string> options;
};

class OutOfMemory : public testing::TestWithParam<Road> {};

TEST_P(OutOfMemory, EndsTheRunWithE100AndNoUnfinishedFile) {
    static const std::string input = pdfOfALargeImage();
    const Converter converter;
    ProcessResult result;
    {
        [[maybe_unused]] const MemoryRunsOut runsOut;
        result = converter.convert(input, GetParam().options, "input.pdf");
    }
    EXPECT_EQ(result.status, kStatusOutOfMemory) << result.out << result.err;
    EXPECT_THAT(result.out + result.err, HasSubstr("E100"));
    EXPECT_THAT(converter.outputs(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Roads, OutOfMemory,
                         testing::Values(Road{"PDF", {"-c"}}, Road{"PDFA", {"-PDFA"}}, Road{"TIFF", {"-TIFF"}},
                                         Road{"PNG", {"-PNG"}}, Road{"HTML", {"-of:HTML"}}, Road{"AFP", {"-AFP"}}),
                         [](const testing::TestParamInfo<Road>& road) { return road.param.name; });

}  // namespace
}  // namespace test
