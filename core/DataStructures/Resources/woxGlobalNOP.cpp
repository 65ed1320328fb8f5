#include "core/DataStructures/Resources/woxGlobalNOP.h"

#include <utility>

#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/Document/woxNOP.h"

WOX_POOL_SERVICE(woxGlobalNOP, GlobalNOP, DS_GLOBAL_NOP);

woxGlobalNOP::woxGlobalNOP() = default;

woxGlobalNOP::~woxGlobalNOP() = default;

void woxGlobalNOP::add(std::unique_ptr<woxNOP> nop) {
    woxNOP::append(list_, std::move(nop), woxNOP::ParentType::Global, this);
}

void woxGlobalNOP::setList(std::unique_ptr<NopList> list) {
    walk_.reset();
    list_ = std::move(list);
}

std::unique_ptr<woxGlobalNOP::NopList> woxGlobalNOP::resetListToNull() {
    walk_.reset();
    return std::move(list_);
}

void woxGlobalNOP::remove(woxNode<woxNOP>* previous, woxNode<woxNOP>* node) {
    const bool wasCurrent = walk_.current() == node;
    if (woxNOP::remove(list_.get(), previous, node) && wasCurrent) walk_.moveTo(previous);
}

void woxGlobalNOP::remove(uint16_t index) {
    if (!list_) return;
    if (index > list_->getCount() || list_->isEmpty()) return list_->remove(index);  // which only warns

    const woxNOP* nop = index == getCount() ? getLast() : list_->getElementAt(index);
    remove(nop->getPreviousNode(), nop->getCurrentNode());
}

void woxGlobalNOP::removeAll() {
    walk_.reset();
    if (list_) list_->removeAll();
}

woxNOP* woxGlobalNOP::getLast() const {
    return getCount() > 0 ? list_->getLast()->getInfo() : nullptr;
}
