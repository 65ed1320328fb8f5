#include "core/Base/woxIni.h"
#include "core/Program/Driver/woxSkarvel.h"
#include "core/Program/SDK/skarvel.h"
#include "deplibs/wox/common/woxText.h"
#include "script/zulPackages.h"

using namespace zulPhase;

namespace {

constexpr zulPhases kSettersRefused = zulIn(FinalizePage, FinalizeDoc, Finalize);

void setAttribute(zulCall& call) {
    const char* name = call.text(1);
    const char* value = call.text(2);
    woxIni* ini = call.self<woxIni>();
    // A script cannot replace the script it runs from.
    if (equalsIgnoringCase(name, "ScriptProcedure")) {
        throw "Error! \"Config->setAttribute\" call is invalid for attrubute \"ScriptProcedure\"";
    }
    ini->setAttribute(name, value, false);
}

constexpr zulMethod kConfigMethods[] = {
    {"setAutoSplit", "THIS, bAutoSplitPar", kSettersRefused,
     [](zulCall& c) {
         const bool on = c.truth(1);
         c.self<woxIni>()->setAutoSplit(on);
     }},
    {"getIndexFilePath", "THIS", 0, [](zulCall& c) { c.returnText(c.self<woxIni>()->getIndexFilePath()); }},
    {"getOutputFilePath", "THIS", 0, [](zulCall& c) { c.returnText(c.self<woxIni>()->getOutputFilePath()); }},
    {"getScriptArgs", "THIS", 0, [](zulCall& c) { c.returnText(c.self<woxIni>()->getScriptArgs()); }},
    {"getLogicalLocationAsString", "THIS, pcLogicalLocationNamePar", 0,
     [](zulCall& c) {
         const char* name = c.text(1);
         c.returnText(c.self<woxIni>()->getLogicalLocationAsString(name).get());
     }},
    {"setAttribute", "THIS, pcAttributeNamePar, pcAttributeValuePar", kSettersRefused, setAttribute},
    {"getAttribute", "THIS, pcAttributeNamePar", 0,
     [](zulCall& c) {
         const char* name = c.text(1);
         c.returnText(c.self<woxIni>()->getAttribute(name));
     }},
};

constexpr zulMethod kKernelMethods[] = {
    {"getSpoolFilename", "THIS", 0, [](zulCall& c) { c.returnText(c.self<woxSkarvel>()->getInputFilename()); }},
    {"getIndexFilename", "THIS", 0, [](zulCall& c) { c.returnText(c.self<woxSkarvel>()->getIndexFilename()); }},
    {"getResourceFilename", "THIS", 0, [](zulCall& c) { c.returnText(c.self<woxSkarvel>()->getResourceFilename()); }},
    {"getVersion", "THIS", 0,
     [](zulCall& c) {
         c.object<void>(0, "THIS");
         c.returnText(woxSkarvel::getVersion());
     }},
    {"getVersionAll", "THIS", 0,
     [](zulCall& c) {
         c.object<void>(0, "THIS");
         c.returnText(skarvel_getVersionAll());
     }},
    {"getExitStatus", "THIS", 0, [](zulCall& c) { c.returnInteger(c.self<woxSkarvel>()->getExitStatus()); }},
    {"getLastErrorMessage", "THIS", 0, [](zulCall& c) { c.returnText(c.self<woxSkarvel>()->getLastErrorMessage()); }},
};

}  // namespace

const zulPackage zulConfigPackage{"zul::Config", "Config", "Config", kConfigMethods};
const zulPackage zulKernelPackage{"zul::Kernel", "Kernel", "Kernel", kKernelMethods};
