#pragma once

#include <cstdint>

#include "core/Base/woxColorSpace.h"
#include "core/Builder/AFP/woxAFPVisitor.h"
#include "core/DataStructures/Content/woxAFPObject.h"

class woxGraphicObject;
class woxIni;
class woxLogStream;
struct woxAFPPageContext;

/// The colours of AFP output: how the colour of an object is written at the compliance level and with the colour
/// settings in force, and which standard colour of the configured table stands nearest to a colour.
class woxAFPColors {
public:
    explicit woxAFPColors(woxAFPPageContext& context);

    /// The foreground colour of the object, told in the general log.
    _woxAFPColor evaluate(const woxGraphicObject& object);
    /// The standard colour of the table nearest to a colour of RGB or CMYK; black where there is none, which the detail
    /// log tells.
    int nearestTableColor(woxColorSpace space, unsigned long value, const char* kind);
    /// Without colour output every standard colour but white and grey becomes black.
    int16_t monochrome(int16_t oca) const;
    /// The RGB grey of the colour's lightness.
    static unsigned long greyOf(woxColorSpace space, unsigned long value);
    /// For output without colour: the colours that a graphics or bar code object passed through as the input has it
    /// sets become greys and black, as the output writes them elsewhere. Each field keeps its length.
    void greyPassedObject(woxAFPObject::FieldList& fields) const;

private:
    _woxAFPColor presentationColorOf(woxColorSpace space, unsigned long value) const;
    _woxAFPColor interchangeColorOf(const woxGraphicObject& object, woxColorSpace space, unsigned long value);

    woxAFPPageContext& context_;
    woxIni& ini_;
    woxLogStream& log_;
};
