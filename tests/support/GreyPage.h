#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/Process.h"

namespace test {

/// A grey page as `pdftoppm -gray` and `convert` write it: an 8-bit PGM file.
class GreyPage {
public:
    explicit GreyPage(const std::string& pgm) {
        std::istringstream in(pgm);
        std::string magic;
        int maximum = 0;
        // A comment, such as the image description that `convert` copies from a TIFF, may follow the magic number.
        in >> magic >> std::ws;
        while (in.peek() == '#') in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        in >> width_ >> height_ >> maximum;
        in.get();
        data_ = pgm.substr(static_cast<size_t>(in.tellg()));
        if (magic != "P5" || maximum != 255 || data_.size() < static_cast<size_t>(width_) * height_) {
            throw std::runtime_error("not an 8-bit grey page");
        }
    }

    bool isInk(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_ && static_cast<uint8_t>(data_[y * width_ + x]) < 128;
    }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_ = 0, height_ = 0;
    std::string data_;
};

/// The squares of `side` pixels that have ink on the page.
inline std::set<std::pair<int, int>> inkedSquares(const GreyPage& page, int side = 8) {
    std::set<std::pair<int, int>> squares;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (page.isInk(x, y)) squares.emplace(x / side, y / side);
        }
    }
    return squares;
}

/// How many squares of `side` pixels have ink on one of two pages of one size and none on the other: a judge of where
/// things stand that does not mind how their edges are drawn.
inline long differingSquares(const GreyPage& a, const GreyPage& b, int side = 8) {
    const std::set<std::pair<int, int>> inkOfA = inkedSquares(a, side), inkOfB = inkedSquares(b, side);
    std::vector<std::pair<int, int>> either;
    std::set_symmetric_difference(inkOfA.begin(), inkOfA.end(), inkOfB.begin(), inkOfB.end(),
                                  std::back_inserter(either));
    return static_cast<long>(either.size());
}

/// How many squares of `side` pixels have ink on the original and none on the copy: what the copy lost.
inline long lostSquares(const GreyPage& original, const GreyPage& copy, int side = 8) {
    const std::set<std::pair<int, int>> inkOfOriginal = inkedSquares(original, side),
                                        inkOfCopy = inkedSquares(copy, side);
    std::vector<std::pair<int, int>> lost;
    std::ranges::set_difference(inkOfOriginal, inkOfCopy, std::back_inserter(lost));
    return static_cast<long>(lost.size());
}

/// The share of the ink of one page that ink on the other matches within a pixel: of a copy against its original, how
/// much of what it draws belongs there; of the original against the copy, how much of it the copy keeps.
inline double matchedInk(const GreyPage& from, const GreyPage& to) {
    long ink = 0, matched = 0;
    for (int y = 0; y < from.height(); ++y) {
        for (int x = 0; x < from.width(); ++x) {
            if (!from.isInk(x, y)) continue;
            ++ink;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) near = to.isInk(x + dx, y + dy);
            }
            matched += near ? 1 : 0;
        }
    }
    return ink == 0 ? 0.0 : static_cast<double>(matched) / static_cast<double>(ink);
}

/// The F1 score of the ink of a page against the ink wanted, each pixel matched by ink within a pixel of it on the
/// other page: 1 for the same look, far less for lost or misplaced glyphs.
inline double inkScore(const GreyPage& drawn, const GreyPage& wanted) {
    const double recall = matchedInk(wanted, drawn), precision = matchedInk(drawn, wanted);
    return recall + precision > 0 ? 2 * recall * precision / (recall + precision) : 0;
}

/// The grey page of a picture file of any format that `convert` reads.
inline GreyPage greyPictureOf(const std::string& picture) {
    return GreyPage(outputOf({"convert", picture, "-strip", "-colorspace", "Gray", "-depth", "8", "pgm:-"}));
}

/// The grey page of a PDF's first page as `pdftoppm` draws it, at 72 pixels per inch.
inline GreyPage greyPdfPageOf(const std::string& pdf) {
    return GreyPage(outputOf({"pdftoppm", "-gray", "-r", "72", "-singlefile", pdf}));
}

/// The column of a page's leftmost ink, -1 on a blank page.
inline int leftmostInk(const GreyPage& page) {
    for (int x = 0; x < page.width(); ++x) {
        for (int y = 0; y < page.height(); ++y) {
            if (page.isInk(x, y)) return x;
        }
    }
    return -1;
}

/// The column of a page's rightmost ink, -1 on a blank page.
inline int rightmostInk(const GreyPage& page) {
    for (int x = page.width() - 1; x >= 0; --x) {
        for (int y = 0; y < page.height(); ++y) {
            if (page.isInk(x, y)) return x;
        }
    }
    return -1;
}

}  // namespace test
