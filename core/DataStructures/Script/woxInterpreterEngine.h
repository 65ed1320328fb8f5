#pragma once

#include <vector>

#include "core/DataStructures/Script/woxInterpreterParameter.h"
#include "deplibs/wox/common/woxNullableText.h"

using woxInterpreterParameterList = std::vector<woxInterpreterParameter>;

/// An interpreter that compiles one script and calls its subroutines.
///
/// Call in this order: `initialize()`, `setFilename`, `parse()`, any number of `callMethod`, `finalize()`. Once a
/// subroutine has died the engine is disabled for good and calls nothing more.
class woxInterpreterEngine {
public:
    virtual ~woxInterpreterEngine() = default;

    virtual int getType() const = 0;
    virtual int initialize() = 0;
    virtual int parse() = 0;
    /// A null list calls the subroutine without an argument array.
    virtual int callMethod(const char* name, woxInterpreterParameterList* parameters) = 0;
    virtual int finalize() = 0;

    void setFilename(const char* name) { filename_ = name; }
    const char* getFilename() const { return filename_.get(); }
    void setInitialized(bool initialized) { initialized_ = initialized; }
    bool isInitialized() const { return initialized_; }
    bool isEnabled() const { return enabled_; }

protected:
    void disable() { enabled_ = false; }

private:
    woxNullableText filename_;
    bool initialized_ = false;
    bool enabled_ = true;
};

/// The callbacks of one script, called through its engine, which the executor owns.
class woxMethodsFactory {
public:
    virtual ~woxMethodsFactory() = default;

    woxInterpreterEngine* getInterpreterEngine() const { return engine_; }
    void setInterpreterEngine(woxInterpreterEngine* engine) { engine_ = engine; }

    /// -1 without a name or an engine.
    int callMethod(const char* name, woxInterpreterParameterList* parameters) {
        if (!name || !engine_) return -1;
        return engine_->callMethod(name, parameters);
    }

private:
    woxInterpreterEngine* engine_ = nullptr;
};
