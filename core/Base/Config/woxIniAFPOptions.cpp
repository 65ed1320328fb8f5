#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

#include "core/Base/Config/woxIniWords.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"

using namespace settingText;

namespace {

constexpr AFPIS2Flag kIS2Positions[] = {AFPIS2Flag::SOCAColor, AFPIS2Flag::ForcePTValueControl,
                                        AFPIS2Flag::FullColorRangeForPTOCA, AFPIS2Flag::FullColorRangeForGOCA};

constexpr Named<AFPOutputFlag> kOutputPositions[] = {
    {"write 5A", AFPOutputFlag::Write5A},
    {"transform page segment images", AFPOutputFlag::TransformPSEGImages},
    {"write Begin Document/End Document SFIs", AFPOutputFlag::WriteBDTEDT},
    {"write Begin Named Page Group/End Named Page Group SFIs", AFPOutputFlag::WriteBNGENG},
    {"force PDF images as page segment", AFPOutputFlag::ForcePDFImageAsPSEG},
};

constexpr std::string_view kComplianceLevels[] = {"modcap", "modcais1", "modcais2"};

}  // namespace

void woxIni::setAFPIS2Flags(const char* text) {
    afpIS2Flags_ = AFPIS2Flag::Default;
    const TextList entries = entriesOf(text);
    for (size_t i = 0; i < std::min(entries.size(), std::size(kIS2Positions)); ++i) {
        if (applyOnOff(afpIS2Flags_, kIS2Positions[i], entries[i].c_str())) continue;
        warnAndLog(LogFlag::General,
                   "Warning! Invalid token \" %s \"given for AFP IS2 compliance flag, Using default value (%s)\n",
                   entries[i].c_str(), onOffText(has(kIS2Positions[i])));
    }
}

void woxIni::setAFPOutputFlags(const char* text) {
    afpOutputFlags_ = AFPOutputFlag::Default;
    const TextList entries = entriesOf(text);
    if (entries.size() > std::size(kOutputPositions)) return;
    for (size_t i = entries.size(); i-- > 0;) {
        const auto& [purpose, flag] = kOutputPositions[i];
        if (applyOnOff(afpOutputFlags_, flag, entries[i].c_str())) continue;
        warnAndLog(LogFlag::General,
                   "Warning! Invalid token \"%s\" given for AFP output flags to %s, Using default value (%s)\n",
                   entries[i].c_str(), purpose, onOffText(has(flag)));
    }
}

void woxIni::setResourceGroup(const char* text) {
    if (!text) return;
    resourceGroup_ = *text == '0' ? "0" : *text == '1' ? "1" : "n";
    // Only the first character counts: "0" none, "1" one for the run, "n" one for each output file.
    if (*text != '\0' && !std::strchr("01nN", *text)) {
        warnOfInvalidValue("Resource Group", text, "Using default n, a resource file for each output file");
    }
}

void woxIni::setAFPComplianceLevel(const char* text) {
    afpComplianceLevel_ = setMutator(text);
    // The AFP writers take any other name for the default level.
    if (!isNullOrEmpty(text) &&
        !std::ranges::any_of(kComplianceLevels, [text](auto level) { return isWord(text, level); })) {
        warnOfInvalidValue("AFP Compliance Level", text, "Using default Level modcap");
    }
}

void woxIni::setTextPresentationFidelity(const char* text) {
    textFidelity_ = valueOf(kTextFidelities, text).value_or(textFidelity_);
}

void woxIni::setPTXProcessingFlags(const char* text) {
    const TextList entries = entriesOf(text);
    if (entries.size() == 2 && isWord(entries[0].c_str(), "SEC") && isWord(entries[1].c_str(), "IgnoreColSize")) {
        setPTXProcessingFlags(kPTXTypeSEC, PTXProcessingFlag::IgnoreColorSize);
    }
}

const char* woxIni::getPTXProcessingFlagsAsString() const {
    return isPTXProcessingSet(kPTXTypeSEC, PTXProcessingFlag::IgnoreColorSize) ? "SEC,IgnoreColSize" : "";
}
