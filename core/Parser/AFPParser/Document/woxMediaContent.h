#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Resources/woxIncludedRes.h"
#include "core/Parser/AFPParser/Triplets/woxTripletMask.h"

class woxAFPParser;
class woxPtocaMedia;
class woxStructuredField;
struct textCondition;

// What pages and overlays have in common in how content is put on them.

/// Adds an included resource, and among the objects the placeholder at which it will be drawn.
void includeOn(woxMedia& media, std::unique_ptr<woxIncludedRes> entry);
void includeOn(woxMedia& media, woxRes::ResType type, const std::string& name, _woxFloatPoint position);

/// Reads the three bytes of an include's offset. Only their low 16 bits count, and these are negative only when the
/// high byte says so too. All ones ask for a default position, and give `kDefaultOffset`.
int readIncludeOffset(woxStructuredField& field);
inline constexpr int kDefaultOffset = 0xFFFF;

/// The same for an include on a page, whose offsets are signed 16-bit values.
int readSignedIncludeOffset(woxStructuredField& field);

/// What an Include Object field asks for.
struct woxObjectInclude {
    woxMedia::IncludeKind kind{};
    /// With all that the field and its triplets say for this kind, except the object area's units and the object
    /// offset, which the page or overlay passes on for the kinds it shows.
    std::unique_ptr<woxIncludedRes> entry;
    uint8_t xUnitBase = 0;
    uint8_t yUnitBase = 0;
    uint16_t xUnits = 0;
    uint16_t yUnits = 0;
    _zul_object_offset_triplet_data objectOffset;
};

/// Reads the parser's current field. When the field has triplets, they give the parser its colour. A field without
/// triplets has the triplet parser's reset values. Nothing for an object of unknown class (W016).
std::optional<woxObjectInclude> readIncludeObject(woxAFPParser& parser, TripletMask alsoAllowed);
/// Gives the entry the units in which its object area is measured.
void passAreaUnits(woxObjectInclude& include);
/// Tells of an include of a graphics or bar code object, which nothing draws, and counts it as an undrawn object.
void reportUndrawnInclude(const woxObjectInclude& include);

// These read the object whose begin field is given.

/// `conditions` may be null.
void addPresentationText(woxPtocaMedia& media, woxStructuredField& begin, const textCondition* conditions);
void addGraphicsObject(woxPtocaMedia& media, woxStructuredField& begin);
void addBarCodeObject(woxPtocaMedia& media, woxStructuredField& begin);
/// Only the images of a page count as inline.
void addIocaImage(woxPtocaMedia& media, woxStructuredField& begin);
void addImImage(woxPtocaMedia& media, woxStructuredField& begin);
