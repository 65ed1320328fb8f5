#include "deplibs/wox/libimage/Kit/woxKitFilters.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace wox::kit {
namespace {

using std::numbers::pi;

/// The cubics of Mitchell and Netravali.
double cubic(double x, double b, double c) {
    if (x < 1) return (((12 - 9 * b - 6 * c) * x + (-18 + 12 * b + 6 * c)) * x * x + (6 - 2 * b)) / 6;
    return ((((-b - 6 * c) * x + (6 * b + 30 * c)) * x + (-12 * b - 48 * c)) * x + (8 * b + 24 * c)) / 6;
}

double sinc(double x) {
    return x == 0 ? 1 : std::sin(pi * x) / (pi * x);
}

double blackmanWindow(double x) {
    return 0.42 + 0.5 * std::cos(pi * x) + 0.08 * std::cos(2 * pi * x);
}

constexpr std::pair<WOXIMG_IPM, Kernel> kKernels[] = {
    {WOXIMG_IPM::Bilinear, {1, [](double x) { return 1 - x; }}},
    {WOXIMG_IPM::BSpline, {2, [](double x) { return cubic(x, 1, 0); }}},
    {WOXIMG_IPM::Bicubic, {2, [](double x) { return cubic(x, 0, 0.75); }}},
    {WOXIMG_IPM::Bicubic2, {2, [](double x) { return cubic(x, 0, 1); }}},
    {WOXIMG_IPM::Lanczos, {3, [](double x) { return sinc(x) * sinc(x / 3); }}},
    {WOXIMG_IPM::Box, {0.5, [](double) { return 1.0; }}},
    {WOXIMG_IPM::Hermite, {1, [](double x) { return cubic(x, 0, 0); }}},
    {WOXIMG_IPM::Hamming, {3, [](double x) { return sinc(x) * (0.54 + 0.46 * std::cos(pi * x / 3)); }}},
    {WOXIMG_IPM::Sinc, {4, sinc}},
    {WOXIMG_IPM::Blackman, {3, [](double x) { return sinc(x) * blackmanWindow(x / 3); }}},
    {WOXIMG_IPM::Bessel, {3.2383, [](double x) { return x == 0 ? pi / 4 : ::j1(pi * x) / (2 * x); }}},
    {WOXIMG_IPM::Gaussian, {2, [](double x) { return std::exp(-2 * x * x); }}},
    {WOXIMG_IPM::Quadratic, {1.5, [](double x) { return x < 0.5 ? 0.75 - x * x : (x - 1.5) * (x - 1.5) / 2; }}},
    {WOXIMG_IPM::Mitchell, {2, [](double x) { return cubic(x, 1.0 / 3, 1.0 / 3); }}},
    {WOXIMG_IPM::Catrom, {2, [](double x) { return cubic(x, 0, 0.5); }}},
};

}  // namespace

std::optional<Kernel> Kernel::of(WOXIMG_IPM filter) {
    for (const auto& [id, kernel] : kKernels) {
        if (id == filter) return kernel;
    }
    return std::nullopt;
}

void Kernel::findTaps(double center, double scale, int length, Taps& taps) const {
    const double reach = support * scale;
    taps.first = static_cast<int>(std::clamp(center - reach + 0.5, 0.0, length - 1.0));
    const auto end = static_cast<int>(std::clamp<double>(center + reach + 0.5, taps.first + 1, length));

    taps.weights.clear();
    double sum = 0;
    for (int i = taps.first; i < end; ++i) {
        taps.weights.push_back(static_cast<float>(weight(std::abs(i + 0.5 - center) / scale)));
        sum += taps.weights.back();
    }
    for (float& tap : taps.weights) tap = static_cast<float>(tap / sum);
}

}  // namespace wox::kit
