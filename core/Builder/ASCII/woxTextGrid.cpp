#include "core/Builder/ASCII/woxTextGrid.h"

#include <algorithm>
#include <iterator>

#include "core/Base/woxDiagnostics.h"

namespace {

constexpr int64_t kMaxCells = int64_t{1} << 28;
constexpr char kBlank = ' ';
constexpr char kMark = '~';

std::string_view withoutTrailingSpace(std::string_view row) {
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!row.empty() && isSpace(row.back())) row.remove_suffix(1);
    return row;
}

}  // namespace

void woxTextGrid::reset(int64_t columns, int64_t rows) {
    if (columns <= 0 || rows <= 0) columns = rows = 0;
    if (rows > 0 && columns > kMaxCells / rows) {
        throwMessage(ErrorId::MemoryAllocation, "The page is too large for ASCII output");
    }
    columns_ = columns;
    rows_ = rows;
    cells_.assign(columns * rows, kBlank);
}

woxTextGrid::Path woxTextGrid::pathOf(size_t length, const Place& place) const {
    const auto count = static_cast<int64_t>(length);
    const int64_t start = columns_ * place.row + place.column;
    const int64_t size = std::ssize(cells_);
    if (size == 0) return {false, 0, 0};

    switch (place.orientation) {
    case woxOrientation::Deg90: return {start < size && start - count * columns_ >= 0, start, -columns_};
    case woxOrientation::Deg180: return {start >= 0 && start + count < size, start + count, -1};
    case woxOrientation::Deg270: return {start >= 0 && start + count * columns_ <= size, start, columns_};
    default: return {start >= 0 && start + count <= size, start, 1};
    }
}

woxTextGrid::Place woxTextGrid::nearestFit(Place place, size_t length) const {
    const auto count = static_cast<int64_t>(length);
    const int64_t size = std::ssize(cells_);
    if (place.orientation != woxOrientation::Deg0 || size == 0 || count > size) return place;
    place.row = std::clamp<int64_t>(place.row, 0, rows_ - 1);
    const int64_t start = std::clamp<int64_t>(columns_ * place.row + place.column, 0, size - count);
    return {start % columns_, start / columns_, place.orientation};
}

bool woxTextGrid::write(std::string_view text, const Place& place) {
    auto [fits, cell, step] = pathOf(text.size(), place);
    if (!fits) return false;

    const bool vertical = place.orientation == woxOrientation::Deg90 || place.orientation == woxOrientation::Deg270;
    for (const char character : text) {
        if (vertical) {
            cells_[cell] = character == '-' ? '|' : character;
        } else if (cells_[cell] == kBlank) {
            cells_[cell] = character;
        }
        cell += step;
    }
    return true;
}

bool woxTextGrid::mark(size_t length, const Place& place) {
    auto [fits, cell, step] = pathOf(length, place);
    if (!fits) return false;

    for (size_t i = 0; i < length; ++i, cell += step) {
        if (cells_[cell] == kMark) return false;
        cells_[cell] = kMark;
    }
    return true;
}

woxTextGrid::Extent woxTextGrid::appendLines(std::string& text, int blankRowLimit) const {
    Extent extent;
    int blankRows = 0;
    for (int64_t row = 0; row < rows_; ++row) {
        if (blankRows > blankRowLimit) {
            if (extent.lineCount > 0) {
                text += '\n';
                ++extent.lineCount;
            }
            blankRows = 0;
        }

        const std::string_view line = withoutTrailingSpace(std::string_view(cells_).substr(row * columns_, columns_));
        if (line.empty()) {
            ++blankRows;
            continue;
        }
        text.append(line) += '\n';
        blankRows = 0;
        ++extent.lineCount;
        extent.longestLine = std::max(extent.longestLine, static_cast<int>(line.size()));
    }
    return extent;
}
