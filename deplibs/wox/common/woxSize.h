#pragma once

/// A width and a height.
struct tagSIZE {
    long cx = 0;
    long cy = 0;

    bool operator==(const tagSIZE&) const = default;
};
