#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <numeric>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "deplibs/wox/common/woxChecked.h"

namespace {

constexpr woxGOCAOrderCount kSolidLine = {.orders = 1, .bytes = 10};
constexpr woxGOCAOrderCount kConsecutiveSolidLine = {.orders = 1, .bytes = 6};
constexpr int64_t kOrdersPerStep = 2;
constexpr int64_t kFirstStepBytes = 12;

using Pattern = std::span<const float>;

const char* yesOrNo(bool value) {
    return value ? "Y" : "N";
}

double periodOf(Pattern pattern) {
    return std::accumulate(pattern.begin(), pattern.end(), 0.0);
}

bool advances(Pattern pattern) {
    const double period = periodOf(pattern);
    return period > 0 && std::isfinite(period);
}

/// Whether a step that ends exactly at the goal is the last.
enum class Stop { AtGoal, BeyondGoal };

bool isDone(double remaining, Stop stop) {
    return stop == Stop::AtGoal ? remaining <= 0 : remaining < 0;
}

struct Arrival {
    double steps = 0;
    size_t lastIndex = 0;
    double overshoot = 0;
};

/// Follows a pattern that advances, from one of its lengths on, for a distance. Whole periods are counted by
/// division, because a tiny dash on a long line would take millions of steps.
Arrival follow(Pattern pattern, size_t first, double distance, Stop stop) {
    const size_t size = pattern.size();
    const double period = periodOf(pattern);

    // With negative lengths, a period reaches further than it advances.
    double reach = period;
    double sum = 0;
    for (size_t i = 0; i < size; ++i) reach = std::max(reach, sum += pattern[(first + i) % size]);

    Arrival arrival;
    if (distance > reach) {
        const double rest = std::fmod(distance - reach, period);
        arrival.steps = std::round((distance - reach - rest) / period) * static_cast<double>(size);
        distance = reach + rest;
    }
    // Two periods are left at most; the bound holds even where rounding keeps the distance from shrinking.
    for (size_t i = 0; i <= 2 * size; ++i) {
        arrival.lastIndex = (first + i) % size;
        ++arrival.steps;
        distance -= pattern[arrival.lastIndex];
        if (isDone(distance, stop)) break;
    }
    arrival.overshoot = -distance;
    return arrival;
}

/// The way along a dashed line, in steps of one dash or gap.
class DashWalk {
public:
    explicit DashWalk(const woxLineObject& line)
        : line_(line),
          pattern_(line.getDashArray()),
          firstStep_(woxLineObject::getDashLength(pattern_, line.getDashStartPos()).value_or(kBeforePattern)),
          start_(line.getAbsolutePos()),
          end_(line.getLineTo()),
          swapped_(isHorizontal() ? start_.x > end_.x : isVertical() && start_.y > end_.y) {
        if (swapped_) std::swap(start_, end_);
    }

    int32_t countSteps() const {
        const Stop stop = isDiagonal() ? Stop::BeyondGoal : Stop::AtGoal;
        const double remaining = length() - firstStep_.length;
        if (!std::isfinite(remaining) || isDone(remaining, stop)) return 1;
        return saturatingCast<int32_t>(1 + follow(pattern_, firstStep_.index + 1, remaining, stop).steps);
    }

    void log(int32_t steps) const {
        logStart();
        double walked = 0;
        for (int32_t step = 0; step < steps; ++step) {
            const size_t index = (static_cast<size_t>(firstStep_.index) + step) % pattern_.size();
            const float stepLength = step == 0 ? firstStep_.length : pattern_[index];
            walked += stepLength;
            logStep(static_cast<int>(index), stepLength, walked, step + 1 == steps);
        }

        const _woxFloatPoint from = line_.getAbsolutePos();
        const _woxFloatPoint to = line_.getLineTo();
        theLog().log(
            "\n\t@(%.2f,%.2f)> Hline=%s, Vline=%s, GOCA Order Count:%d  StartPos=(%.2f,%.2f), EndPos=(%.2f,%.2f), "
            "RF=%s",
            from.x, from.y, yesOrNo(isHorizontal()), yesOrNo(isVertical()),
            saturatingCast<int>(static_cast<double>(steps * kOrdersPerStep)), from.x, from.y, to.x, to.y,
            yesOrNo(line_.hasTobeRasterized()));
    }

private:
    /// The first step of a line whose start position is negative.
    static constexpr woxLineObject::DashPosition kBeforePattern = {.length = -1, .index = 0};

    bool isHorizontal() const { return start_.y == end_.y; }
    bool isVertical() const { return !isHorizontal() && start_.x == end_.x; }
    bool isDiagonal() const { return !isHorizontal() && !isVertical(); }
    double dx() const { return double{end_.x} - start_.x; }
    double dy() const { return double{end_.y} - start_.y; }
    double length() const { return std::hypot(dx(), dy()); }
    /// Between the line and the x axis, whichever way the line runs.
    double slope() const { return std::atan2(std::abs(dy()), std::abs(dx())); }

    const char* diagonalName() const {
        if (dx() > 0) return dy() > 0 ? "LRTBLine" : "LRBTLine";
        return dy() > 0 ? "RLTBLine1" : "RLBTLine1";
    }

    void logStart() const {
        const auto [x, y] = line_.getAbsolutePos();
        const char* startsLine = yesOrNo(!line_.isConsecutive());
        const char* rasterized = yesOrNo(line_.hasTobeRasterized());
        if (isDiagonal()) {
            theLog().log(
                "\n\t@(%.2f,%.2f)> %s, StartPos=(%.2f,%.2f), EndPos=(%.2f,%.2f), Angle=%0.2f, Cos=%0.2f, Sin=%0.2f, "
                "StartLine=%s RF=%s",
                x, y, diagonalName(), start_.x, start_.y, end_.x, end_.y, slope() * 180 / std::numbers::pi,
                std::cos(slope()), std::sin(slope()), startsLine, rasterized);
        } else {
            theLog().log(
                "\n\t@(%.2f,%.2f)> %s, StartPos=(%.2f,%.2f), EndPos=(%.2f,%.2f), StartLine=%s, PointsSwapped=%s, RF=%s",
                x, y, isHorizontal() ? "Hline" : "Vline", start_.x, start_.y, end_.x, end_.y, startsLine,
                yesOrNo(swapped_), rasterized);
        }
    }

    void logStep(int index, float stepLength, double walked, bool last) const {
        const double base = walked * std::cos(slope());
        const double opposite = walked * std::sin(slope());
        const double x = last ? end_.x : start_.x + (dx() < 0 ? -base : base);
        const double y = last ? end_.y : start_.y + (dy() < 0 ? -opposite : opposite);
        if (isDiagonal()) {
            theLog().log(
                "\n\t\tDashArrayIndex=%d, DashLen=%0.2f, Hypotenuse=%0.2f Base=%02.f, OPSide=%0.2f "
                "NextPoint=%0.2f,%0.2f, LastPoint=%s",
                index, stepLength, walked, base, opposite, x, y, yesOrNo(last));
        } else {
            theLog().log("\n\t\tDashArrayIndex=%d, DashLen=%0.2f, NextPoint=%0.2f,%0.2f, LastPoint=%s", index,
                         stepLength, x, y, yesOrNo(last));
        }
    }

    const woxLineObject& line_;
    Pattern pattern_;
    woxLineObject::DashPosition firstStep_;
    _woxFloatPoint start_;
    _woxFloatPoint end_;
    bool swapped_;
};

template <typename Length>
std::vector<float> toPattern(const Length* lengths, int count) {
    return lengths && count > 0 ? std::vector<float>(lengths, lengths + count) : std::vector<float>();
}

}  // namespace

void woxLineObject::setDashArray(const float* lengths, int count) {
    setPattern(toPattern(lengths, count));
}

void woxLineObject::setDashArray(const double* lengths, int count) {
    setPattern(toPattern(lengths, count));
}

void woxLineObject::setPattern(std::vector<float> pattern) {
    if (pattern.empty()) {
        dashes_.reset();
    } else {
        dashes_.edit() = std::move(pattern);
    }
}

std::span<const int> woxLineObject::getDashSpec(LineType type) {
    static constexpr int kDotted[] = {0, 2};
    static constexpr int kShortDashed[] = {3, 3};
    static constexpr int kDashDot[] = {6, 4, 0, 4};
    static constexpr int kDoubleDotted[] = {0, 3, 0, 7};
    static constexpr int kLongDashed[] = {8, 3};
    static constexpr int kDashDoubleDot[] = {6, 3, 0, 3, 0, 3};

    switch (type) {
    case LineType::Dotted: return kDotted;
    case LineType::ShortDashed: return kShortDashed;
    case LineType::DashDot: return kDashDot;
    case LineType::DoubleDotted: return kDoubleDotted;
    case LineType::LongDashed: return kLongDashed;
    case LineType::DashDoubleDot: return kDashDoubleDot;
    default: return {};
    }
}

std::optional<woxLineObject::DashPosition> woxLineObject::getDashLength(std::span<const float> pattern, int start) {
    if (start < 0 || !advances(pattern)) return std::nullopt;
    const Arrival arrival = follow(pattern, 0, start, Stop::BeyondGoal);
    return DashPosition{static_cast<float>(arrival.overshoot), static_cast<int>(arrival.lastIndex)};
}

woxGOCAOrderCount woxLineObject::getGOCAOrderCount(const woxIni& settings) const {
    if (!advances(getDashArray())) return consecutive_ ? kConsecutiveSolidLine : kSolidLine;

    const DashWalk walk(*this);
    const int32_t steps = walk.countSteps();
    if (settings.isDevTest() && logWants(LogFlag::Any)) walk.log(steps);
    return {.orders = steps * kOrdersPerStep, .bytes = consecutive_ ? 0 : kFirstStepBytes};
}
