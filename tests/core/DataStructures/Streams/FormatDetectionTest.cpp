#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Streams/woxBufferStream.h"
#include "core/DataStructures/Streams/woxFileStream.h"
#include "tests/core/DataStructures/Streams/StreamTestSupport.h"
#include "tests/support/Process.h"

using test::hex;

using FormatDetection = test::PoolTest;

TEST_F(FormatDetection, RecognisesFilesOfOtherPrograms) {
    const std::string path = dir / "input";
    for (const std::string format : {"tiff", "jpeg", "gif", "bmp", "pcx", "png"}) {
        for (const char* byteOrder : {"tiff:endian=lsb", "tiff:endian=msb"}) {
            test::outputOf({"convert", "rose:", "-define", byteOrder, format + ":" + path});
            EXPECT_EQ(woxUtils::getFileFormatAsString(theIni(), path.c_str()), format);
        }
    }
    test::outputOf({"qpdf", "--empty", path});
    EXPECT_STREQ(woxUtils::getFileFormatAsString(theIni(), path.c_str()), "pdf");
    EXPECT_STREQ(woxUtils::getFileFormatAsString(theIni(), test::samplePath("letter.afp").c_str()), "afp");
}

TEST_F(FormatDetection, JudgesByTheFirstBytes) {
    const std::pair<std::string, const char*> cases[] = {
        {hex("5A 0010 D3A8A8"), "afp"},
        {hex("0010 D3A8"), "afp"},
        {hex("5A 0000 D3A8A8"), ""},
        {hex("5A"), ""},
        {"", ""},
        // Readers look for the header of a PDF within its first kilobyte.
        {" %PDF-1.4", "pdf"},
        {"From a mail gateway\r\n" + hex("00 FF") + "%PDF-1.7", "pdf"},
        {std::string(1019, ' ') + "%PDF-", "pdf"},
        {std::string(1020, ' ') + "%PDF-", ""},
        {" %PDF", ""},
        {"<html> %PDF-1.4", "html"},
        {"plain text", ""},
        {"<xml> <HTML>", "html"},
        {"text <XML>", "xml"},
        {"<?xml version", ""},
        {"\n<html>", "html"},
        {hex("0A 05 01 08") + "<html>", "pcx"},
        {std::string(1020, ' ') + "<html>", ""},
        {"a" + hex("00") + "<html>", ""},
    };
    for (const auto& [data, format] : cases)
        EXPECT_STREQ(woxUtils::getFileFormatAsString(theIni(), asBytes(data)), format) << data;
}

TEST_F(FormatDetection, TheUsersChoiceInTheSettingsGivenWinsOverTheData) {
    woxIni settings;
    settings.setInputFormat("PDF");
    const std::string letter = test::samplePath("letter.afp");
    EXPECT_EQ(woxUtils::getFileFormat(settings, letter.c_str()), _woxFileFormat::PDF);
    EXPECT_EQ(woxUtils::getFileFormat(theIni(), letter.c_str()), _woxFileFormat::AFP);
    EXPECT_EQ(woxUtils::getFileFormat(settings, dir.write("empty", "").c_str()), _woxFileFormat::PDF);
    EXPECT_EQ(woxUtils::getFileFormat(settings, (dir / "missing").c_str()), _woxFileFormat::Unknown);
    // Standard input is not read for it.
    EXPECT_EQ(woxUtils::getFileFormat(settings, "StdIn"), _woxFileFormat::PDF);
}

TEST_F(FormatDetection, LeavesAStreamWhereItWasEvenWhenItIsTooShort) {
    woxBufferStream memory(asBytes("%PDF-" + patternOf(75)), false);
    memory.setOffset(7);
    EXPECT_EQ(woxUtils::getFileFormat(theIni(), &memory), _woxFileFormat::PDF);
    EXPECT_EQ(memory.getOffset(), 7);

    woxFileStream file(dir.write("short", "%PDF-").c_str());
    EXPECT_EQ(woxUtils::getFileFormat(theIni(), &file), _woxFileFormat::Unknown);
    EXPECT_EQ(console.take(), "Warning! Unable to read header details from " + dir / "short" + "\n");
    EXPECT_EQ(restOf(file, "I001"), "%PDF-");
}
