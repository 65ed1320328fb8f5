#pragma once

#include <initializer_list>
#include <vector>

/// Says which bit of which codeword each data module of an ECC200 symbol shows (ISO/IEC 16022, annex F).
class woxDataMatrixPlacement {
public:
    /// Every other entry is ten times the number of a codeword plus the number of a bit. Both count from 1, and bit 1
    /// is the highest.
    enum FixedEntry : int { kLight = 0, kDark = 1 };

    /// The size is that of the data regions together, without their borders.
    woxDataMatrixPlacement(int rows, int columns);

    int at(int row, int column) const { return entries_[row * columns_ + column]; }

private:
    struct Cell {
        int row;
        int column;
    };

    void ECC200();
    void module(Cell cell, int bit);
    void place(std::initializer_list<Cell> cells);
    void utah(int row, int column);
    void corner1();
    void corner2();
    void corner3();
    void corner4();
    bool isFree(int row, int column) const;

    int rows_;
    int columns_;
    int codeword_ = 0;
    std::vector<int> entries_;
};
