#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/DataStructures/Script/woxPERLEngine.h"
#include "core/DataStructures/Script/zulsfProcessLevel.h"
#include "core/Program/SDK/skarvel.h"
#include "script/zulBinding.h"
#include "script/zulPackages.h"

extern "C" void boot_DynaLoader(pTHX_ CV* cv);

namespace {

constexpr int kNoInterpreter = -997;
constexpr int kNoParse = -998;
constexpr int kScriptDied = -999;
constexpr int kDisabled = 0xFFFF;

void initializeProcessOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        // A host that loaded us with RTLD_LOCAL hides libperl's symbols from the XS modules that `use` loads.
        dlopen("libperl.so.5.36", RTLD_NOW | RTLD_GLOBAL | RTLD_NOLOAD);
        static char program[] = "";
        static char* arguments[] = {program, nullptr};
        static char* environment[] = {nullptr};
        int count = 1;
        char** argv = arguments;
        char** env = environment;
        PERL_SYS_INIT3(&count, &argv, &env);
    });
}

void xs_init(pTHX) {
    newXS("DynaLoader::boot_DynaLoader", boot_DynaLoader, __FILE__);
    zulRegisterBootstraps(aTHX);
}

zulClass markOf(woxInterpreterParameter::eParamType type) {
    using Kind = woxInterpreterParameter::eParamType;
    switch (type) {
    case Kind::Config: return zulClass::Config;
    case Kind::Kernel: return zulClass::Kernel;
    case Kind::Document: return zulClass::Document;
    case Kind::Page: return zulClass::Page;
    case Kind::Text: return zulClass::Text;
    case Kind::Line: return zulClass::Line;
    case Kind::Image: return zulClass::Image;
    case Kind::Vector: return zulClass::Vector;
    case Kind::Barcode: return zulClass::Barcode;
    case Kind::Container: return zulClass::Container;
    default: return zulClass::Annotation;
    }
}

/// The scalar a parameter is pushed as; null for one that is skipped.
SV* scriptValue(pTHX_ const woxInterpreterParameter& parameter) {
    using Kind = woxInterpreterParameter::eParamType;
    switch (parameter.getType()) {
    case Kind::None: return nullptr;
    case Kind::Byte:
    case Kind::Short:
    case Kind::Int:
    case Kind::UInt: return sv_2mortal(newSViv(parameter.getIntValue()));
    case Kind::Long: return sv_2mortal(newSViv(parameter.getLongValue()));
    case Kind::Float: return sv_2mortal(newSVnv(parameter.getFloatValue()));
    case Kind::Double: return sv_2mortal(newSVnv(parameter.getDoubleValue()));
    case Kind::String: return parameter.getStringValue() ? sv_2mortal(newSVpv(parameter.getStringValue(), 0)) : nullptr;
    case Kind::Binary:
        if (!parameter.getBinaryValue() || parameter.getBinaryValueLength() == 0) return nullptr;
        return sv_2mortal(
            newSVpvn(reinterpret_cast<const char*>(parameter.getBinaryValue()), parameter.getBinaryValueLength()));
    default: {
        const char* package = parameter.getTypeName();
        if (!package || !parameter.getObjectValue()) return nullptr;
        return zulNewReference(aTHX_ markOf(parameter.getType()), parameter.getObjectValue(), package);
    }
    }
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

/// What a subroutine gave back: its result, the text it died with, or the text of a refusal.
struct CallOutcome {
    int result = -1;
    std::optional<std::string> death;
    std::optional<std::string> refusal;
};

/// Takes a result, or a result and a text, off the stack; anything else leaves the result at -1.
SV** takeResults(pTHX_ SV** sp, I32 count, const char* name, CallOutcome& outcome) {
    if (count == 1) {
        outcome.result = static_cast<int>(POPi);
    } else if (count == 2) {
        SV* text = POPs;
        outcome.result = static_cast<int>(POPi);
        if (outcome.result < 0 && SvOK(text)) {
            outcome.refusal = SvPV_nolen(text);
        } else if (outcome.result >= 0) {
            printUnlessQuiet("Warning! Unexpected return values (count=%d) from %s, Ignoring ...\n",
                             static_cast<int>(count), name);
        }
    } else {
        SP -= count;
    }
    return sp;
}

/// Calls the subroutine in list context, with the parameters that have a value, and traps its death.
CallOutcome callSubroutine(pTHX_ const char* name, woxInterpreterParameterList* parameters) {
    CallOutcome outcome;
    dSP;
    ENTER;
    SAVETMPS;
    PUSHMARK(SP);
    if (parameters) {
        for (const woxInterpreterParameter& parameter : *parameters) {
            if (SV* value = scriptValue(aTHX_ parameter)) XPUSHs(value);
        }
    }
    PUTBACK;
    const I32 flags = parameters ? (G_LIST | G_EVAL) : (G_LIST | G_EVAL | G_NOARGS);
    const I32 count = call_pv(name, flags);
    SPAGAIN;
    if (SvTRUE(ERRSV)) {
        outcome.death = trimmed(SvPV_nolen(ERRSV));
        SP -= count;
    } else {
        SP = takeResults(aTHX_ SP, count, name, outcome);
    }
    PUTBACK;
    FREETMPS;
    LEAVE;
    return outcome;
}

}  // namespace

woxPERLEngine::woxPERLEngine() = default;

woxPERLEngine::~woxPERLEngine() {
    if (!interpreter_) return;
    makeCurrent();
    perl_free(interpreter_);
    releaseOrphans();
}

void woxPERLEngine::makeCurrent() const {
    PERL_SET_CONTEXT(interpreter_);
}

void woxPERLEngine::releaseOrphans() {
    zulForgetInterpreter(interpreter_);
}

int woxPERLEngine::initialize() {
    initializeProcessOnce();
    interpreter_ = perl_alloc();
    if (!interpreter_)
        throwMessage(ErrorId::ScriptingFacility, kNoInterpreter, "Unable to allocate PERL interpreter instance");
    makeCurrent();
    perl_construct(interpreter_);
    setInitialized(true);
    return 0;
}

int woxPERLEngine::parse() {
    if (!interpreter_ || !isInitialized()) return -1;
    programName_ = std::string("Skarvel_v") + skarvel_getBuildVersion();
    if (programName_.size() > 127) programName_.resize(127);
    scriptName_ = getFilename() ? getFilename() : "";
    emptyArgument_.clear();
    arguments_ = {programName_.data(), scriptName_.data(), emptyArgument_.data(), nullptr};

    // Perl would say so in its own words, and then the run in others.
    if (std::FILE* script = std::fopen(scriptName_.c_str(), "r")) {
        std::fclose(script);
    } else {
        throwMessage(ErrorId::FileOpenFailed, scriptName_,
                     std::string(std::strerror(errno)) + ": the script (-sp:, or -sw: for HTML output) cannot be read");
    }

    makeCurrent();
    PerlInterpreter* my_perl = interpreter_;
    PL_perl_destruct_level = 1;
    PL_origalen = 1;
    const int failed = perl_parse(interpreter_, xs_init, 3, arguments_.data(), nullptr);
    PL_exit_flags |= PERL_EXIT_DESTRUCT_END;
    if (failed) {
        throwMessage(ErrorId::ScriptingFacility, kNoParse,
                     "Unable to parse the file " + scriptName_ + ": Perl's message above tells where");
    }
    return 0;
}

int woxPERLEngine::callMethod(const char* name, woxInterpreterParameterList* parameters) {
    if (!name || !isInitialized()) return -1;
    if (!isEnabled()) return kDisabled;
    makeCurrent();
    PerlInterpreter* my_perl = interpreter_;
    const CallOutcome outcome = callSubroutine(aTHX_ name, parameters);

    std::unique_ptr<woxException> kept = zulTakeKeptException();
    const bool memoryRanOut = zulTakeMemoryRanOut();
    if (outcome.death) {
        disable();
        if (memoryRanOut) throw std::bad_alloc();
        // A model error that ended the callback keeps its own number.
        if (kept && kept->getExcMsg() && outcome.death->starts_with(kept->getExcMsg())) throw kept.release();
        throwMessage(ErrorId::ScriptingFacility, kScriptDied, *outcome.death);
    }
    if (outcome.refusal) throwMessage(ErrorId::ScriptingFacility, outcome.result, *outcome.refusal);
    return outcome.result;
}

int woxPERLEngine::finalize() {
    if (!isInitialized()) return 0;
    setInitialized(false);
    makeCurrent();
    PerlInterpreter* my_perl = interpreter_;
    PL_perl_destruct_level = 1;
    perl_destruct(interpreter_);
    makeCurrent();
    perl_free(interpreter_);
    releaseOrphans();
    interpreter_ = nullptr;
    return 0;
}

const char* zulsf_getInterpreterVersion() {
    // The interpreter is linked from the library whose headers these are.
    static const std::string version =
        std::to_string(PERL_REVISION) + "." + std::to_string(PERL_VERSION) + "." + std::to_string(PERL_SUBVERSION);
    return version.c_str();
}
