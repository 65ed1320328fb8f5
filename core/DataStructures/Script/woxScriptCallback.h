#pragma once

#include "core/DataStructures/Script/woxInterpreterEngine.h"
#include "core/DataStructures/Script/zulsfProcessLevel.h"

/// Calls one subroutine of a script in its phase, and raises E088 with the result as rc and the failure text when the
/// result is negative. A null list calls it without an argument array.
int runScriptCallback(woxMethodsFactory& factory, _zulsf_ProcessLevel level, const char* name,
                      woxInterpreterParameterList* parameters, const char* failure);

/// A parameter of an object kind. The object is given as the base class that the packages read it back as.
inline woxInterpreterParameter objectParameter(woxInterpreterParameter::eParamType type, void* object) {
    woxInterpreterParameter parameter(type);
    parameter.setObjectValue(object);
    return parameter;
}
