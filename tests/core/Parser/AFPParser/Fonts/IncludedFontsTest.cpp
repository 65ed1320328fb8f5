// The fonts that a print file carries in its resource group, drawn by the program on every road.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpFontBuilder.h"
#include "tests/support/Converter.h"

namespace test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

/// A resource of the group: its name, its type as Resource Object Type gives it, and its fields.
std::string resource(std::string_view resourceName, int type, std::string_view fields) {
    return enclosed(FieldId::BeginResource, resourceName, fields,
                    u16(0) + triplet(TripletId::ResourceObjectType, u8(type) + std::string(7, '\0')));
}

constexpr int kCharacterSet = 0x40;
constexpr int kCodePage = 0x41;

/// A code page that puts A at X'C1' and the space at X'40'.
std::string codePage(std::string_view pageName, int cpgid) {
    const std::string descriptor =
        ebcdic(std::string(32, ' ')) + u16(8) + u32(2) + u16(0xFFFF) + u16(cpgid) + u16(0x6100);
    const std::string control = name("LA020000") + u8(0) + u8(0x0A) + u8(0) + u8(0x40) + u8(0x80);
    const std::string index = name("LA020000") + u8(0) + u8(0xC1) + name("SP010000") + u8(0) + u8(0x40);
    return enclosed(FieldId::BeginCodePage, pageName,
                    field(FieldId::CodePageDescriptor, descriptor) + field(FieldId::CodePageControl, control) +
                        field(FieldId::CodePageIndex, index));
}

/// A raster character set whose A is a hollow box, of a weight class that says bold.
std::string boxFont() {
    const std::vector<std::string> box = {"########", "#......#", "#......#", "#......#",
                                          "#......#", "#......#", "#......#", "########"};
    AfpFontBuilder font = AfpFontBuilder::raster("C0BOX000", {{"LA020000", 10, box}, {"SP010000", 6, {"."}}});
    font.weightClass = 7;
    return font.build();
}

/// A page of "AAAA" in the box font under that code page, with the code page in the resource group or not.
std::string page(std::string_view codePageName, int cpgid, bool withCodePage) {
    std::string resources = resource("C0BOX000", kCharacterSet, boxFont());
    if (withCodePage) resources += resource(codePageName, kCodePage, codePage(codePageName, cpgid));
    const std::string environment =
        afp::environment(afp::pageDescriptor() + afp::mappedFont(1, "C0BOX000", codePageName));
    return afp::resourceGroup(resources) +
           afp::document(enclosed(FieldId::BeginPage, "P1", environment + afp::text("AAAA", 240, 240)));
}

/// The first page as grey pixels, drawn by programs that share no code with ours.
std::string pixelsOf(const std::string& path, std::string_view format) {
    if (format == "-PDF") return outputOf({"pdftoppm", "-r", "100", "-gray", "-f", "1", "-l", "1", path});
    return outputOf({"convert", path + "[0]", "-depth", "8", "gray:-"});
}

/// Code pages that inputs name and the program ships.
struct ShippedCodePage {
    const char* name;
    int cpgid;
};
constexpr ShippedCodePage kShipped[] = {{"T1001140", 1140}, {"T1V10500", 500}, {"T1000037", 37}};

TEST(IncludedFonts, ARasterCharacterSetIsDrawnThroughTheShippedCodePageWhenTheFileLacksIt) {
    for (const auto& [codePageName, cpgid] : kShipped) {
        SCOPED_TRACE(codePageName);
        for (const char* format : {"-TIFF", "-PDF"}) {
            SCOPED_TRACE(format);
            Converter withIt, without;
            ASSERT_EQ(withIt.convert(page(codePageName, cpgid, true), {format}).status, 0);
            const ProcessResult result = without.convert(page(codePageName, cpgid, false), {format});
            EXPECT_EQ(result.status, 0) << result.out;
            EXPECT_TRUE(pixelsOf(without.onlyOutput(), format) == pixelsOf(withIt.onlyOutput(), format));
            if (std::string(format) == "-PDF") {
                for (const Converter* run : {&withIt, &without}) {
                    const std::string fonts = outputOf({"pdffonts", run->onlyOutput()});
                    EXPECT_THAT(fonts, AllOf(HasSubstr("Type 3"), Not(HasSubstr("Helvetica"))));
                }
            }
        }
    }
}

}  // namespace
}  // namespace test
