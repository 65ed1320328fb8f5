#include "deplibs/wox/libioca/General/woxIBMMMRDecoder.h"

#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/libioca/General/woxCCITT.h"
#include "deplibs/wox/libioca/General/woxIOCARecords.h"
#include "deplibs/wox/libioca/General/woxIOCATrace.h"

namespace zioca {
namespace {

/// The rows delivered to the caller's buffer.
class RowOutput {
public:
    RowOutput(uint8_t* out, int width) : out_(out), rowBytes_(bytesPerRow(width, 1)) {}

    void append(const _woxCCITT& decoder) {
        decoder.fillRuns(out_ + length());
        ++rows_;
    }

    int rows() const { return rows_; }
    uint64_t length() const { return rows_ * rowBytes_; }

private:
    uint8_t* out_;
    uint64_t rowBytes_;
    int rows_ = 0;
};

/// Decodes the rows still missing, up to the first that fails.
int decodeRows(const _woxCCITT& decoder, RowOutput& output, int height, auto decodeRow) {
    while (output.rows() < height) {
        if (const int result = decodeRow(output.rows()); result != ZIOCA_DECODED) return result;
        output.append(decoder);
    }
    return ZIOCA_DECODED;
}

int toMmrResult(int result) {
    if (result == ZIOCA_DECODED) return result;
    return result == ZIOCA_NO_MEMORY ? ZIOCA_BAD_MMR_ARGUMENTS : ZIOCA_MMR_FAILED;
}

}  // namespace

int decodeIBMMMR(woxByteSpan data, const char* name, int width, int height, int fillOrder, uint8_t* out,
                 unsigned long* decodedLength, bool ignoreErrors, long* rowsDecoded) {
    *decodedLength = 0;
    *rowsDecoded = 0;
    if (!out || width < 0) {
        trace("woxIBMMMRDecoder:decompressIBMMMR() Invalid parameters passed to IBM MMR decompression.");
        return ZIOCA_BAD_MMR_ARGUMENTS;
    }
    _woxCCITT decoder(data, name, width, height, fillOrder, FaxDialect::IbmMmr);
    RowOutput output(out, width);
    if (const int result = decoder.decompressG3Line(0); result != ZIOCA_DECODED) return toMmrResult(result);
    output.append(decoder);
    *rowsDecoded = 1;
    if (decoder.skipEOL() != ZIOCA_DECODED) return ZIOCA_MMR_FAILED;

    const int result = decodeRows(decoder, output, height, [&](int row) { return decoder.decompressG4Line(row); });
    *rowsDecoded = output.rows();
    if (result == ZIOCA_DECODED || ignoreErrors) *decodedLength = output.length();
    return toMmrResult(result);
}

int decodeG4MMR(woxByteSpan data, const char* name, int width, int height, int fillOrder, uint8_t* out,
                unsigned long* decodedLength) {
    *decodedLength = 0;
    if (!out || width < 0) {
        trace("woxIBMMMRDecoder:decompressG4MMR() Invalid parameters passed to G4 decompression.");
        return ZIOCA_BAD_G4_ARGUMENTS;
    }
    _woxCCITT decoder(data, name, width, height, fillOrder, FaxDialect::Standard);
    RowOutput output(out, width);
    const int result = decodeRows(decoder, output, height, [&](int row) { return decoder.decompressG4Line(row); });
    if (result == ZIOCA_DECODED) *decodedLength = output.length();
    return result;
}

int decodeG31D(woxByteSpan data, const char* name, int width, int height, int fillOrder, uint8_t* out,
               unsigned long* decodedLength) {
    *decodedLength = 0;
    if (!out || width < 0) {
        trace("woxIBMMMRDecoder:decompressG31D() Invalid parameters passed to G31D decompression");
        return ZIOCA_BAD_G31D_ARGUMENTS;
    }
    _woxCCITT decoder(data, name, width, height, fillOrder, FaxDialect::Standard);
    RowOutput output(out, width);
    const int result = decodeRows(decoder, output, height, [&](int row) { return decoder.decompressG3Line(row); });
    if (result == ZIOCA_DECODED) *decodedLength = output.length();
    return result;
}

int findImageWidthFromMMRData(_woxIOCA* handle, woxByteSpan data, const char* name, int width, int height,
                              int fillOrder) {
    if (width < 0) return ZIOCA_BAD_MMR_ARGUMENTS;
    _woxCCITT decoder(data, name, width, height, fillOrder, FaxDialect::IbmMmr);
    if (handle && handle->pmCurrentTile && handle->pmCurrentTile->pmProps) {
        uint64_t& actualWidth = handle->pmCurrentTile->pmProps->ulActualWidth;
        actualWidth = width;
        if (handle->iState == State::ProbingWidth) decoder.reportWidthTo(&actualWidth);
    }
    return toMmrResult(decoder.decompressG3Line(0));
}

const char* getLastCCITTErrorMsg() {
    return _woxCCITT::lastError();
}

}  // namespace zioca
