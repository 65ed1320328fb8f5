#include "core/DataStructures/Resources/woxResObjectContainer.h"

#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Resources/woxResContent.h"
#include "deplibs/wox/common/woxText.h"

std::string woxResObjectContainer::toString(const ListingOptions&) {
    std::string text = listingHead();
    const woxGraphicObject* first = getFirstObject();
    if (!first || first->getType() != GraphObjectType::Container) return text;

    const auto& container = static_cast<const woxContainerObject&>(*first);
    const tagSIZE size = container.getSize();
    text += formatText("%sPresentationAttributes=(Height=%ld Width=%ld)\r\n", kListingIndent, size.cx, size.cy);
    text += formatText("%sObjectType=%s\r\n", kListingIndent,
                       woxContainerObject::getObjectTypeAsString(container.getObjectType()));
    text += formatText("%sDataSize=%zu\r\n", kListingIndent, static_cast<size_t>(container.getBufferLength()));
    return text;
}

void woxResObjectContainer::write(woxVisitor* visitor, _woxFloatPoint position) {
    writeResourceObjects(*this, getObjectList(), visitor, position);
}

void woxResObjectContainer::fixAbsPosition(woxCoordinateSystem& coordinates) {
    setObjectFixed();
    fixResourceObjects(getObjectList(), woxGraphicObject::MediaType::ObjectContainer, coordinates);
}

woxGraphicObject* woxResObjectContainer::getFirstContainer() {
    cursor_ = findObjectNode(firstNode(), GraphObjectType::Container);
    return cursor_ ? cursor_->getInfo() : nullptr;
}

woxGraphicObject* woxResObjectContainer::getNextContainer() {
    if (cursor_) cursor_ = findObjectNode(cursor_->getNextNodePtr(), GraphObjectType::Container);
    return cursor_ ? cursor_->getInfo() : nullptr;
}
