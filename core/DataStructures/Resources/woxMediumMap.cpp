#include "core/DataStructures/Resources/woxMediumMap.h"

#include <algorithm>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/DataStructures/Resources/woxFORMDEF.h"
#include "core/DataStructures/Resources/woxResContent.h"
#include "deplibs/wox/common/woxText.h"

namespace {

constexpr int kInchesPerBase = 10;
constexpr double kCentimetresPerInch = 2.54;
constexpr int kHighestLocalId = 254;

}  // namespace

std::string woxMediumMap::toString(const ListingOptions&) {
    std::string text = listingHead();
    text += formatText("PageOffset=(XOffset=%ld YOffset=%ld)\r\n", pageOffset_.cx, pageOffset_.cy);
    text += formatText("%sMappedOverlays=%s", kListingIndent, mappedOverlays_.empty() ? "None" : "");
    for (const woxMappedRes& overlay : mappedOverlays_) text += overlay.toString();
    return text + "\r\n";
}

// Building the map

void woxMediumMap::addCopySubgroup(std::unique_ptr<woxCopySubgroup> subgroup) {
    if (subgroup) copySubgroups_.push_back(*subgroup);
}

void woxMediumMap::addCopySubgroup(int start, int stop, int mmcId) {
    copySubgroups_.emplace_back(start, stop, mmcId);
}

void woxMediumMap::addMappedOverlay(int localId, const char* name) {
    mappedOverlays_.emplace_back(static_cast<uint8_t>(localId), ResType::Overlay, name);
}

void woxMediumMap::addMappedPageOverlay(int localId, const char* name) {
    if ((localId < 0 || localId > kHighestLocalId) && !name) return;
    mappedPageOverlays_.emplace_back(static_cast<uint8_t>(localId), ResType::Overlay, name);
}

void woxMediumMap::addMediumModification(std::unique_ptr<woxMediumModifications> modifications) {
    if (modifications) modifications_.push_back(std::move(modifications));
}

void woxMediumMap::addPagePosition(std::unique_ptr<woxPagePosition> position) {
    addToOwningList(pagePositions_, std::move(position));
}

void woxMediumMap::addPageModificationControl(std::unique_ptr<woxPageModificationControl> control) {
    addToOwningList(controls_, std::move(control));
}

void woxMediumMap::formMMCOverlayList() {
    for (const auto& modifications : modifications_) {
        if (modifications->getOverlayResourceList()) continue;
        for (const uint8_t id : modifications->getOverlayIDArray()) {
            if (const char* name = fetchOverlayName(id)) {
                modifications->addOverlayResource(name);
            } else {
                warnLineAndLog(LogFlag::Detail, "Warning! Overlay name not found in medium map for id 0x%x", id);
            }
        }
    }
}

// Lookups

woxMediumModifications* woxMediumMap::fetchMedModifications(int id) const {
    const auto found = std::ranges::find(modifications_, id, &woxMediumModifications::getId);
    return found == modifications_.end() ? nullptr : found->get();
}

const char* woxMediumMap::fetchOverlayName(uint8_t localId) const {
    const auto found = std::ranges::find(mappedOverlays_, localId, &woxMappedRes::getLocalID);
    return found == mappedOverlays_.end() ? nullptr : found->getMappedResName();
}

woxPageModificationControl* woxMediumMap::fetchPageModificationControl(uint8_t id) const {
    if (!controls_) return nullptr;
    const auto found = std::ranges::find(*controls_, id, &woxPageModificationControl::getId);
    return found == controls_->end() ? nullptr : *found;
}

const woxCopySubgroup* woxMediumMap::fetchCopySubgroup(int copyNumber) const {
    if (copySubgroups_.empty() || copyNumber < 0) return nullptr;

    const int copy = copyNumber == 0 ? 0 : (copyNumber - 1) % static_cast<int>(copySubgroups_.size()) + 1;
    const auto found = std::ranges::find_if(copySubgroups_, [copy](const woxCopySubgroup& subgroup) {
        const int start = subgroup.getStartCopyNumber();
        const int stop = subgroup.getStopCopyNumber();
        return start == copy || stop == copy || (start < copy && copy < stop);
    });
    return found == copySubgroups_.end() ? nullptr : &*found;
}

std::span<const uint8_t> woxMediumMap::getTextSuppressionID() const {
    if (copySubgroups_.empty()) return {};
    const woxMediumModifications* modifications = fetchMedModifications(copySubgroups_.front().getMMCId());
    return modifications ? modifications->getTextSuppressionIDArray() : std::span<const uint8_t>();
}

// The medium

float woxMediumMap::getUnitsPerInch() const {
    return static_cast<float>(unitsPerInch(xmBase_, xmUnits_));
}

uint16_t woxMediumMap::getResolution() const {
    const int units = xmUnits_ / kInchesPerBase;
    switch (xmBase_) {
    case kTenInches: return static_cast<uint16_t>(units);
    case kTenCentimetres: return static_cast<uint16_t>(static_cast<int>(units * kCentimetresPerInch));
    default: return static_cast<uint16_t>(xmUnits_);
    }
}

const char* woxMediumMap::getFormdefName() const {
    return formDef_ ? formDef_->getName() : nullptr;
}
