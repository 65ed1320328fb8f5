#pragma once

#include "core/Base/woxLinkedList.h"
#include "core/DataStructures/Content/woxGraphicObject.h"

// What the kinds of resource do alike with their content. A list may be null.

/// Lends each object the position and the resource for the time of its write.
void writeResourceObjects(woxRes& resource, const woxLinkedList<woxGraphicObject>* objects, woxVisitor* visitor,
                          _woxFloatPoint position);

/// Tells each object what holds it, and has it fix its position. A container resolution of 0 is not passed on.
void fixResourceObjects(const woxLinkedList<woxGraphicObject>* objects, woxGraphicObject::MediaType media,
                        woxCoordinateSystem& coordinates, uint16_t containerResolution = 0);

/// The first node from this one on whose object is of that kind and not removed.
woxNode<woxGraphicObject>* findObjectNode(woxNode<woxGraphicObject>* node, GraphObjectType type);

/// The blanks in front of the attributes in the resource listing.
inline constexpr char kListingIndent[] = "                            ";
