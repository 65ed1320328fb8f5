#include <utility>

#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Script/woxSFMethodsFactory.h"
#include "core/General/woxDiagnostics.h"
#include "core/General/woxIni.h"
#include "core/General/woxSkarvel.h"
#include "deplibs/wox/common/woxNotBuilt.h"

namespace {

constexpr int kSFExecutorFailed = -988;

}  // namespace

int woxSkarvel::createSFExecutor(woxIni* ini) {
    if (!ini || ini->getCOLDFormat() != COLDFormat::Perl) return 0;
    // TODO(script-engine): give 0 when an executor is held. Else hold a new woxSFExecutor, also when it then fails;
    // pass on a negative result of createScriptEngineAndMethodsFactory() or parseScript(ini->getScriptFilename()); and
    // take getScriptMethodsFactory() as sfMethodsFactory_.
    throwNotBuilt("Scripting");
}

int woxSkarvel::createVisitorExecutor(woxIni* ini) {
    if (!ini) return 0;
    // TODO(script-engine): as createSFExecutor, with a woxVisitorExecutor, getScriptWriter(), visitorMethodsFactory_.
    throwNotBuilt("HTML output");
}

void woxSkarvel::startDocumentScript() {
    if (createSFExecutor(&theIni()) < 0) {
        throwMessage(ErrorId::ScriptingFacility, kSFExecutorFailed, "Unable to create SF executor instance");
    }
    if (sfMethodsFactory_) sfMethodsFactory_->initialize(&theIni(), this);
}

void woxSkarvel::endDocumentInScript(woxDocument& document) {
    if (theIni().isMemoryOutputStream()) {
        document.setOutputBuffer(getDocumentBuffer());
        document.setOutputBufferLength(documentBufferLength_);
    }
    if (document.isInitialized() && sfMethodsFactory_) sfMethodsFactory_->finalizeDoc();
    document.setOutputBuffer(nullptr);
    document.setOutputBufferLength(0);
}

std::unique_ptr<woxVisitor> woxSkarvel::createHTMLEngine() {
    if (!visitorMethodsFactory_) {
        if (const int result = createVisitorExecutor(&theIni()); result < 0) {
            throwMessage(ErrorId::ScriptingFacility, result, "Unable to create visitor executor instance");
        }
        // TODO(script-engine): visitorMethodsFactory_->initialize(&theIni(), this);
    }
    throwNotBuilt("HTML output");  // TODO(script-engine): a woxHTMLVisitor with setScriptHandlerRef(the factory)
}

void woxSkarvel::endScripts() {
    if (woxSFMethodsFactory* script = std::exchange(sfMethodsFactory_, nullptr)) script->finalize();
    // TODO(script-engine): the same for the visitor's factory; then delete both executors.
    visitorMethodsFactory_ = nullptr;
}
