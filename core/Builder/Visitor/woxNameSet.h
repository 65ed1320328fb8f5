#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

/// A set of file names that holds the names of a long run in little memory.
///
/// The names of a run's files differ in a number: the document's or the page's. Names that differ only in one number
/// are held as ranges of it, so that a run of 100,000 numbered files keeps a few ranges rather than 100,000 texts.
/// A name is held exactly: a name never added is never found, however like the others it looks.
class woxNameSet {
public:
    /// False when the set held the name already.
    bool insert(std::string_view name);
    bool contains(std::string_view name) const;
    void clear();

private:
    /// First number to one past the last.
    using Ranges = std::map<uint64_t, uint64_t>;

    /// A run of digits of a name that reads as one number and back: no leading zero, and short enough for 64 bits.
    struct Number {
        size_t at = 0;
        size_t length = 0;
        uint64_t value = 0;
    };

    static std::vector<Number> numbersOf(std::string_view name);
    /// The name with the number taken out, which the names of one range share.
    static std::string patternOf(std::string_view name, const Number& number);
    /// Whether the ranges of the pattern hold the number.
    bool holds(const std::string& pattern, uint64_t value) const;
    /// Where the name is held: its pattern; empty when it is not.
    std::string findPattern(std::string_view name, const std::vector<Number>& numbers) const;
    /// The pattern that the new name joins; a neighbour held by another of its numbers moves there with it.
    std::string choosePattern(std::string_view name, const std::vector<Number>& numbers);
    void take(const std::string& pattern, uint64_t value);
    void drop(const std::string& pattern, uint64_t value);

    std::unordered_map<std::string, Ranges> numbered_;
    std::unordered_set<std::string> unnumbered_;
};
