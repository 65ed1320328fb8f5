#include "core/DataStructures/Metadata/woxContentBlock.h"

#include <new>

#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/DataStructures/Script/woxScriptReferences.h"
#include "deplibs/wox/common/woxText.h"

woxContentBlock::~woxContentBlock() {
    woxScriptReferences::leave(this);
}

void woxContentBlock::addObject(woxGraphicObject* object, unsigned long uniqueObjectId) {
    if (!object) return;
    addToOwningList(objects_, std::make_unique<TaggedObject>(TaggedObject{
                                  .tagId = object->getTagId(),
                                  .tagClassificationId = object->getTagClassificationId(),
                                  .uniqueObjectId = uniqueObjectId,
                                  .object = object,
                              }));
}

void woxContentBlock::refreshTagInfo() {
    if (!objects_) return;
    for (const TaggedObject* tagged : *objects_) {
        if (!tagged->object) continue;
        tagged->object->setTagId(tagged->tagId);
        tagged->object->setTagClassificationId(tagged->tagClassificationId);
    }
}

void woxContentBlock::add(std::vector<Entry>& entries, const char* name, const char* value) {
    if (!name) return;
    try {
        entries.push_back({name, value});
    } catch (const std::bad_alloc&) {
        throw "Unable to allocate property of content block";
    }
}

const char* woxContentBlock::find(const std::vector<Entry>& entries, const char* name) {
    if (!name) return nullptr;
    for (const Entry& entry : entries) {
        if (equalsIgnoringCase(entry.name, name)) return entry.value.get();
    }
    return nullptr;
}
