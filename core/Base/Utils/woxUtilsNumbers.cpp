#include <sys/timeb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

bool woxUtils::isInt(const char* text) {
    if (isNullOrEmpty(text)) return false;
    const std::string_view magnitude = *text == '-' ? text + 1 : text;
    return magnitude.find_first_not_of("0123456789.") == std::string_view::npos &&
           std::ranges::count(magnitude, '.') <= 1;
}

double woxUtils::round(double value) {
    const double fraction = std::fabs(value - std::trunc(value));
    const bool down = value > 0 ? fraction <= 0.5 : fraction >= 0.5;
    return down ? std::floor(value) : std::ceil(value);
}

long woxUtils::getTimeDifference(const timeb& start, const timeb& end) {
    return (end.time - start.time) * 1000 + end.millitm - start.millitm;
}

timeb woxUtils::getCurrentTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    timeb result{};
    result.time = now.tv_sec;
    result.millitm = static_cast<unsigned short>(now.tv_nsec / 1'000'000);
    return result;
}

int woxUtils::binValue(char character) {
    const char lower = lowerCase(character);
    if (lower >= '0' && lower <= '9') return lower - '0';
    if (lower >= 'a' && lower <= 'z') return lower - 'a' + 10;
    return -1;
}

bool woxUtils::isValidHexChar(char character) {
    const int value = binValue(character);
    return value >= 0 && value < 16;
}

bool woxUtils::isBlankChar(char character) {
    return std::string_view(" \t\n\f\r").find(character) != std::string_view::npos;
}

int woxUtils::charToHex(char character) {
    return isValidHexChar(character) ? binValue(character) : 0;
}

long woxUtils::strToHex(const char* text) {
    uint16_t value = 0;
    for (const char digit : std::string_view(orEmpty(text))) {
        value = static_cast<uint16_t>(value * 16 + charToHex(digit));
    }
    return value;
}

int woxUtils::hexToInt(const char* text) {
    uint32_t value = 0;
    for (const char digit : std::string_view(orEmpty(text))) {
        value = value * 16 + static_cast<uint32_t>(isValidHexChar(digit) ? binValue(digit) : digit);
    }
    return static_cast<int>(value);
}

std::string woxUtils::bin2hex(woxByteSpan bytes, bool dashes) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    constexpr size_t kBytesPerGroup = 4;

    std::string text;
    text.reserve(2 * bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (dashes && i > 0 && i % kBytesPerGroup == 0) text += '-';
        text += kDigits[bytes[i] / 16];
        text += kDigits[bytes[i] % 16];
    }
    return text;
}

woxBytes woxUtils::hex2bin(std::string_view text) {
    woxBytes bytes;
    std::optional<int> highDigit;
    for (const char digit : text) {
        if (!isValidHexChar(digit)) continue;
        if (highDigit) {
            bytes.push_back(static_cast<uint8_t>(*highDigit * 16 + binValue(digit)));
            highDigit.reset();
        } else {
            highDigit = binValue(digit);
        }
    }
    return bytes;
}
