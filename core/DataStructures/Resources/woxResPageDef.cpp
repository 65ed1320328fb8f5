#include "core/DataStructures/Resources/woxResPageDef.h"

#include <utility>

#include "deplibs/wox/libafp/PageDef/ResPageDefinition.h"

woxResPageDef::woxResPageDef(const char* name) : woxRes(ResType::None, name) {}

woxResPageDef::~woxResPageDef() = default;

void woxResPageDef::setResPageDefinition(std::unique_ptr<wox::afp::ResPageDefinition> definition) {
    definition_ = std::move(definition);
}

wox::afp::DataMap* woxResPageDef::getDataMap(const char* name) {
    return definition_ && name ? definition_->getDataMap(name) : nullptr;
}

wox::afp::DataMap* woxResPageDef::getFirstDataMap() {
    return definition_ ? definition_->getFirstDataMap() : nullptr;
}

wox::afp::DataMap* woxResPageDef::getNextDataMap() {
    return definition_ ? definition_->getNextDataMap() : nullptr;
}

wox::afp::ConditionalProcessingControl* woxResPageDef::getConditionalProcessingControl(uint16_t id) {
    return definition_ ? definition_->getConditionalProcessingControl(id) : nullptr;
}

void woxResPageDef::reset() {
    if (definition_) definition_->resetCCP();
}
