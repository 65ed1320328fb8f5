#pragma once

#include <optional>
#include <string>

namespace wox {
class Line;
}

namespace wox::afp {

class ControlSequence;
class RuleControlSequence;
class STCControlSequence;
class STOControlSequence;

/// Holds control sequences against the ranges of the active compliance level. A value outside its range becomes a
/// warning, or a `wox::Error` when the profile forces value control; a wrong colour or orientation is replaced.
class TextCompliance {
public:
    /// The ranges are stated for 1440 units per inch; `scale` turns them into the page's units.
    explicit TextCompliance(float scale) : scale_(scale) {}

    /// Answers -2 for null and -1 for a sequence that the level forbids. Else, of a ranged value, 0 inside and 1
    /// outside; of a colour, 0 when replaced; of an orientation, 2 when replaced; and 1 in every other case.
    int assertControlSequence(ControlSequence* sequence);
    /// Turns a rule of negative length or width into the same rule with positive ones, where its place is absolute.
    static int assertLineForIS2(wox::Line* line);

    const std::string& warnings() const { return warnings_; }

private:
    int scaled(int bound) const { return static_cast<int>(static_cast<float>(bound) * scale_); }
    int checkRange(const char* label, int value, int lowest, int highest, std::optional<int> exempt = {});
    int checkRule(const RuleControlSequence& rule, const char* lengthLabel, const char* widthLabel);
    int checkColor(STCControlSequence& sequence);
    int checkOrientation(STOControlSequence& sequence);
    void warn(const std::string& text);

    float scale_;
    std::string warnings_;
};

}  // namespace wox::afp
