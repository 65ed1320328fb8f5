#include <string>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Document/woxMMDPage.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMediumMap.h"
#include "core/DataStructures/Resources/woxResPageDef.h"
#include "core/Parser/MMDParser/woxMMDDataParser.h"
#include "deplibs/wox/libafp/PageDef/ConditionalProcessing.h"
#include "deplibs/wox/libafp/PageDef/DataMap.h"

// Conditional processing: a line descriptor links to a chain of descriptors, each naming a control of the page
// definition and a field of the line; the first group of a control whose condition holds chooses the maps.

namespace afp = wox::afp;
using Group = afp::CCPRepeatingGroup;

namespace {

constexpr size_t kMostHexBytes = 341;

const char* orNullText(const char* text) {
    return text ? text : "(null)";
}

/// The text that a condition compares, with its bytes in hexadecimal.
void logComparisonText(const std::optional<std::string>& text) {
    std::string hex;
    char digits[4];
    for (size_t i = 0; text && i < text->size() && i < kMostHexBytes; ++i) {
        std::snprintf(digits, sizeof digits, " %02X", static_cast<uint8_t>((*text)[i]));
        hex += digits;
    }
    const int length = text ? static_cast<int>(text->size()) : 0;
    logText(LogFlag::General, " CTEL=>%s<(%s ) CTL=%04d", text ? text->c_str() : "", hex.c_str(), length);
}

/// When a group's maps are to be put in force, and which.
void logCCPTiming(const Group& group) {
    using Timing = Group::TimingOfAction;
    const Timing timing = group.getTimingOfAction();
    const char* mediumMapName =
        group.getMediumMapAction() == Group::MediumMapAction::IMM ? orNullText(group.getMediumMapName()) : "(null)";
    const char* dataMapName =
        group.getDataMapAction() == Group::DataMapAction::IDM ? orNullText(group.getDataMapName()) : "(null)";
    switch (timing) {
    case Timing::DEF:
    case Timing::AIBPCL:
        logText(LogFlag::General,
                "\tCCP Timing of Action: %sApply immediately \"%s\" Medium Map and \"%s\" Data Map before presenting "
                "current line\n",
                timing == Timing::DEF ? "Default, " : "", mediumMapName, dataMapName);
        break;
    case Timing::ABPCSP:
        logText(LogFlag::General,
                "\tCCP Result: Apply \"%s\" Medium Map and \"%s\" Data Map before presenting current subpage\n",
                mediumMapName, dataMapName);
        break;
    case Timing::AIAPCL:
        logText(LogFlag::General,
                "\tCCP Result: Apply immediately \"%s\" Medium Map and \"%s\" Data Map  after presenting current "
                "line\n",
                mediumMapName, dataMapName);
        break;
    case Timing::AAPCSP:
        logText(LogFlag::General,
                "\tCCP Result: Apply \"%s\" Medium Map and \"%s\" Data Map after presenting current subpage\n",
                mediumMapName, dataMapName);
        break;
    }
}

}  // namespace

std::optional<std::string> woxMMDDataParser::extractText(const afp::DataMap* map, const afp::LineDescriptor* descriptor,
                                                         woxByteSpan record) const {
    if (!map || !descriptor) return std::nullopt;
    const int length = descriptor->getDataLength();
    if (length == 0) return std::nullopt;
    int start = static_cast<int>(descriptor->getDataStart());

    if (descriptor->isFlagTurnedOn(afp::LineDescriptor::FixedData)) {
        const std::optional<std::string> fixed = woxMMDFormatter::fixedText(*map, start, length);
        if (!fixed) return std::nullopt;
        // The page definition holds its fixed text in EBCDIC.
        return woxUtils::XlateData(asBytes(*fixed));
    }

    start += hasTRC() ? 2 : 1;
    if (start > static_cast<int>(record.size())) {
        logLine(LogFlag::General, "\tWarning! Data starting position (%d) is greater than Data Length (%d)\n", start,
                static_cast<int>(record.size()));
        return std::nullopt;
    }
    const woxByteSpan field = clampedSpan(record, static_cast<uint64_t>(start), static_cast<uint64_t>(length));
    return isASCII() ? std::string(asText(field)) : woxUtils::XlateData(field);
}

int woxMMDDataParser::processCCP(woxByteSpan record, afp::LineDescriptor* descriptor, Group*& group) {
    group = nullptr;
    if (!descriptor || !activeDataMap_) return -1;
    int link = descriptor->getNextCCPLND();
    if (link != 0) logCCPLegendOnce(*descriptor);

    // A chain that links back ends at the first descriptor met twice, as one in which nothing matched.
    std::vector<bool> visited(activeDataMap_->getLNDArrLen() + 1u, false);
    while (link > 0) {
        if (static_cast<size_t>(link) < visited.size()) {
            if (visited[static_cast<size_t>(link)]) return 0;
            visited[static_cast<size_t>(link)] = true;
        }
        logText(LogFlag::General, "\tCCP-Conditional Control Processing LND: %d\n", link);
        afp::LineDescriptor* condition = conditionDescriptor(link);
        if (!condition) return -1;
        afp::ConditionalProcessingControl* control = controlOf(*condition);
        if (!control) return -3;

        const std::optional<std::string> text = extractText(activeDataMap_, condition, record);
        const int length = text ? static_cast<int>(text->size()) : 0;
        if (logWants(LogFlag::General)) logComparisonText(text);
        if (length < 1) {
            logText(LogFlag::General,
                    "\n\tWarning! Data used for Conditional Control Processing is null or empty. CCPID=%d LND=%d\n",
                    condition->getCCPId(), link);
            return -2;
        }
        group = control->doesConditionMatch(text->c_str(), length, nullptr, 0);
        if (group) {
            logText(LogFlag::General, " Result: Condition Match\n");
            return 1;
        }
        logText(LogFlag::General, " Result: Condition failed\n");
        link = condition->getNextCCPLND();
    }
    return 0;
}

void woxMMDDataParser::logCCPLegendOnce(const afp::LineDescriptor& descriptor) {
    if (!logWants(LogFlag::General) || !logCCPShortFormDetails_) return;
    logText(LogFlag::General, "\tShort form details\n");
    logText(LogFlag::General, "\tCTEL => Comparison Text Extracted from current Line\n");
    logText(LogFlag::General, "\tCTL  => Comparison Text Length\n");
    logText(LogFlag::General, "\tCCT  => Comparison Type as in CCP\n");
    logText(LogFlag::General, "\tCCPT => Comparison text as in CCP\n");
    logText(LogFlag::General, "\tCurrent Line Descriptor(LND): %d\n", descriptor.getLineNumber());
    logCCPShortFormDetails_ = false;
}

afp::LineDescriptor* woxMMDDataParser::conditionDescriptor(int link) const {
    afp::LineDescriptor* condition = activeDataMap_->getLineDescriptor(link);
    if (!condition) {
        logText(LogFlag::General, "\tWarning! Conditional Control Processing Line Descriptor (LND) \"%d\" not found\n",
                link);
        return nullptr;
    }
    if (!condition->isFlagTurnedOn(afp::LineDescriptor::ConditionalProcessing)) {
        logText(LogFlag::General,
                "\tWarning! Line Descriptor(LND) \"%d\" referred as Condition Control Processing (CCP) LND, but "
                "conditional processing flag is off in LND, anyway using it for CCP processing\n",
                link);
    }
    return condition;
}

afp::ConditionalProcessingControl* woxMMDDataParser::controlOf(const afp::LineDescriptor& condition) const {
    logText(LogFlag::General, "\tId=%04d", condition.getCCPId());
    afp::ConditionalProcessingControl* control =
        pageDefinition_ ? pageDefinition_->getConditionalProcessingControl(condition.getCCPId()) : nullptr;
    if (!control) {
        logText(LogFlag::General, "\n\tWarning! Conditional Control Processing not found. CCPID=\"%d\"\n",
                condition.getCCPId());
    }
    return control;
}

void woxMMDDataParser::applyCCP(woxByteSpan record, const afp::LineDescriptor* descriptor, woxMMDPage* page,
                                int& result, Group*& group) {
    group = nullptr;
    if (!descriptor || descriptor->getNextCCPLND() == 0) return;
    result = processCCP(record, const_cast<afp::LineDescriptor*>(descriptor), group);
    if (result >= 0 && group) doCCPAction(group, false, page);
}

int woxMMDDataParser::doCCPAction(Group* group, bool after, woxMMDPage* page) {
    if (!group) return -1;
    using Timing = Group::TimingOfAction;
    const Timing timing = group->getTimingOfAction();
    const bool isBefore = timing == Timing::DEF || timing == Timing::AIBPCL || timing == Timing::ABPCSP;
    const bool isAfter = timing == Timing::AIAPCL || timing == Timing::AAPCSP;
    logCCPTiming(*group);
    // The maps are chosen once, on the call that the timing names, so that "next" moves one map per match.
    if ((after && !isAfter) || (!after && !isBefore)) return 0;
    ccpMediumMap_ = chosenMediumMap(*group);
    ccpDataMap_ = chosenDataMap(*group);
    putMapsInForce(timing == Timing::ABPCSP, page);
    return 0;
}

woxMediumMap* woxMMDDataParser::chosenMediumMap(const Group& group) const {
    woxGlobalRes& registry = theResources();
    switch (group.getMediumMapAction()) {
    case Group::MediumMapAction::IGN:
    case Group::MediumMapAction::CCM: return activeMediumMap_;
    case Group::MediumMapAction::IMM: return registry.getMediumMap(group.getMediumMapName());
    case Group::MediumMapAction::IFM:
        return dynamic_cast<woxMediumMap*>(registry.getFirstRes(woxRes::ResType::MediumMap, woxResLocation::External));
    case Group::MediumMapAction::INM:
        return dynamic_cast<woxMediumMap*>(registry.getNextRes(woxRes::ResType::MediumMap, woxResLocation::External));
    }
    return ccpMediumMap_;
}

afp::DataMap* woxMMDDataParser::chosenDataMap(const Group& group) const {
    switch (group.getDataMapAction()) {
    case Group::DataMapAction::IGN:
    case Group::DataMapAction::CCD: return activeDataMap_;
    case Group::DataMapAction::IDM:
        return pageDefinition_ ? pageDefinition_->getDataMap(group.getDataMapName()) : nullptr;
    case Group::DataMapAction::IFD: return pageDefinition_ ? pageDefinition_->getFirstDataMap() : nullptr;
    case Group::DataMapAction::IND: return pageDefinition_ ? pageDefinition_->getNextDataMap() : nullptr;
    }
    return ccpDataMap_;
}

void woxMMDDataParser::putMapsInForce(bool resizesPage, woxMMDPage* page) {
    if (ccpMediumMap_ != activeMediumMap_) {
        if (ccpMediumMap_) {
            ccpMediumMap_->formMMCOverlayList();
            ccpMediumMap_->resetMMPageNr();
        }
        activeMediumMap_ = ccpMediumMap_;
    }
    ccpMediumMap_ = nullptr;

    const bool changes = ccpDataMap_ != activeDataMap_;
    if (changes) {
        activeDataMap_ = ccpDataMap_;
        formatter_->setActiveDataMap(activeDataMap_);
        if (resizesPage && activeDataMap_) {
            setPageSizeAndResolution(page, activeDataMap_);
            formatter_->setActivePage(page);
        }
    }
    ccpDataMap_ = nullptr;
}
