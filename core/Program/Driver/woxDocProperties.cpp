#include "core/Program/Driver/woxDocProperties.h"

#include <cstdlib>
#include <cstring>
#include <ranges>
#include <string>
#include <utility>

#include "deplibs/wox/common/woxNullableText.h"

namespace {

woxNullableText unlessZero(auto number) {
    return number == 0 ? woxNullableText() : std::to_string(number);
}

bool prepend(woxPropertiesList& list, const char* key, const woxNullableText& value) {
    auto* entry = static_cast<_zul_AttributeKeyValue*>(std::malloc(sizeof(_zul_AttributeKeyValue)));
    if (!entry) return false;
    *entry = {const_cast<char*>(key), value.isNullOrEmpty() ? nullptr : strdup(value.get()), list.release()};
    list.reset(entry);
    return entry->value || value.isNullOrEmpty();
}

}  // namespace

void deleteCPropertiesList(_zul_AttributeKeyValue* head) {
    while (head) {
        std::free(head->value);
        std::free(std::exchange(head, head->next));
    }
}

woxPropertiesList createCPropertiesList(const _zulDocProperties* properties) {
    if (!properties) return nullptr;
    const std::pair<const char*, woxNullableText> entries[] = {
        {"Name", properties->name},
        {"ID", unlessZero(properties->id)},
        {"Format", properties->format},
        {"Size", unlessZero(properties->size)},
        {"PageCount", unlessZero(properties->pageCount)},
        {"PageID", unlessZero(properties->pageId > 0 ? properties->pageId : 0)},
        {"PageGroup", properties->pageGroup},
    };

    woxPropertiesList list;
    for (auto entry = std::rbegin(entries); entry != std::rend(entries); ++entry) {
        if (entry->second && !prepend(list, entry->first, entry->second)) return nullptr;
    }
    return list;
}
