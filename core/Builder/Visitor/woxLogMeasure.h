#pragma once

// What the visitor's log lines have in common.

/// Turns measures in some units per inch into the millimetres that the log gives beside each.
class woxMillimetres {
public:
    /// Without a resolution, a unit counts as an inch.
    explicit woxMillimetres(double resolution) : resolution_(resolution != 0 ? resolution : 1) {}

    double operator()(double units) const { return units * 25.4 / resolution_; }

private:
    double resolution_;
};

constexpr const char* orNoName(const char* name) {
    return name ? name : "No Name";
}

constexpr const char* orUnknown(const char* text) {
    return text ? text : "Unknown";
}
