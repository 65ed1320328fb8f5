#include <array>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/DataStructures/Script/woxScriptReferences.h"

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxException.h"
#include "deplibs/wox/common/woxChecked.h"
#include "script/zulBinding.h"

namespace {

// When a reference is freed, its object need no longer be kept in the registry for it.
int releaseMark(pTHX_ SV* referent, MAGIC* mark) {
    woxScriptReferences::release(INT2PTR(const void*, SvIVX(referent)), static_cast<uint32_t>(mark->mg_len));
    return 0;
}

// Its address tells our marks from any other magic.
MGVTBL markTable = [] {
    MGVTBL table{};
    table.svt_free = releaseMark;
    return table;
}();

struct Bound {
    const zulPackage* package;
    const zulMethod* method;
    int minimum;
    int maximum;
};

std::unordered_map<const zulMethod*, Bound>& boundMethods() {
    static std::unordered_map<const zulMethod*, Bound> bound;
    return bound;
}

const Bound& bind(const zulPackage& package, const zulMethod& method) {
    auto [entry, added] = boundMethods().try_emplace(&method);
    if (added) {
        int maximum = 1;
        int optional = 0;
        for (const char* c = method.parameters; *c; ++c) {
            if (*c == ',') ++maximum;
            if (*c == '=') ++optional;
        }
        entry->second = {&package, &method, maximum - optional, maximum};
    }
    return entry->second;
}

// What a method leaves to be said once its C++ frames are gone: a croak jumps over destructors.
enum class Ending { Returns, Croaks };
std::string pendingText;
std::unique_ptr<woxException> keptException;
bool memoryRanOut = false;

bool accepts(zulClass accepted, zulClass mark) {
    switch (accepted) {
    case zulClass::Any: return true;
    case zulClass::GraphicObject: return mark >= zulClass::Text && mark <= zulClass::Annotation;
    case zulClass::AnyResource:
        return mark == zulClass::Font || mark == zulClass::Overlay || mark == zulClass::PSEG ||
               mark == zulClass::MediumMap || mark == zulClass::Resource;
    default: return accepted == mark;
    }
}

Ending run(pTHX_ const Bound& bound, I32 ax, I32 items, int& results) {
    const zulPackage& package = *bound.package;
    const zulMethod& method = *bound.method;
    if (items < bound.minimum || items > bound.maximum) {
        pendingText = std::string("Usage: ") + package.name + "::" + method.name + "(" + method.parameters + ")";
        return Ending::Croaks;
    }
    const auto level = static_cast<int>(zulsf_getProcessLevel());
    if (level >= 0 && level < kProcessLevelCount && (method.refused & (1u << level))) {
        pendingText = std::string("Error! \"") + package.shortName + "->" + method.name + "\" call is invalid in " +
                      pcSFInterfaceNames[level];
        return Ending::Croaks;
    }
    zulCall call(aTHX_ ax, items, package, method);
    try {
        method.body(call);
        results = call.resultCount();
        return Ending::Returns;
    } catch (const zulNotBlessed& refused) {
        // A reference that outlived its object, or no reference at all: going on would draw or change something
        // other than the script asked for, so the call dies like every other failed one.
        pendingText = std::string(package.name) + "::" + method.name + "() -- " + refused.parameter +
                      " is not a blessed SV reference";
    } catch (woxException* caught) {
        keptException.reset(caught);
        pendingText = caught->getExcMsg() ? caught->getExcMsg() : "";
    } catch (const char* text) {
        pendingText = text ? text : "";
    } catch (const std::bad_alloc& error) {
        memoryRanOut = true;
        pendingText = error.what();
    } catch (const std::exception& error) {
        pendingText = error.what();
    }
    return Ending::Croaks;
}

XS_INTERNAL(dispatch) {
    dXSARGS;
    const auto& bound = *static_cast<const Bound*>(CvXSUBANY(cv).any_ptr);
    int results = 0;
    switch (run(aTHX_ bound, ax, items, results)) {
    case Ending::Croaks: Perl_croak(aTHX_ "%s", pendingText.c_str());
    case Ending::Returns: break;
    }
    XSRETURN(results);
}

// A version variable of the module, when it exists.
SV* moduleVersion(pTHX_ SV* module, const char* name) {
    SV* variable = get_sv(Perl_form(aTHX_ "%" SVf "::%s", SVfARG(module), name), 0);
    return variable;
}

// The stash of each package that references are blessed into, looked up once for each interpreter.
struct Stashes {
    std::array<HV*, static_cast<size_t>(zulClass::Any) + 1> ofClass{};
    std::unordered_map<std::string, HV*> byName;  ///< packages that a script names, as the CLASS of `new`
};

std::unordered_map<PerlInterpreter*, Stashes>& stashes() {
    static std::unordered_map<PerlInterpreter*, Stashes> all;
    return all;
}

HV* stashOf(pTHX_ zulClass cls, const char* package) {
    Stashes& cache = stashes()[aTHX];
    const char* own = zulPackageOf(cls);
    if (!package || std::strcmp(package, own) == 0) {
        HV*& stash = cache.ofClass[static_cast<size_t>(cls)];
        if (!stash) stash = gv_stashpv(own, GV_ADD);
        return stash;
    }
    auto [entry, added] = cache.byName.try_emplace(package, nullptr);
    if (added) entry->second = gv_stashpv(package, GV_ADD);
    return entry->second;
}

std::unordered_map<PerlInterpreter*, std::unordered_map<const void*, std::unique_ptr<zulOrphan>>>& orphans() {
    static std::unordered_map<PerlInterpreter*, std::unordered_map<const void*, std::unique_ptr<zulOrphan>>> all;
    return all;
}

}  // namespace

const char* zulPackageOf(zulClass cls) {
    static constexpr const char* kPackages[] = {
        "zul::Config",     "zul::Kernel",       "zul::Document",      "zul::Page",     "zul::Text",
        "zul::Line",       "zul::Image",        "zul::Vector",        "zul::Barcode",  "zul::Container",
        "zul::Annotation", "zul::MediumMap",    "zul::Comment",       "zul::NOP",      "zul::Font",
        "zul::Overlay",    "zul::PSEG",         "zul::Resource",      "zul::Bookmark", "zul::Index",
        "zul::UserData",   "zul::ContentBlock", "zul::GraphicObject", "zul::Resource", "zul::Resource",
    };
    return kPackages[static_cast<int>(cls)];
}

void zulBoot(pTHX_ CV* cv, const zulPackage& package) {
    dXSARGS;
    PERL_UNUSED_ARG(cv);
    constexpr const char* kVersion = "0.01";
    SV* module = items > 0 ? ST(0) : sv_2mortal(newSVpv(package.name, 0));
    SV* version = nullptr;
    const char* variable = nullptr;
    if (items >= 2) {
        version = ST(1);
    } else {
        version = moduleVersion(aTHX_ module, "XS_VERSION");
        variable = "XS_VERSION";
        if (!version || !SvOK(version)) {
            version = moduleVersion(aTHX_ module, "VERSION");
            variable = "VERSION";
        }
    }
    if (version && (!SvOK(version) || std::strcmp(SvPV_nolen(version), kVersion) != 0)) {
        Perl_croak(aTHX_ "%" SVf " object version %s does not match %s%" SVf "%s%s %" SVf, SVfARG(module), kVersion,
                   variable ? "$" : "", SVfARG(variable ? module : sv_2mortal(newSVpvs(""))), variable ? "::" : "",
                   variable ? variable : "bootstrap parameter", SVfARG(version));
    }
    for (const zulMethod& method : package.methods) {
        char name[160];
        std::snprintf(name, sizeof name, "%s::%s", package.name, method.name);
        CV* registered = newXS(name, dispatch, package.file);
        CvXSUBANY(registered).any_ptr = const_cast<Bound*>(&bind(package, method));
    }
    XSRETURN_YES;
}

SV* zulNewReference(pTHX_ zulClass cls, const void* base, const char* package) {
    SV* referent = newSV_type(SVt_PVMG);
    sv_setiv(referent, PTR2IV(base));
    SV* reference = newRV_noinc(referent);
    sv_bless(reference, stashOf(aTHX_ cls, package));
    MAGIC* mark = sv_magicext(referent, nullptr, PERL_MAGIC_ext, &markTable, nullptr, 0);
    mark->mg_private = static_cast<U16>(cls);
    // With no name held, the length is ours: it keeps the generation of the object.
    mark->mg_len = static_cast<I32>(woxScriptReferences::enter(base));
    // The pointer is ours: a script that assigns to $$reference would otherwise aim it anywhere.
    SvREADONLY_on(referent);
    return sv_2mortal(reference);
}

SV* zulCall::arg(int index) const {
    dTHXa(perl_);
    return PL_stack_base[ax_ + index];
}

const char* zulCall::text(int index) const {
    dTHXa(perl_);
    if (!has(index) || !SvOK(arg(index))) return nullptr;
    return SvPV_nolen(arg(index));
}

double zulCall::number(int index) const {
    dTHXa(perl_);
    return has(index) ? SvNV(arg(index)) : 0;
}

bool zulCall::truth(int index) const {
    dTHXa(perl_);
    return has(index) && SvTRUE(arg(index));
}

std::span<const unsigned char> zulCall::bytes(int index) const {
    dTHXa(perl_);
    if (!has(index) || !SvOK(arg(index))) return {};
    STRLEN length = 0;
    const char* data = SvPV(arg(index), length);
    return {reinterpret_cast<const unsigned char*>(data), length};
}

void* zulCall::markedPointer(int index, zulClass accepted) const {
    dTHXa(perl_);
    if (!has(index)) return nullptr;
    SV* reference = arg(index);
    if (!SvROK(reference)) return nullptr;
    SV* referent = SvRV(reference);
    if (!SvOBJECT(referent) || SvTYPE(referent) != SVt_PVMG) return nullptr;
    const MAGIC* mark = mg_findext(referent, PERL_MAGIC_ext, &markTable);
    if (!mark || !accepts(accepted, static_cast<zulClass>(mark->mg_private))) return nullptr;
    void* base = INT2PTR(void*, SvIV(referent));
    // A reference that outlived its object, which its owner deleted, points at freed memory.
    if (!woxScriptReferences::isLive(base, static_cast<uint32_t>(mark->mg_len))) return nullptr;
    return base;
}

void zulCall::push(SV* value) {
    dTHXa(perl_);
    // The results overwrite the arguments; the stack grows only for longer lists.
    if (results_ >= items_) {
        SV** sp = PL_stack_base + ax_ + results_ - 1;
        EXTEND(sp, 1);
    }
    PL_stack_base[ax_ + results_++] = value;
}

void zulCall::returnText(const char* text) {
    dTHXa(perl_);
    push(text ? sv_2mortal(newSVpv(text, 0)) : &PL_sv_undef);
}

void zulCall::returnBytes(const void* bytes, size_t length) {
    dTHXa(perl_);
    push(bytes ? sv_2mortal(newSVpvn(static_cast<const char*>(bytes), length)) : &PL_sv_undef);
}

void zulCall::returnInteger(IV value) {
    dTHXa(perl_);
    push(sv_2mortal(newSViv(value)));
}

void zulCall::returnUnsigned(UV value) {
    dTHXa(perl_);
    push(sv_2mortal(newSVuv(value)));
}

void zulCall::returnNumber(double value) {
    dTHXa(perl_);
    push(sv_2mortal(newSVnv(value)));
}

void zulCall::returnBool(bool value) {
    dTHXa(perl_);
    push(value ? &PL_sv_yes : &PL_sv_no);
}

void zulCall::returnUndef() {
    dTHXa(perl_);
    push(&PL_sv_undef);
}

void zulCall::returnSV(SV* value) {
    push(value);
}

void zulCall::returnObjectAs(zulClass mark, const void* base, const char* package) {
    dTHXa(perl_);
    push(base ? zulNewReference(aTHX_ mark, base, package) : &PL_sv_undef);
}

std::unique_ptr<woxException> zulTakeKeptException() {
    return std::move(keptException);
}

bool zulTakeMemoryRanOut() {
    return std::exchange(memoryRanOut, false);
}

void zulKeepOrphan(pTHX_ const void* base, std::unique_ptr<zulOrphan> orphan) {
    orphans()[aTHX][base] = std::move(orphan);
}

std::unique_ptr<zulOrphan> zulTakeOrphan(pTHX_ const void* base) {
    auto interpreter = orphans().find(aTHX);
    if (interpreter == orphans().end()) return nullptr;
    auto entry = interpreter->second.find(base);
    if (entry == interpreter->second.end()) return nullptr;
    std::unique_ptr<zulOrphan> orphan = std::move(entry->second);
    interpreter->second.erase(entry);
    return orphan;
}

void zulForgetInterpreter(PerlInterpreter* interpreter) {
    orphans().erase(interpreter);
    stashes().erase(interpreter);
}

double zulToPels(double value, uint16_t resolution) {
    return _zulsf_convertUnitBase(zulsf_getUnitBase(), resolution, _zulsf_UnitBase::Pels, resolution, value);
}

double zulFromPels(double value, uint16_t resolution) {
    return _zulsf_convertUnitBase(_zulsf_UnitBase::Pels, resolution, zulsf_getUnitBase(), resolution, value);
}

uint32_t zulWholePels(uint16_t value, uint16_t resolution) {
    return saturatingCast<uint32_t>(zulToPels(value, resolution));
}

uint16_t zulWholePels16(uint16_t value, uint16_t resolution, const char* what) {
    const uint32_t pels = zulWholePels(value, resolution);
    if (pels <= UINT16_MAX) return static_cast<uint16_t>(pels);
    logLine(LogFlag::Detail, "Warning! %s of %u pels is Out Of Page Bounds, %u pels are used", what, pels,
            static_cast<unsigned>(UINT16_MAX));
    return UINT16_MAX;
}
