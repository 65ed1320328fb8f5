#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Builder/HTML/woxHTMLVisitor.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Script/woxScriptExecutor.h"
#include "core/Program/Driver/woxSkarvel.h"
#include "core/Program/Reports/woxStatistic.h"

namespace {

constexpr int kSFExecutorFailed = -988;

/// Compiles a script in a new executor, which is held even when that fails.
template <typename Executor>
int createExecutor(std::unique_ptr<Executor>& held, const char* script) {
    held = std::make_unique<Executor>();
    if (const int result = held->createScriptEngineAndMethodsFactory(); result < 0) return result;
    return held->parseScript(script);
}

}  // namespace

int woxSkarvel::createSFExecutor(woxIni* ini) {
    if (sfExecutor_ || !ini || ini->getCOLDFormat() != COLDFormat::Perl) return 0;
    if (const int result = createExecutor(sfExecutor_, ini->getScriptFilename()); result < 0) return result;
    sfMethodsFactory_ = sfExecutor_->getSFMethodsFactory();
    return 0;
}

int woxSkarvel::createVisitorExecutor(woxIni* ini) {
    if (visitorExecutor_ || !ini) return 0;
    if (const int result = createExecutor(visitorExecutor_, ini->getScriptWriter()); result < 0) return result;
    visitorMethodsFactory_ = visitorExecutor_->getVisitorMethodsFactory();
    return 0;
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
    auto engine = std::make_unique<woxHTMLVisitor>(theIni(), woxStatistic::outputCounts());
    // A script that cannot be set up ends the run: an HTML output without its script would be empty.
    if (!visitorMethodsFactory_) {
        if (const int result = createVisitorExecutor(&theIni()); result < 0) {
            throwMessage(ErrorId::ScriptingFacility, result, "Unable to create visitor executor instance");
        }
        if (visitorMethodsFactory_) visitorMethodsFactory_->initialize(&theIni(), this);
    }
    engine->setScriptHandlerRef(visitorMethodsFactory_);
    return engine;
}

void woxSkarvel::endScripts(bool keepOutputScript) {
    if (woxSFMethodsFactory* script = std::exchange(sfMethodsFactory_, nullptr)) script->finalize();
    sfExecutor_.reset();
    if (keepOutputScript) return;
    if (woxVisitorMethodsFactory* script = std::exchange(visitorMethodsFactory_, nullptr)) script->finalize();
    visitorExecutor_.reset();
}
