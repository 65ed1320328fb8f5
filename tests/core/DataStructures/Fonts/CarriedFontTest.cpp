// Text in a character set and a code page that the print file carries in its resource group.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpFontBuilder.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/Paths.h"
#include "tests/support/Process.h"

namespace test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr int kCharacterSet = 0x40;
constexpr int kCodePage = 0x41;
constexpr int kCodedFont = 0x42;
constexpr std::string_view kWords = "Nuestra Referencia";

struct Letter {
    const char* gcgid;
    char code;
    int increment;
};

// The code points are those of the ASCII family, as in a Windows code page.
constexpr Letter kLetters[] = {
    {"SP010000", ' ', 278}, {"LN020000", 'N', 722}, {"LU010000", 'u', 556}, {"LE010000", 'e', 556},
    {"LS010000", 's', 500}, {"LT010000", 't', 278}, {"LR010000", 'r', 333}, {"LA010000", 'a', 556},
    {"LR020000", 'R', 722}, {"LF010000", 'f', 278}, {"LC010000", 'c', 500}, {"LI010000", 'i', 222},
    {"LN010000", 'n', 556},
};

// The code page names the euro at X'80', as Windows 1252 does; the character set has no glyph for it.
constexpr char kEuro = '\x80';

std::string carriedCodePage(std::string_view codePageName = "T1001252") {
    std::vector<afp::CodePoint> characters;
    for (const Letter& letter : kLetters) characters.push_back({letter.gcgid, static_cast<unsigned char>(letter.code)});
    characters.push_back({"SC200000", static_cast<unsigned char>(kEuro)});
    return afp::codePage(codePageName, characters, 1252);
}

std::vector<FontCharacter> outlineLetters() {
    std::vector<FontCharacter> characters;
    for (const Letter& letter : kLetters) {
        const char name[2] = {letter.code, '\0'};
        characters.push_back(
            {.gcgid = letter.gcgid, .increment = letter.increment, .psName = letter.code == ' ' ? "space" : name});
    }
    return characters;
}

std::string carriedCharacterSet(std::string_view setName, std::vector<FontCharacter> characters = outlineLetters()) {
    return AfpFontBuilder::type1(std::string(setName), std::move(characters),
                                 readFile("/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb"))
        .build();
}

std::string codedFont(std::string_view fontName, std::string_view characterSet) {
    const std::string group = name(characterSet) + name("T1001252") + u16(0) + u16(0) + u8(0) + hex("000000") + u8(0);
    return field(FieldId::BeginCodedFont, name(fontName)) + field(FieldId::CodedFontControl, hex("1C 00")) +
           field(FieldId::CodedFontIndex, group) + field(FieldId::EndCodedFont, name(fontName));
}

/// A Map Coded Font field for font 1, 12 point, of the triplets given.
std::string mapped(std::string_view names) {
    const std::string group = std::string(names) + triplet(TripletId::ResourceLocalId, u8(0x05) + u8(1)) +
                              triplet(0x1F, hex("0505") + u16(120) + u16(0) + hex("0000 0000 0000 0000 0000 0060"));
    return field(FieldId::MapCodedFont, u16(group.size() + 2) + group);
}

/// A page of the words, in its own bytes, set in font 1.
std::string page(std::string_view mapping, std::string_view words = kWords) {
    const std::string sequences = hex("2BD3 03F1 01 04C7") + u16(240) + hex("04D3") + u16(480) + u8(words.size() + 2) +
                                  hex("DA") + std::string(words);
    const std::string text =
        enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, sequences));
    return afp::document(
        enclosed(FieldId::BeginPage, "P1", afp::environment(afp::pageDescriptor() + std::string(mapping)) + text));
}

std::string withCharacterSet(std::string_view setName, std::string_view characterSet, std::string_view words) {
    return afp::resourceGroup(afp::resource("T1001252", kCodePage, carriedCodePage()) +
                              afp::resource(setName, kCharacterSet, characterSet)) +
           page(mapped(afp::qualifiedName(0x85, "T1001252") + afp::qualifiedName(0x86, setName)), words);
}

std::string withCharacterSetNamed(std::string_view setName) {
    return withCharacterSet(setName, carriedCharacterSet(setName), kWords);
}

/// How the Begin Resource around the coded font tells its kind.
enum class FontWrapping { Typed, Untyped, TypedAsCharacterSet, Doubled };

std::string codedFontResource(std::string_view fontName, std::string_view setName, FontWrapping wrapping) {
    const std::string font = codedFont(fontName, setName);
    switch (wrapping) {
    case FontWrapping::Typed: break;
    case FontWrapping::Untyped:
        // Its reserved bytes, but no Resource Object Type.
        return enclosed(FieldId::BeginResource, fontName, font, u16(0));
    case FontWrapping::TypedAsCharacterSet: return afp::resource(fontName, kCharacterSet, font);
    case FontWrapping::Doubled: return afp::resource(fontName, kCodedFont, afp::resource(fontName, kCodedFont, font));
    }
    return afp::resource(fontName, kCodedFont, font);
}

std::string withCodedFontOver(std::string_view setName, std::string_view fontName = "X0CARRY0",
                              FontWrapping wrapping = FontWrapping::Typed) {
    return afp::resourceGroup(afp::resource("T1001252", kCodePage, carriedCodePage()) +
                              afp::resource(setName, kCharacterSet, carriedCharacterSet(setName)) +
                              codedFontResource(fontName, setName, wrapping)) +
           page(mapped(afp::qualifiedName(0x8E, fontName)));
}

/// Two coded fonts, each in a Begin Resource that its producer wrote twice and ended twice, and a page in the second.
std::string withDoubledBeginResources() {
    return afp::resourceGroup(afp::resource("T1001252", kCodePage, carriedCodePage()) +
                              afp::resource("CZ000001", kCharacterSet, carriedCharacterSet("CZ000001")) +
                              codedFontResource("XZ000001", "CZ000001", FontWrapping::Doubled) +
                              codedFontResource("XZ000002", "CZ000001", FontWrapping::Doubled)) +
           page(mapped(afp::qualifiedName(0x8E, "XZ000002")));
}

std::string textOf(const Converter& converter, const std::vector<std::string>& options) {
    const std::string output = converter.onlyOutput();
    if (options.front() == "-ASCII" || options.front() == "-HTML") return readFile(output);
    return outputOf({"pdftotext", output, "-"});
}

struct Case {
    const char* what;
    std::string input;
};

// A character set whose name begins with X, as its producer names them, was taken for a coded font: the code page
// was lost and the text read as if in code page 500, "+ÍÁËÈÊ/ êÁÃÁÊÁ>ÄÑ/", with status 0.
TEST(CarriedFont, TextReadsThroughTheCarriedCodePageOnEveryCodedRoad) {
    const Case cases[] = {
        {"character set named as the file names it", withCharacterSetNamed("X00017")},
        {"character set named C", withCharacterSetNamed("CZ00017")},
        {"coded font over a character set named X", withCodedFontOver("X00017")},
        {"coded font over a character set named C", withCodedFontOver("CZ00017")},
        {"coded font named C", withCodedFontOver("CZ00017", "CF000001")},
        {"coded font whose resource names no type", withCodedFontOver("X00017", "X0CARRY0", FontWrapping::Untyped)},
        {"coded font whose resource names it a character set",
         withCodedFontOver("X00017", "X0CARRY0", FontWrapping::TypedAsCharacterSet)},
        // Its fields were unexpected at the second Begin Resource, the font was not found (E058), status 0.
        {"coded fonts in doubled Begin Resources", withDoubledBeginResources()},
    };
    const std::vector<std::vector<std::string>> outputs = {{"-PDF"}, {"-PDFA"}, {"-ASCII"}, {"-HTML"}};
    for (const Case& c : cases) {
        for (const auto& options : outputs) {
            SCOPED_TRACE(std::string(c.what) + " " + options.front());
            Converter converter;
            const ProcessResult result = converter.convert(c.input, options);
            EXPECT_EQ(result.status, 0) << result.out << result.err;
            const std::string text = textOf(converter, options);
            if (options.front() == "-HTML") {
                EXPECT_THAT(text, HasSubstr("Nuestra")) << text;
                EXPECT_THAT(text, HasSubstr("Referencia")) << text;
            } else {
                EXPECT_THAT(text, HasSubstr(kWords)) << text;
            }
            EXPECT_THAT(result.out + result.err, Not(HasSubstr("E058")));
            EXPECT_THAT(result.out + result.err, Not(HasSubstr("Unexpected SFType")));
        }
    }
}

// Page images draw the glyphs of the carried character set, whatever its name.
TEST(CarriedFont, PageImagesDrawTheCarriedGlyphs) {
    const auto drawn = [](const std::string& input) {
        Converter converter;
        const ProcessResult result = converter.convert(input, {"-PNG", "-pr:72"});
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        return greyPictureOf(converter.onlyOutput());
    };
    const GreyPage wanted = drawn(withCharacterSetNamed("CZ00017"));
    EXPECT_GE(inkScore(drawn(withCharacterSetNamed("X00017")), wanted), 0.99);
    EXPECT_GE(inkScore(drawn(withCodedFontOver("X00017")), wanted), 0.99);
    EXPECT_GE(inkScore(drawn(withCodedFontOver("X00017", "X0CARRY0", FontWrapping::TypedAsCharacterSet)), wanted),
              0.99);
    EXPECT_GE(inkScore(drawn(withDoubledBeginResources()), wanted), 0.99);
}

// A code that the carried code page names but whose glyph the carried character set lacks drew nothing in page
// images, with status 0; PDF output said so and ended 2.
TEST(CarriedFont, ACharacterWithoutItsGlyphIsWarnedOfOnEveryRoadThatDraws) {
    std::vector<FontCharacter> namingAMissingGlyph = outlineLetters();
    namingAMissingGlyph.push_back({.gcgid = "SC200000", .increment = 556, .psName = "Euro.missing"});
    std::vector<FontCharacter> rasterLetters;
    for (const Letter& letter : kLetters) rasterLetters.push_back({letter.gcgid, 12, {"##", "##"}});
    const Case cases[] = {
        {"outline character set without the character", carriedCharacterSet("X00017")},
        {"outline character set naming a glyph its program lacks", carriedCharacterSet("X00017", namingAMissingGlyph)},
        {"raster character set without the character", AfpFontBuilder::raster("X00017", rasterLetters).build()},
    };
    const std::vector<std::vector<std::string>> outputs = {{"-PDF"}, {"-PNG"}, {"-TIFF"}, {"-TIFF", "-G4"}};
    for (const Case& c : cases) {
        const std::string input = withCharacterSet("X00017", c.input, std::string(kWords) + " " + kEuro);
        for (const auto& options : outputs) {
            SCOPED_TRACE(std::string(c.what) + " " + options.back());
            Converter converter;
            const ProcessResult result = converter.convert(input, options);
            EXPECT_EQ(result.status, 2) << result.out << result.err;
            EXPECT_THAT(result.out + result.err, HasSubstr("X'80'")) << result.out << result.err;
        }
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

/// Writes the input as AFP with `converter`, which must leave nothing out, and reads that back with `reader` and the
/// options given, which must end 0 too.
void writeAfpAndReadItBack(const std::string& input, const Converter& converter, const Converter& reader,
                           std::vector<std::string> options) {
    const ProcessResult written = converter.convert(input, {"-AFP"});
    EXPECT_EQ(written.status, 0) << written.out << written.err;
    EXPECT_THAT(written.out + written.err, Not(HasSubstr("is not written")));
    const ProcessResult read = convertBack(converter, reader, std::move(options));
    EXPECT_EQ(read.status, 0) << read.out << read.err;
}

// AFP output carries the character set and the code page of the input, and its text reads back through them.
TEST(CarriedFont, AFPOutputCarriesTheCharacterSetAndCodePage) {
    const Case cases[] = {
        {"character set", withCharacterSetNamed("X00017")},
        {"coded font", withCodedFontOver("X00017")},
        {"coded font of an untyped resource", withCodedFontOver("X00017", "X0CARRY0", FontWrapping::Untyped)},
        {"coded fonts in doubled Begin Resources", withDoubledBeginResources()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Converter converter, reader;
        writeAfpAndReadItBack(c.input, converter, reader, {"-ASCII"});
        EXPECT_THAT(readFile(reader.onlyOutput()), HasSubstr(kWords));
    }
}

/// A page whose graphics object sets the words in font 1, mapped by the page or by the graphics object itself, in a
/// code page that no reader has but from the file.
std::string graphicsWords(bool mappedByThePage) {
    const std::string mapping = mapped(afp::qualifiedName(0x85, "T1PRIV01") + afp::qualifiedName(0x86, "X00017"));
    const std::string words = u16(120) + u16(240) + std::string(kWords);
    const std::string orders = u8(0x38) + u8(1) + u8(0xC3) + u8(words.size()) + words;
    const std::string graphics = enclosed(FieldId::BeginGraphicsObject, "G1",
                                          enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1",
                                                   afp::objectArea(1200, 240, 240) + (mappedByThePage ? "" : mapping)) +
                                              field(FieldId::GraphicsDataDescriptor, afp::graphicsWindow(1200)) +
                                              field(FieldId::GraphicsData, orders));
    const std::string environment = afp::environment(afp::pageDescriptor() + (mappedByThePage ? mapping : ""));
    return afp::resourceGroup(afp::resource("T1PRIV01", kCodePage, carriedCodePage("T1PRIV01")) +
                              afp::resource("X00017", kCharacterSet, carriedCharacterSet("X00017"))) +
           afp::document(enclosed(FieldId::BeginPage, "P1", environment + graphics));
}

// The character string of a graphics object, which AFP output passes through, was written without the font and code
// page that the file carries, and without a mapping of the font where the page mapped it: it read back in the
// default code page, "+ÍÁËÈÊ/ êÁÃÁÊÁ>ÄÑ/", and drew in a stand-in face. Where the graphics object mapped the font
// itself, no road but AFP output read it through its code page.
TEST(CarriedFont, AFPOutputCarriesTheFontOfAGraphicsCharacterString) {
    for (const bool byThePage : {true, false}) {
        SCOPED_TRACE(byThePage ? "mapped by the page" : "mapped by the graphics object");
        const std::string input = graphicsWords(byThePage);
        Converter direct;
        ASSERT_EQ(direct.convert(input, {"-ASCII"}).status, 0);
        EXPECT_THAT(readFile(direct.onlyOutput()), HasSubstr(kWords));
        Converter drawn;
        ASSERT_EQ(drawn.convert(input, {"-PNG", "-pr:72"}).status, 0);

        const Converter converter, text;
        writeAfpAndReadItBack(input, converter, text, {"-ASCII"});
        EXPECT_THAT(readFile(text.onlyOutput()), HasSubstr(kWords));
        Converter picture;
        ASSERT_EQ(convertBack(converter, picture, {"-PNG", "-pr:72"}).status, 0);
        EXPECT_GE(inkScore(greyPictureOf(picture.onlyOutput()), greyPictureOf(drawn.onlyOutput())), 0.99);
    }
}

/// A page whose bar code object gives the readable text of its Code 128 symbol in font 1, mapped by the page or by
/// the bar code object itself, in a code page of EBCDIC, as bar code data are, that no reader has but from the file.
std::string barcodeWords(bool mappedByThePage) {
    std::vector<afp::CodePoint> characters;
    for (const Letter& letter : kLetters) {
        characters.push_back({letter.gcgid, static_cast<unsigned char>(ebcdic(std::string(1, letter.code))[0])});
    }
    const std::string mapping = mapped(afp::qualifiedName(0x85, "T1PRIV02") + afp::qualifiedName(0x86, "X00017"));
    const std::string descriptor = field(FieldId::BarCodeDataDescriptor,
                                         u8(0) + u8(0) + u16(2400) + u16(2400) + u16(0xFFFF) + u16(0xFFFF) + u16(0) +
                                             u8(17) + u8(2) + u8(1) + u16(0x0008) + u8(15) + u16(120) + u8(1) + u16(3));
    constexpr int kReadableTextBelow = 0x20;
    const std::string symbol =
        field(FieldId::BarCodeData, u8(kReadableTextBelow) + u16(240) + u16(480) + ebcdic(kWords));
    const std::string barcode =
        enclosed(FieldId::BeginBarCodeObject, "B1",
                 enclosed(FieldId::BeginObjectEnvironmentGroup, "OEG1",
                          afp::objectArea(2400, 960, 240) + (mappedByThePage ? "" : mapping) + descriptor) +
                     symbol);
    const std::string environment = afp::environment(afp::pageDescriptor() + (mappedByThePage ? mapping : ""));
    return afp::resourceGroup(afp::resource("T1PRIV02", kCodePage, afp::codePage("T1PRIV02", characters, 500)) +
                              afp::resource("X00017", kCharacterSet, carriedCharacterSet("X00017"))) +
           afp::document(enclosed(FieldId::BeginPage, "P1", environment + barcode));
}

// The readable text of a bar code object, which AFP output passes through, lost its font where the page mapped it:
// the output maps the page's fonts anew, and wrote the object without a mapping of its own, so that the text read
// back in the default font.
TEST(CarriedFont, AFPOutputKeepsTheFontOfTheReadableTextOfABarCode) {
    const auto expectWordsInTheCarriedFont = [](const std::string& pdf) {
        EXPECT_THAT(outputOf({"pdftotext", pdf, "-"}), HasSubstr(kWords));
        EXPECT_THAT(outputOf({"pdffonts", pdf}), HasSubstr("NimbusSans-Regular"));
    };
    for (const bool byThePage : {true, false}) {
        SCOPED_TRACE(byThePage ? "mapped by the page" : "mapped by the bar code object");
        const std::string input = barcodeWords(byThePage);
        Converter direct;
        const ProcessResult drawn = direct.convert(input, {"-PDF"});
        ASSERT_EQ(drawn.status, 0) << drawn.out << drawn.err;
        expectWordsInTheCarriedFont(direct.onlyOutput());

        const Converter converter, reader;
        writeAfpAndReadItBack(input, converter, reader, {"-PDF"});
        expectWordsInTheCarriedFont(reader.onlyOutput());
    }
}

}  // namespace
}  // namespace test
