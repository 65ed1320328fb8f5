#pragma once

// A CCITTFaxDecode decoder that does not give up where the library's does. It reads the whole encoded image from
// the stream below, lets the library's decoder decode it in memory and, when that decoder reports any error, decodes
// the same bytes again with the system's image library. Readers then get the rows of (width + 7) / 8 bytes, first
// row first, as from any decoder.
//
// The stream below is an image stream object: inline image data stays with the library's decoder, which alone finds
// where the data ends. The error record of the trial decode is process-wide, so one thread at a time uses the class.

#include <Error.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pdfext/woxFilterStream.h"

class woxImgProcessor;

class ZULCCITTFaxStream : public woxFilterStream {
public:
    static constexpr int kMaxColumns = 2147483643;

    /// The argument order of the library's decoder. Columns are kept within 1..2147483643.
    ZULCCITTFaxStream(Stream* below, int K, int endOfLine, int byteAlign, int columns, int rows, int endOfBlock,
                      int blackIs1);
    ~ZULCCITTFaxStream() override;

    StreamKind getKind() const override { return strCCITTFax; }
    /// Rewinds to the first decoded byte; a decoded image is not decoded again.
    void reset() override;
    int getChar() override;
    int lookChar() override;
    GooString* getPSFilter(int psLevel, const char* indent) override;

    int getEncoding() const { return k_; }
    bool getEndOfLine() const { return endOfLine_; }
    bool getEncodedByteAlign() const { return byteAlign_; }
    int getColumns() const { return columns_; }
    int getRows() const { return rows_; }
    bool getEndOfBlock() const { return endOfBlock_; }
    bool getBlackIs1() const { return blackIs1_; }
    /// Whether the library's decoder made the decoded data (rather than the image library).
    bool isDecodedByLibrary() const { return decodedByLibrary_; }

    /// Keeps the first message of the library's decoder after the record was cleared.
    static void xpdf_CCITTFaxDecodeError(void* data, ErrorCategory category, int position, char* message);

private:
    bool hasGetChars() override { return true; }
    int getChars(int count, unsigned char* buffer) override;

    void initialize();
    void cleanup();
    /// Whether decoded data is at hand, decoding it first when needed.
    bool ensureDecoded();
    int decodeImage();
    int64_t readImageBuffer();
    int decodeUsingXPDF();
    int decodeUsingTIL();
    /// Null after a failure, which it reports.
    std::unique_ptr<woxImgProcessor> getImgProcessorInstance();
    void callError(int code, const std::string& message);
    void dropDecoded();
    /// The delivered byte at a position of the decoded image, white past the rows the decoder delivered.
    uint8_t decodedByte(size_t at) const;
    uint8_t deliver(uint8_t byte) const { return decodedByLibrary_ || blackIs1_ ? byte : static_cast<uint8_t>(~byte); }
    static void clearErrorRecord();
    static std::string errorRecordText(const char* leading, int code, const char* message, int messagePrecision);

    int k_;
    bool endOfLine_;
    bool byteAlign_;
    int columns_;
    int rows_;
    bool endOfBlock_;
    bool blackIs1_;
    int width_ = 0;
    int height_ = 0;
    static constexpr uint8_t kWhiteRows = 0xFF;

    /// The rows that the decoder delivered; `decodedSize_` is the whole image, 0 while undecoded.
    std::vector<uint8_t> decoded_;
    size_t decodedSize_ = 0;
    std::vector<uint8_t> encoded_;
    bool encodedHeld_ = false;
    bool error_ = false;
    /// False when the dictionary gave no usable size: the stream then never delivers data.
    bool sizeValid_ = true;
    size_t position_ = 0;
    bool decodedByLibrary_ = true;

    static int bCCITTFaxDecodeError;
    static int iCCITTFaxDecodeErrorCode;
    static std::string sCCITTFaxDecodeErrMsg;
};
