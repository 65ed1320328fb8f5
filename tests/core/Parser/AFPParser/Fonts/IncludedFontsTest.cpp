// The fonts that a print file carries in its resource group, drawn by the program on every road.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpFontBuilder.h"
#include "tests/support/AfpWalker.h"
#include "tests/support/Converter.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"

namespace test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr int kCharacterSet = 0x40;
constexpr int kCodePage = 0x41;

/// A code page that puts A at X'C1', or where it is told, and the space at X'40'; and B after A.
std::string codePage(std::string_view pageName, int cpgid, int codeOfA = 0xC1) {
    const std::string descriptor =
        ebcdic(std::string(32, ' ')) + u16(8) + u32(3) + u16(0xFFFF) + u16(cpgid) + u16(0x6100);
    const std::string control = name("LA020000") + u8(0) + u8(0x0A) + u8(0) + u8(0x40) + u8(0x80);
    const std::string index = name("LA020000") + u8(0) + u8(codeOfA) + name("LB020000") + u8(0) + u8(codeOfA + 1) +
                              name("SP010000") + u8(0) + u8(0x40);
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
    std::string resources = afp::resource("C0BOX000", kCharacterSet, boxFont());
    if (withCodePage) resources += afp::resource(codePageName, kCodePage, codePage(codePageName, cpgid));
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

/// Big-endian UTF-16 of ASCII text.
std::string utf16(std::string_view text) {
    std::string bytes;
    for (const char c : text) bytes += std::string(1, '\0') + c;
    return bytes;
}

std::string trueTypeClassification() {
    std::string names = "TrueType/OpenType Font Resource";
    names.resize(72, ' ');
    return triplet(TripletId::ObjectClassification,
                   hex("00 41 0000 5400 06072B12000401013300000000000000") + ebcdic(names));
}

/// A CCSID of 1200: the names and the text that follow are UTF-16.
std::string utf16Ccsid() {
    return triplet(TripletId::CodedGraphicCharacterSetGlobalId, u16(0) + u16(1200));
}

constexpr char kEmbeddedFace[] = "Serif Embedded";

/// The file's own TrueType font in an object container, named by its face.
std::string trueTypeResource() {
    const std::string font = readFile(programPath("extfont/LiberationSerif-Regular.ttf"));
    std::string data;
    for (size_t at = 0; at < font.size(); at += 8000)
        data += field(FieldId::ObjectContainerData, font.substr(at, 8000));
    const std::string container = enclosed(FieldId::BeginObjectContainer, "OC000001", data, trueTypeClassification());
    return enclosed(FieldId::BeginResource, "RES00001", container,
                    u16(0) + triplet(TripletId::ResourceObjectType, hex("92") + std::string(7, '\0')) +
                        trueTypeClassification() + utf16Ccsid() +
                        triplet(TripletId::FullyQualifiedName, hex("01 00") + utf16(kEmbeddedFace)));
}

/// The environment of a page or overlay that maps the font as local font 1, and the words in it, in UTF-16.
std::string trueTypeContent(std::string_view moreTriplets, std::string_view face, const std::string& words) {
    std::string group = utf16Ccsid() + triplet(TripletId::FullyQualifiedName, hex("DE 00") + utf16(face)) +
                        triplet(TripletId::FullyQualifiedName, hex("BE 00 01")) + trueTypeClassification() +
                        triplet(TripletId::DataObjectFontDescriptor, hex("00 20 00F0 0000 0000 0003 0001 0000"));
    group += moreTriplets;
    const std::string environment =
        afp::environment(afp::pageDescriptor() + field(FieldId::MapDataResource, u16(group.size() + 2) + group));
    const std::string sequences =
        hex("2BD3 03F1 01 04C7") + u16(240) + hex("04D3") + u16(240) + u8(words.size() + 2) + hex("DA") + words;
    return environment + enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, sequences));
}

/// A page that writes the words, "Hello" unless told, in the font. Without the font itself, the file only names its
/// face.
std::string trueTypePage(std::string_view moreTriplets, std::string_view face = kEmbeddedFace, bool withFont = true,
                         const std::string& words = utf16("Hello")) {
    return (withFont ? afp::resourceGroup(trueTypeResource()) : std::string()) +
           afp::document(enclosed(FieldId::BeginPage, "P1", trueTypeContent(moreTriplets, face, words)));
}

TEST(IncludedFonts, AnEmbeddedTrueTypeFontIsUsedWhateverEncodingSchemeItsMapGives) {
    const std::string schemes[] = {"", triplet(TripletId::EncodingSchemeId, hex("0000 7200")),
                                   triplet(TripletId::EncodingSchemeId, hex("7200"))};
    int number = 0;
    Converter plain;
    ASSERT_EQ(plain.convert(trueTypePage(""), {"-TIFF"}).status, 0);
    for (const std::string& scheme : schemes) {
        SCOPED_TRACE(++number);
        Converter pdf, tiff, ascii;
        ASSERT_EQ(pdf.convert(trueTypePage(scheme), {"-PDF"}).status, 0);
        const std::string fonts = outputOf({"pdffonts", pdf.onlyOutput()});
        EXPECT_THAT(fonts, AllOf(HasSubstr("LiberationSerif"), Not(HasSubstr("Helvetica"))));
        EXPECT_THAT(outputOf({"pdftotext", pdf.onlyOutput(), "-"}), HasSubstr("Hello"));

        ASSERT_EQ(tiff.convert(trueTypePage(scheme), {"-TIFF"}).status, 0);
        EXPECT_TRUE(pixelsOf(tiff.onlyOutput(), "-TIFF") == pixelsOf(plain.onlyOutput(), "-TIFF"));
        ASSERT_EQ(ascii.convert(trueTypePage(scheme), {"-ASCII"}).status, 0);
        EXPECT_THAT(readFile(ascii.onlyOutput()), HasSubstr("Hello"));
    }
}

/// Converts the AFP output of the converter again, with the resource files it wrote.
ProcessResult convertBack(const Converter& converter, const Converter& reader, std::vector<std::string> options) {
    options.push_back(converter.outputPath("input.afp"));
    for (const std::string& name : converter.outputs()) {
        if (name.ends_with(".rgp")) options.push_back("-rf:" + converter.outputPath(name));
    }
    return reader.run(options);
}

/// Two pages of words in the font, at two sizes.
std::string trueTypePages() {
    const std::string longWords = "many words many words many words";
    const std::string smaller =
        triplet(TripletId::DataObjectFontDescriptor, hex("00 20 01E0 0000 0000 0003 0001 0000"));
    std::string second = trueTypeContent("", kEmbeddedFace, utf16(longWords));
    second.replace(
        second.find(triplet(TripletId::DataObjectFontDescriptor, hex("00 20 00F0 0000 0000 0003 0001 0000"))),
        smaller.size(), smaller);
    return afp::resourceGroup(trueTypeResource()) +
           afp::document(
               enclosed(FieldId::BeginPage, "P1",
                        trueTypeContent("", kEmbeddedFace, utf16("Hello world Price ") + u16(0x20AC) + utf16("15"))) +
               enclosed(FieldId::BeginPage, "P2", second));
}

// AFP output wrote no TrueType font of an object container: a standard font stood in for it, with status 2. It
// carries the container as it came and maps it as the input did, and the words read back in their own font.
TEST(IncludedFonts, AfpOutputCarriesTheTrueTypeFontOfAContainerWhoseWordsReadBackAsTheInputShowsThem) {
    const std::string input = trueTypePages();
    for (const char* fidelity : {"-tpf:Char", "-tpf:OChar", "-tpf:Text"}) {
        SCOPED_TRACE(fidelity);
        Converter afp;
        const ProcessResult written = afp.convert(input, {"-AFP", fidelity});
        EXPECT_EQ(written.status, 0) << written.out << written.err;
        EXPECT_THAT(written.out + written.err, Not(HasSubstr("is not written")));
        const std::vector<WalkedField> fields = walkAfp(readFile(afp.outputPath("input.afp")));
        const std::vector<FieldId> ids = idsOf(fields);
        EXPECT_EQ(std::ranges::count(ids, FieldId::MapCodedFont), 0);
        EXPECT_EQ(std::ranges::count(ids, FieldId::MapDataResource), 2);
        // The euro, which no single-byte code page of the output has, stays in the font's own encoding.
        EXPECT_THAT(presentedCodePoints(fields), HasSubstr(utf16("Price ") + u16(0x20AC) + utf16("15")));

        Converter ascii;
        const ProcessResult read = convertBack(afp, ascii, {"-ASCII"});
        EXPECT_EQ(read.status, 0) << read.out << read.err;
        const std::string text = readFile(ascii.onlyOutput());
        EXPECT_THAT(text, HasSubstr("Hello world"));
        EXPECT_THAT(text, HasSubstr("many words many words"));

        Converter original, back;
        ASSERT_EQ(original.convert(input, {"-PNG", "-pr:100"}).status, 0);
        const ProcessResult drawn = convertBack(afp, back, {"-PNG", "-pr:100"});
        ASSERT_EQ(drawn.status, 0) << drawn.out << drawn.err;
        const std::vector<std::string> pages = original.outputs(), backPages = back.outputs();
        ASSERT_EQ(pages.size(), 2u);
        ASSERT_EQ(backPages.size(), 2u);
        for (size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(pixelsOf(original.outputPath(pages[i]), "-PNG") ==
                        pixelsOf(back.outputPath(backPages[i]), "-PNG"));
        }
    }
}

// The interchange sets have no object containers: there a standard font still stands in, and the run says so once.
TEST(IncludedFonts, AfpOutputOfAnInterchangeSetNamesTheTrueTypeFontOfAContainerThatItReplaces) {
    Converter afp;
    const ProcessResult result = afp.convert(trueTypePage(""), {"-AFP", "-acl:modcais2"});
    EXPECT_EQ(result.status, 2);
    const std::string console = result.out + result.err;
    const std::string warning =
        "Warning! The TrueType font Serif Embedded of an object container is not written to AFP output; a standard "
        "font stands in for it";
    EXPECT_THAT(console, HasSubstr(warning));
    EXPECT_EQ(console.find(warning), console.rfind(warning));
}

// The overlay goes into the resource group as the input has it, still naming the font, which went missing from there:
// its words were set in the printer's own font, with status 2. The font's container goes there with it.
TEST(IncludedFonts, AfpOutputCarriesTheTrueTypeFontOfAnOverlay) {
    const std::string overlay = enclosed(FieldId::BeginOverlay, "O1", trueTypeContent("", kEmbeddedFace, utf16("Hi")));
    const std::string include = field(FieldId::IncludePageOverlay, name("O1") + u24(0) + u24(0) + u16(0));
    const std::string input = afp::resourceGroup(trueTypeResource() + overlay) +
                              afp::document(afp::page("P1", afp::text("WORD") + include + include));
    Converter afp;
    const ProcessResult result = afp.convert(input, {"-AFP"});
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_THAT(result.out + result.err, Not(HasSubstr("is not written")));
    Converter ascii;
    const ProcessResult read = convertBack(afp, ascii, {"-ASCII"});
    EXPECT_EQ(read.status, 0) << read.out << read.err;
    EXPECT_THAT(readFile(ascii.onlyOutput()), AllOf(HasSubstr("WORD"), HasSubstr("Hi")));
}

// The code page of AFP output has no euro sign, which Windows-1252, through which the text was read, codes as X'80':
// that code would be another letter there. Only the interchange sets, which carry no TrueType font, write the text in
// such a code page.
TEST(IncludedFonts, AfpOutputLeavesBlankAndNamesALetterThatItsCodePageLacks) {
    const std::string words = utf16("Price ") + u16(0x20AC) + utf16("15");
    Converter afp;
    const ProcessResult result = afp.convert(trueTypePage("", kEmbeddedFace, true, words), {"-AFP", "-acl:modcais2"});
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.out + result.err,
                HasSubstr("Warning! The code page has no character U+20AC; it is not printed"));
    EXPECT_EQ(presentedCodePoints(walkAfp(readFile(afp.onlyOutput()))), ebcdic("Price  15"));
}

TEST(IncludedFonts, TheTextOfACodePageOfItsOwnIsReadByTheCharactersItNames) {
    // No shipped file maps this code page: its code points are not those of any other.
    const std::string resources = afp::resource("T1AAAAAA", kCodePage, codePage("T1AAAAAA", 0xFFFF, 0x41));
    const std::string environment =
        afp::environment(afp::pageDescriptor() + afp::mappedFont(1, "C0H20000", "T1AAAAAA"));
    const std::string sequences =
        hex("2BD3 03F1 01 04C7") + u16(240) + hex("04D3") + u16(240) + hex("06 DA 41 42 40 41");
    const std::string text =
        enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, sequences));
    const std::string input =
        afp::resourceGroup(resources) + afp::document(enclosed(FieldId::BeginPage, "P1", environment + text));

    Converter ascii, pdf;
    ASSERT_EQ(ascii.convert(input, {"-ASCII"}).status, 0);
    EXPECT_THAT(readFile(ascii.onlyOutput()), HasSubstr("AB A"));
    ASSERT_EQ(pdf.convert(input, {"-PDF"}).status, 0);
    EXPECT_THAT(outputOf({"pdftotext", pdf.onlyOutput(), "-"}), HasSubstr("AB A"));
}

TEST(IncludedFonts, CharactersThatWindows1252HasBeyondLatin1KeepTheirCodesInTextOutputs) {
    // The bullet of a code page of the input's own, which no shipped file holds, and the euro of code page 1140.
    const std::string descriptor =
        ebcdic(std::string(32, ' ')) + u16(8) + u32(2) + u16(0xFFFF) + u16(0xFFFF) + u16(0x6100);
    const std::string control = name("SP010000") + u8(0) + u8(0x0A) + u8(0) + u8(0x40) + u8(0x80);
    const std::string index = name("SP010000") + u8(0) + u8(0x40) + name("SM570000") + u8(0) + u8(0xB0);
    const std::string bullets =
        enclosed(FieldId::BeginCodePage, "T1AAAAAA",
                 field(FieldId::CodePageDescriptor, descriptor) + field(FieldId::CodePageControl, control) +
                     field(FieldId::CodePageIndex, index));
    const auto run = [](int font, std::string_view bytes, int y) {
        const std::string sequences = hex("2BD3 03F1") + u8(font) + hex("04C7") + u16(240) + hex("04D3") + u16(y) +
                                      u8(bytes.size() + 2) + hex("DA") + std::string(bytes);
        return enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, sequences));
    };
    const std::string environment =
        afp::environment(afp::pageDescriptor() + afp::mappedFont(1, "C0H20000", "T1AAAAAA") +
                         afp::mappedFont(2, "C0H20000", "T1001140"));
    const std::string input =
        afp::resourceGroup(afp::resource("T1AAAAAA", kCodePage, bullets)) +
        afp::document(
            enclosed(FieldId::BeginPage, "P1", environment + run(1, "\xB0", 240) + run(2, "\x9F" + ebcdic(" 5"), 480)));

    const struct {
        const char* option;
        const char* bullet;
        const char* euro;
    } outputs[] = {{"-ASCII", "\x95", "\x80 5"}, {"-HTML", ">\u2022<", ">\u20AC 5<"}};
    for (const auto& output : outputs) {
        SCOPED_TRACE(output.option);
        Converter converter;
        ASSERT_EQ(converter.convert(input, {output.option}).status, 0);
        const std::string text = readFile(converter.onlyOutput());
        EXPECT_THAT(text, HasSubstr(output.bullet));
        EXPECT_THAT(text, HasSubstr(output.euro));
    }
}

/// A page of one run of the bytes, in a code page of the file that a typesetter made: its CPGID is that of a shipped
/// code page, whose characters at these code points are others.
std::string typesetterPage(const std::vector<afp::CodePoint>& characters, std::string_view bytes) {
    const std::string codePage = afp::codePage("T1AAAAAA", characters, 500);
    const std::string environment =
        afp::environment(afp::pageDescriptor() + afp::mappedFont(1, "C0H20000", "T1AAAAAA"));
    const std::string sequences = hex("2BD3 03F1 01 04C7") + u16(240) + hex("04D3") + u16(240) + u8(bytes.size() + 2) +
                                  hex("DA") + std::string(bytes);
    const std::string text =
        enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, sequences));
    return afp::resourceGroup(afp::resource("T1AAAAAA", kCodePage, codePage)) +
           afp::document(enclosed(FieldId::BeginPage, "P1", environment + text));
}

// The ids were read as the EBCDIC letters of their code points: "\u00E0 le" for "\uFB01le", without a word, status 0.
TEST(IncludedFonts, ACharacterIdThatSpellsItsUnicodeValueReadsAsThatCharacter) {
    const std::string input = typesetterPage({{"SP010000", 0x20},
                                              {"UNICFB01", 0x44},
                                              {"LL010000", 0x6C},
                                              {"LE010000", 0x65},
                                              {"UNIC2014", 0x43},
                                              {"UNIC232A", 0x42},
                                              {"unic2212", 0x45}},
                                             "\x44\x6C\x65\x20\x43\x20\x42\x45");
    Converter pdf, html, ascii;
    const ProcessResult drawn = pdf.convert(input, {"-PDF"});
    EXPECT_EQ(drawn.status, 0) << drawn.out << drawn.err;
    // The standard font of PDF output has no ligature of its own.
    EXPECT_THAT(outputOf({"pdftotext", pdf.onlyOutput(), "-"}), HasSubstr("le \u2014 \u232A\u2212"));
    ASSERT_EQ(html.convert(input, {"-HTML"}).status, 0);
    EXPECT_THAT(readFile(html.onlyOutput()), HasSubstr("\uFB01le"));
    ascii.convert(input, {"-ASCII"});
    EXPECT_THAT(readFile(ascii.onlyOutput()), AllOf(HasSubstr("le \x97 "), Not(HasSubstr("\xE0"))));
}

// An id that names no character, nor spells a value, took the character of the shipped code page at its code point,
// without a word, status 0.
TEST(IncludedFonts, ACharacterIdThatNamesNoCharacterIsWarnedOfOnTheRoadsThatLoseIt) {
    const std::vector<afp::CodePoint> characters = {
        {"SP010000", 0x20}, {"LL010000", 0x6C}, {"ZZ990000", 0x44}, {"UNICD800", 0x45}, {"UNICFB0G", 0x46}};
    for (const std::string bad : {"\x44", "\x45", "\x46"}) {
        const std::string input = typesetterPage(characters, bad + "\x6C\x6C");
        for (const char* output : {"-PDF", "-ASCII", "-HTML", "-PNG"}) {
            SCOPED_TRACE(std::string(output) + " " + std::to_string(static_cast<uint8_t>(bad[0])));
            Converter converter;
            const ProcessResult result = converter.convert(input, {output});
            EXPECT_EQ(result.status, 2) << result.out << result.err;
            EXPECT_THAT(result.out + result.err, HasSubstr("No Unicode value is known for the character"));
        }
        Converter afp;
        EXPECT_EQ(afp.convert(input, {"-AFP"}).status, 0) << "AFP output keeps the code point";
    }
}

// A code page made for one document names its characters by private ids, which the file's character set draws: page
// images and AFP output lost nothing of them, yet ended 2 as the outputs that lose their text do.
TEST(IncludedFonts, PrivateCharacterIdsEndTheRunWithStatusTwoOnlyOnTheRoadsThatLoseThem) {
    // The stand-in code page has no character at these code points, as at those of the producer's own code page.
    const std::vector<std::string> box = {"####", "#..#", "####"};
    const std::string characterSet =
        AfpFontBuilder::raster("C0PRIV00", {{"EMC00064", 6}, {"EMC00006", 6, box}, {"EMC00007", 6, box}}).build();
    const std::string codePage =
        afp::codePage("T1000EMC", {{"EMC00064", 0x40}, {"EMC00006", 0x06}, {"EMC00007", 0x07}});
    const std::string sequences =
        hex("2BD3 03F1 01 04C7") + u16(240) + hex("04D3") + u16(240) + hex("06 DA 06 07 40 06");
    const std::string input =
        afp::resourceGroup(afp::resource("C0PRIV00", kCharacterSet, characterSet) +
                           afp::resource("T1000EMC", kCodePage, codePage)) +
        afp::document(enclosed(
            FieldId::BeginPage, "P1",
            afp::environment(afp::pageDescriptor() + afp::mappedFont(1, "C0PRIV00", "T1000EMC")) +
                enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, sequences))));
    const struct {
        std::vector<std::string> options;
        int status;
    } roads[] = {{{"-PDF"}, 2}, {{"-PDFA"}, 2},        {{"-ASCII"}, 2}, {{"-HTML"}, 2},
                 {{"-PNG"}, 0}, {{"-TIFF", "-G4"}, 0}, {{"-AFP"}, 0}};
    for (const auto& [options, status] : roads) {
        SCOPED_TRACE(options.front());
        Converter converter;
        const ProcessResult result = converter.convert(input, options);
        EXPECT_EQ(result.status, status) << result.out << result.err;
        const auto warned = HasSubstr("No Unicode value is known for the character EMC00006");
        if (status == 0) {
            EXPECT_THAT(result.out + result.err, Not(warned));
        } else {
            EXPECT_THAT(result.out + result.err, warned);
        }
    }
}

/// The dark pixels of a page image.
size_t inkOf(const std::string& pixels) {
    return static_cast<size_t>(
        std::ranges::count_if(pixels, [](char grey) { return static_cast<uint8_t>(grey) < 128; }));
}

TEST(IncludedFonts, AMissingDataObjectFontIsSubstitutedInItsWeightAndStyleOnEveryOutput) {
    const struct {
        const char* face;
        const char* pdfFont;
    } faces[] = {{"Arial", "Helvetica "}, {"Arial Bold", "Helvetica-Bold"}, {"Arial Italic", "Helvetica-Oblique"}};
    size_t pdfInk[3] = {}, tiffInk[3] = {};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(faces[i].face);
        Converter pdf, tiff;
        ASSERT_EQ(pdf.convert(trueTypePage("", faces[i].face, false), {"-PDF"}).status, 2);
        EXPECT_THAT(outputOf({"pdffonts", pdf.onlyOutput()}), HasSubstr(faces[i].pdfFont));
        pdfInk[i] = inkOf(pixelsOf(pdf.onlyOutput(), "-PDF"));
        ASSERT_EQ(tiff.convert(trueTypePage("", faces[i].face, false), {"-TIFF"}).status, 2);
        tiffInk[i] = inkOf(pixelsOf(tiff.onlyOutput(), "-TIFF"));
    }
    EXPECT_GT(pdfInk[1], pdfInk[0] * 11 / 10) << "bold";
    EXPECT_GT(tiffInk[1], tiffInk[0] * 11 / 10) << "bold";
}

// The words are drawn in a substitute, and the run says why.
/// A page whose Map Coded Font names only a coded font, of two bytes a character, that neither the file nor the
/// program holds.
std::string pageOfAMissingCodedFont() {
    const std::string group = afp::qualifiedName(0x8E, "X1M40T") + triplet(TripletId::ResourceLocalId, hex("05 01"));
    const std::string environment =
        afp::environment(afp::pageDescriptor() + field(FieldId::MapCodedFont, u16(group.size() + 2) + group));
    return afp::document(enclosed(FieldId::BeginPage, "P1", environment + afp::text("AB XX", 240, 240)));
}

// A font or code page that the page names and that is found nowhere is told, and another stands in for it: the run
// ended 0 on every road but AFP output of a TrueType font.
TEST(IncludedFonts, AFontFoundNowhereEndsTheRunWithStatusTwoOnEveryRoad) {
    const auto pageIn = [](std::string_view characterSet, std::string_view codePage) {
        return afp::document(
            enclosed(FieldId::BeginPage, "P1",
                     afp::environment(afp::pageDescriptor() + afp::mappedFont(1, characterSet, codePage)) +
                         afp::text("AB XX", 240, 240)));
    };
    const struct {
        const char* what;
        std::string input;
        const char* told;
    } cases[] = {
        {"coded font", pageOfAMissingCodedFont(), "E058: Resource (X1M40T) not found"},
        {"character set", pageIn("C0H200Q0", "T1V10500"), "E058: Resource (C0H200Q0) not found"},
        {"code page", pageIn("C0H20000", "T1ZZZZZZ"), "Unable to load codepage ZZZZ.cp"},
        {"TrueType font", trueTypePage("", "Segoe UI", false), "E058: Resource (Segoe UI) not found"},
    };
    const std::vector<std::vector<std::string>> roads = {{"-PDF"}, {"-PDFA"}, {"-ASCII"},      {"-HTML"},
                                                         {"-PNG"}, {"-AFP"},  {"-TIFF", "-G4"}};
    for (const auto& c : cases) {
        for (const auto& options : roads) {
            SCOPED_TRACE(std::string(c.what) + " " + options.front());
            Converter converter;
            const ProcessResult result = converter.convert(c.input, options);
            EXPECT_EQ(result.status, 2) << result.out << result.err;
            EXPECT_THAT(result.out + result.err, HasSubstr(c.told));
            if (options.front() != "-AFP") continue;
            // The AFP output names the font as the input did, and its reader finds it nowhere either.
            std::vector<std::string> readBack = {"-ASCII", converter.outputPath("input.afp")};
            for (const std::string& name : converter.outputs()) {
                if (name.ends_with(".rgp")) readBack.push_back("-rf:" + converter.outputPath(name));
            }
            Converter reader;
            const ProcessResult read = reader.run(readBack);
            if ((read.out + read.err).find("E058") != std::string::npos) {
                EXPECT_EQ(read.status, 2) << read.out;
            }
        }
    }
}

// AFP output named the standard font that stands in for a TrueType font it does not carry as a raster character set
// of its typeface, style and size, which libraries hold at a few sizes only: read back, 27 points of Arial were
// "E058: Resource (C0H200Q0) not found", with status 2, though nothing was lost.
TEST(IncludedFonts, TheStandInOfATrueTypeFontThatAfpOutputDoesNotCarryIsFoundWhenReadBack) {
    const struct {
        const char* face;
        int points;
    } cases[] = {{"Arial", 12}, {"Arial", 27}, {"Arial Bold Italic", 13}, {"Courier New", 11}, {"Times New Roman", 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.points));
        std::string input = trueTypePage("", c.face, false);
        const std::string twelvePoints =
            triplet(TripletId::DataObjectFontDescriptor, hex("00 20 00F0 0000 0000 0003 0001 0000"));
        input.replace(input.find(twelvePoints), twelvePoints.size(),
                      triplet(TripletId::DataObjectFontDescriptor,
                              hex("00 20") + u16(c.points * 20) + hex("0000 0000 0003 0001 0000")));
        Converter pdf, afp, reader;
        ASSERT_EQ(pdf.convert(input, {"-PDF"}).status, 2);
        ASSERT_EQ(afp.convert(input, {"-AFP"}).status, 2);
        const ProcessResult read = convertBack(afp, reader, {"-PDF"});
        EXPECT_EQ(read.status, 0) << read.out;
        EXPECT_THAT(read.out + read.err, Not(HasSubstr("E058")));
        EXPECT_EQ(boxedWords(reader.onlyOutput()), boxedWords(pdf.onlyOutput()));
    }
}

TEST(IncludedFonts, ATrueTypeFontThatCannotBeReadIsReplacedAndTheRunSaysSo) {
    const std::string font = readFile(programPath("extfont/LiberationSerif-Regular.ttf"));
    std::string damaged = trueTypePage("");
    // Without its table directory, no program can read the font.
    damaged.replace(damaged.find(font.substr(0, 200)) + 12, 188, 188, '\0');
    for (const char* output : {"-TIFF", "-PDF"}) {
        SCOPED_TRACE(output);
        Converter converter;
        const ProcessResult result = converter.convert(damaged, {output});
        EXPECT_EQ(result.status, 2) << result.out << result.err;
        EXPECT_THAT(result.out + result.err, HasSubstr("Warning! The font program of Serif Embedded cannot be read"));
        EXPECT_GT(inkOf(pixelsOf(converter.onlyOutput(), output)), 0u);
    }
}

}  // namespace
}  // namespace test
