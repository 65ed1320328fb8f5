#include "core/DataStructures/Barcode/woxDataMatrixPlacement.h"

woxDataMatrixPlacement::woxDataMatrixPlacement(int rows, int columns)
    : rows_(rows), columns_(columns), entries_(rows * columns, kLight) {
    ECC200();
}

void woxDataMatrixPlacement::ECC200() {
    int row = 4;
    int column = 0;
    do {
        if (row == rows_ && column == 0) corner1();
        if (row == rows_ - 2 && column == 0 && columns_ % 4 != 0) corner2();
        if (row == rows_ - 2 && column == 0 && columns_ % 8 == 4) corner3();
        if (row == rows_ + 4 && column == 2 && columns_ % 8 == 0) corner4();

        // Up to the right, and on the next diagonal down to the left.
        do {
            if (isFree(row, column)) utah(row, column);
            row -= 2;
            column += 2;
        } while (row >= 0 && column < columns_);
        row += 1;
        column += 3;
        do {
            if (isFree(row, column)) utah(row, column);
            row += 2;
            column -= 2;
        } while (row < rows_ && column >= 0);
        row += 3;
        column += 1;
    } while (row < rows_ || column < columns_);

    // In some sizes four modules of the lower right corner are left over.
    if (isFree(rows_ - 1, columns_ - 1)) entries_.back() = entries_[entries_.size() - columns_ - 2] = kDark;
}

bool woxDataMatrixPlacement::isFree(int row, int column) const {
    return row >= 0 && row < rows_ && column >= 0 && column < columns_ && at(row, column) == kLight;
}

/// What lies beyond the top or the left edge comes in at the opposite one.
void woxDataMatrixPlacement::module(Cell cell, int bit) {
    if (cell.row < 0) cell = {cell.row + rows_, cell.column + 4 - (rows_ + 4) % 8};
    if (cell.column < 0) cell = {cell.row + 4 - (columns_ + 4) % 8, cell.column + columns_};
    entries_[cell.row * columns_ + cell.column] = 10 * codeword_ + bit;
}

void woxDataMatrixPlacement::place(std::initializer_list<Cell> cells) {
    ++codeword_;
    int bit = 0;
    for (const Cell cell : cells) module(cell, ++bit);
}

// clang-format off
void woxDataMatrixPlacement::utah(int row, int column) {
    place({{row - 2, column - 2}, {row - 2, column - 1},
           {row - 1, column - 2}, {row - 1, column - 1}, {row - 1, column},
           {row,     column - 2}, {row,     column - 1}, {row,     column}});
}

void woxDataMatrixPlacement::corner1() {
    place({{rows_ - 1, 0}, {rows_ - 1, 1}, {rows_ - 1, 2},
           {0, columns_ - 2}, {0, columns_ - 1}, {1, columns_ - 1}, {2, columns_ - 1}, {3, columns_ - 1}});
}

void woxDataMatrixPlacement::corner2() {
    place({{rows_ - 3, 0}, {rows_ - 2, 0}, {rows_ - 1, 0},
           {0, columns_ - 4}, {0, columns_ - 3}, {0, columns_ - 2}, {0, columns_ - 1}, {1, columns_ - 1}});
}

void woxDataMatrixPlacement::corner3() {
    place({{rows_ - 3, 0}, {rows_ - 2, 0}, {rows_ - 1, 0},
           {0, columns_ - 2}, {0, columns_ - 1}, {1, columns_ - 1}, {2, columns_ - 1}, {3, columns_ - 1}});
}

void woxDataMatrixPlacement::corner4() {
    place({{rows_ - 1, 0}, {rows_ - 1, columns_ - 1},
           {0, columns_ - 3}, {0, columns_ - 2}, {0, columns_ - 1},
           {1, columns_ - 3}, {1, columns_ - 2}, {1, columns_ - 1}});
}
// clang-format on
