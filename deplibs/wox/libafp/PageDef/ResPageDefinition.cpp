#include "deplibs/wox/libafp/PageDef/ResPageDefinition.h"

#include "deplibs/wox/common/woxText.h"

namespace wox::afp {

ResPageDefinition::ResPageDefinition() = default;
ResPageDefinition::~ResPageDefinition() = default;

void ResPageDefinition::addDataMap(DataMap* map) {
    if (map) dataMaps_.emplace_back(map);
}

void ResPageDefinition::addConditionalProcessing(ConditionalProcessingControl* control) {
    if (!control) return;
    controls_.emplace_back(control);
    controlsById_.try_emplace(control->getCCPId(), control);
}

DataMap* ResPageDefinition::getDataMap(const char* name) const {
    if (!name) return nullptr;
    for (DataMap* map : dataMaps_) {
        if (map->getName() && equalsIgnoringCase(map->getName(), name)) return map;
    }
    return nullptr;
}

DataMap* ResPageDefinition::getFirstDataMap() {
    cursor_ = kNoCursor;
    return getNextDataMap();
}

DataMap* ResPageDefinition::getNextDataMap() {
    cursor_ = cursor_ == kNoCursor ? 0 : cursor_ + 1;
    if (cursor_ < dataMaps_.size()) return dataMaps_[cursor_];
    cursor_ = kNoCursor;
    return nullptr;
}

ConditionalProcessingControl* ResPageDefinition::getConditionalProcessingControl(uint16_t id) const {
    const auto found = controlsById_.find(id);
    return found == controlsById_.end() ? nullptr : found->second;
}

void ResPageDefinition::resetCCP() {
    for (ConditionalProcessingControl* control : controls_) control->reset();
}

int ResPageDefinition::initialize() {
    setInitialize(true);
    return kDone;
}

int ResPageDefinition::finalize() {
    if (!isInitialized()) initialize();
    setInitialize(false);
    return kDone;
}

}  // namespace wox::afp
