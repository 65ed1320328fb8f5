#include "core/DataStructures/Script/woxScriptCallback.h"

#include "core/Base/woxDiagnostics.h"

int runScriptCallback(woxMethodsFactory& factory, _zulsf_ProcessLevel level, const char* name,
                      woxInterpreterParameterList* parameters, const char* failure) {
    zulsf_setProcessLevel(level);
    const int result = factory.callMethod(name, parameters);
    zulsf_setProcessLevel(_zulsf_ProcessLevel::None);
    if (result < 0) throwMessage(ErrorId::ScriptingFacility, result, failure);
    return result;
}
