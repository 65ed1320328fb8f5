#include "core/Builder/ASCII/woxTextGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "core/Base/woxDiagnostics.h"

namespace {

constexpr int64_t kMaxCells = int64_t{1} << 28;
constexpr char kBlank = ' ';
constexpr char kMark = '~';

std::string_view withoutTrailingSpace(std::string_view row) {
    // Most cells of a page are blank: whole words of spaces go first.
    constexpr uint64_t kSpaces = 0x0101010101010101ULL * static_cast<unsigned char>(kBlank);
    uint64_t word = 0;
    while (row.size() >= sizeof word) {
        std::memcpy(&word, row.data() + row.size() - sizeof word, sizeof word);
        if (word != kSpaces) break;
        row.remove_suffix(sizeof word);
    }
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
    pageColumns_ = columns_ = columns;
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

bool woxTextGrid::fitsRow(size_t length, const Place& place) {
    const int64_t end = place.column + static_cast<int64_t>(length);
    if (place.row < 0 || place.row >= rows_ || place.column < 0) return false;
    if (end <= columns_) return true;
    if (end > kMaxCells / rows_) return false;
    // Widened by half as much again at least, so that runs set one glyph at a time past the page's edge copy the grid
    // a few times rather than once for each glyph. The rows are written without their trailing blanks.
    const int64_t columns = std::min(std::max(end, columns_ + columns_ / 2), kMaxCells / rows_);
    std::string wider(columns * rows_, kBlank);
    for (int64_t row = 0; row < rows_; ++row) {
        std::copy_n(cells_.begin() + row * columns_, columns_, wider.begin() + row * columns);
    }
    cells_ = std::move(wider);
    columns_ = columns;
    return true;
}

int64_t woxTextGrid::columnClearOfText(const Place& place, std::string_view text) const {
    if (place.row < 0 || place.row >= rows_ || place.column < 0) return place.column;
    const std::string_view row = std::string_view(cells_).substr(place.row * columns_, columns_);
    const auto taken = [&](int64_t column) { return column < columns_ && row[column] != kBlank; };
    const auto length = std::ssize(text);
    // A bold or a shadow that prints a run twice, a little apart.
    bool overprints = true;
    for (int64_t i = 0; i < length && overprints; ++i) {
        overprints = !taken(place.column + i) || text[i] == kBlank || row[place.column + i] == text[i];
    }
    if (overprints) return place.column;
    // Beyond the row's end there is no text.
    int64_t column = place.column;
    while (column < columns_) {
        const int64_t end = std::min(column + length, columns_);
        int64_t cell = column;
        while (cell < end && !taken(cell)) ++cell;
        if (cell == end) break;
        while (taken(cell)) ++cell;
        column = cell + 1;
    }
    return column;
}

bool woxTextGrid::write(std::string_view text, const Place& place) {
    if (place.orientation == woxOrientation::Deg0 && !fitsRow(text.size(), place)) return false;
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

bool woxTextGrid::appendLinesAtPitch(std::string& text, int64_t nearest, Extent& extent) const {
    // Lines at single spacing lie a pitch apart, give or take the unit that their baselines are rounded to.
    constexpr double kSingleSpacing = 1.5;
    std::vector<std::pair<int64_t, std::string_view>> lines;
    for (int64_t row = 0; row < rows_; ++row) {
        const std::string_view line = withoutTrailingSpace(std::string_view(cells_).substr(row * columns_, columns_));
        if (!line.empty()) lines.emplace_back(row, line);
    }
    int64_t least = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        const int64_t gap = lines[i].first - lines[i - 1].first;
        least = least == 0 ? gap : std::min(least, gap);
    }
    if (least != 0 && least < nearest) return false;
    double spaced = 0;
    int singles = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        const int64_t gap = lines[i].first - lines[i - 1].first;
        if (static_cast<double>(gap) < kSingleSpacing * static_cast<double>(least)) {
            spaced += static_cast<double>(gap);
            ++singles;
        }
    }
    const double pitch = singles > 0 ? spaced / singles : 1;

    extent = {};
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            const auto gap = static_cast<double>(lines[i].first - lines[i - 1].first);
            const int64_t blanks = std::max<int64_t>(0, std::llround(gap / pitch) - 1);
            text.append(static_cast<size_t>(blanks), '\n');
            extent.lineCount += static_cast<int>(blanks);
        }
        text.append(lines[i].second) += '\n';
        ++extent.lineCount;
        extent.longestLine = std::max(extent.longestLine, static_cast<int>(lines[i].second.size()));
    }
    return true;
}
