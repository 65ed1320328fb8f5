#include <PDFDoc.h>
#include <XRef.h>
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <tiffio.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "pdfext/ZULCCITTFaxStream.h"
#include "pdfext/woxImageDecoderRoute.h"
#include "pdfext/woxPDFStream.h"
#include "pdfext/woxXPDFParams.h"
#include "pdfext/xpdfLibrary.h"
#include "tests/pdfext/PdfDocs.h"
#include "tests/support/Paths.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 40;

struct Message {
    ErrorCategory category;
    std::string text;
};
std::vector<Message> messages;

void recordMessage(void*, ErrorCategory category, int, char* text) {
    messages.push_back({category, text});
}

/// One bit per pixel, 1 for black: a frame and a diagonal.
std::string blackIs1Bitmap() {
    std::string rows(static_cast<size_t>(kWidth / 8 * kHeight), '\0');
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1 || x == y) {
                rows[static_cast<size_t>(y * kWidth / 8 + x / 8)] |= static_cast<char>(0x80 >> (x % 8));
            }
        }
    }
    return rows;
}

/// The peak resident size of this process so far.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::string inverted(std::string bytes) {
    for (char& c : bytes) c = static_cast<char>(~c);
    return bytes;
}

/// The bitmap as Group 4 data, made by libtiff.
std::string group4(const std::string& bitmap, const test::TempDir& dir) {
    const std::string path = dir / "g4.tif";
    TIFF* out = TIFFOpen(path.c_str(), "w");
    TIFFSetField(out, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(out, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        std::string row = bitmap.substr(static_cast<size_t>(y * kWidth / 8), kWidth / 8);
        TIFFWriteScanline(out, row.data(), static_cast<uint32_t>(y), 0);
    }
    TIFFClose(out);
    TIFF* in = TIFFOpen(path.c_str(), "r");
    std::string data(static_cast<size_t>(TIFFRawStripSize(in, 0)), '\0');
    TIFFReadRawStrip(in, 0, data.data(), static_cast<tmsize_t>(data.size()));
    TIFFClose(in);
    return data;
}

std::string readAll(Stream* stream) {
    std::string out;
    stream->reset();
    for (int c; (c = stream->getChar()) != EOF;) out += static_cast<char>(c);
    return out;
}

class CCITT : public ::testing::Test {
protected:
    CCITT() {
        messages.clear();
        woxXPDFParams::create(nullptr, "/");
        woxXPDFParams::current()->setCustomFilterStream({1, CustomFilterStream::kCCITT});
        xpdf_setErrorHandler(recordMessage, nullptr);
    }
    ~CCITT() override {
        xpdf_setErrorHandler(nullptr, nullptr);
        woxXPDFParams::destroy();
    }

    /// An image object of the fax data with the dictionary entries given, fetched from a new document.
    Object image(const std::string& entries, const std::string& data) {
        test::PdfText pdf;
        pdf.add("<< /Type /Catalog >>");
        const int number = pdf.addStream("/Type /XObject /Subtype /Image " + entries, data);
        doc_ = test::openPdf(pdf.text());
        return doc_->getXRef()->fetch(number, 0);
    }

    const std::string bitmap_ = blackIs1Bitmap();
    const test::TempDir dir_;
    const std::string g4_ = group4(bitmap_, dir_);
    std::unique_ptr<PDFDoc> doc_;
};

TEST_F(CCITT, DeliversTheLibrarysBytesWhenItDecodesWithoutError) {
    for (const bool blackIs1 : {false, true}) {
        SCOPED_TRACE(blackIs1);
        const std::string flag = blackIs1 ? " /BlackIs1 true" : "";
        const Object object =
            image("/Width 64 /Height 40 /Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 64" + flag + " >>", g4_);
        const std::string byLibrary = readAll(object.getStream());
        EXPECT_EQ(byLibrary, blackIs1 ? bitmap_ : inverted(bitmap_));

        const std::unique_ptr<Stream> ours = routeImageDecoder(object.getStream(), false, 2);
        ASSERT_NE(ours, nullptr);
        EXPECT_EQ(woxPDFStream(ours.get()).getKind(), 11);
        EXPECT_EQ(woxPDFStream(ours.get()).getActualKind(), 13);
        EXPECT_EQ(readAll(ours.get()), byLibrary);
        EXPECT_TRUE(static_cast<ZULCCITTFaxStream*>(ours.get())->isDecodedByLibrary());
        // Again after a reset, without decoding again.
        EXPECT_EQ(readAll(ours.get()), byLibrary);
    }
    EXPECT_THAT(messages, ::testing::IsEmpty());
}

TEST_F(CCITT, DecodesWhatTheLibraryRejectsWithTheImageLibrary) {
    // With too few columns the library's decoder fails; the image library goes by the image's /Width.
    for (const bool blackIs1 : {false, true}) {
        SCOPED_TRACE(blackIs1);
        const std::string flag = blackIs1 ? " /BlackIs1 true" : "";
        const Object object =
            image("/Width 64 /Height 40 /Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 16" + flag + " >>", g4_);
        const std::unique_ptr<Stream> ours = routeImageDecoder(object.getStream(), false, 2);
        ASSERT_NE(ours, nullptr);
        const XPDFErrorHandler before = xpdf_getErrorHandler();
        const std::string decoded = readAll(ours.get());
        EXPECT_EQ(xpdf_getErrorHandler(), before);
        EXPECT_FALSE(static_cast<ZULCCITTFaxStream*>(ours.get())->isDecodedByLibrary());
        const std::string expected = blackIs1 ? bitmap_ : inverted(bitmap_);
        ASSERT_EQ(decoded.size(), expected.size());
        size_t firstDifference = 0;
        while (firstDifference < expected.size() && decoded[firstDifference] == expected[firstDifference]) {
            ++firstDifference;
        }
        EXPECT_EQ(firstDifference, expected.size());
    }
    EXPECT_THAT(messages, ::testing::IsEmpty());
}

TEST_F(CCITT, ReportsOneSyntaxErrorWhenBothDecodersFail) {
    const Object object = image("/Width 64 /Height 40 /Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 64 >>",
                                std::string(200, '\0'));
    const std::unique_ptr<Stream> ours = routeImageDecoder(object.getStream(), false, 2);
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(readAll(ours.get()), "");
    EXPECT_EQ(xpdf_getErrorHandler(), recordMessage);
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].category, errSyntaxError);
    EXPECT_THAT(messages[0].text, ::testing::StartsWith("Error while getting DIB from Tarn Image library for CCITT Fax "
                                                        "image at ZULCCITTFaxStream::decodeUsingTIL(3)"));
}

TEST_F(CCITT, LeavesAnImageTooLargeForTheImageLibraryUndecoded) {
    // The library's decoder rejects the data, and the image library would need the whole claimed bitmap: 1.25 GB.
    const Object object =
        image("/Width 100000 /Height 100000 /Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 16 >>", g4_);
    const std::unique_ptr<Stream> ours = routeImageDecoder(object.getStream(), false, 2);
    ASSERT_NE(ours, nullptr);
    EXPECT_EXIT(
        {
            const long before = peakKilobytes();
            const bool empty = readAll(ours.get()).empty();
            std::exit(empty && peakKilobytes() - before < 64 * 1024 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readAll(ours.get()), "");
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].category, errSyntaxError);
    EXPECT_THAT(messages[0].text, ::testing::StartsWith("Memory allocation error while creating output buffer to store "
                                                        "decompressed CCITT Fax image at "
                                                        "ZULCCITTFaxStream::decodeUsingTIL(2)"));
    EXPECT_THAT(messages[0].text, ::testing::HasSubstr("100000 x 100000 pixels"));
}

TEST_F(CCITT, DeliversNothingForAnImageWithoutHeight) {
    const Object object = image("/Width 64 /Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 64 >>", g4_);
    const std::unique_ptr<Stream> ours = routeImageDecoder(object.getStream(), false, 2);
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(readAll(ours.get()), "");
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].text, "BadImageParameters: Image height is invalid");
}

TEST_F(CCITT, TakesMemoryForTheCodedRowsNotForTheImageThatADictionaryClaims) {
    // 512 blank rows of Group 4 and the end of block, in a stream that claims 100,000 by 100,000 pixels (1.25 GB).
    const std::string blankRows = std::string(64, '\xFF') + std::string("\x00\x10\x01", 3);
    const Object object = image(
        "/Width 100000 /Height 100000 /Filter /CCITTFaxDecode /DecodeParms << /K -1 "
        "/Columns 100000 /Rows 100000 >>",
        blankRows);
    const std::unique_ptr<Stream> ours = routeImageDecoder(object.getStream(), false, 2);
    ASSERT_NE(ours, nullptr);
    // In a child process, whose peak starts near its size at the fork.
    EXPECT_EXIT(
        {
            const long before = peakKilobytes();
            ours->reset();
            std::vector<unsigned char> head(1 << 20);
            const bool white =
                ours->doGetChars(static_cast<int>(head.size()), head.data()) == static_cast<int>(head.size()) &&
                std::all_of(head.begin(), head.end(), [](unsigned char c) { return c == 0xFF; });
            const long grown = peakKilobytes() - before;
            std::exit(white && grown < 256 * 1024 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_THAT(messages, ::testing::IsEmpty());
}

TEST_F(CCITT, KeepsColumnsWithinRange) {
    const char bytes[] = "x";
    Object dict(new Dict(static_cast<XRef*>(nullptr)));
    dict.dictAdd("Width", Object(1));
    dict.dictAdd("Height", Object(1));
    MemStream memory(bytes, 0, 1, std::move(dict));
    EXPECT_EQ(ZULCCITTFaxStream(&memory, 0, 0, 0, 0, 0, 1, 0).getColumns(), 1);
    EXPECT_EQ(ZULCCITTFaxStream(&memory, 0, 0, 0, 2147483647, 0, 1, 0).getColumns(), 2147483643);
}

}  // namespace
