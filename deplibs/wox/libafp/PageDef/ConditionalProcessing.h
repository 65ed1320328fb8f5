#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libafp/Fields/StructuredField.h"

namespace wox::afp {

/// One test of a conditional processing control: a comparison of a field of the line with a text, and the actions
/// that the line formatter takes when it holds. The codes are kept as the page definition has them.
class CCPRepeatingGroup : public RepeatingGroup {
public:
    enum class TimingOfAction : uint8_t { DEF = 0, AIBPCL = 1, ABPCSP = 2, AIAPCL = 0x81, AAPCSP = 0x82 };
    enum class MediumMapAction : uint8_t { IGN = 0, CCM = 1, IMM = 2, IFM = 3, INM = 4 };
    enum class DataMapAction : uint8_t { IGN = 0, CCD = 1, IDM = 2, IFD = 3, IND = 4 };
    enum class Comparison : uint8_t { AC = 0, EQ = 1, LT = 2, LE = 3, GT = 4, GE = 5, NE = 6, NC = 7 };

    static constexpr uint16_t kFixedLength = 20;

    CCPRepeatingGroup();

    void setMediumMapName(const char* name);
    const char* getMediumMapName() const { return mediumMapName_.get(); }
    void setDataMapName(const char* name);
    const char* getDataMapName() const { return dataMapName_.get(); }
    /// In ASCII, as it is compared.
    void setComparisonString(const char* text);
    const char* getComparisonString() const { return comparison_.get(); }
    /// As the page definition holds it. Empty bytes keep the earlier ones; others set the comparison string length.
    void setOriginalComparisonString(woxByteSpan bytes);
    woxByteSpan getOriginalComparisonString() const { return original_; }
    void setComparisonStringLen(uint16_t value) { comparisonLength_ = value; }
    uint16_t getComparisonStringLen() const { return comparisonLength_; }

    void setTimingOfAction(TimingOfAction value) { timing_ = value; }
    TimingOfAction getTimingOfAction() const { return timing_; }
    void setMediumMapAction(MediumMapAction value) { mediumMapAction_ = value; }
    MediumMapAction getMediumMapAction() const { return mediumMapAction_; }
    void setDataMapAction(DataMapAction value) { dataMapAction_ = value; }
    DataMapAction getDataMapAction() const { return dataMapAction_; }
    void setComparison(Comparison value) { comparisonKind_ = value; }
    Comparison getComparison() const { return comparisonKind_; }

    uint16_t evaluateLength() override { return length_ = kFixedLength + comparisonLength_; }

    /// Whether the condition holds for a field of `length` characters, which ends earlier at a zero byte. The
    /// comparison string is the left operand, so LT holds when the field sorts after it. A field longer than the
    /// comparison string fails every comparison.
    bool doesConditionMatch(const char* data, int length, const char* previous, int previousLength) const;

private:
    void encode(ByteWriter& out) override;

    uint16_t comparisonLength_ = 0;
    woxNullableText mediumMapName_, dataMapName_, comparison_;
    woxBytes original_;
    TimingOfAction timing_ = TimingOfAction::DEF;
    MediumMapAction mediumMapAction_ = MediumMapAction::IGN;
    DataMapAction dataMapAction_ = DataMapAction::IGN;
    Comparison comparisonKind_ = Comparison::AC;
};

/// A set of tests under one identifier. It may remember the field of the previous line for "any change".
class ConditionalProcessingControl : public StructuredField {
public:
    /// As the page definition reports them; the library gives them no meaning.
    enum Flags : uint8_t { BeforeSubpage = 0x80, AfterSubpage = 0x40, SpaceAtTop = 0x20 };

    ConditionalProcessingControl();

    void setCCPId(uint16_t value) { id_ = value; }
    uint16_t getCCPId() const { return id_; }
    void setNextCCPId(uint16_t value) { nextId_ = value; }
    uint16_t getNextCCPId() const { return nextId_; }
    void setCCPFlags(uint8_t value) { flags_ = value; }
    uint8_t getCCPFlags() const { return flags_; }
    void setRGCount(uint16_t value) { groupCount_ = value; }
    uint16_t getRGCount() const { return groupCount_; }
    /// The length of every group: 0 until the first is added, or as the page definition states it.
    void setRGLength(uint16_t value) { groupLength_ = value; }
    uint16_t getRGLength() const { return groupLength_; }
    void setComparisonStringLength(uint16_t value) { comparisonLength_ = value; }
    uint16_t getComparisonStringLength() const { return comparisonLength_; }

    /// Null forgets the previous line.
    void setPreviousLineData(const char* data);
    void setPreviousLineDataLength(int value) { previousLength_ = value; }
    void reset() { setPreviousLineData(nullptr); }

    /// Gives the group the control's comparison string length. A group is refused when the control states a group
    /// length that is too short for it; groups may be padded.
    void addRepeatingGroup(CCPRepeatingGroup* group);
    const std::vector<Ref<CCPRepeatingGroup>>& getRepeatingGroups() const { return groups_; }

    /// The first group whose condition holds, or null.
    CCPRepeatingGroup* doesConditionMatch(const char* data, int length, const char* previous, int previousLength) const;
    /// The same against the remembered line, which `data` then replaces.
    CCPRepeatingGroup* doesConditionMatch(const char* data, int length);

private:
    void encode(ByteWriter& out) override;

    uint16_t id_ = 0, nextId_ = 0;
    uint8_t flags_ = 0;
    uint16_t groupCount_ = 0, groupLength_ = 0, comparisonLength_ = 0;
    std::optional<std::string> previous_;
    int previousLength_ = 0;
    std::vector<Ref<CCPRepeatingGroup>> groups_;
};

}  // namespace wox::afp
