#include "core/DataStructures/Script/woxSFMethodsFactory.h"

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Document/woxIPSLPDPage.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Script/woxScriptCallback.h"
#include "deplibs/wox/common/woxText.h"

using Kind = woxInterpreterParameter::eParamType;
using Level = _zulsf_ProcessLevel;

int woxSFMethodsFactory::initialize(woxIni* ini, woxSkarvel* driver) {
    if (!ini || !driver || !getInterpreterEngine()) return -1;
    ini->setPathsUpdatedFlag(PathSetting{});
    woxInterpreterParameterList arguments{objectParameter(Kind::Config, ini), objectParameter(Kind::Kernel, driver)};
    const int result =
        runScriptCallback(*this, Level::Initialize, "initialize", &arguments, "Unable to execute initialize function");
    // Paths the script set are resolved like those of the ini file.
    ini->updatePathsWithIniBasePath(ini->getPathsUpdatedFlag());
    return result;
}

int woxSFMethodsFactory::initializeDoc(woxDocument* document) {
    if (!document || !getInterpreterEngine()) return -1;
    woxInterpreterParameterList arguments{objectParameter(Kind::Document, document)};
    return runScriptCallback(*this, Level::InitializeDoc, "initializeDoc", &arguments,
                             "Unable to execute initializeDoc function");
}

int woxSFMethodsFactory::isNewPage(const unsigned char* line, long length) {
    if (!line || length <= 0 || !getInterpreterEngine()) return -1;
    woxInterpreterParameter bytes(Kind::Binary);
    bytes.setBinaryValue(line, static_cast<unsigned long>(length));
    woxInterpreterParameter count(Kind::Long);
    count.setValue(length);
    woxInterpreterParameterList arguments{bytes, count};
    return runScriptCallback(*this, Level::IsNewPage, "isNewPage", &arguments,
                             "Unable to execute isNewPage with line data function");
}

namespace {

int initializePageWith(woxSFMethodsFactory& factory, woxPage* page, const char* failure) {
    if (!page || !factory.getInterpreterEngine()) return -1;
    woxInterpreterParameterList arguments{objectParameter(Kind::Page, page)};
    return runScriptCallback(factory, Level::InitializePage, "initializePage", &arguments, failure);
}

}  // namespace

int woxSFMethodsFactory::initializePage(woxPtocaPage* page) {
    return initializePageWith(*this, page, "Unable to execute initializePage with MODCA page function");
}

int woxSFMethodsFactory::initializePage(woxIPSLPDPage* page) {
    return initializePageWith(*this, page, "Unable to execute initializePage with LPD page function");
}

int woxSFMethodsFactory::initializePage(woxIPSPage* page) {
    return initializePageWith(*this, page, "Unable to execute initializePage with IPS page function");
}

int woxSFMethodsFactory::skarvel() {
    if (!getInterpreterEngine()) return -1;
    const int answer =
        runScriptCallback(*this, Level::Skarvel, "skarvel", nullptr, "Unable to execute skarvel function");
    // An answer beyond the documented ones is a mistake of the script, which would otherwise drop or split pages
    // unasked.
    if (answer > kLastPageAnswer) {
        throwMessage(
            ErrorId::ScriptingFacility, answer,
            formatText("skarvel returned %d, which is no answer for a page: give 0 to %d", answer, kLastPageAnswer)
                .c_str());
    }
    return answer;
}

int woxSFMethodsFactory::finalizePage() {
    if (!getInterpreterEngine()) return -1;
    return runScriptCallback(*this, Level::FinalizePage, "finalizePage", nullptr,
                             "Unable to execute finalizePage function");
}

int woxSFMethodsFactory::finalizeDoc() {
    if (!getInterpreterEngine()) return -1;
    return runScriptCallback(*this, Level::FinalizeDoc, "finalizeDoc", nullptr,
                             "Unable to execute finalizeDoc function");
}

int woxSFMethodsFactory::finalize() {
    if (!getInterpreterEngine()) return -1;
    return runScriptCallback(*this, Level::Finalize, "finalize", nullptr, "Unable to execute finalize function");
}
