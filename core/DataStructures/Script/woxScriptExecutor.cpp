#include "core/DataStructures/Script/woxScriptExecutor.h"

#include <utility>

#include "core/DataStructures/Script/woxPERLEngine.h"

woxScriptExecutor::~woxScriptExecutor() {
    dropEngineAndFactory();
}

void woxScriptExecutor::dropEngineAndFactory() {
    if (engine_) engine_->finalize();
    engine_.reset();
    factory_.reset();
}

void woxScriptExecutor::replace(std::unique_ptr<woxInterpreterEngine> engine,
                                std::unique_ptr<woxMethodsFactory> factory) {
    factory->setInterpreterEngine(engine.get());
    engine_ = std::move(engine);
    factory_ = std::move(factory);
}

int woxScriptExecutor::parseScript(const char* filename) {
    if (!filename || !engine_) return -1;
    engine_->setFilename(filename);
    return engine_->parse();
}

namespace {

std::unique_ptr<woxInterpreterEngine> newInitializedEngine() {
    auto engine = std::make_unique<woxPERLEngine>();
    engine->initialize();
    return engine;
}

}  // namespace

int woxSFExecutor::createScriptEngineAndMethodsFactory() {
    dropEngineAndFactory();
    auto engine = newInitializedEngine();
    replace(std::move(engine), std::make_unique<woxSFMethodsFactory>());
    return 0;
}

int woxVisitorExecutor::createScriptEngineAndMethodsFactory() {
    dropEngineAndFactory();
    auto engine = newInitializedEngine();
    replace(std::move(engine), std::make_unique<woxVisitorMethodsFactory>());
    return 0;
}
