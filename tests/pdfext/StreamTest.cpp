#include <GlobalParams.h>
#include <PDFDoc.h>
#include <XRef.h>
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pdfext/ZlibFlateStream.h"
#include "pdfext/woxImageDecoderRoute.h"
#include "pdfext/woxPDFStream.h"
#include "pdfext/woxXPDFParams.h"
#include "pdfext/xpdfLibrary.h"
#include "tests/pdfext/PdfDocs.h"
#include "tests/support/Paths.h"

namespace {

std::vector<std::string> messages;

void recordMessage(void*, ErrorCategory, int, char* message) {
    messages.emplace_back(message);
}

std::string readAll(Stream* stream) {
    std::string out;
    unsigned char block[1000];
    stream->reset();
    for (int got; (got = stream->doGetChars(sizeof block, block)) > 0;) out.append(reinterpret_cast<char*>(block), got);
    return out;
}

std::string pattern(size_t size) {
    std::string out(size, '\0');
    uint32_t seed = 12345;
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245 + 12345;
        // Runs and noise, so that the data compresses but not to nothing.
        out[i] = static_cast<char>((i / 97) % 7 == 0 ? seed >> 24 : (i / 13) & 0xFF);
    }
    return out;
}

/// PNG rows of `rowBytes` with the filter types taken in turn, and one pixel of `pixelBytes`.
std::string pngPredicted(const std::string& data, size_t rowBytes, size_t pixelBytes) {
    std::string out;
    std::string above(rowBytes, '\0');
    for (size_t start = 0, row = 0; start < data.size(); start += rowBytes, ++row) {
        const std::string line = data.substr(start, rowBytes);
        const int type = static_cast<int>(row % 5);
        out += static_cast<char>(type);
        for (size_t i = 0; i < line.size(); ++i) {
            const int x = static_cast<uint8_t>(line[i]);
            const int left = i >= pixelBytes ? static_cast<uint8_t>(line[i - pixelBytes]) : 0;
            const int up = static_cast<uint8_t>(above[i]);
            const int upLeft = i >= pixelBytes ? static_cast<uint8_t>(above[i - pixelBytes]) : 0;
            int predicted = 0;
            switch (type) {
            case 1: predicted = left; break;
            case 2: predicted = up; break;
            case 3: predicted = (left + up) / 2; break;
            case 4: {
                const int p = left + up - upLeft;
                const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
                predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
                break;
            }
            default: break;
            }
            out += static_cast<char>(x - predicted);
        }
        above = line;
    }
    return out;
}

std::string tiffPredicted(const std::string& data, size_t rowBytes, size_t colors) {
    std::string out = data;
    for (size_t start = 0; start < data.size(); start += rowBytes) {
        for (size_t i = colors; i < rowBytes && start + i < data.size(); ++i) {
            out[start + i] = static_cast<char>(data[start + i] - data[start + i - colors]);
        }
    }
    return out;
}

class Streams : public ::testing::Test {
protected:
    Streams() {
        messages.clear();
        woxXPDFParams::create(nullptr, "/");
        xpdf_setErrorHandler(recordMessage, nullptr);
    }
    ~Streams() override {
        xpdf_setErrorHandler(nullptr, nullptr);
        woxXPDFParams::destroy();
    }

    /// Opens the document of `pdf` and fetches object `number`.
    Object fetch(const test::PdfText& pdf, int number) {
        doc_ = test::openPdf(pdf.text());
        return doc_->getXRef()->fetch(number, 0);
    }

    std::unique_ptr<PDFDoc> doc_;
};

TEST_F(Streams, AnswerDecodeParametersByNameIgnoringCase) {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog >>");
    const int ccitt = pdf.addStream(
        "/Filter /CCITTFaxDecode /DecodeParms << /K -1 /EndOfBlock false /EndOfLine true /EncodedByteAlign true "
        "/Columns 3.0 >>",
        "x");
    const int flat = pdf.addStream("/Filter /FlateDecode /DecodeParms << /Predictor 1 /Columns 100 >>", "x");
    const int predicted = pdf.addStream("/Filter /FlateDecode /DP << /Predictor 12 /Columns 100 >>", "x");
    const int lzw = pdf.addStream("/Filter /LZWDecode", "x");
    const int chain = pdf.addStream(
        "/Filter [/ASCIIHexDecode /FlateDecode] /DecodeParms [null << /Predictor 15 /Colors 3 /Columns 600 >>]", "x");

    doc_ = test::openPdf(pdf.text());
    std::vector<Object> kept;
    kept.reserve(8);
    const auto view = [&](int number) {
        kept.push_back(doc_->getXRef()->fetch(number, 0));
        return woxPDFStream(kept.back().getStream(), number);
    };
    const woxPDFStream fax = view(ccitt);
    EXPECT_EQ(fax.getKind(), 5);
    EXPECT_EQ(fax.getIntProperty("k"), -1);
    EXPECT_EQ(fax.getIntProperty("ENCODING"), -1);
    EXPECT_EQ(fax.getBoolProperty("ENDOFBLOCK"), 0);
    EXPECT_EQ(fax.getBoolProperty("endofline"), 1);
    EXPECT_EQ(fax.getBoolProperty("byteAlign"), 1);
    EXPECT_EQ(fax.getBoolProperty("encodedbytealign"), 1);
    EXPECT_EQ(fax.getIntProperty("columns"), 1728);
    EXPECT_EQ(fax.isDecodeParmFound(DecodeParms::Columns), 0);
    EXPECT_EQ(fax.isDecodeParmFound(DecodeParms::K), 1);
    EXPECT_EQ(fax.isDecodeParmFound(DecodeParms::BlackIs1), 0);
    EXPECT_EQ(fax.isDecodeParmFound(static_cast<DecodeParms>(13)), 0);
    EXPECT_EQ(fax.getIntProperty(nullptr), -1);
    EXPECT_EQ(fax.getBoolProperty(nullptr), 0);
    EXPECT_EQ(fax.getUnsignedIntProperty("k"), 0U);
    EXPECT_EQ(fax.getObjectId(), ccitt);

    const woxPDFStream plain = view(flat);
    EXPECT_EQ(plain.getIntProperty("predictor"), -1);
    EXPECT_EQ(plain.getIntProperty("columns"), -1);
    EXPECT_EQ(plain.isDecodeParmFound(DecodeParms::Columns), 1);

    const woxPDFStream png = view(predicted);
    EXPECT_EQ(png.getIntProperty("Predictor"), 12);
    EXPECT_EQ(png.getIntProperty("columns"), 100);
    EXPECT_EQ(png.getIntProperty("colors"), 1);
    EXPECT_EQ(png.getIntProperty("early"), -1);

    const woxPDFStream early = view(lzw);
    EXPECT_EQ(early.getKind(), 3);
    EXPECT_EQ(early.getIntProperty("early"), 1);
    EXPECT_EQ(early.getIntProperty("columns"), -1);
    EXPECT_EQ(early.isDecodeParmFound(DecodeParms::EarlyChange), 0);

    const woxPDFStream outer = view(chain);
    EXPECT_EQ(outer.getKind(), 7);
    EXPECT_EQ(outer.getIntProperty("predictor"), 15);
    EXPECT_EQ(outer.getIntProperty("colors"), 3);
    EXPECT_EQ(outer.getLength(), -1);
    const woxPDFStream hex = outer.next();
    EXPECT_EQ(hex.getKind(), 1);
    EXPECT_EQ(hex.getActualKind(), 1);
    EXPECT_EQ(hex.getObjectId(), chain);
    // A document in memory keeps its streams in memory.
    const woxPDFStream stored = hex.next();
    EXPECT_EQ(stored.getKind(), 10);
    EXPECT_EQ(stored.getActualKind(), 15);
    EXPECT_EQ(stored.getLength(), 1);
    EXPECT_EQ(stored.next().stream(), nullptr);

    const test::TempDir dir;
    const std::unique_ptr<PDFDoc> file = test::openPdfFile(dir.write("a.pdf", pdf.text()));
    const Object fromFile = file->getXRef()->fetch(chain, 0);
    const woxPDFStream fileStream = woxPDFStream(fromFile.getStream(), chain).next().next();
    EXPECT_EQ(fileStream.getKind(), 0);
    EXPECT_EQ(fileStream.getActualKind(), 0);
    EXPECT_EQ(fileStream.getLength(), 1);
}

TEST_F(Streams, ReadTheFrameHeaderOfJPEGDataWithoutMovingTheDecoder) {
    // Only the markers: a frame of 32 x 16 pixels in three components, progressive, and a scan of all three.
    const std::string header(
        "\xFF\xD8\xFF\xE0\x00\x04JF\xFF\xC2\x00\x11\x08\x00\x10\x00\x20\x03\x01\x11\x00\x02\x11"
        "\x00\x03\x11\x00\xFF\xDA\x00\x0C\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00",
        41);
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog >>");
    const int jpeg = pdf.addStream("/Filter /DCTDecode /DecodeParms << /ColorTransform 0 >>", header);
    const Object object = fetch(pdf, jpeg);
    const woxPDFStream dct(object.getStream(), jpeg);
    EXPECT_EQ(dct.getIntProperty("width"), 32);
    EXPECT_EQ(dct.getIntProperty("HEIGHT"), 16);
    EXPECT_EQ(dct.getIntProperty("numcomps"), 3);
    EXPECT_EQ(dct.getIntProperty("colorxform"), 0);
    EXPECT_EQ(dct.isDecodeParmFound(DecodeParms::ColorTransform), 1);
    EXPECT_EQ(dct.getBoolProperty("progressive"), 1);
    EXPECT_EQ(dct.getBoolProperty("interleaved"), 1);
}

TEST_F(Streams, TellMemoryStreamsAndTheSystemsDecodersApart) {
    const char bytes[] = "abcdef";
    MemStream memory(bytes, 0, 6, Object(objNull));
    const woxPDFStream view(&memory);
    EXPECT_EQ(view.getKind(), 10);
    EXPECT_EQ(view.getActualKind(), 15);
    EXPECT_EQ(view.getLength(), 6);

    ZlibFlateStream flate(&memory, 1, 1, 1, 8);
    EXPECT_EQ(woxPDFStream(&flate).getKind(), 7);
    EXPECT_EQ(woxPDFStream(&flate).getActualKind(), 13);
    EXPECT_EQ(woxPDFStream(&flate).getLength(), -1);
}

TEST_F(Streams, InflateTheBytesOfTheLastCallToo) {
    const std::string ten = "0123456789";
    const std::string compressed = test::deflated(ten);
    MemStream memory(compressed.data(), 0, static_cast<Goffset>(compressed.size()), Object(objNull));
    ZlibFlateStream flate(&memory, 1, 1, 1, 8);
    EXPECT_EQ(readAll(&flate), ten);
    // Byte by byte, after a reset, the same.
    flate.reset();
    std::string again;
    for (int c; (c = flate.getChar()) != EOF;) again += static_cast<char>(c);
    EXPECT_EQ(again, ten);
    EXPECT_EQ(flate.lookChar(), EOF);
    EXPECT_THAT(messages, ::testing::IsEmpty());
}

TEST_F(Streams, InflateLargeAndPredictedImagesLikeTheLibrary) {
    struct Case {
        const char* name;
        int predictor;
        int columns;
        int colors;
        size_t size;
    };
    const Case cases[] = {
        {"none", 1, 1, 1, 10},
        {"large", 1, 1, 1, 3 * 524288 + 17},
        {"TIFF", 2, 700, 3, 700 * 3 * 400},
        {"PNG", 15, 600, 3, 600 * 3 * 500},
        {"PNG grey", 12, 333, 1, 333 * 2000},
        // Narrow rows, whose filter type bytes outnumber the spare room of one call, in more data than zlib inflates
        // at a time.
        {"PNG tall", 11, 10, 3, 10 * 3 * 20000},
        // Every filter type of pixels of each width that is undone on a road of its own, and of one that is not.
        {"PNG two", 15, 301, 2, 301 * 2 * 40},
        {"PNG four", 15, 257, 4, 257 * 4 * 40},
        {"PNG five", 15, 99, 5, 99 * 5 * 40},
        {"PNG six", 15, 123, 6, 123 * 6 * 40},
        {"PNG eight", 15, 77, 8, 77 * 8 * 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string original = pattern(c.size);
        const size_t rowBytes = static_cast<size_t>(c.columns) * c.colors;
        const std::string encoded = c.predictor == 2    ? tiffPredicted(original, rowBytes, c.colors)
                                    : c.predictor >= 10 ? pngPredicted(original, rowBytes, c.colors)
                                                        : original;
        test::PdfText pdf;
        pdf.add("<< /Type /Catalog >>");
        const std::string parms = "/DecodeParms << /Predictor " + std::to_string(c.predictor) + " /Columns " +
                                  std::to_string(c.columns) + " /Colors " + std::to_string(c.colors) + " >>";
        const int image = pdf.addStream("/Filter /FlateDecode " + parms, test::deflated(encoded));
        const Object object = fetch(pdf, image);
        Stream* library = object.getStream();
        const std::string byLibrary = readAll(library);
        ASSERT_EQ(byLibrary, original);

        woxXPDFParams::current()->setCustomFilterStream({1, CustomFilterStream::kFlate});
        // Through zlib, and in one call where the reader tells the size.
        for (const size_t told : {size_t{0}, original.size()}) {
            SCOPED_TRACE(told);
            const std::unique_ptr<Stream> ours = routeImageDecoder(library, false, image, told);
            ASSERT_NE(ours, nullptr);
            const std::string first = readAll(ours.get());
            EXPECT_TRUE(first == original) << first.size() << " bytes of " << original.size();
            if (told) {
                EXPECT_EQ(dynamic_cast<ZlibFlateStream&>(*ours).getChunkCount(), 1);
            }
            EXPECT_TRUE(readAll(ours.get()) == original);
            EXPECT_EQ(woxPDFStream(ours.get(), image).getIntProperty("predictor"), c.predictor == 1 ? -1 : c.predictor);
        }
    }
    EXPECT_THAT(messages, ::testing::IsEmpty());
}

TEST_F(Streams, InflateAnImageOfAToldSizeInOneCallAndAnyOtherDataAsZlibDoes) {
    constexpr int kColumns = 600;
    constexpr size_t kRow = kColumns * 3;
    // Rows enough for zlib to refill its buffer several times, even from half of the data.
    const std::string original = pattern(kRow * 1000);
    const std::string compressed = test::deflated(pngPredicted(original, kRow, 3));
    std::string damaged = compressed;
    for (size_t i = compressed.size() / 2; i < compressed.size(); i += 7) damaged[i] = static_cast<char>(~damaged[i]);
    std::string wrongSum = compressed;
    wrongSum.back() = static_cast<char>(~wrongSum.back());
    // The header with the flag of a preset dictionary, and its check bits made good again.
    std::string dictionary = compressed;
    const unsigned flags = (static_cast<uint8_t>(compressed[1]) & 0xC0U) | 0x20U;
    const unsigned header = (static_cast<uint8_t>(compressed[0]) << 8) | flags;
    dictionary[1] = static_cast<char>(flags | (31 - header % 31) % 31);
    struct Case {
        const char* name;
        std::string data;
        size_t told;
        /// Whether the data must be inflated in one call.
        bool inOneCall;
    };
    const Case cases[] = {
        {"as told", compressed, original.size(), true},
        {"shorter than told", compressed, original.size() + 10 * kRow, true},
        {"a row longer than told", compressed, original.size() - kRow, true},
        {"half as long as told", compressed, original.size() / 2, false},
        {"followed by other bytes", compressed + "\r\nendstream", original.size(), true},
        {"without its check sum", compressed.substr(0, compressed.size() - 4), original.size(), false},
        {"with a wrong check sum", wrongSum, original.size(), false},
        {"cut in half", compressed.substr(0, compressed.size() / 2), original.size(), false},
        {"damaged in its second half", damaged, original.size(), false},
        {"asking for a preset dictionary", dictionary, original.size(), false},
        {"beyond the bound of one call", compressed, ZlibFlateStream::kMaxWholeSize + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto size = static_cast<Goffset>(c.data.size());
        MemStream forZlib(c.data.data(), 0, size, Object(objNull));
        ZlibFlateStream zlib(&forZlib, 15, kColumns, 3, 8);
        const std::string byZlib = readAll(&zlib);
        if (c.inOneCall) {
            EXPECT_TRUE(byZlib == original);
        }

        MemStream memory(c.data.data(), 0, size, Object(objNull));
        ZlibFlateStream told(&memory, 15, kColumns, 3, 8);
        told.expectDecodedSize(c.told);
        const std::string got = readAll(&told);
        EXPECT_TRUE(got == byZlib) << got.size() << " bytes, zlib " << byZlib.size();
        if (c.inOneCall) {
            EXPECT_EQ(told.getChunkCount(), 1);
        }
        // Byte by byte after a reset, the same.
        told.reset();
        std::string again;
        for (int ch; (ch = told.getChar()) != EOF;) again += static_cast<char>(ch);
        EXPECT_TRUE(again == byZlib);
    }
    EXPECT_THAT(messages, ::testing::IsEmpty());
}

TEST_F(Streams, RouteOnlyImageStreamObjectsWhoseFilterIsSet) {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog >>");
    const int image = pdf.addStream("/Filter /FlateDecode", test::deflated("pixels"));
    const Object object = fetch(pdf, image);
    Stream* library = object.getStream();
    EXPECT_EQ(routeImageDecoder(library, false, image), nullptr);
    woxXPDFParams::current()->setCustomFilterStream({0, 3});
    EXPECT_EQ(routeImageDecoder(library, false, image), nullptr);
    woxXPDFParams::current()->setCustomFilterStream({1, CustomFilterStream::kCCITT});
    EXPECT_EQ(routeImageDecoder(library, false, image), nullptr);
    woxXPDFParams::current()->setCustomFilterStream({1, 3});
    EXPECT_EQ(routeImageDecoder(library, true, image), nullptr);
    const std::unique_ptr<Stream> ours = routeImageDecoder(library, false, image);
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(readAll(ours.get()), "pixels");
    EXPECT_EQ(routeImageDecoder(ours.get(), false, image), nullptr);
}

TEST_F(Streams, DeliverWhatInflatesBeforeDamageWithoutAMessage) {
    const std::string original = pattern(20000);
    const std::string compressed = test::deflated(original);
    struct Case {
        const char* name;
        std::string data;
    };
    std::string damaged = compressed;
    for (size_t i = compressed.size() / 2; i < compressed.size(); ++i) damaged[i] = static_cast<char>(0xFF);
    const Case cases[] = {{"cut", compressed.substr(0, compressed.size() / 2)}, {"damaged", damaged}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemStream memory(c.data.data(), 0, static_cast<Goffset>(c.data.size()), Object(objNull));
        ZlibFlateStream flate(&memory, 1, 1, 1, 8);
        const std::string got = readAll(&flate);
        // zlib may give a few bytes of the damaged part before it notices.
        ASSERT_GT(got.size(), 1000U);
        EXPECT_LT(got.size(), original.size());
        EXPECT_TRUE(got.compare(0, 1000, original, 0, 1000) == 0);
    }
    EXPECT_THAT(messages, ::testing::IsEmpty());
}

TEST_F(Streams, DeliverAPredictedRowCutWithinAPixelAsFarAsItGoes) {
    constexpr int kColumns = 50;
    for (const int colors : {3, 5}) {
        // The rows before the cut one take the filter types in turn, so that the cut row has each of them.
        for (size_t wholeRows = 1; wholeRows <= 4; ++wholeRows) {
            SCOPED_TRACE(testing::Message() << colors << " colours, filter " << wholeRows);
            const size_t rowBytes = static_cast<size_t>(kColumns) * colors;
            const std::string original = pattern(wholeRows * rowBytes + 2 * colors + 1);
            const std::string compressed = test::deflated(pngPredicted(original, rowBytes, colors));
            MemStream memory(compressed.data(), 0, static_cast<Goffset>(compressed.size()), Object(objNull));
            ZlibFlateStream flate(&memory, 15, kColumns, colors, 8);
            EXPECT_TRUE(readAll(&flate) == original);
        }
    }
}

TEST_F(Streams, HoldPredictedRowsOnlyAsFarAsTheDataReaches) {
    // Rows of 250 MB by the decode parameters, in a stream of 20,000 bytes.
    struct Case {
        const char* name;
        int predictor;
        int columns;
        int bitsPerComponent;
        std::string data;
    };
    const Case cases[] = {
        {"PNG Up", 12, 2000000000, 1, "\x02" + std::string(20000, '\x05')},
        {"TIFF", 2, 250000000, 8, std::string(20000, '\x05')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string compressed = test::deflated(c.data);
        // In a child process, whose peak starts near its size at the fork.
        EXPECT_EXIT(
            {
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                const long before = usage.ru_maxrss;
                MemStream memory(compressed.data(), 0, static_cast<Goffset>(compressed.size()), Object(objNull));
                ZlibFlateStream flate(&memory, c.predictor, c.columns, 1, c.bitsPerComponent);
                const std::string got = readAll(&flate);
                // The TIFF predictor adds each byte to the one before.
                const std::string head = c.predictor == 2 ? "\x05\x0A\x0F" : "\x05\x05\x05";
                getrusage(RUSAGE_SELF, &usage);
                std::exit(flate.getPredictor() && got.size() == 20000 && got.compare(0, 3, head) == 0 &&
                                  usage.ru_maxrss - before < 64 * 1024
                              ? 0
                              : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(Streams, DropAPredictorWithoutBitsAndReportZlibInDeveloperTests) {
    const test::TempDir dir;
    woxXPDFParams::current()->setDevTest(1);
    woxXPDFParams::current()->setTempPath((dir.path() + "/").c_str());
    const std::string original = pattern(1000);
    const std::string compressed = test::deflated(original);
    MemStream memory(compressed.data(), 0, static_cast<Goffset>(compressed.size()), Object(objNull));
    ZlibFlateStream flate(&memory, 12, 3, 1, 0, 4096, 0x80000, 12);
    EXPECT_EQ(flate.getPredictor(), nullptr);
    EXPECT_EQ(readAll(&flate), original);
    EXPECT_EQ(test::readFile(dir / "12_1.dat"), original);
    ASSERT_FALSE(messages.empty());
    EXPECT_THAT(
        messages.back(),
        ::testing::MatchesRegex("Object 12: Chunk 1: Available Input 0: Zlib decoding returned 1 \\(Stream End\\)\\."));
    EXPECT_EQ(flate.getChunkCount(), 1);
}

}  // namespace
