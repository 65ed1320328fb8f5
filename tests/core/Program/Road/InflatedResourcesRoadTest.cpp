// A profile, metadata, font program or ToUnicode map of a few kilobytes may inflate to gigabytes: each is read only up
// to a bound that no real one reaches, and one beyond it is left out with a warning that names it.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"

namespace test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

/// 100 MB of zeros in 100 KB, more than any of the bounds.
const std::string& bomb() {
    static const std::string data = deflated(std::string(size_t{100} << 20, '\0'));
    return data;
}

std::string flateStream(std::string_view dict) {
    return pdfStream(std::string(dict) + " /Filter /FlateDecode", bomb());
}

/// A page of text in font 5 and a small grey image in the colour space 7; object 8 is the font's descriptor, 9 the
/// catalog's metadata. Each part is given as the object text it is.
struct Parts {
    std::string font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    std::string colourSpace = "/DeviceGray";
    std::string descriptor = "<< >>";
    std::string metadata = pdfStream("/Type /Metadata /Subtype /XML", "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>");
    std::string program = "<< >>";
};

std::string pdfOf(const Parts& parts) {
    PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R /Metadata 9 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> "
        "/XObject << /Im0 6 0 R >> >> >>");
    pdf.addStream("", "BT /F1 12 Tf 72 720 Td (Dear customer) Tj ET q 100 0 0 100 72 500 cm /Im0 Do Q");
    pdf.add(parts.font);
    pdf.addStream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace 7 0 R /BitsPerComponent 8",
                  std::string(4, '\x80'));
    pdf.add(parts.colourSpace);
    pdf.add(parts.descriptor);
    pdf.add(parts.metadata);
    pdf.add(parts.program);
    return pdf.text();
}

struct Case {
    const char* what;
    Parts parts;
};

TEST(InflatedResources, AreLeftOutWithAWarningAndThePageIsConverted) {
    const std::string trueType =
        "<< /Type /Font /Subtype /TrueType /BaseFont /Bomb /FirstChar 32 /LastChar 126 /FontDescriptor 8 0 R >>";
    const std::string descriptor =
        "<< /Type /FontDescriptor /FontName /Bomb /Flags 32 /FontBBox [0 0 1000 1000] /ItalicAngle 0 /Ascent 800 "
        "/Descent -200 /CapHeight 700 /StemV 80 /FontFile2 10 0 R >>";
    const Case cases[] = {
        {"ICC profile", {.colourSpace = "[/ICCBased 10 0 R]", .program = flateStream("/N 1")}},
        {"XMP metadata", {.metadata = flateStream("/Type /Metadata /Subtype /XML")}},
        {"font program", {.font = trueType, .descriptor = descriptor, .program = flateStream("")}},
        {"ToUnicode map",
         {.font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 10 0 R >>",
          .program = flateStream("")}},
    };
    for (const Case& tried : cases) {
        for (const char* road : {"-c", "-ASCII"}) {
            SCOPED_TRACE(std::string(tried.what) + " " + road);
            const Converter converter;
            const ProcessResult result = converter.convert(pdfOf(tried.parts), {road}, "input.pdf");
            EXPECT_EQ(result.status, 2) << result.out << result.err;
            EXPECT_THAT(result.out + result.err, HasSubstr(std::string(tried.what)));
            EXPECT_THAT(result.out + result.err, HasSubstr("MiB and "));
            EXPECT_LT(result.peakKilobytes, peakBoundKilobytes(80 * 1024));
            EXPECT_FALSE(converter.outputs().empty());
        }
    }
}

// Most streams inflate whole in one call; one that inflates to more than that call takes but stays within its bound is
// read in pieces, and kept: the map keeps the page's text.
TEST(InflatedResources, BeyondWhatInflatesAtOnceButWithinTheBoundAreKept) {
    const std::string map =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap 1 begincodespacerange <00> <FF> "
        "endcodespacerange 1 beginbfchar <44> <005A> endbfchar endcmap CMapName currentdict /CMap defineresource pop "
        "end end\n" +
        std::string(size_t{6} << 20, ' ');
    const Parts parts{.font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 10 0 R >>",
                      .program = pdfStream("/Filter /FlateDecode", deflated(map))};
    for (const char* road : {"-c", "-ASCII"}) {
        SCOPED_TRACE(road);
        const Converter converter;
        const ProcessResult result = converter.convert(pdfOf(parts), {road}, "input.pdf");
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_THAT(result.out + result.err, Not(HasSubstr("MiB and ")));
        if (std::string_view(road) == "-ASCII") {
            EXPECT_THAT(readFile(converter.onlyOutput()), HasSubstr("Zear customer"));
        }
    }
}

}  // namespace
}  // namespace test
