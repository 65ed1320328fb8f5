#pragma once

namespace wox {

class Profile {
public:
    virtual ~Profile() = default;
};

/// The MO:DCA level that the output must meet. It only holds the values; each object applies its own rules.
class OutputProfile : public Profile {
public:
    enum class eComplianceLevel : int { None = 0, ModcaP = 2, ModcaIS1 = 3, ModcaIS2 = 4 };

    void setActiveComplianceLevel(eComplianceLevel level) { level_ = level; }
    eComplianceLevel getActiveComplianceLevel() const { return level_; }
    bool isIS2() const { return level_ == eComplianceLevel::ModcaIS2; }
    bool isInterchangeSet() const { return isIS2() || level_ == eComplianceLevel::ModcaIS1; }

    /// A text control value outside the level's range is an error instead of a warning.
    void setForcePTIValueControlEnabled(bool on) { forcePTIValueControl_ = on; }
    bool isForcePTIValueControlEnabled() const { return forcePTIValueControl_; }
    void setSOCAColorEnabled(bool on) { socaColor_ = on; }
    bool isSOCAColorEnabled() const { return socaColor_; }
    void setAllowFullRangeOfColorsForPTOCA(bool on) { allColorsForText_ = on; }
    bool isAllowFullRangeOfColorsForPTOCA() const { return allColorsForText_; }
    void setAllowFullRangeOfColorsForGOCA(bool on) { allColorsForGraphics_ = on; }
    bool isAllowFullRangeOfColorsForGOCA() const { return allColorsForGraphics_; }

private:
    eComplianceLevel level_ = eComplianceLevel::None;
    bool forcePTIValueControl_ = false;
    bool socaColor_ = true;
    bool allColorsForText_ = false;
    bool allColorsForGraphics_ = false;
};

}  // namespace wox
