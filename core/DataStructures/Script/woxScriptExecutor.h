#pragma once

#include <memory>

#include "core/DataStructures/Script/woxInterpreterEngine.h"
#include "core/DataStructures/Script/woxSFMethodsFactory.h"
#include "core/DataStructures/Script/woxVisitorMethodsFactory.h"

/// One script for one input: its engine and the factory through which it is called, which the executor owns. A new
/// script needs a new executor. Destroying the executor finalises the engine, which runs the script's END blocks.
class woxScriptExecutor {
public:
    virtual ~woxScriptExecutor();

    virtual int getType() const = 0;
    /// Replaces engine and factory with new ones; the engine is initialised.
    virtual int createScriptEngineAndMethodsFactory() = 0;
    /// -1 for a null name or without an engine; else the engine's `parse()`.
    int parseScript(const char* filename);

    woxInterpreterEngine* getScriptEngine() const { return engine_.get(); }
    woxMethodsFactory* getScriptMethodsFactory() const { return factory_.get(); }

protected:
    void replace(std::unique_ptr<woxInterpreterEngine> engine, std::unique_ptr<woxMethodsFactory> factory);
    void dropEngineAndFactory();

private:
    std::unique_ptr<woxInterpreterEngine> engine_;
    std::unique_ptr<woxMethodsFactory> factory_;
};

/// The scripting facility script of the DOC_COLD mode.
class woxSFExecutor : public woxScriptExecutor {
public:
    int getType() const override { return 1; }
    int createScriptEngineAndMethodsFactory() override;
    woxSFMethodsFactory* getSFMethodsFactory() const {
        return static_cast<woxSFMethodsFactory*>(getScriptMethodsFactory());
    }
};

/// The visitor script that writes the HTML output.
class woxVisitorExecutor : public woxScriptExecutor {
public:
    int getType() const override { return 2; }
    int createScriptEngineAndMethodsFactory() override;
    woxVisitorMethodsFactory* getVisitorMethodsFactory() const {
        return static_cast<woxVisitorMethodsFactory*>(getScriptMethodsFactory());
    }
};
