#include "deplibs/wox/libafp/Resources/ResourceFields.h"

#include "deplibs/wox/libafp/Triplets/ResourceTriplets.h"

namespace wox::afp {
namespace {

constexpr FieldTemplate SFI_BRG{FieldId::BeginResourceGroup, 16, {"BeginResourceGroup"}};
constexpr FieldTemplate SFI_ERG{FieldId::EndResourceGroup, 16, {"EndResourceGroup"}};
constexpr FieldTemplate SFI_BRS{FieldId::BeginResource, 18, {"BeginResource", "Stream or Data = (NULL)"}};
constexpr FieldTemplate SFI_ERS{FieldId::EndResource, 16, {"EndResource"}};
constexpr FieldTemplate SFI_BPS{FieldId::BeginPageSegment, 16, {"BeginPageSegment"}};
constexpr FieldTemplate SFI_EPS{FieldId::EndPageSegment, 16, {"EndPageSegment"}};

}  // namespace

BeginResourceGroup::BeginResourceGroup(const char* name) : MarkerField(SFI_BRG, "BeginResourceGroup %s", name) {}
EndResourceGroup::EndResourceGroup(const char* name) : MarkerField(SFI_ERG, "EndResourceGroup %s", name) {}

BeginResource::BeginResource(const char* name, uint8_t objectType) : MarkerField(SFI_BRS, "BeginResource", name) {
    addTriplet(make<ROTTriplet>(objectType));
}

BeginResource::BeginResource(const char* name, woxByteSpan triplets) : MarkerField(SFI_BRS, "BeginResource", name) {
    for (const Ref<CarriedTriplet>& triplet : CarriedTriplet::split(triplets)) addTriplet(triplet);
}

EndResource::EndResource(const char* name) : MarkerField(SFI_ERS, "EndResource", name) {}
BeginPageSegment::BeginPageSegment(const char* name) : MarkerField(SFI_BPS, "BeginPageSegment %s", name) {}
EndPageSegment::EndPageSegment(const char* name) : MarkerField(SFI_EPS, "EndPageSegment %s", name) {}

}  // namespace wox::afp
