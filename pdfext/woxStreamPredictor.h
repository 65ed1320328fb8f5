#pragma once

// Undoes the PNG and TIFF predictors of Flate and LZW data, row by row, as PDF defines them: Predictor 2 is the TIFF
// predictor, 10 and above is PNG with a filter type byte in front of each row, any other value but 1 passes rows
// through unchanged.
//
// The predictor pulls the decoded bytes from its source, which must outlive it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class woxStreamPredictor {
public:
    /// Reads up to the span's size, answers how many bytes it read; fewer only at the end of the data.
    using Source = std::function<size_t(std::span<uint8_t>)>;

    /// Whether the parameters describe rows that can be predicted; the decoder uses no predictor otherwise.
    static bool isValid(int predictor, int columns, int colors, int bitsPerComponent);

    /// The parameters must be valid.
    woxStreamPredictor(Source source, int predictor, int columns, int colors, int bitsPerComponent);

    /// Back to the first row; the caller rewinds the source.
    void reset();
    /// The next byte, or -1 at the end.
    int getChar();
    int lookChar();
    /// Up to `out.size()` bytes; fewer only at the end.
    size_t read(std::span<uint8_t> out);

    int getPredictor() const { return predictor_; }
    int getWidth() const { return width_; }
    int getCompPerPixel() const { return colors_; }
    int getBitsPerComp() const { return bits_; }
    int getCompPerLine() const { return width_ * colors_; }
    int getBytesPerPixel() const { return static_cast<int>(pixelBytes_); }
    /// The bytes of one predicted row, with the left padding of one pixel.
    int getBytesPerLine() const { return static_cast<int>(rowBytes_); }

private:
    bool nextRow();
    /// The predicted bytes of the next row into `raw_`; fewer than a row only at the end of the data.
    size_t readRow();
    void undoPNG(int filterType, size_t end);
    /// The same for pixels of `Width` bytes.
    template <size_t Width>
    void undoPNGOfWidth(int filterType, size_t end);
    void undoTIFF(size_t end);

    Source source_;
    int predictor_;
    int width_;
    int colors_;
    int bits_;
    size_t pixelBytes_;
    size_t rowBytes_;
    /// The current row after `pixelBytes_` zero bytes, so that the left neighbour of the first pixel is 0. It holds
    /// the longest row read so far, which the next row sees as the row above.
    std::vector<uint8_t> row_;
    std::vector<uint8_t> raw_;
    std::vector<uint8_t> above_;
    size_t position_;
    size_t end_;
};
