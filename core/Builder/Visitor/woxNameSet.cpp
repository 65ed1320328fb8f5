#include "core/Builder/Visitor/woxNameSet.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace {

/// Up to this many digits a number fits 64 bits.
constexpr size_t kMaxDigits = 18;

/// Stands for the number in a pattern; no file name holds it.
constexpr char kNumberMark = '\0';

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string withNumber(std::string_view name, size_t at, size_t length, uint64_t value) {
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
    return std::string(name.substr(0, at)).append(digits, written.ptr).append(name.substr(at + length));
}

}  // namespace

std::vector<woxNameSet::Number> woxNameSet::numbersOf(std::string_view name) {
    std::vector<Number> numbers;
    for (size_t at = 0; at < name.size();) {
        if (!isDigit(name[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < name.size() && isDigit(name[end])) ++end;
        const size_t length = end - at;
        if (length <= kMaxDigits && (length == 1 || name[at] != '0')) {
            Number number{.at = at, .length = length};
            std::from_chars(name.data() + at, name.data() + end, number.value);
            numbers.push_back(number);
        }
        at = end;
    }
    return numbers;
}

std::string woxNameSet::patternOf(std::string_view name, const Number& number) {
    return std::string(name.substr(0, number.at)).append(1, kNumberMark).append(name.substr(number.at + number.length));
}

bool woxNameSet::holds(const std::string& pattern, uint64_t value) const {
    const auto found = numbered_.find(pattern);
    if (found == numbered_.end()) return false;
    const Ranges& ranges = found->second;
    const auto after = ranges.upper_bound(value);
    return after != ranges.begin() && value < std::prev(after)->second;
}

std::string woxNameSet::findPattern(std::string_view name, const std::vector<Number>& numbers) const {
    for (const Number& number : numbers) {
        std::string pattern = patternOf(name, number);
        if (holds(pattern, number.value)) return pattern;
    }
    return {};
}

bool woxNameSet::contains(std::string_view name) const {
    const std::vector<Number> numbers = numbersOf(name);
    if (numbers.empty()) return unnumbered_.contains(std::string(name));
    return !findPattern(name, numbers).empty();
}

bool woxNameSet::insert(std::string_view name) {
    const std::vector<Number> numbers = numbersOf(name);
    if (numbers.empty()) return unnumbered_.emplace(name).second;
    if (!findPattern(name, numbers).empty()) return false;
    const std::string pattern = choosePattern(name, numbers);
    const auto number = std::ranges::find_if(numbers, [&](const Number& n) { return patternOf(name, n) == pattern; });
    take(pattern, number->value);
    return true;
}

std::string woxNameSet::choosePattern(std::string_view name, const std::vector<Number>& numbers) {
    // A pattern that holds names already, else the one of the number by which the name follows one held.
    for (const Number& number : numbers) {
        std::string pattern = patternOf(name, number);
        if (numbered_.contains(pattern)) return pattern;
    }
    for (const Number& number : numbers) {
        if (number.value == 0) continue;
        const std::string before = withNumber(name, number.at, number.length, number.value - 1);
        const std::vector<Number> beforeNumbers = numbersOf(before);
        const std::string heldAt = findPattern(before, beforeNumbers);
        if (heldAt.empty()) continue;
        // The one before was the first of its pattern, or one of a range that another number counts: it joins the
        // new name's range, where the names that follow will go.
        const auto moved =
            std::ranges::find_if(beforeNumbers, [&](const Number& n) { return patternOf(before, n) == heldAt; });
        drop(heldAt, moved->value);
        std::string pattern = patternOf(name, number);
        take(pattern, number.value - 1);
        return pattern;
    }
    return patternOf(name, numbers.back());
}

void woxNameSet::take(const std::string& pattern, uint64_t value) {
    Ranges& ranges = numbered_[pattern];
    auto after = ranges.upper_bound(value);
    if (after != ranges.begin()) {
        const auto before = std::prev(after);
        if (value < before->second) return;
        if (before->second == value) {
            before->second = value + 1;
            if (after != ranges.end() && after->first == value + 1) {
                before->second = after->second;
                ranges.erase(after);
            }
            return;
        }
    }
    if (after != ranges.end() && after->first == value + 1) {
        const uint64_t last = after->second;
        ranges.erase(after);
        ranges.emplace(value, last);
        return;
    }
    ranges.emplace_hint(after, value, value + 1);
}

void woxNameSet::drop(const std::string& pattern, uint64_t value) {
    const auto found = numbered_.find(pattern);
    if (found == numbered_.end()) return;
    Ranges& ranges = found->second;
    const auto after = ranges.upper_bound(value);
    if (after == ranges.begin()) return;
    const auto range = std::prev(after);
    const uint64_t first = range->first, last = range->second;
    if (value >= last) return;
    ranges.erase(range);
    if (first < value) ranges.emplace(first, value);
    if (value + 1 < last) ranges.emplace(value + 1, last);
    if (ranges.empty()) numbered_.erase(found);
}

void woxNameSet::clear() {
    numbered_.clear();
    unnumbered_.clear();
}
