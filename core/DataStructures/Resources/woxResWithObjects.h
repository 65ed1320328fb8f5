#pragma once

#include <algorithm>
#include <memory>

#include "core/Base/woxLinkedList.h"
#include "core/DataStructures/Resources/woxRes.h"

class woxGraphicObject;

/// What page segments and object containers have in common: an owned list of content objects, without a media.
class woxResWithObjects : public woxRes {
public:
    using ObjectList = woxLinkedList<woxGraphicObject>;

    ~woxResWithObjects() override;

    void writeObjectReference(woxVisitor*) override {}

    /// Null until the first object is added.
    ObjectList* getObjectList() const { return objects_.get(); }
    void setObjectList(std::unique_ptr<ObjectList> objects);
    /// Ignores null.
    virtual void addObject(std::unique_ptr<woxGraphicObject> object);
    void removeAllObjects();
    /// For a resource that only one page shows: its objects are deleted when the last copy of the result goes.
    [[nodiscard]] std::shared_ptr<void> leaseObjects();

    int getColorDepth() const { return colorDepth_; }
    /// Never lowers the depth.
    void setColorDepth(int depth) { colorDepth_ = std::max(colorDepth_, depth); }
    bool isObjectFixed() const { return objectFixed_; }

protected:
    woxResWithObjects(ResType type, const char* name);

    void setObjectFixed() { objectFixed_ = true; }
    ObjectList::Node* firstNode() const { return objects_ ? objects_->getFirst() : nullptr; }
    /// Called before the nodes of the list go.
    virtual void resetCursors() = 0;

private:
    std::unique_ptr<ObjectList> objects_;
    /// Tells a lease whether the resource is still there.
    std::shared_ptr<woxResWithObjects*> self_;
    int colorDepth_ = 1;
    bool objectFixed_ = false;
};
