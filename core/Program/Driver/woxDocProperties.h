#pragma once

#include "core/Program/SDK/skarvel.h"
#include "deplibs/wox/common/woxHandles.h"

/// What a document writer is told of a finished output. A field that is null or 0 is left out.
struct _zulDocProperties {
    const char* name = nullptr;
    int id = 0;
    const char* format = nullptr;
    unsigned long size = 0;
    int pageCount = 0;
    long pageId = 0;
    const char* pageGroup = nullptr;
};

/// Frees the entries and their values. The keys are constants.
void deleteCPropertiesList(_zul_AttributeKeyValue* head);
using woxPropertiesList = woxHandle<_zul_AttributeKeyValue, deleteCPropertiesList>;

/// Null for a null record, and when memory runs out. An empty text becomes a null value.
woxPropertiesList createCPropertiesList(const _zulDocProperties* properties);
