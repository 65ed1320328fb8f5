#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Converter.h"

namespace {

using ::testing::HasSubstr;

/// Each sample with a phrase that its first page shows.
struct Sample {
    const char* name;
    const char* phrase;
};

constexpr Sample kSamples[] = {
    {"letter", "Annual notice"}, {"statements", "Statement AC27611"}, {"rotated", "Turned 90"}, {"chart", "Chart"},
    {"truetype", "Invoice"},
};

class Samples : public ::testing::TestWithParam<Sample> {
protected:
    test::ProcessResult convert(const char* format) const {
        return converter.run({format, "-c", test::samplePath(std::string(GetParam().name) + ".afp")});
    }

    test::Converter converter;
};

TEST_P(Samples, BecomeAPDFWhoseTextCanBeFound) {
    const test::ProcessResult result = convert("-PDF");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string pdf = converter.onlyOutput();
    EXPECT_EQ(test::run({"qpdf", "--check", pdf}).status, 0);
    EXPECT_THAT(test::outputOf({"pdftotext", "-f", "1", "-l", "1", pdf, "-"}), HasSubstr(GetParam().phrase));
}

TEST_P(Samples, BecomeASCIIText) {
    const test::ProcessResult result = convert("-ASCII");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(test::readFile(converter.onlyOutput()).empty());
}

INSTANTIATE_TEST_SUITE_P(Shared, Samples, ::testing::ValuesIn(kSamples),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
