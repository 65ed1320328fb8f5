#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/DataStructures/Resources/woxRes.h"

namespace wox::afp {
class ConditionalProcessingControl;
class DataMap;
class ResPageDefinition;
}  // namespace wox::afp

/// The page definition of mixed-mode data, as a resource. It has no type and no place in the resource listing.
/// Without a definition every query gives null.
class woxResPageDef : public woxRes {
public:
    explicit woxResPageDef(const char* name = nullptr);
    ~woxResPageDef() override;

    std::string toString(const ListingOptions&) override { return {}; }
    void write(woxVisitor*, _woxFloatPoint) override {}
    void fixAbsPosition(woxCoordinateSystem&) override {}
    void writeObjectReference(woxVisitor*) override {}

    wox::afp::ResPageDefinition* getResPageDefinition() const { return definition_.get(); }
    void setResPageDefinition(std::unique_ptr<wox::afp::ResPageDefinition> definition);

    wox::afp::DataMap* getDataMap(const char* name);
    wox::afp::DataMap* getFirstDataMap();
    wox::afp::DataMap* getNextDataMap();
    wox::afp::ConditionalProcessingControl* getConditionalProcessingControl(uint16_t id);
    /// Makes every conditional processing control forget the previous line.
    void reset();

private:
    std::unique_ptr<wox::afp::ResPageDefinition> definition_;
};
