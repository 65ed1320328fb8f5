#include "core/Program/SDK/woxCListUserData.h"

#include <memory>

#include "core/DataStructures/Document/woxUserData.h"

void woxCListUserData::add(const woxUserData* record) {
    if (!record) return;
    // The C record cannot say that what it points to is read-only.
    auto node = std::make_unique<_woxUserDataList>(_woxUserDataList{
        .id = const_cast<char*>(record->getId()),
        .data = const_cast<unsigned char*>(record->getData()),
        .length = record->bytes().size(),
        .next = nullptr,
    });
    _woxUserDataList*& link = tail_ ? tail_->next : head_;
    tail_ = link = node.release();
}

void woxCListUserData::setUserDataList(_woxUserDataList* head) {
    if (head != head_) cleanUp();
    head_ = tail_ = head;
    while (tail_ && tail_->next) tail_ = tail_->next;
}

void woxCListUserData::cleanUp() {
    for (std::unique_ptr<_woxUserDataList> node(head_); node;) node.reset(node->next);
    head_ = tail_ = nullptr;
}
