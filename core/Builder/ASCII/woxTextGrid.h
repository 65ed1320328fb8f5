#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Base/woxGeometry.h"

/// The character cells of one page of ASCII output.
///
/// A horizontal run that passes the end of its row widens the grid, rather than going on in the next row among the
/// letters of another line. For the marks of the information mode only the grid as a whole has edges.
class woxTextGrid {
public:
    /// Where a run starts, and which way it reads, counter-clockwise.
    struct Place {
        int64_t column = 0;
        int64_t row = 0;
        woxOrientation orientation = woxOrientation::Deg0;
    };

    struct Extent {
        int longestLine = 0;
        int lineCount = 0;
    };

    /// Makes it blank. Raises E100 for more cells than any page could use.
    void reset(int64_t columns, int64_t rows);
    /// The columns it was made with, which widening does not change.
    int64_t columns() const { return pageColumns_; }
    int64_t rows() const { return rows_; }

    /// A horizontal run yields to what is there, a vertical one replaces it. False for a run that does not fit.
    bool write(std::string_view text, const Place& place);
    /// The column from which a horizontal run meets no other text of its row: `place`'s own where it meets none or
    /// only prints the same letters over it, else the second column past the text that it would run into.
    int64_t columnClearOfText(const Place& place, std::string_view text) const;
    /// Only marks the cells of a run. False, too, when it meets a cell that is marked already.
    bool mark(size_t length, const Place& place);

    /// Appends the rows that are not blank, and one empty line for each stretch of more than `blankRowLimit` that are.
    Extent appendLines(std::string& text, int blankRowLimit) const;
    /// For rows of one unit each, which hold the lines at their baselines: appends the rows that are not blank, with
    /// an empty line for each further line pitch between two of them. Nothing, and false, where two of them are fewer
    /// than `nearest` rows apart, too close to tell a pitch.
    bool appendLinesAtPitch(std::string& text, int64_t nearest, Extent& extent) const;

private:
    /// The cells `first`, `first + step` and so on.
    struct Path {
        bool fits;
        int64_t first;
        int64_t step;
    };

    Path pathOf(size_t length, const Place& place) const;
    /// Whether a horizontal run of `length` cells fits into its row, once the grid is widened for it.
    bool fitsRow(size_t length, const Place& place);

    int64_t pageColumns_ = 0;
    int64_t columns_ = 0;  ///< Of each row in `cells_`.
    int64_t rows_ = 0;
    std::string cells_;
};
