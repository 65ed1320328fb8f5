#include <cstdio>
#include <filesystem>

#include <jpeglib.h>
#include <tiffio.h>

#include "deplibs/wox/libimage/General/woxImgErrorHandler.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "tests/deplibs/wox/libimage/ImageLibraryTest.h"

using test::imageErrorOf;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

namespace {

using ImageErrors = test::ImageLibraryTest;
using Severity = woxImgException::WOXIMG_SEVERITY;

TEST_F(ImageErrors, LogsItselfOnceAndNeverReadsAnArgumentAsAFormat) {
    EXPECT_EQ(imageErrorOf([] { throwImgError(woxImgMsg::InsufficientData, "100%s%n", size_t{1} << 40, -1); }),
              R"(TIL055: Insufficient data read from "100%s%n". ExpectedBytes=1099511627776 ReadBytes=-1)");
    EXPECT_EQ(log.text,
              "TIL055: Insufficient data read from \"100%s%n\". ExpectedBytes=1099511627776 ReadBytes=-1\r\n\n");
}

TEST_F(ImageErrors, FinalTextIsFixedByItsFirstUse) {
    woxImgProcessor::setExceptionLogLevel(WOXIMG_EXCEP_LOGLEVEL::WithFileAndLine);
    woxImgException error("a/b/Source.cpp", 840, woxImgMsg::OutOfMemory, Severity::Error, true);
    error.appendExceptionMessage("!");

    EXPECT_STREQ(error.getExceptionMessage(),
                 "Exception occured: File: Source.cpp Line: 840\r\nMsg : TIL021: Memory allocation error\r\n");
    EXPECT_STREQ(error.getExcMsg(), "TIL021: Memory allocation error!");
    EXPECT_THAT(woxImgException::getMessage(woxImgMsg{66}), StartsWith("TIL002"));
}

TEST_F(ImageErrors, EachLogLevelAddsItsLines) {
    const char* expected[] = {"e\n", "e\ni\n", "e\ni\nWarning! w\n", "e\ni\nWarning! w\n\tA::b\n"};
    for (int level = 0; level < 4; ++level) {
        log.setLogLevel(WOXIMG_LOGLEVEL{level});
        log.text.clear();
        imgLogError("e");
        imgLogInfo("i");
        imgLogWarn("w");
        imgTrace("A", "b");
        EXPECT_EQ(log.text, expected[level]);
    }
}

TEST_F(ImageErrors, DebugFilesStayInTheirDirectoryAndFollowNoLink) {
    log.setLogLevel(WOXIMG_LOGLEVEL::Debug);
    const std::string victim = dir.write("victim", "precious");
    std::filesystem::create_symlink(victim, dir / "planted.dib");

    imgWriteDebugFile("planted.dib", asBytes("dump"));
    imgWriteDebugFile("../up.dib", asBytes("dump"));

    EXPECT_EQ(test::readFile(victim), "precious");
    EXPECT_EQ(test::readFile(dir / ".._up.dib"), "dump");
}

TEST_F(ImageErrors, FirstTiffErrorWinsAndNamesTheCall) {
    woxImgTIFFGuard guard;
    TIFFError("scan.tif", "bad tag %d", 7);
    TIFFError("scan.tif", "later");

    EXPECT_EQ(imageErrorOf([] { woxImgErrorHandler::checkLibTIFFCall("Codec", "read() ", 5); }),
              "TIL020: TIFF Library Error: \nFile Name: scan.tif\nLibTiffMsg: bad tag 7.\n"
              "(Lib: LibTIFF, Function: read() , Class: Codec, rc=5)");
    EXPECT_THAT(log.text, Not(HasSubstr("later")));
    EXPECT_FALSE(woxImgErrorHandler::areLibTIFFHandlersSet());
}

TEST_F(ImageErrors, TiffHooksLastAsLongAsTheOutermostGuard) {
    log.setLogLevel(WOXIMG_LOGLEVEL::Warn);
    {
        woxImgTIFFGuard outer;
        { woxImgTIFFGuard inner; }
        TIFFWarning("m", "odd");
        EXPECT_EQ(log.text, "Warning! \nFile Name: m\nLibTiffMsg: odd.\n\n");
        TIFFError("m", "never asked for");
    }
    EXPECT_EQ(woxImgErrorHandler::getCurrentException(), nullptr);
    EXPECT_EQ(TIFFSetErrorHandlerExt(nullptr), nullptr);
}

TEST_F(ImageErrors, BadRowChangesTheWidthOnlyWhileMeasuring) {
    const woxHandle<TIFF, TIFFClose> tiff(TIFFOpen((dir / "a.tif").c_str(), "w"));
    TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, 1728);
    const auto widthAfterReport = [&](bool measuring) {
        woxImgErrorHandler::setMeasuringWidth(measuring);
        woxImgErrorHandler::libTIFF_ScanlineBadLength(tiff.get(), "Fax4Decode", 17, 1700, 1728);
        woxImgErrorHandler::setMeasuringWidth(false);
        uint32_t width = 0;
        TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
        return width;
    };

    EXPECT_EQ(widthAfterReport(false), 1728U);
    EXPECT_EQ(woxImgErrorHandler::getActualWidth(), 1700U);
    EXPECT_EQ(widthAfterReport(true), 1700U);
}

TEST_F(ImageErrors, JpegErrorLeavesTheLibraryAndIsThrownWithTheCall) {
    jpeg_error_mgr errors;
    jpeg_decompress_struct codec;
    codec.err = jpeg_std_error(&errors);
    errors.error_exit = woxImgErrorHandler::libJPEG_ErrorExit;
    jpeg_create_decompress(&codec);
    const uint8_t notJpeg[] = {1, 2, 3, 4};
    jpeg_mem_src(&codec, notJpeg, sizeof notJpeg);

    EXPECT_EQ(imageErrorOf(
                  [&] { woxImgErrorHandler::callLibJPEG("Codec", "header", [&] { jpeg_read_header(&codec, TRUE); }); }),
              "TIL044: JPEG Library Error: Not a JPEG file: starts with 0x01 0x02"
              "(Lib: LibJPEG, Function: header, Class: Codec)");
    jpeg_destroy_decompress(&codec);
}

}  // namespace
