#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Base/woxGeometry.h"

/// The character cells of one page of ASCII output.
///
/// Only the grid as a whole has edges: a run that passes the end of its row goes on in the next one.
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
    int64_t columns() const { return columns_; }
    int64_t rows() const { return rows_; }

    /// A horizontal run yields to what is there, a vertical one replaces it. False for a run that does not fit.
    bool write(std::string_view text, const Place& place);
    /// The place nearest to `place` where a horizontal run of `length` cells fits: in the last row for a place below
    /// it, and back from the end of the grid for a run that would pass it. Any other place stays.
    Place nearestFit(Place place, size_t length) const;
    /// Only marks the cells of a run. False, too, when it meets a cell that is marked already.
    bool mark(size_t length, const Place& place);

    /// Appends the rows that are not blank, and one empty line for each stretch of more than `blankRowLimit` that are.
    Extent appendLines(std::string& text, int blankRowLimit) const;

private:
    /// The cells `first`, `first + step` and so on.
    struct Path {
        bool fits;
        int64_t first;
        int64_t step;
    };

    Path pathOf(size_t length, const Place& place) const;

    int64_t columns_ = 0;
    int64_t rows_ = 0;
    std::string cells_;
};
