#include "core/DataStructures/Document/woxMedia.h"

#include <iterator>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Content/woxAnnotationObject.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Content/woxReferenceObject.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxIncludedRes.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Resources/woxResObjectContainer.h"
#include "core/DataStructures/Text/woxTextObject.h"

namespace {

using ObjectNode = woxNode<woxGraphicObject>;

/// By `GraphObjectType`. Exactly the kinds with a name are counted.
constexpr const char* kKindNames[] = {
    "Text",  "Line", "Image", "Cell",        "Tiff",     "PIM",         "AFP",    "Object Container",
    nullptr, "Area", "Box",   "Curved Line", "Full Arc", "Partial Arc", "Fillet", "Marker"};

const char* kindName(GraphObjectType kind) {
    const auto index = static_cast<size_t>(kind);
    return index < std::size(kKindNames) ? kKindNames[index] : nullptr;
}

const char* nameForLog(woxGraphicObject& object) {
    switch (object.getType()) {
    case GraphObjectType::Text: return static_cast<woxTextObject&>(object).getText();
    case GraphObjectType::Line: return "Line";
    case GraphObjectType::Image: return static_cast<woxImageObject&>(object).getActualImgName();
    default: return nullptr;
    }
}

void lowerToFontSize(int& smallest, int size) {
    constexpr int kUnknownFontSize = 100;
    if (size == 0) smallest = kUnknownFontSize;
    if (size > 0) smallest = std::min(smallest, size);
}

bool isRemoved(const woxGraphicObject& object) {
    // A line has a mark of its own.
    if (object.getType() == GraphObjectType::Line) return static_cast<const woxLineObject&>(object).isRemoved();
    return object.isRemoved();
}

/// The first object of the kind from a node on. The cursor follows it, and stays where it is when there is none.
woxGraphicObject* findFrom(ObjectNode* node, GraphObjectType kind, ObjectNode*& cursor) {
    const bool throughReferences = kind == GraphObjectType::Image || kind == GraphObjectType::Container;
    for (; node; node = node->getNextNodePtr()) {
        woxGraphicObject* object = node->getInfo();
        if (throughReferences && object && object->getType() == GraphObjectType::Reference) {
            object = static_cast<woxReferenceObject*>(object)->getObject();
        }
        if (object && object->getType() == kind && !isRemoved(*object)) {
            cursor = node;
            return object;
        }
    }
    return nullptr;
}

woxGraphicObject* findFirst(ObjectNode* head, GraphObjectType kind, ObjectNode*& cursor) {
    cursor = nullptr;
    return findFrom(head, kind, cursor);
}

woxGraphicObject* findNext(GraphObjectType kind, ObjectNode*& cursor) {
    return cursor ? findFrom(cursor->getNextNodePtr(), kind, cursor) : nullptr;
}

woxGraphicObject* placedAs(const woxRes& resource, woxGraphicObject* container) {
    container->setIncludePos(resource.getIncludePos());
    container->setSequenceId(resource.getSequenceId());
    return container;
}

}  // namespace

woxMedia::woxMedia(mediaType type, unitBase base, uint16_t resolution, tagSIZE size)
    : mediaType_(type), unitBase_(base), resolution_(resolution), size_(size) {
    static_assert(std::size(kKindNames) == kCountedKinds);
}

woxMedia::woxMedia(long width, long height, mediaType type, unitBase base, uint16_t resolution)
    : woxMedia(type, base, resolution, {width, height}) {}

woxMedia::~woxMedia() = default;

bool woxMedia::isMODCA() const {
    using enum mediaType;
    return mediaType_ == Modca || mediaType_ == AFPPage || mediaType_ == Overlay || mediaType_ == GOCA;
}

void woxMedia::shareContentOf(const woxMedia& original) {
    mediaType_ = original.mediaType_;
    unitBase_ = original.unitBase_;
    resolution_ = original.resolution_;
    size_ = original.size_;
    mediumOffset_ = original.mediumOffset_;
    setObjectList(original.objects_);
    setMappedResList(original.mappedResources_);
    keptMappedResources_ = original.keptMappedResources_;
    setInclResList(original.includedResources_);
}

void woxMedia::setMinFontValues(int width, int height) {
    lowerToFontSize(minFontWidth_, width);
    lowerToFontSize(minFontHeight_, height);
}

void woxMedia::addObject(std::unique_ptr<woxGraphicObject> object) {
    if (!object) return;
    object->setSequenceId(++lastSequenceId_);
    if (object->getType() == GraphObjectType::Image) {
        setColorDepth(static_cast<woxImageObject&>(*object).getColorDepth());
    }
    storeObject(std::move(object));
}

void woxMedia::storeObject(std::unique_ptr<woxGraphicObject> object) {
    if (object) count(ensureList(objects_).add(std::move(object))->getType());
}

void woxMedia::addSFObject(std::unique_ptr<woxGraphicObject> object, bool below) {
    woxGraphicObject* added = addToOwningList(below ? belowObjects_ : aboveObjects_, std::move(object));
    if (!added) return;
    added->setSequenceId(++lastSequenceId_);
    count(added->getType());

    if (theLog().isLevelAll()) {
        theLog().logInfo("%s object is added %s the page content: Name:%s, Pos:(%0.2f, %0.2f)",
                         orEmpty(kindName(added->getType())), below ? "below" : "above", orEmpty(nameForLog(*added)),
                         added->getAbsoluteXPos(), added->getAbsoluteYPos());
    }
}

void woxMedia::appendObjectList(ObjectList* objects) {
    if (!objects) return;
    objects->setDeleteInfoMode(false);
    for (woxGraphicObject* object : *objects) {
        if (object) addObject(std::unique_ptr<woxGraphicObject>(object));
    }
}

void woxMedia::addAnnotation(float x, float y, uint16_t width, uint16_t height, const char* url, float borderWidth,
                             long color, int flags, int actionFlags) {
    auto link = std::make_unique<woxAnnotationObject>(x, y, width, height, url, borderWidth, color, flags);
    link->setUnitsPerInch(resolution_);
    link->setActionFlags(actionFlags);
    addObject(std::move(link));
}

void woxMedia::count(GraphObjectType kind) {
    if (kindName(kind)) ++objectCounts_[static_cast<size_t>(kind)];
}

unsigned woxMedia::getObjectCount(GraphObjectType kind) const {
    return kindName(kind) ? objectCounts_[static_cast<size_t>(kind)] : 0;
}

void woxMedia::setObjectList(std::shared_ptr<ObjectList> list) {
    objectCursors_ = {};
    objects_ = std::move(list);
}

void woxMedia::removeAllObjects() {
    // A new list, since the old one may be shared with a copy page.
    if (objects_) setObjectList(std::make_shared<ObjectList>(true));
}

void woxMedia::deleteObjects(_obj_category category) {
    const auto covers = [&](_obj_category part) { return category == part || category == _obj_category::All; };

    if (covers(_obj_category::Content)) {
        setObjectList(nullptr);
        setInclResList(nullptr);
        setMappedResList(nullptr);
    }
    if (covers(_obj_category::MediumOverlays)) {
        mediumOverlayCursor_ = nullptr;
        mediumResources_.reset();
    }
    if (covers(_obj_category::ScriptAdditions)) {
        belowObjects_.reset();
        aboveObjects_.reset();
        scriptResources_.reset();
        objectCursors_.text = objectCursors_.line = nullptr;
        includedCursors_.overlay = includedCursors_.pageSegment = mediumOverlayCursor_ = nullptr;
    }
}

woxTextObject* woxMedia::getText(const char* id) const {
    for (woxGraphicObject* object : elementsOf(objects_.get())) {
        if (!object || object->getType() != GraphObjectType::Text) continue;
        auto* text = static_cast<woxTextObject*>(object);
        if (woxUtils::areStringsEqual(text->getId(), id)) return text;
    }
    return nullptr;
}

woxTextObject* woxMedia::getFirstText() {
    return static_cast<woxTextObject*>(findFirst(firstObjectNode(), GraphObjectType::Text, objectCursors_.text));
}

woxTextObject* woxMedia::getNextText() {
    return static_cast<woxTextObject*>(findNext(GraphObjectType::Text, objectCursors_.text));
}

woxLineObject* woxMedia::getFirstLine() {
    return static_cast<woxLineObject*>(findFirst(firstObjectNode(), GraphObjectType::Line, objectCursors_.line));
}

woxLineObject* woxMedia::getNextLine() {
    return static_cast<woxLineObject*>(findNext(GraphObjectType::Line, objectCursors_.line));
}

woxImageObject* woxMedia::getFirstImage() {
    return static_cast<woxImageObject*>(findFirst(firstObjectNode(), GraphObjectType::Image, objectCursors_.image));
}

woxImageObject* woxMedia::getNextImage() {
    return static_cast<woxImageObject*>(findNext(GraphObjectType::Image, objectCursors_.image));
}

woxGraphicObject* woxMedia::getFirstVector() {
    return findFirst(firstObjectNode(), GraphObjectType::Area, objectCursors_.vector);
}

woxGraphicObject* woxMedia::getNextVector() {
    return findNext(GraphObjectType::Area, objectCursors_.vector);
}

woxGraphicObject* woxMedia::getFirstContainer() {
    objectCursors_.container = nullptr;
    return firstContainerFrom(getFirstMediaRes(woxRes::ResType::ObjectContainer));
}

woxGraphicObject* woxMedia::getNextContainer() {
    if (objectCursors_.container) return findNext(GraphObjectType::Container, objectCursors_.container);

    if (woxRes* resource = includedCursors_.currentContainer) {
        if (woxGraphicObject* container = static_cast<woxResObjectContainer*>(resource)->getNextContainer()) {
            return placedAs(*resource, container);
        }
    }
    return firstContainerFrom(getNextMediaRes(woxRes::ResType::ObjectContainer));
}

woxGraphicObject* woxMedia::firstContainerFrom(woxRes* resource) {
    for (; resource; resource = getNextMediaRes(woxRes::ResType::ObjectContainer)) {
        if (woxGraphicObject* container = static_cast<woxResObjectContainer*>(resource)->getFirstContainer()) {
            includedCursors_.currentContainer = resource;
            return placedAs(*resource, container);
        }
    }
    includedCursors_.currentContainer = nullptr;
    return findFirst(firstObjectNode(), GraphObjectType::Container, objectCursors_.container);
}
