// A code page of the print file's own that names a character the program has no Unicode value for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"
#include "tests/support/Paths.h"

namespace test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr int kCodePage = 0x41;

/// "xx x" of the character, and "D" from the code page of the font.
std::string file(std::string_view gcgid) {
    const std::string environment =
        afp::environment(afp::pageDescriptor() + afp::mappedFont(1, "C0H20000", "T1AAAAAA") +
                         afp::mappedFont(2, "C0H20000", "T1V10500"));
    const std::string sequences = hex("2BD3 03F1 01 04C7") + u16(240) + hex("04D3") + u16(240) +
                                  hex("06 DB C1 C1 40 C1") + hex("03 F1 02 03 DA C4");
    const std::string text =
        enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, sequences));
    return afp::resourceGroup(afp::resource("T1AAAAAA", kCodePage, afp::codePageOfOne(gcgid))) +
           afp::document(enclosed(FieldId::BeginPage, "P1", environment + text));
}

const std::vector<std::vector<std::string>> kOutputs = {{"-PDF"}, {"-ASCII"}, {"-HTML"}, {"-TIFF", "-G4", "-pr:150"}};

// Code page 500 has "A" where the file's code page has Cyrillic small a: the run showed "AA A" and ended 0.
TEST(UnknownCharacter, IsNamedOnceAndTheRunEndsTwo) {
    for (const auto& options : kOutputs) {
        SCOPED_TRACE(options.front());
        Converter converter;
        const ProcessResult result = converter.convert(file("KA010000"), options);
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(toldOnce(result, "No Unicode value is known for the character KA010000; the character of 500.cp"))
            << result.out << result.err;
    }
}

// The stand-in file gives the values of the characters that the file's code page names: nothing failed to load.
TEST(UnknownCharacter, ACodePageOfTheFileIsNotSaidToBeMissing) {
    for (const char* gcgid : {"KA010000", "GA010000"}) {
        SCOPED_TRACE(gcgid);
        Converter converter;
        const ProcessResult result = converter.convert(file(gcgid), {"-HTML"});
        EXPECT_THAT(result.out + result.err, Not(HasSubstr("Unable to load codepage")));
        if (gcgid[0] == 'G') {
            EXPECT_EQ(result.status, 0) << result.out << result.err;
            EXPECT_THAT(readFile(converter.onlyOutput()), HasSubstr("\u03B1\u03B1 \u03B1"));
        }
    }
}

}  // namespace
}  // namespace test
