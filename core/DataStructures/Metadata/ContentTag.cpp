#include "core/DataStructures/Metadata/ContentTag.h"

#include <string>

#include "deplibs/wox/common/woxText.h"

namespace de::tarn::ips::metainfo {

woxNullableText ContentTag::toString() const {
    const std::string text = Tag::toString().get() + formatText(", Target=%s", targetName_.orElse("(null)"));
    switch (targetType_) {
    case TargetType::Page: return text + ", TargetType=Page";
    case TargetType::PageGroup: return text + ", TargetType=PageGroup";
    default: return text + ", TargetType=None";
    }
}

}  // namespace de::tarn::ips::metainfo
