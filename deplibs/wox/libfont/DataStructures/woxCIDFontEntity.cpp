#include "deplibs/wox/libfont/DataStructures/woxCIDFontEntity.h"

#include <algorithm>
#include <utility>

#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/common/woxText.h"

int _cid_font_entity_list::addCIDFontEntity(CID_FONT_ENTITY_TYPE type, const char* name, woxBytes data) {
    if (type == CID_ENTITY_NONE || !name || data.empty()) return -1;
    entities_.push_back({type, name, std::move(data), static_cast<int>(entities_.size()) + 1});
    return 0;
}

const _cid_font_entity* _cid_font_entity_list::getEntity(CID_FONT_ENTITY_TYPE type) const {
    const auto found = std::ranges::find(entities_, type, &_cid_font_entity::type);
    return found != entities_.end() ? &*found : nullptr;
}

const _cid_font_entity* _cid_font_entity_list::getPFBDataEntity(const char* name) const {
    if (isNullOrEmpty(name)) return nullptr;
    const auto found = std::ranges::find_if(entities_, [&](const _cid_font_entity& entity) {
        return entity.type == CID_ENTITY_PFB && equalsIgnoringCase(entity.name, name);
    });
    return found != entities_.end() ? &*found : nullptr;
}
