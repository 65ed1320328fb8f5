#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Base/woxColorSpace.h"
#include "core/Base/woxFormats.h"
#include "core/Base/woxGeometry.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxColor;
class woxIni;
class woxLogStream;
class woxStream;
class woxString;
struct _zul_NameElement;
struct timeb;
enum WOX_FONT_TYPE : int;

/// The program's utility functions, by topic; each topic has its source in `Utils/`.
///
/// Unless a comment says otherwise, a null argument is answered with no text, null, false or 0, a `char*` result is
/// the argument changed in place, and nothing is thrown.
class woxUtils {
public:
    woxUtils() = delete;

    // ---- Text. Comparisons ignore case; white space is TAB, LF, VT, FF, CR and the blank.

    static bool areStringsEqual(const char* a, const char* b);
    /// Whether the text begins with the prefix.
    static bool isSubString(const char* prefix, const char* text);
    static bool endsWith(const char* text, const char* suffix);
    /// -1 when absent.
    static int charIndex(const char* text, char character);
    static bool isElementExist(const unsigned char* bytes, unsigned char value, int count);

    static char* stripSpaces(char* text);
    static char* stripLeadingSpaces(char* text);
    /// The first character always remains: three blanks become one.
    static char* stripTrailingSpaces(char* text);
    static char* replace(char* text, char from, char to);

    /// From `first` to the end. An index of 0 gives no text.
    static woxNullableText subString(const char* text, int first);
    /// Both ends are included.
    static woxNullableText subString(const char* text, int first, int last);
    /// Both ends are included and point into the text; a null `to` is its last character.
    static woxNullableText subString(const char* text, const char* from, const char* to);

    /// Drops one delimiter at the start and one at the end, each if it is there. The empty text gives no text.
    static woxNullableText removeDelimiters(const char* text, char delimiter);
    /// Whether the text begins and ends with a double quote.
    static bool isConstantString(const char* text);
    /// Whether the text is a well-formed language tag (BCP 47), such as "en", "de-AT" or "zh-Hant-TW". Whether its
    /// subtags are registered is not asked.
    static bool isLanguageTag(std::string_view text);
    /// Stores the value, which may be the field's own, without its enclosing double quotes. Null stores no text.
    static void setMutator(woxNullableText& field, const char* value);

    // ---- Numbers

    /// Digits with an optional leading '-' and at most one '.': "1.5", "-" and "." all pass.
    static bool isInt(const char* text);
    /// An exact half goes down: 2.5 gives 2 and -2.5 gives -3. Positions in every output depend on this.
    static double round(double value);
    /// In milliseconds.
    static long getTimeDifference(const timeb& start, const timeb& end);
    /// The present time, for `getTimeDifference`.
    static timeb getCurrentTime();

    // ---- Hexadecimal and bits

    static bool isValidHexChar(char character);
    /// White space other than VT.
    static bool isBlankChar(char character);
    /// 0 for anything but a hexadecimal digit.
    static int charToHex(char character);
    /// The value of a digit in base 36, or -1.
    static int binValue(char character);
    /// Only the last four characters count.
    static long strToHex(const char* text);
    /// For at most eight digits. Any other character counts with its code.
    static int hexToInt(const char* text);
    /// Upper-case digits; with `dashes`, in groups of eight joined by '-'.
    static std::string bin2hex(woxByteSpan bytes, bool dashes);
    /// Skips whatever is no hexadecimal digit, and drops an odd last digit.
    static woxBytes hex2bin(std::string_view text);

    /// Position 0 is the most significant bit. A run lies within its byte.
    static void clearBits(unsigned char* byte, int position, int count) {
        *byte &= static_cast<unsigned char>(~bitRun(position, count));
    }

    static void copyBits(unsigned char* destination, int position, unsigned char source, int sourcePosition,
                         int count) {
        const unsigned run = bitRun(position, count);
        const unsigned selected = source & bitRun(sourcePosition, count);
        if (run == 0) return;
        const unsigned moved = selected == 0 ? 0 : selected << sourcePosition >> position;
        *destination = static_cast<unsigned char>((*destination & ~run) | moved);
    }

    // ---- Path texts. The file system is not consulted.

    /// Points into the path, behind its last '.', even one in a directory name. Null when nothing stands there.
    static const char* getFileExtension(const char* path);
    /// Up to and including the last '/'; no text without one.
    static woxNullableText getPathString(const char* path);
    /// What follows the last '/'; without `keepExtension`, only up to its last '.'.
    static woxNullableText getFileNameOnly(const char* path, bool keepExtension);
    /// The directory name in front of the last '/'; no text without one.
    static woxNullableText getLastSubDirectory(const char* path);
    /// Puts no '/' between directory and name. Directory and extension may be null.
    static woxNullableText getFileWithExtension(const char* directory, const char* name, const char* extension);
    /// Whether the file name, not the directory, holds '*' or '?'.
    static bool hasWildcards(const char* path);

    /// Makes the path end with '/', unless it is empty. A `char` buffer must have room for it.
    static char* checkAndAddSlash(char* path);
    static woxString* checkAndAddSlash(woxString* path);
    static std::string& checkAndAddSlash(std::string& path);
    /// Turns backslashes into slashes.
    static char* convertPath(char* path);
    static std::string& convertPath(std::string& path);

    /// Begins with '/' or with two backslashes.
    static bool isAbsolutePath(const char* path);
    /// Begins with '@', the mark of a logical location.
    static bool isFTPPath(const char* path);
    /// Whether what follows the first character names a logical location of the settings.
    static bool isFTPPathValid(const woxIni& settings, const char* path);

    // ---- Path status. Links are followed. "Readable" and "writable" are the owner's mode bits, not an access test.

    /// 0 when the status cannot be read. Backslashes are read as slashes, here and in the tests below.
    static long getFileMode(const char* path);
    static bool isDirectory(long mode);
    static bool isFile(long mode);
    static bool isSocket(long mode);
    static bool isReadable(long mode);
    static bool isWritable(long mode);
    static bool isDirectory(const char* path) { return isDirectory(getFileMode(path)); }
    static bool isFile(const char* path) { return isFile(getFileMode(path)); }
    static bool isSocket(const char* path) { return isSocket(getFileMode(path)); }
    static bool isReadable(const char* path) { return isReadable(getFileMode(path)); }
    static bool isWritable(const char* path) { return isWritable(getFileMode(path)); }
    static bool isPathValid(const char* path) { return isDirectory(path); }
    /// The directory is null or ends with '/'.
    static bool isFileExists(const char* name, const char* directory);

    /// 0 for anything but a readable regular file. A file that waits in an open `woxPendingSet` is measured as it
    /// will be named.
    static long getFileSize(const char* path);
    /// The day of the last change in UTC, as "2024-03-01".
    static woxNullableText getFileDate(const char* path);
    /// The time of the last change in local time, as "23:30:00".
    static woxNullableText getFileTime(const char* path);

    // ---- Whole files and directories

    /// The mode is 'r' or 'w', in either case. Warns when no file is opened.
    static woxFileHandle openFile(const char* path, char mode);
    static woxFileHandle openFile(const char* directory, const char* name, char mode);
    /// Creates for writing a file that no other run can have, whatever runs at the same time: the stem, "_" and the
    /// process id, then "_" and a number when that is taken, then the extension. Never opens a file that exists, nor
    /// one through a link. `path` gets the name of the file; null, with a warning, when none could be made.
    static woxFileHandle openUniqueFile(std::string_view stem, std::string_view extension, std::string& path);
    /// 0, or EOF with a warning when the close fails.
    /// Warns, naming the path when there is one, when the file cannot be closed: its last data may be lost.
    static int closeFile(woxFileHandle file, const char* path = nullptr);
    /// Nothing when the file is empty or cannot be read whole.
    static std::optional<woxBytes> readFile(const char* path);
    /// 1 when everything was written, else -1.
    [[nodiscard]] static int writeFile(const char* path, woxByteSpan data);
    /// 1, or 0 with a warning in the log.
    static int deleteFile(const char* path);
    /// Removes an output file that could not be finished. Standard output, or a device that the name links to, is
    /// not ours to remove.
    static void removeOwnFile(const std::string& path);

    static constexpr int kPathTooLong = -2;
    static constexpr int kNotADirectory = -3;
    /// Creates every missing directory. 0, or with `errno` set: -1, `kPathTooLong` or `kNotADirectory`.
    static int makePath(const char* path);
    /// Creates one directory with the permissions of its parent. 0, also when it is there and writable, or -1.
    static int makeDirectory(const char* path);

    /// All names, "." and ".." too, in the directory's own order. Nothing when it cannot be read to its end.
    static std::optional<std::vector<std::string>> listDirectory(const char* path);

    static constexpr int kCannotOpenDirectory = -2;
    /// Links inside are deleted, never followed. 0, -1 when something was left, or `kCannotOpenDirectory`.
    static int removeDirectory(const char* path, bool recursive);
    /// The first writable directory of `TMP`, `TMPDIR` and /tmp, ending with '/'.
    static woxNullableText getSystemTempPath();

    // ---- Unique names. When an input starts, the driver zeroes the first three counters and advances the fourth.

    static inline unsigned int uiUniqueFileCount = 0;
    static inline unsigned int uiResGlobalID = 0;
    static inline int iLastImgNrThe = 0;
    static inline int iSpoolCount = 0;

    /// Not a number, but a tag that is unique to the process and safe in a file name.
    static const char* getProcessId();
    /// "prefix_tag.number.extension". The number 0 takes the next value of `uiUniqueFileCount`.
    static woxNullableText generateUniqueFileName(const char* prefix, const char* extension, unsigned int number);
    /// "MF1" for a font, "MC2" for anything else.
    static std::string getUniqueGlobalID(bool font);
    /// "Img0001000001": the prefix, or "Img" without one, the input's number and the image's.
    static std::string getUniqueImageId(const char* prefix = nullptr);
    /// A version-1 UUID in its hyphenated form; no text when none can be made.
    static woxNullableText generateMACUUID();

    // ---- Host and process

    static const char* getOperatingSystemName() { return "Linux"; }
    /// The host's first IPv4 address, valid until the next call; null when it has none.
    static const char* getIPAddress();
    /// The MIME type of an output format: that of PDF for no name, the empty text for an unknown one.
    static const char* getMimeType(const char* formatName);
    /// Starts the PDF viewer on the file, if it is installed, and does not wait for it.
    static void preview(const char* path);
    /// Whether the PDF viewer that `preview` starts is installed: a program of its name on the search path.
    static bool canPreview();

    // ---- EBCDIC and code pages

    /// Code page 500 to ISO 8859-1, and ASCII to code page 1047, until the default code page is loaded into them.
    /// They are not inverses of each other.
    static unsigned char toAscii[256];
    static unsigned char toEbcdic[256];
    static unsigned char* getASCIICodePage() { return toAscii; }
    static unsigned char* getEBCDICCodePage() { return toEbcdic; }

    /// EBCDIC to ASCII in place. Gives the length, or -1 for a null buffer.
    static int XlateData(char* buffer, int length);
    static int XlateData(unsigned char* buffer, int length);
    /// As `XlateData`, into a new text.
    static std::string XlateData(woxByteSpan ebcdic);
    /// ASCII to EBCDIC in place. Gives the length, or -1 for a null buffer.
    static int reverseXlateData(char* buffer, int length);
    static int reverseXlateData(unsigned char* buffer, int length);
    /// Unlike `XlateData`, this keeps a zero byte.
    static char toAsciiChar(char ebcdic) {
        return ebcdic ? static_cast<char>(toAscii[static_cast<unsigned char>(ebcdic)]) : '\0';
    }
    /// Without a terminator.
    static woxBytes asciiToEBCDIC(const char* text);
    /// Reads `length` bytes, or for 0 the whole text, as ISO 8859-1.
    static woxNullableText asciiToUTF8(const char* text, int length = 0);

    /// These two read big-endian text and write no terminator. They give 0, -1 for an empty source or destination,
    /// or the negated error: EILSEQ for a character outside CP1252, EINVAL for a cut one, E2BIG for too little room.
    /// What was converted before a failure stays in the destination.
    static int translateUTF16BEtoCP1252(woxByteSpan source, std::span<char> destination);
    static int translateUCS2toCP1252(woxByteSpan source, std::span<char> destination);
    /// 0, or the result of a close that failed. The converters reopen on their next use.
    static int closeEncodingConverters();

    static woxFileHandle openASCII(const char* path, const char* mode);
    static woxFileHandle openEBCDIC(const char* path);

    // ---- Ini-style lines: `;comment`, `[section]` and `key=value,value`. File errors throw `woxException*`.

    /// The next line with its line end, in pieces when it is longer than the buffer; null at the end of the file.
    /// A comment has its ';' in the first column.
    static char* readLine(std::FILE* file, char* buffer, int size, bool skipComments);
    /// The same for a line of any length; false at the end of the file.
    static bool readLine(std::FILE* file, std::string& line, bool skipComments);
    /// Searches from the start of the file, ignoring case, and leaves it behind the header.
    static bool goToSection(const char* name, std::FILE* file, const char* fileName);

    /// Trims the line in place. The key keeps any blanks in front of the '='.
    static woxNullableText fetchKeyOfLine(char* line);
    /// Trims the line in place, and ignores case.
    static bool isKeyFound(char* line, const char* key);

    // Values count from 1 and come untrimmed. The zero separator makes everything the first value.

    /// An empty value is no text, unless it stands between two separators.
    static woxNullableText fetchValue(const char* line, int number, char separator);
    /// Counts from the start of the line. Every empty value is no text.
    static woxNullableText fetchValueWithoutKey(const char* line, int number, char separator);
    /// These two cut the value to the buffer and then trim it. A missing value is the empty text.
    static void getValue(const char* line, int number, char* buffer, int size, char separator);
    static void getValueWithoutKey(const char* line, int number, char* buffer, int size, char separator);

    /// At most `count` bytes; fewer only at the end of the file.
    static woxBytes getBytes(std::FILE* file, int count);
    /// The same into a buffer, updating the count. When nothing is read the buffer holds the empty text.
    static void getBytes(std::FILE* file, char* buffer, int* count);

    // ---- Document name lists, as the SDK passes them. They are defined beside the SDK, whose records they make.

    /// Reads `a,"b,""c"""` up to its first unquoted line end, into a chain for `deleteFilenameList`.
    /// Throws a `char*` for a null or empty text.
    static _zul_NameElement* getFilenameList(const char* text);
    static void deleteFilenameList(_zul_NameElement* first);
    /// As many leading names as fit into `maxLength` characters, joined with ','.
    static std::string getFilenameAsString(const _zul_NameElement* first, int maxLength);

    // ---- Input formats. One that the user configured in the settings is given without a look at the data.

    /// As much of the data as the recognition looks at.
    static constexpr long kFormatWindow = 1024;
    /// Text, line data and mixed-mode data are never recognised.
    static _woxFileFormat getFileFormat(const woxIni& settings, woxByteSpan data);
    // These two read the file or stream, and are defined beside the streams.
    /// Unknown for "stdin" and for anything but a regular file. File errors throw `woxException*`.
    static _woxFileFormat getFileFormat(const woxIni& settings, const char* fileName);
    /// Opens the stream if need be and keeps its offset. Warns and gives Unknown when the header cannot be read.
    static _woxFileFormat getFileFormat(const woxIni& settings, woxStream* stream);
    /// "afp", "pdf", ...; the empty text for no format.
    static const char* getFileFormatAsString(_woxFileFormat format);
    static const char* getFileFormatAsString(const woxIni& settings, woxByteSpan data) {
        return getFileFormatAsString(getFileFormat(settings, data));
    }
    static const char* getFileFormatAsString(const woxIni& settings, const char* fileName) {
        return getFileFormatAsString(getFileFormat(settings, fileName));
    }

    // ---- Colours. A table is that of `woxIni::getAFPColorTable`; it and any of its slots may be null. The named
    // colours are those that the settings configure.

    /// The packed RGB of a standard OCA value, as configured. A value of any other space, CMYK too, is returned as it
    /// is.
    static unsigned long toRGB(const woxIni& settings, woxColorSpace space, unsigned long value);
    /// Whether an OCA or RGB value is a named colour. `ocaValue` is written only if the name is a standard one.
    static bool doesAFPSOCAColorExist(const woxIni& settings, unsigned long value, woxColorSpace space,
                                      unsigned long* ocaValue);
    /// Whether the value is a standard OCA value or matches a colour of the configured table.
    static bool isSOCAColor(const woxIni& settings, woxColorSpace space, unsigned long value, bool withinTolerance);
    /// The first colour that matches.
    static woxColor* getSpotColorFromRGB(woxColor* const* table, woxRGB color, bool withinTolerance);
    static woxColor* getSpotColorFromCMYK(woxColor* const* table, woxCMYK color, bool withinTolerance);
    /// A grey within the shading range of the gray slot gives that slot and leaves `distance` unwritten.
    static woxColor* getNearestSOCAColorFromRGB(woxColor* const* table, woxRGB color, double* distance);
    static woxColor* getNearestSOCAColorFromCMYK(woxColor* const* table, woxCMYK color, double* distance);
    static bool isWhite(woxColorSpace space, unsigned long value);
    /// Reads every space but CMYK as RGB.
    static bool isMediumColor(woxColorSpace space, unsigned long value);

    // ---- Font files

    static constexpr int kFontFileFound = 1;
    static constexpr int kFontFileNotFound = -1;
    /// Looks for "name + suffix + .*", ignoring case, in a directory that ends with '/', and never outside it.
    /// A TrueType or OpenType file is taken as it comes. Of a Type 1 font the flags ask for the PFM file, the PFB
    /// file or the pair. A single file goes into both results, and both are emptied when nothing is found; a null
    /// name touches nothing. `type` gets the kind of the last file examined. `type` and `log` must not be null.
    static int findExternalFontFile(const char* directory, const char* name, const char* suffix,
                                    std::string& metricFile, std::string& dataFile, bool wantMetric, bool wantData,
                                    WOX_FONT_TYPE* type, const char* characterSet, woxLogStream* log);
    /// The same, with `logPrefix` where the log lines would say "CS=name ".
    static int searchFontDirectory(const char* directory, const char* name, const char* suffix, std::string& metricFile,
                                   std::string& dataFile, bool wantMetric, bool wantData, WOX_FONT_TYPE* type,
                                   const char* logPrefix, woxLogStream* log);

    // ---- Paper sizes and trimming

    /// Width and height in inches; (0, 0) for an unknown name.
    static _woxFloatPoint getPaperSize(const char* name);
    /// The pixels that remain, at least one each way, of an image placed at an offset in an area; (0, 0) when it
    /// fits. The area and the offsets are in `areaUnits` per inch.
    static tagSIZE getTrimSize(tagSIZE imageSize, int imageResolution, tagSIZE areaSize, int areaUnits,
                               woxOrientation orientation, int offsetX, int offsetY);
    /// The leading rows and columns of a bitmap whose rows are rounded up to whole bytes. A requested dimension
    /// below 1 keeps all. `size` becomes that of the result, with a width that fills the last byte of a row.
    static woxBytes trimDIBImage(woxByteSpan bits, int bitsPerPixel, tagSIZE* size, tagSIZE requested);

private:
    static constexpr unsigned bitRun(int position, int count) {
        if (count < 1 || count > 8 || position < 0 || position > 7) return 0;
        return (0xFF00u >> count & 0xFFu) >> position;
    }

    static inline char sTempFileName[24] = {};
    static inline void* iconvUTF16BEtoCP1252 = nullptr;
    static inline void* iconvUCS2toCP1252 = nullptr;
};
