#include "core/DataStructures/Document/woxMetadataLists.h"

#include <utility>

#include "core/DataStructures/Metadata/Tag.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"

void appendTag(std::shared_ptr<woxTagList>& list, std::unique_ptr<woxTag> tag) {
    if (!tag) return;
    if (!list) {
        list = std::make_shared<woxTagList>(true);
        theResources().setMetainfoTagList(list);
    }
    list->add(std::move(tag));
}

woxTagNode* findTag(const woxTagList* list, const woxTag* tag) {
    for (woxTagNode* node = list && tag ? list->getFirst() : nullptr; node; node = node->getNextNode()) {
        if (node->getInfo() == tag) return node;
    }
    return nullptr;
}
