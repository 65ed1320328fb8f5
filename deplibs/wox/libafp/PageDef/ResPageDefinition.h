#pragma once

#include <cstdint>

#include "deplibs/wox/libafp/Neutral/Resource.h"

namespace wox::afp {

class ConditionalProcessingControl;
class DataMap;

/// A page definition: the data maps that place line data on pages, and the conditions that switch between them.
// TODO(mixed-mode): complete this declaration, of which woxResPageDef needs the queries, and define it.
class ResPageDefinition : public wox::Resource {
public:
    DataMap* getDataMap(const char* name);
    DataMap* getFirstDataMap();
    DataMap* getNextDataMap();
    ConditionalProcessingControl* getConditionalProcessingControl(uint16_t id);
    void resetCCP();
};

}  // namespace wox::afp
