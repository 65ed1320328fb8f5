#include "core/DataStructures/Script/woxInterpreterParameter.h"

const char* woxInterpreterParameter::getTypeName() const {
    static constexpr const char* kPackages[] = {
        "zul::Config", "zul::Kernel", "zul::Document", "zul::Page",      "zul::Text",       "zul::Line",
        "zul::Image",  "zul::Vector", "zul::Barcode",  "zul::Container", "zul::Annotation",
    };
    const auto kind = static_cast<int>(type_);
    if (kind < 0 || kind > static_cast<int>(eParamType::Annotation)) return nullptr;
    if (kind < static_cast<int>(eParamType::Config)) return "";
    return kPackages[kind - static_cast<int>(eParamType::Config)];
}
