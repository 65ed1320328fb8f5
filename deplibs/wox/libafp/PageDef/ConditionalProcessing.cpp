#include "deplibs/wox/libafp/PageDef/ConditionalProcessing.h"

#include <algorithm>
#include <cstring>

#include "core/Base/woxDiagnostics.h"
#include "deplibs/wox/libafp/General/Utils.h"

namespace wox::afp {
namespace {

constexpr FieldTemplate SFI_CCP{
    FieldId::ConditionalProcessingControl, 20, {"ConditionalProcessingControl", "Stream or Data = (NULL)"}};
constexpr Traces SFI_CCP_RG{"CCPRepeatingGroup", "Stream is (null)"};

using Comparison = CCPRepeatingGroup::Comparison;

/// The lines of the program's log that tell how a field is compared, by comparison code.
constexpr const char* kComparisonLines[] = {
    "\n\tCCT=>Any change<",
    "\n\tCCPT=>%s< CCT=>Equal To<",
    "\n\tCCPT=>%s< CCT=>Less Than<",
    "\n\tCCPT=>%s< CCT=>Equal To or Less Than<",
    "\n\tCCPT=>%s< CCT=>Greater Than<",
    "\n\tCCPT=>%s< CCT=>Equal To or Greater Than<",
    "\n\tCCPT=>%s< CCT=>Not Equal<",
    "\n\tCCPT=>%s< CCT=>Take Action without comparison<",
};

bool holds(Comparison comparison, int order) {
    switch (comparison) {
    case Comparison::EQ: return order == 0;
    case Comparison::LT: return order < 0;
    case Comparison::LE: return order <= 0;
    case Comparison::GT: return order > 0;
    case Comparison::GE: return order >= 0;
    case Comparison::NE: return order != 0;
    default: return false;
    }
}

/// A name of eight bytes, or eight zeros for none.
void appendName(ByteWriter& out, const char* name) {
    name ? out.name(name) : out.fill(kNameLength);
}

}  // namespace

CCPRepeatingGroup::CCPRepeatingGroup() : RepeatingGroup(SFI_CCP_RG, kFixedLength) {}

void CCPRepeatingGroup::setMediumMapName(const char* name) {
    mediumMapName_ = Utils::copyName(name);
}

void CCPRepeatingGroup::setDataMapName(const char* name) {
    dataMapName_ = Utils::copyName(name);
}

void CCPRepeatingGroup::setComparisonString(const char* text) {
    if (!text) {
        _ao_logDebugInfo("null value");
    } else if (isLogged(LogLevel::Debug)) {
        _ao_logDebugInfoVA("Comparison String=>%s<", text);
    }
    comparison_ = text;
}

void CCPRepeatingGroup::setOriginalComparisonString(woxByteSpan bytes) {
    if (bytes.empty()) {
        _ao_logDebugInfo("null value");
        return;
    }
    original_.assign(bytes.begin(), bytes.end());
    comparisonLength_ = static_cast<uint16_t>(std::min<size_t>(bytes.size(), UINT16_MAX));
}

bool CCPRepeatingGroup::doesConditionMatch(const char* data, int length, const char* previous,
                                           int previousLength) const {
    if (!data || length <= 0) return false;
    const auto code = static_cast<size_t>(comparisonKind_);
    if (code >= std::size(kComparisonLines)) return false;
    logText(LogFlag::General, kComparisonLines[code], orNullText(comparison_.get()));

    if (comparisonKind_ == Comparison::AC) {
        return previous && previousLength > 0 && std::strcmp(previous, data) != 0;
    }
    if (comparisonKind_ == Comparison::NC) return true;
    if (!comparison_ || comparisonLength_ == 0 || comparisonLength_ < length) return false;

    const std::string_view field(data, strnlen(data, comparisonLength_));
    const std::string_view text(comparison_.get());
    return holds(comparisonKind_, text.compare(field));
}

void CCPRepeatingGroup::encode(ByteWriter& out) {
    _ao_logInfoVA("Medium Map Name: %s", orNullText(getMediumMapName()));
    _ao_logInfoVA(getDataMapName() ? "Data Map Name: %s" : "Data Map Name : %s", orNullText(getDataMapName()));
    _ao_logInfoVA("Comparison String: %s", orNullText(getComparisonString()));
    out.u8(timing_).u8(mediumMapAction_);
    appendName(out, getMediumMapName());
    out.u8(dataMapAction_);
    appendName(out, getDataMapName());
    out.u8(comparisonKind_);
    out.text(comparison_.view(), comparisonLength_);
}

ConditionalProcessingControl::ConditionalProcessingControl() : StructuredField(SFI_CCP) {}

void ConditionalProcessingControl::setPreviousLineData(const char* data) {
    if (data) {
        previous_ = data;
        previousLength_ = static_cast<int>(previous_->size());
    } else {
        previous_.reset();
        previousLength_ = 0;
    }
}

void ConditionalProcessingControl::addRepeatingGroup(CCPRepeatingGroup* group) {
    if (!group) {
        _ao_logDebugInfo("\tRepeatingGroup = (null)");
        return;
    }
    group->setComparisonStringLen(comparisonLength_);
    const uint16_t length = group->evaluateLength();
    if (groupLength_ == 0) groupLength_ = length;
    if (groupLength_ < length) return;
    groups_.emplace_back(group);
    setTotalLength(static_cast<uint16_t>(getTotalLength() + groupLength_));
    ++groupCount_;
}

CCPRepeatingGroup* ConditionalProcessingControl::doesConditionMatch(const char* data, int length, const char* previous,
                                                                    int previousLength) const {
    if (!data || length <= 0) return nullptr;
    for (CCPRepeatingGroup* group : groups_) {
        if (group->doesConditionMatch(data, length, previous, previousLength)) return group;
    }
    return nullptr;
}

CCPRepeatingGroup* ConditionalProcessingControl::doesConditionMatch(const char* data, int length) {
    if (!data) return nullptr;
    CCPRepeatingGroup* found =
        doesConditionMatch(data, length, previous_ ? previous_->c_str() : nullptr, previousLength_);
    setPreviousLineData(data);
    return found;
}

void ConditionalProcessingControl::encode(ByteWriter& out) {
    _ao_logInfo("Conditional Processing Control");
    out.u16(id_).u16(nextId_).u8(flags_).u8(0).u16(groupCount_).u16(groupLength_).u16(comparisonLength_);
    // A page definition may pad its groups to the length it states.
    for (CCPRepeatingGroup* group : groups_) {
        const size_t end = out.size() + std::max(groupLength_, group->evaluateLength());
        group->appendTo(out);
        out.resize(end);
    }
}

}  // namespace wox::afp
