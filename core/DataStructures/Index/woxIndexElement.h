#pragma once

#include <cstdint>

#include "core/DataStructures/Index/woxObjectType.h"
#include "deplibs/wox/common/woxNullableText.h"

/// One Index Element (IEL) of a document index: which page or page group lies where in the print file.
class woxIndexElement {
public:
    woxIndexElement() = default;
    explicit woxIndexElement(const char* ielName) : ielName_(ielName) {}

    const char* getIELName() const { return ielName_.get(); }
    void setIELName(const char* name) { ielName_ = name; }
    const char* getIndexedObjectName() const { return indexedObjectName_.get(); }
    void setIndexedObjectName(const char* name) { indexedObjectName_ = name; }
    const char* getMediumMapName() const { return mediumMapName_.get(); }
    void setMediumMapName(const char* name) { mediumMapName_ = name; }
    const char* getPageGroupName() const { return pageGroupName_.get(); }
    void setPageGroupName(const char* name) { pageGroupName_ = name; }
    int64_t getObjectByteOffset() const { return objectByteOffset_; }
    void setObjectByteOffset(int64_t offset) { objectByteOffset_ = offset; }
    int64_t getSubObjectsCount() const { return subObjectsCount_; }
    void setSubObjectsCount(int64_t count) { subObjectsCount_ = count; }
    ObjectType getIndexedObjectType() const { return indexedObjectType_; }
    void setIndexedObjectType(ObjectType type) { indexedObjectType_ = type; }

private:
    woxNullableText ielName_;
    woxNullableText indexedObjectName_;
    woxNullableText mediumMapName_;
    woxNullableText pageGroupName_;
    int64_t objectByteOffset_ = 0;
    int64_t subObjectsCount_ = 0;
    ObjectType indexedObjectType_ = ObjectType::PageGroup;
};
