#pragma once

#include <array>
#include <string>

#include "core/DataStructures/Script/woxInterpreterEngine.h"

struct interpreter;

/// The embedded Perl interpreter: one interpreter and one compiled script.
///
/// Two engines may be alive at once; each makes its own interpreter current before every operation. Only compile-time
/// code of the script runs when it is parsed (BEGIN blocks and `use`); its other top-level statements never run.
class woxPERLEngine : public woxInterpreterEngine {
public:
    woxPERLEngine();
    ~woxPERLEngine() override;
    woxPERLEngine(const woxPERLEngine&) = delete;
    woxPERLEngine& operator=(const woxPERLEngine&) = delete;

    int getType() const override { return 1; }
    int initialize() override;
    int parse() override;
    int callMethod(const char* name, woxInterpreterParameterList* parameters) override;
    int finalize() override;

private:
    void makeCurrent() const;
    /// Frees what the script made with `new` and never handed to an owner.
    void releaseOrphans();

    interpreter* interpreter_ = nullptr;
    // Perl keeps the argument array of its parse, and may write to it when the script sets $0.
    std::string programName_;
    std::string scriptName_;
    std::string emptyArgument_;
    std::array<char*, 4> arguments_{};
};
