#pragma once

#include <array>
#include <compare>
#include <cstdint>

namespace zpdf {

/// Names an object of the file. It can be used before the object is written.
struct Ref {
    uint32_t number = 0;

    explicit operator bool() const { return number != 0; }
    auto operator<=>(const Ref&) const = default;
};

struct Point {
    double x = 0;
    double y = 0;

    bool operator==(const Point&) const = default;
};

struct Rect {
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
};

/// Maps (x, y) to (a x + c y + e, b x + d y + f).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double x, double y) { return {x, 0, 0, y, 0, 0}; }
    /// Counter-clockwise; exact for quarter turns.
    static Matrix rotation(double degrees);

    /// This mapping followed by the next.
    Matrix then(const Matrix& next) const;
    Point apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
};

/// The value is the number of components.
enum class ColorSpace { Gray = 1, RGB = 3, CMYK = 4 };

/// Components run from 0 to 1. The default is black.
struct Color {
    ColorSpace space = ColorSpace::Gray;
    std::array<double, 4> components{};

    static Color gray(double level) { return {ColorSpace::Gray, {level}}; }
    static Color rgb(double red, double green, double blue) { return {ColorSpace::RGB, {red, green, blue}}; }
    static Color cmyk(double c, double m, double y, double k) { return {ColorSpace::CMYK, {c, m, y, k}}; }

    bool operator==(const Color&) const = default;
};

/// The minor number of PDF 1.x.
enum class Version { v1_1 = 1, v1_2, v1_3, v1_4, v1_5, v1_6, v1_7 };

}  // namespace zpdf
