#include "core/DataStructures/Document/woxPageIndex.h"

#include <utility>

#include "core/Base/woxUtils.h"
#include "core/DataStructures/DocumentType/woxFieldIndex.h"

woxPageIndex::woxPageIndex() = default;
woxPageIndex::~woxPageIndex() = default;

void woxPageIndex::setDuplicateRecord(const char* text) {
    if (woxUtils::areStringsEqual(text, "TRUE")) duplicateRecord_ = true;
    if (woxUtils::areStringsEqual(text, "FALSE")) duplicateRecord_ = false;
}

void woxPageIndex::setFieldIndexList(std::unique_ptr<FieldList> fields) {
    if (fields) fields_ = std::move(fields);
}

void woxPageIndex::addToFieldIndexList(std::unique_ptr<woxFieldIndex> field) {
    addToOwningList(fields_, std::move(field));
}
