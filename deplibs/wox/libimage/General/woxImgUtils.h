#pragma once

#include <sys/timeb.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxCmyk.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libimage/General/woxImgEnums.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"
#include "deplibs/wox/libioca/General/woxFaxCodes.h"

class woxImgEncoder;
class woxImgIOStream;
class woxImgParams;
struct tagBITMAPINFOHEADER;

/// The image library's utility functions. Only type detection and the encoder factory raise exceptions.
class woxImgUtils {
public:
    // Display names

    static const char* getImageTypeName(WOXIMG_IMGTYPE type);
    static const char* getEncodeTypeName(WOXIMG_ENCODETYPE type);
    static const char* getCompressionName(WOXIMG_COMPRESSION compression);
    static const char* getPhotometricName(WOXIMG_PHOTOMETRIC photometric);
    static const char* getColorSpaceName(WOXIMG_COLORSPACE colorSpace);
    static const char* getParameterName(WOXIMG_PARAM id);
    /// In capitals.
    static const char* getFilterName(WOXIMG_IPM filter);
    /// In mixed case.
    static const char* getResizeFilterName(WOXIMG_IPM filter);
    static const char* getTransparencyName(WOXIMG_TRANSPARENCY_TYPE type);

    /// Sets every parameter that has a default; the document texts are the library's present ones.
    static void fillDefaultParamValue(woxImgParams& parameters);

    // Images

    static WOXIMG_IMGTYPE getImageType(woxByteSpan data);
    /// Raises TIL018 when the file cannot be opened and TIL007 when it is empty.
    static WOXIMG_IMGTYPE getImageType(const char* path);
    /// Always raises TIL026.
    static WOXIMG_IMGTYPE getImageType(int fileDescriptor);

    /// The encoder that writes `type` into the caller's stream; TIL050 when there is none.
    static std::unique_ptr<woxImgEncoder> getEncoder(WOXIMG_ENCODETYPE type, woxImgIOStream* stream);
    /// The same, but null when there is none.
    static std::unique_ptr<woxImgEncoder> findEncoder(WOXIMG_ENCODETYPE type, woxImgIOStream* stream);

    static _woxImgInfo getImgInfo(const tagBITMAPINFOHEADER& header);

    // Colours. Packed RGB has red in its lowest byte; packed CMYK has black there.

    static _woxRGBTRIPLE cmyk2rgb(uint8_t c, uint8_t m, uint8_t y, uint8_t k) {
        return {.blue = lightThroughInk(y, k), .green = lightThroughInk(m, k), .red = lightThroughInk(c, k)};
    }
    static long cmyk2rgb(long cmyk);

    static uint8_t rgb2gs(uint8_t r, uint8_t g, uint8_t b) {
        return static_cast<uint8_t>(kRedWeight[r] + kGreenWeight[g] + kBlueWeight[b] + 0.5);
    }
    static uint8_t rgb2gs(long rgb);
    static uint8_t cmyk2gs(uint8_t c, uint8_t m, uint8_t y, uint8_t k);

    // Texts and ini lines. The strip functions work in place and give their argument back.

    static char* stripLeadingSpaces(char* text);
    static char* stripTrailingSpaces(char* text);
    static char* stripSpaces(char* text);
    /// Ignores case; null equals nothing.
    static bool areStringsEqual(const char* a, const char* b);
    /// Null at the end of the file. The line end is kept.
    static char* readLine(std::FILE* file, char* buffer, int size, bool skipComments);
    /// Leaves the file behind the line "[name]".
    static bool goToSection(const char* name, std::FILE* file);
    /// Both ends are included. A null `to` is the last character.
    static woxNullableText subStringByPos(const char* text, int first, int last);
    static woxNullableText subString(const char* text, const char* from, const char* to);
    /// Both strip the line in place.
    static woxNullableText fetchKeyOfLine(char* line);
    static bool isKeyFound(char* line, const char* key);
    /// The n-th value behind "=", counted from 1; no text for an empty one.
    static woxNullableText fetchValue(const char* line, int n, char delimiter);
    /// Without one leading and one trailing delimiter; no text for an empty one.
    static woxNullableText removeDelimiters(const char* text, char delimiter);
    /// Replaces `target` by the text without its enclosing double quotes.
    static void setMutator(woxNullableText& target, const char* text);
    static bool isInt(const char* text);
    static bool isFloat(const char* text);
    static int charToHex(char c);
    static unsigned long strToHex(const char* text);

    static const std::array<uint8_t, 256> toEbcdic;
    static woxBytes asciiToEBCDIC(std::string_view text);

    // Files and paths

    /// 0 when the file cannot be examined.
    static unsigned getFileMode(const char* path);
    static bool isDirectory(const char* path);
    static bool isFile(const char* path);
    static bool isPathValid(const char* path) { return isDirectory(path); }
    /// By the owner's permission.
    static bool isWritable(const char* path);
    /// 0 unless it is a regular file that its owner may read.
    static unsigned long getFileSize(const char* path);
    /// Nothing for a file that is empty or cannot be read whole.
    static std::optional<woxBytes> readFile(const char* path);
    /// 1, or -1 when not all of the data reached the file.
    static int writeFile(const char* path, woxByteSpan data);
    static woxNullableText getFileNameOnly(const char* path, bool withExtension);
    /// Turns backslashes into slashes.
    static void convertPath(std::string& path);
    /// An empty path stays empty.
    static std::string& checkAndAddSlash(std::string& path);
    /// The first writable directory of TMP, TMPDIR and /tmp, ending in "/".
    static woxNullableText getSystemTempPath();
    /// Creates an empty file in the temporary directory, so that nobody else can take the name. The caller removes it.
    static woxNullableText getUniqueTempFileName();

    // Bits, numbers and time

    static constexpr uint8_t reverseByte(uint8_t byte) { return zioca::reverseByte(byte); }
    /// Gives the length.
    static unsigned long inverseBytes(std::span<uint8_t> data);

    /// Rounds halves up; negative values always go down.
    static int roundOff(float value);
    /// The division is in single precision, as in every bitmap header the library writes: 1728 dpi give 68032.
    static int toPixelsPerMeter(int dotsPerInch);
    static int toDotsPerInch(int pixelsPerMeter);

    /// "2025/08/22"
    static std::string getDate();
    /// "22.08.2025 14:03:59"
    static std::string getDateTime();
    static timeb getCurrentTime();
    /// In milliseconds.
    static long getTimeDifference(const timeb& start, const timeb& end);

private:
    static const std::array<double, 256> kRedWeight;
    static const std::array<double, 256> kGreenWeight;
    static const std::array<double, 256> kBlueWeight;
};
