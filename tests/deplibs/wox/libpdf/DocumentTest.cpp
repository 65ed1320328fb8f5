#include "deplibs/wox/libpdf/Document.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "deplibs/wox/libpdf/Error.h"
#include "deplibs/wox/libpdf/Fonts.h"
#include "deplibs/wox/libpdf/Images.h"
#include "tests/support/Paths.h"
#include "tests/support/Process.h"

namespace zpdf {
namespace {

using test::outputOf;
using testing::AllOf;
using testing::ContainsRegex;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

class PdfDocument : public testing::Test {
protected:
    Document& open(Options options = {}) {
        document_.emplace(std::make_unique<FileOutput>(path_), std::move(options));
        font_ = document_->file().reserve();
        SimpleFont helvetica;
        helvetica.name = "Helvetica";
        for (char32_t c = ' '; c <= '~'; ++c) helvetica.characters[c] = {550, {c}, "", 0};
        writeFont(document_->file(), font_, helvetica);
        page_.width = page_.height = 200;
        return *document_;
    }

    void draw(const std::string& text) {
        page_.content.setFont(font_, 10);
        page_.content.setTextMatrix(Matrix::translation(20, 100));
        page_.content.showText(text);
    }

    void finishWithPage(const std::string& text) {
        draw(text);
        document_->addPage(page_);
        document_->finish();
    }

    test::TempDir dir_;
    std::string path_ = dir_ / "out.pdf";
    std::optional<Document> document_;
    Page page_;
    Ref font_;
};

TEST(PdfSyntax, WritesNumbersWithoutExponentsOrNoise) {
    const struct {
        double value;
        int decimals;
        const char* expected;
    } cases[] = {
        {0, 3, "0"},
        {-0.0001, 3, "0"},
        {12.5, 3, "12.5"},
        {100, 3, "100"},
        {-0.0625, 3, "-0.063"},
        {NAN, 3, "0"},
        {1e300, 3, "2000000000"},
        {-1e300, 6, "-2000000000"},
        {9.9996, 3, "10"},
        {0.05, 3, "0.05"},
        {1.000001, 6, "1.000001"},
        {-708.9, 3, "-708.9"},
        {7.005, 3, "7.005"},
        {0.12, 3, "0.12"},
        {0.007, 1, "0"},
        {123456.5, 0, "123457"},
        {0.000104, 4, "0.0001"},
        {1999999999.9999, 3, "2000000000"},
    };
    for (const auto& [value, decimals, expected] : cases) {
        SCOPED_TRACE(expected);
        std::string text = "[";
        appendReal(text, value, decimals);
        EXPECT_EQ(text, std::string("[") + expected);
        char room[kRealRoom];
        EXPECT_EQ(std::string(room, formatReal(room, value, decimals)), expected);
    }
}

TEST_F(PdfDocument, KeepsPagesAndBookmarksInOrderAcrossPageGroups) {
    Document& document = open();
    for (int i = 1; i < 600; ++i) {
        draw("page (" + std::to_string(i) + "\\");
        document.addPage(page_);
    }
    document.file().addComment("harmless\r1 0 obj");
    document.addBookmark({"M\xFCller",
                          0,
                          {{"Gr\xC3\xBC\xC3\x9F"
                            "e",
                            299,
                            {}}}});
    finishWithPage("last");

    outputOf({"qpdf", "--check", path_});
    EXPECT_THAT(outputOf({"pdftotext", "-f", "257", "-l", "257", path_, "-"}), HasSubstr("page (257\\"));
    EXPECT_THAT(outputOf({"mutool", "show", path_, "outline"}), ContainsRegex("Müller.*page=1&.*Grüße.*page=300&"));
    EXPECT_THAT(test::readFile(path_), HasSubstr("% harmless\n% 1 0 obj\n"));
}

TEST_F(PdfDocument, LeavesNoFileUnlessFinished) {
    open().addPage(page_);
    document_->file().reserve();
    EXPECT_THROW(document_->finish(), Error);
    document_.reset();
    EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(PdfDocument, ReportsAFullDisk) {
    path_ = "/dev/full";
    open();
    EXPECT_THROW(finishWithPage("lost"), OutputError);
}

TEST_F(PdfDocument, EncryptsStreamsAndStringsWithTheCipherOfEachKeyLength) {
    const struct {
        int bits;
        const char* revision;
        const char* method;
        const char* version;
    } cases[] = {
        {40, "R = 2", nullptr, "%PDF-1.4"},
        {128, "R = 4", "AESv2", "%PDF-1.6"},
        {256, "R = 6", "AESv3", "%PDF-1.7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        Options options;
        options.compress = false;
        options.security = Security{"boss", "clerk", c.bits, 4};
        open(options).metadata().title = "Secret (title\\";
        finishWithPage("Secret text");

        const std::string file = test::readFile(path_);
        EXPECT_THAT(file, AllOf(Not(HasSubstr("Secret")), StartsWith(c.version)));
        EXPECT_NE(test::run({"qpdf", "--check", path_}).status, 0);
        EXPECT_THAT(outputOf({"qpdf", "--check", "--password=clerk", path_}), HasSubstr("No syntax or stream"));
        const std::string shown = outputOf({"qpdf", "--show-encryption", "--password=boss", path_});
        EXPECT_THAT(shown, AllOf(HasSubstr(c.revision), HasSubstr("is owner password"),
                                 HasSubstr("low resolution: allowed"), HasSubstr("modify anything: not allowed")));
        // The oldest revision has no crypt filters, whose methods qpdf names.
        if (c.method) {
            EXPECT_THAT(shown, AllOf(HasSubstr("stream encryption method: " + std::string(c.method)),
                                     HasSubstr("string encryption method: " + std::string(c.method))));
        }
        EXPECT_THAT(outputOf({"qpdf", "--show-encryption", "--password=clerk", path_}), HasSubstr("is user password"));
        EXPECT_THAT(outputOf({"qpdf", "--show-encryption", "--password=guess", path_}),
                    HasSubstr("Incorrect password supplied"));
        EXPECT_NE(test::run({"pdftotext", path_, "-"}).status, 0);
        EXPECT_THAT(outputOf({"pdftotext", "-upw", "clerk", path_, "-"}), HasSubstr("Secret text"));
        EXPECT_THAT(outputOf({"pdfinfo", "-upw", "clerk", path_}), HasSubstr("Secret (title\\"));
        // MuPDF spaces the letters of the test's font apart, so only a piece of a word is looked for.
        EXPECT_THAT(outputOf({"mutool", "draw", "-p", "clerk", "-F", "txt", path_}), HasSubstr("Secr"));
        EXPECT_NE(test::run({"mutool", "draw", "-p", "guess", "-F", "txt", path_}).status, 0);
    }
}

// Each string of an AES file has a vector of its own: equal texts give unequal cipher texts in one file and in two.
TEST_F(PdfDocument, GivesEveryAESStringAVectorOfItsOwn) {
    std::vector<std::string> encrypted;
    for (int run = 0; run < 2; ++run) {
        Options options;
        options.compress = false;
        options.security = Security{"boss", "clerk", 256, 4};
        Metadata& metadata = open(options).metadata();
        metadata.title = metadata.author = "Same";
        finishWithPage("");
        const std::string file = test::readFile(path_);
        for (const char* key : {"/Title <", "/Author <"}) {
            const size_t start = file.find(key);
            ASSERT_NE(start, std::string::npos) << key;
            encrypted.push_back(file.substr(start + std::strlen(key), file.find('>', start) - start));
        }
        EXPECT_THAT(outputOf({"pdfinfo", "-upw", "clerk", path_}),
                    AllOf(ContainsRegex("Title: +Same"), ContainsRegex("Author: +Same")));
    }
    std::ranges::sort(encrypted);
    EXPECT_EQ(std::ranges::unique(encrypted).begin(), encrypted.end());
}

TEST_F(PdfDocument, RefusesAKeyLengthThatNoCipherHas) {
    for (const int bits : {0, 64, 129, 512}) {
        SCOPED_TRACE(bits);
        Options options;
        options.security = Security{"boss", "clerk", bits, 4};
        EXPECT_THROW(open(options), Error);
    }
}

TEST_F(PdfDocument, SignsTheWholeFile) {
    outputOf({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=Bank", "-keyout", dir_ / "key",
              "-out", dir_ / "cert"});
    outputOf({"openssl", "pkcs12", "-export", "-inkey", dir_ / "key", "-in", dir_ / "cert", "-passout", "pass:right",
              "-out", dir_ / "id.p12"});
    Options options;
    options.signature = Signature{dir_ / "id.p12", "wrong", "Bank", "Statement", "Here"};
    EXPECT_THROW(open(options), Error);

    options.signature->password = "right";
    options.compress = false;
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted" : "in the clear");
        if (encrypted) options.security = Security{"boss", "", 256, 4};
        open(options);
        finishWithPage(std::string(100'000, 'x'));
        outputOf({"qpdf", "--check", path_});
        EXPECT_THAT(test::run({"pdfsig", "-nocert", path_}).out,
                    AllOf(HasSubstr("Signature is Valid"), HasSubstr("SHA-512"), HasSubstr("Total document signed")));
    }
}

TEST_F(PdfDocument, KeepsAttachmentsOfTheSameNameApart) {
    Document& document = open();
    for (const char* data : {"one", "two"}) document.addAttachment({"a.txt", "", "text/plain", {}, 0, asBytes(data)});
    finishWithPage("");
    outputOf({"pdfdetach", "-save", "2", "-o", dir_ / "saved", path_});
    EXPECT_EQ(test::readFile(dir_ / "saved"), "two");
}

TEST_F(PdfDocument, KeepsALinkFromEscapingItsScript) {
    open();
    Link& link = page_.links.emplace_back();
    link.url = "http://a.example/\");evil(\"\n";
    link.inNewWindow = true;
    finishWithPage("");
    EXPECT_THAT(outputOf({"pdfinfo", "-js", path_}),
                HasSubstr(R"js(app.launchURL("http://a.example/\");evil(\"%0A", true);)js"));
}

TEST_F(PdfDocument, TagsContentAndDeclaresBothStandards) {
    Options options;
    options.pdfA = options.pdfUA = Conformance();
    open(options).metadata().title = "Fish & <chips>";
    page_.content.beginTagged("TD", 0);
    draw("cell");
    page_.content.endMarked();
    page_.structure = {{"Table", "", "", {}, {{"TR", "", "", {}, {{"TD", "", "", {0}, {}}}}}}};
    page_.content.beginArtifact();
    finishWithPage("footer");

    EXPECT_THAT(outputOf({"pdfinfo", "-struct-text", path_}),
                AllOf(ContainsRegex("Table.*TR.*TD.*\"cell\""), Not(HasSubstr("footer"))));
    EXPECT_THAT(outputOf({"xmllint", "-"}, outputOf({"pdfinfo", "-meta", path_})),
                AllOf(HasSubstr("Fish &amp; &lt;chips&gt;"), HasSubstr("<pdfaSchema:prefix>pdfuaid<")));
}

// PDF/A-1 allows no real beyond ±32767; a file that holds one is no PDF/A and must not say it is.
TEST_F(PdfDocument, GivesUpThePDFAClaimOfAPageWithANumberBeyondItsLimits) {
    for (const double far : {32767.0, 40000.0, -1e9}) {
        SCOPED_TRACE(far);
        Options options;
        options.pdfA = Conformance();
        Document& document = open(options);
        page_.content.moveTo({72, 72});
        page_.content.lineTo({far, 72});
        page_.content.stroke();
        finishWithPage("text");
        const bool within = far == 32767.0;
        EXPECT_EQ(document.claimsPdfA(), within);
        EXPECT_EQ(document.gaveUpPdfA(), !within);
        const std::string metadata = outputOf({"pdfinfo", "-meta", path_});
        EXPECT_EQ(metadata.find("pdfaid:part") != std::string::npos, within) << metadata;
    }
}

TEST_F(PdfDocument, ListsTheGlyphsOfEmbeddedFontsAsPDFAAsksOfSubsets) {
    File& file = open().file();
    SimpleFont type1;
    type1.name = "ABCDEF+NimbusRoman-Italic";
    type1.descriptor = FontDescriptor();
    type1.descriptor->charSet = "/A/B/space";
    type1.descriptor->program = addFontProgram(
        file, FontProgram::Kind::Type1, asBytes(test::readFile(test::programPath("extfont/NimbusRoman-Italic.t1"))));
    type1.characters['A'] = {722, U"A", "A", 0};
    const Ref simple = file.reserve();
    writeFont(file, simple, type1);

    CompositeFont trueType;
    trueType.name = "GHIJKL+LiberationSans";
    trueType.descriptor.program =
        addFontProgram(file, FontProgram::Kind::TrueType,
                       asBytes(test::readFile(test::programPath("extfont/LiberationSans-Regular.ttf"))));
    trueType.characters[3] = {278, U" ", "", 3};
    trueType.characters[10] = {556, U"a", "", 10};
    const Ref composite = file.reserve();
    writeFont(file, composite, trueType);
    page_.content.setFont(simple, 10);
    page_.content.showText("A");
    page_.content.setFont(composite, 10);
    page_.content.showText(std::string("\0\3\0\12", 4), 2, std::vector<double>{0, 0});
    finishWithPage("x");

    const std::string qdf = dir_ / "qdf.pdf";
    outputOf({"qpdf", "--qdf", "--object-streams=disable", path_, qdf});
    const std::string pdf = test::readFile(qdf);
    EXPECT_THAT(pdf, HasSubstr("/CharSet (/A/B/space)"));
    // CID 0, and the CIDs 3 and 10 that the font maps.
    const size_t set = pdf.find("/CIDSet ");
    ASSERT_NE(set, std::string::npos);
    const int object = std::stoi(pdf.substr(set + 8));
    const std::string stream =
        outputOf({"qpdf", "--show-object=" + std::to_string(object), "--filtered-stream-data", qdf});
    EXPECT_EQ(stream, std::string("\x90\x20", 2));
}

TEST_F(PdfDocument, DrawsAPaletteImageThroughItsMask) {
    File& file = open().file();
    const woxBytes firstPixel{0x80}, secondPixel{0x40}, redAndBlue{255, 0, 0, 0, 0, 255};
    Image image;
    image.width = 2;
    image.height = 1;
    Image mask = image;
    mask.isStencil = true;
    mask.data = secondPixel;
    image.colorSpace = ColorSpace::RGB;
    image.palette = redAndBlue;
    image.data = firstPixel;
    image.stencilMask = addImage(file, mask);
    page_.width = 2;
    page_.height = 1;
    page_.content.drawImage(addImage(file, image), Matrix::scaling(2, 1));
    finishWithPage("");

    EXPECT_THAT(outputOf({"mutool", "draw", "-q", "-F", "ppm", "-o", "-", path_}),
                EndsWith(std::string("\0\0\xFF\xFF\xFF\xFF", 6)));
    image.height = 2;
    EXPECT_THROW(addImage(file, image), Error);
}

// A reader takes an end of line inside a literal string for one line feed, so a palette keeps its carriage returns and
// line feeds only where they are escaped; Ghostscript loses bytes of one written otherwise.
TEST_F(PdfDocument, KeepsEveryByteOfAPaletteForAReaderThatReadsStringsByTheRule) {
    for (bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted" : "plain");
        Options options;
        options.compress = false;
        if (encrypted) options.security = Security{"boss", "clerk", 128, 4};
        File& file = open(options).file();
        // Each pixel shows its own entry: greys that run up, with ends of line of every kind among them.
        woxBytes greys(256), pixels(256);
        for (int i = 0; i < 256; ++i) greys[i] = pixels[i] = static_cast<uint8_t>(i);
        for (int i : {0x40, 0x41, 0x42, 0x50, 0x53}) greys[i] = '\n';
        for (int i : {0x51, 0x52, 0x60}) greys[i] = '\r';
        Image image;
        image.width = 256;
        image.height = 1;
        image.bitsPerComponent = 8;
        image.palette = greys;
        image.data = pixels;
        page_.width = 256;
        page_.height = 1;
        page_.content.drawImage(addImage(file, image), Matrix::scaling(256, 1));
        finishWithPage("");

        // Encrypted strings are written in hex; qpdf decrypts them, and writes them anew in its own way.
        const std::string readable = dir_ / "readable.pdf";
        if (encrypted) outputOf({"qpdf", "--password=clerk", "--decrypt", path_, readable});
        const test::ProcessResult drawn = test::run({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=pgmraw", "-r72",
                                                     "-sOutputFile=-", encrypted ? readable : path_});
        ASSERT_EQ(drawn.status, 0) << drawn.err;
        // It tells of a palette short of its entries.
        EXPECT_EQ(drawn.err, "");
        // It draws indexed greys a step darker at times, but each one where it belongs.
        ASSERT_GE(drawn.out.size(), pixels.size());
        const std::string_view row = std::string_view(drawn.out).substr(drawn.out.size() - pixels.size());
        for (size_t i = 0; i < pixels.size(); ++i) {
            EXPECT_NEAR(static_cast<uint8_t>(row[i]), greys[i], 1) << "pixel " << i;
        }
    }
}

// PDF allows 200 inches a side in default units. A larger page is given in a user unit of several points, its box,
// content and links with it, so that a reader shows it at its size; one of 200 inches needs none.
TEST_F(PdfDocument, GivesAPageOver200InchesInAUserUnit) {
    const struct {
        double width;
        int unit;
    } cases[] = {{14400, 1}, {20000, 2}, {50000, 5}};
    for (const auto& [width, unit] : cases) {
        SCOPED_TRACE(width);
        open();
        page_.width = width;
        page_.height = 12000;
        page_.links.push_back({{100, 200, 300, 400}, "http://a.example/", false});
        finishWithPage("corner");

        const std::string qdf = dir_ / "qdf.pdf";
        outputOf({"qpdf", "--qdf", "--object-streams=disable", path_, qdf});
        const std::string pdf = test::readFile(qdf);
        const auto list = [&](std::initializer_list<double> values) {
            std::string text = "[\n";
            for (const double value : values) text += "    " + std::to_string(std::lround(value / unit)) + "\n";
            return text + "  ]";
        };
        EXPECT_THAT(pdf, HasSubstr("/MediaBox " + list({0, 0, width, 12000})));
        EXPECT_THAT(pdf, HasSubstr("/Rect " + list({100, 200, 300, 400})));
        EXPECT_EQ(pdf.find("/UserUnit " + std::to_string(unit)) != std::string::npos, unit > 1);
        EXPECT_THAT(outputOf({"pdfinfo", path_}), ContainsRegex(unit > 1 ? "PDF version: +1.6" : "PDF version: +1.4"));
        // The text drawn 20 points in lies as many units in as the unit divides.
        EXPECT_THAT(outputOf({"pdftotext", "-bbox", path_, "-"}),
                    HasSubstr("xMin=\"" + std::to_string(20.0 / unit) + "\""));
    }
}

}  // namespace
}  // namespace zpdf
