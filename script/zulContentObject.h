#pragma once

// What the content packages (text, line, image, vector, container, annotation, graphic object) share: positions in
// the script's unit base, angles, colours, bounding boxes and the options of `saveAs`. Include after the model
// headers; it includes the Perl headers.

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/Base/woxDiagnostics.h"
#include "core/DataStructures/Content/woxGraphicObject.h"
#include "deplibs/wox/common/woxChecked.h"
#include "script/zulPackages.h"

namespace zulContent {

/// Scripts give and read colours as 0xRRGGBB; the model keeps red in the lowest byte. The bits above 23 drop out.
constexpr long swapRedAndBlue(unsigned long value) {
    return static_cast<long>(((value >> 16) & 0xFF) | (value & 0xFF00) | ((value & 0xFF) << 16));
}

inline void setColor(woxGraphicObject& object, long scriptColor) {
    object.setForeColor(swapRedAndBlue(static_cast<unsigned long>(scriptColor)));
    object.setFGColorSpace(woxColorSpace::RGB);
}

/// Named colours are those of the run's settings, which the script itself may change.
inline long getColor(const woxGraphicObject& object) {
    return swapRedAndBlue(object.getColor(theIni()));
}

/// The script's angle is counter-clockwise; the model turns its axes clockwise. An angle of 0 keeps 360 as the
/// inline rotation, which every output takes as 0.
inline void setAngle(woxGraphicObject& object, uint16_t angle) {
    const auto inlineRotation = static_cast<uint16_t>(360 - angle);
    object.setIAxisRot(inlineRotation);
    object.setRotation(inlineRotation, woxGraphicObject::rotation::Clockwise);
    auto baselineRotation = static_cast<uint16_t>(inlineRotation + 90);
    if (baselineRotation >= 360) baselineRotation = static_cast<uint16_t>(baselineRotation - 360);
    object.setBAxisRot(baselineRotation);
}

inline uint16_t getAngle(const woxGraphicObject& object) {
    return static_cast<uint16_t>(360 - object.getIAxisRotAsSet());
}

/// The resolution of the positions that the script has with an object: the page's while an output presents them
/// in its units, else the object's own.
inline uint16_t positionResolution(const woxGraphicObject& object) {
    const uint16_t presented = zulsf_getPresentationResolution();
    return presented ? presented : object.getUnitsPerInch();
}

/// A position in the unit base as pels at the resolution of the object's positions, narrowed to a float.
inline float toPels(const woxGraphicObject& object, float value) {
    return static_cast<float>(zulToPels(value, positionResolution(object)));
}

inline float fromPels(const woxGraphicObject& object, double value) {
    return static_cast<float>(zulFromPels(value, positionResolution(object)));
}

/// A size in the object's own units, in the unit base at the resolution of the positions that the script has with it.
inline float sizeFromPels(const woxGraphicObject& object, double value) {
    return static_cast<float>(_zulsf_convertUnitBase(_zulsf_UnitBase::Pels, object.getUnitsPerInch(),
                                                     zulsf_getUnitBase(), positionResolution(object), value));
}

/// Setting a position also makes the output take it as it stands.
inline void setXPos(woxGraphicObject& object, float value) {
    object.setAbsoluteXPos(toPels(object, value));
    object.setIAbsolute(true);
}

inline void setYPos(woxGraphicObject& object, float value) {
    object.setAbsoluteYPos(toPels(object, value));
    object.setBAbsolute(true);
}

/// A hash of "top", "left", "right" and "bottom" in the object's own units; all -1 for an object without a box.
SV* boundaryBox(pTHX_ woxGraphicObject& object);

/// The options hash of `saveAs`: none unless the argument is a reference to a hash.
std::optional<_FormatParameters> formatParameters(pTHX_ SV* options);

}  // namespace zulContent

// The bodies of the methods that every content package has, whatever its class. `T` is the model class.
namespace zulCommon {

/// The resolution of an object that a script makes, until it is placed.
inline constexpr uint16_t kScriptUnitsPerInch = 240;

/// `new`: an unrotated object of the script's own, blessed into the class that was called. `made` is what the class
/// is made with.
template <typename T, typename... Made>
void newObject(zulCall& call, const Made&... made) {
    const char* package = call.className();
    auto created = std::make_unique<T>(made...);
    created->setIAxisRot(0);
    created->setBAxisRot(90);
    created->setRotation(0, woxGraphicObject::rotation::Clockwise);
    created->setUnitsPerInch(kScriptUnitsPerInch);
    created->setSFObject(true);
    call.returnObject(zulNew(call.perl(), std::move(created)), package);
}

template <typename T>
void setXPos(zulCall& call) {
    const auto value = static_cast<float>(call.number(1));
    zulContent::setXPos(*call.self<T>(), value);
}

template <typename T>
void setYPos(zulCall& call) {
    const auto value = static_cast<float>(call.number(1));
    zulContent::setYPos(*call.self<T>(), value);
}

template <typename T>
void getXPos(zulCall& call) {
    T& object = *call.self<T>();
    call.returnNumber(zulContent::fromPels(object, object.getAbsoluteXPos()));
}

template <typename T>
void getYPos(zulCall& call) {
    T& object = *call.self<T>();
    call.returnNumber(zulContent::fromPels(object, object.getAbsoluteYPos()));
}

template <typename T>
void setAngle(zulCall& call) {
    const auto angle = call.integer<uint16_t>(1);
    zulContent::setAngle(*call.self<T>(), angle);
}

template <typename T>
void getAngle(zulCall& call) {
    call.returnInteger(zulContent::getAngle(*call.self<T>()));
}

template <typename T>
void setColor(zulCall& call) {
    const auto color = call.integer<long>(1);
    zulContent::setColor(*call.self<T>(), color);
}

template <typename T>
void getColor(zulCall& call) {
    call.returnInteger(zulContent::getColor(*call.self<T>()));
}

template <typename T>
void setTagId(zulCall& call) {
    const auto id = call.integer<long>(1);
    call.self<T>()->setTagId(id);
}

template <typename T>
void setTagClassificationId(zulCall& call) {
    const auto id = call.integer<uint32_t>(1);
    call.self<T>()->setTagClassificationId(id);
}

template <typename T>
void setAlternateText(zulCall& call) {
    const char* text = call.text(1);
    call.self<T>()->setAlternateText(text);
}

template <typename T>
void setActualText(zulCall& call) {
    const char* text = call.text(1);
    call.self<T>()->setActualText(text);
}

template <typename T>
void getAlternateText(zulCall& call) {
    call.returnText(call.self<T>()->getAlternateText());
}

template <typename T>
void getActualText(zulCall& call) {
    call.returnText(call.self<T>()->getActualText());
}

template <typename T>
void getSequenceId(zulCall& call) {
    call.returnInteger(call.self<T>()->getSequenceId());
}

template <typename T>
void getTagId(zulCall& call) {
    call.returnInteger(call.self<T>()->getTagId());
}

template <typename T>
void getTagClassificationId(zulCall& call) {
    call.returnUnsigned(call.self<T>()->getTagClassificationId());
}

template <typename T>
void getResolution(zulCall& call) {
    call.returnInteger(call.self<T>()->getUnitsPerInch());
}

template <typename T>
void getBoundaryBox(zulCall& call) {
    T& object = *call.self<T>();
    dTHXa(call.perl());
    call.returnSV(zulContent::boundaryBox(aTHX_ object));
}

template <typename T>
void isSFObject(zulCall& call) {
    call.returnBool(call.self<T>()->isSFObject());
}

/// Marks the object removed. A line has a flag of its own, which this reaches through its class.
template <typename T>
void remove(zulCall& call) {
    call.self<T>()->setRemove(true);
}

/// `saveAs` with the file name, the format and, when the fourth argument is a hash, its options.
template <typename T>
void saveAs(zulCall& call) {
    const char* fileName = call.text(1);
    const char* format = call.text(2);
    dTHXa(call.perl());
    const std::optional<_FormatParameters> options =
        call.has(3) ? zulContent::formatParameters(aTHX_ call.value(3)) : std::nullopt;
    T& object = *call.self<T>();
    call.returnInteger(object.saveAs(fileName, format, options ? &*options : nullptr));
}

}  // namespace zulCommon
