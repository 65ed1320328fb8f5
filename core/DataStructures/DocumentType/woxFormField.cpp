#include "core/DataStructures/DocumentType/woxFormField.h"

#include <utility>

void woxFormField::setFieldsList(std::unique_ptr<woxLinkedList<woxField>> list) {
    if (list) fields_ = std::move(list);
}

void woxFormField::addToFieldsList(std::unique_ptr<woxField> field) {
    if (field) addToOwningList(fields_, std::move(field));
}

void woxFormField::addToBGFieldsList(std::unique_ptr<woxFormAttributes> field) {
    if (field) addToOwningList(bgFields_, std::move(field));
}
