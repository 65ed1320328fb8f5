#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/Base/woxLinkedList.h"
#include "core/DataStructures/Container/woxObjectTypes.h"
#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/DataStructures/Resources/woxRes.h"

class woxReferenceObjectList;

/// One placement of an overlay, page segment, graphics object or object container, with the settings of its object
/// area. It is only a name and a type until its media binds it. It owns nothing that it points to.
///
/// The resource is shared by all its placements, so an entry lends it its own settings for each write.
class woxIncludedRes {
public:
    /// For the mapping option and the reference coordinate system.
    static constexpr uint8_t kNotGiven = 0xFF;

    woxIncludedRes() = default;
    /// For a resource in hand. Warns of a null one.
    woxIncludedRes(_woxFloatPoint position, woxRes* resource);
    woxIncludedRes(_woxFloatPoint position, woxRes* resource, const char* name, woxRes::ResType type);

    /// Asks the visitor whether it wants the content or only a reference, and gives it that. Content that has a
    /// reference object list is handed to the list, which writes it when its turn among the objects comes.
    void write(woxVisitor* visitor, bool mediumLevel);
    int writeIndirectObjectReference(woxVisitor* visitor);
    /// Hands the content of the resource to the list.
    void setObjectList(woxRes* resource, woxReferenceObjectList* list, woxVisitor* visitor);
    /// Whether the resource is one that is being worked on further up, which makes it include itself. Warns if so.
    bool isCircular() const;
    /// Whether the resource lies deeper inside others than they are worked on, or comes more often inside the
    /// outermost one, where it is left out.
    bool isLeftOut() const;
    /// Tells of the resource left out so, and counts it.
    void tellLeftOut() const;
    /// Puts the objects at the origin, since the list that refers to them carries the position.
    static void updateResObjects(woxLinkedList<woxGraphicObject>* objects);
    /// The entry as the resource listing shows it.
    std::string toString() const;

    /// Null until bound. The content of an object container first takes on the settings of this entry.
    woxRes* getIncludeRes();
    void setIncludeRes(woxRes* resource) { resource_ = resource; }
    /// Keeps the content of the resource, as `woxResWithObjects::leaseObjects` gives it, while the entry lasts.
    void setContentLease(std::shared_ptr<void> lease) { contentLease_ = std::move(lease); }
    const char* getResName() const { return name_.get(); }
    void setResName(const char* name) { name_ = name; }
    woxRes::ResType getResType() const { return type_; }
    void setResType(woxRes::ResType type) { type_ = type; }
    /// The file extension under which an object container is sought.
    const char* getResExt() const { return extension_.get(); }
    void setResExt(const char* extension) { extension_ = extension; }
    bool isScannedGlobalRes() const { return scannedGlobalRes_; }
    void setScannedGlobalRes(bool scanned) { scannedGlobalRes_ = scanned; }

    // The placement

    _woxFloatPoint getIncludePos() const { return position_; }
    void setIncludePos(_woxFloatPoint position) { position_ = position; }
    /// The media on which the entry is being written.
    woxMedia* getParent() const { return parent_; }
    void setParent(woxMedia* parent) { parent_ = parent; }
    woxGraphicObject::MediaType getContainerType() const { return containerType_; }
    void setContainerType(woxGraphicObject::MediaType type) { containerType_ = type; }
    woxReferenceObjectList* getMediaReferenceObject() const { return referenceList_; }
    void setMediaReferenceObject(woxReferenceObjectList* list) { referenceList_ = list; }
    int64_t getSequenceId() const { return sequenceId_; }
    void setSequenceId(int64_t id) { sequenceId_ = id; }

    // The object area. A unit base is 0 for ten inches and 1 for ten centimetres.

    uint8_t getXoaBase() const { return xoaBase_; }
    void setXoaBase(uint8_t base) { xoaBase_ = base; }
    uint8_t getYoaBase() const { return yoaBase_; }
    void setYoaBase(uint8_t base) { yoaBase_ = base; }
    uint16_t getXoaUnits() const { return xoaUnits_; }
    void setXoaUnits(uint16_t units) { xoaUnits_ = units; }
    uint16_t getYoaUnits() const { return yoaUnits_; }
    void setYoaUnits(uint16_t units) { yoaUnits_ = units; }
    IOBObjIdentifier getObjectType() const { return objectType_; }
    void setObjectType(IOBObjIdentifier type) { objectType_ = type; }
    tagSIZE getObjectSize() const { return objectSize_; }
    void setObjectSize(tagSIZE size) { objectSize_ = size; }
    void setObjectSize(int width, int height) { objectSize_ = {width, height}; }
    uint16_t getResolution() const { return resolution_; }
    void setResolution(uint16_t unitsPerInch) { resolution_ = unitsPerInch; }
    uint8_t getMappingOption() const { return mappingOption_; }
    void setMappingOption(uint8_t option) { mappingOption_ = option; }
    uint16_t getXOrientation() const { return xOrientation_; }
    void setXOrientation(uint16_t degrees) { xOrientation_ = degrees; }
    uint16_t getYOrientation() const { return yOrientation_; }
    void setYOrientation(uint16_t degrees) { yOrientation_ = degrees; }
    uint16_t getXOriginOfObjectContent() const { return xContentOrigin_; }
    void setXOriginOfObjectContent(uint16_t origin) { xContentOrigin_ = origin; }
    uint16_t getYOriginOfObjectContent() const { return yContentOrigin_; }
    void setYOriginOfObjectContent(uint16_t origin) { yContentOrigin_ = origin; }
    uint8_t getRefCoordinateSystem() const { return refCoordinateSystem_; }
    void setRefCoordinateSystem(uint8_t system) { refCoordinateSystem_ = system; }
    const _zul_object_offset_triplet_data& getObjectOffset() const { return objectOffset_; }
    void setObjectOffset(const _zul_object_offset_triplet_data& offset) { objectOffset_ = offset; }

private:
    /// "Overlay", or "Resource" for the others, as the warnings name it.
    const char* kindOfResource() const;
    void writeIncludedRes(woxVisitor& visitor);
    void writeMediumIncludedRes(woxVisitor& visitor);
    /// The resource, if the visitor wants its content now.
    woxRes* offer(woxVisitor& visitor, bool mediumLevel);
    /// Without a resolution the log does not show the resource.
    void writeInPlace(woxVisitor& visitor, std::optional<uint16_t> loggedResolution, bool mediumLevel);
    void applyObjectArea(woxGraphicObject& object) const;

    _woxFloatPoint position_;
    woxRes* resource_ = nullptr;
    std::shared_ptr<void> contentLease_;
    woxNullableText name_;
    woxRes::ResType type_ = woxRes::ResType::None;
    woxNullableText extension_;
    bool scannedGlobalRes_ = false;
    woxMedia* parent_ = nullptr;
    woxGraphicObject::MediaType containerType_{};
    woxReferenceObjectList* referenceList_ = nullptr;
    int64_t sequenceId_ = -1;

    uint8_t xoaBase_ = 0;
    uint8_t yoaBase_ = 0;
    uint16_t xoaUnits_ = 0;
    uint16_t yoaUnits_ = 0;
    IOBObjIdentifier objectType_{};
    tagSIZE objectSize_;
    uint16_t resolution_ = 0;
    uint8_t mappingOption_ = kNotGiven;
    uint16_t xOrientation_ = 0;
    uint16_t yOrientation_ = 0;
    uint16_t xContentOrigin_ = 0;
    uint16_t yContentOrigin_ = 0;
    uint8_t refCoordinateSystem_ = kNotGiven;
    _zul_object_offset_triplet_data objectOffset_{};
};
