#pragma once

// The one layer through which every zul:: package method is bound: it checks the argument count, the phase and the
// class of each object reference, converts arguments and results, and turns model errors into croaks. A method is
// a row of its package's table and a short body.
//
// Every source that includes this file includes it last: the Perl headers define many short macros.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>

#include "core/DataStructures/Script/zulsfProcessLevel.h"

class woxAFPFont;
class woxAnnotationObject;
class woxAreaObject;
class woxBarcodeObject;
class woxContainerObject;
class woxDocument;
class woxException;
class woxGraphicObject;
class woxImageObject;
class woxIni;
class woxLineObject;
class woxMediumMap;
class woxNOP;
class woxPage;
class woxRes;
class woxResOverlay;
class woxResPSEG;
class woxSkarvel;
class woxTextObject;
class woxAttributeElement;
class woxUserData;
class woxContentBlock;
namespace de::tarn::ips::metainfo {
class Comment;
class Tag;
}  // namespace de::tarn::ips::metainfo

#define PERL_NO_GET_CONTEXT
#include <EXTERN.h>
#include <XSUB.h>
#include <perl.h>

/// The model class a reference stands for. References carry it as a mark that the methods check, whatever package
/// the reference is blessed into.
enum class zulClass : uint8_t {
    Config,
    Kernel,
    Document,
    Page,
    Text,
    Line,
    Image,
    Vector,
    Barcode,
    Container,
    Annotation,
    MediumMap,
    Comment,
    NOP,
    Font,
    Overlay,
    PSEG,
    Resource,
    Bookmark,
    Index,
    UserData,
    ContentBlock,
    // Only as what a method accepts:
    GraphicObject,  ///< any content object
    AnyResource,    ///< a font, overlay, page segment or other resource
    Any,            ///< any marked reference
};

/// The package a class is blessed into.
const char* zulPackageOf(zulClass cls);

/// The base class a model object is kept as in a reference, and the mark it gets.
template <typename T>
struct zulTraits;

#define ZUL_TRAITS(Type, Base, Mark, Accepted)                  \
    template <>                                                 \
    struct zulTraits<Type> {                                    \
        using Base_t = Base;                                    \
        static constexpr zulClass mark = zulClass::Mark;        \
        static constexpr zulClass accepts = zulClass::Accepted; \
    }

ZUL_TRAITS(woxIni, woxIni, Config, Config);
ZUL_TRAITS(woxSkarvel, woxSkarvel, Kernel, Kernel);
ZUL_TRAITS(woxDocument, woxDocument, Document, Document);
ZUL_TRAITS(woxPage, woxPage, Page, Page);
ZUL_TRAITS(woxGraphicObject, woxGraphicObject, GraphicObject, GraphicObject);
ZUL_TRAITS(woxTextObject, woxGraphicObject, Text, Text);
ZUL_TRAITS(woxLineObject, woxGraphicObject, Line, Line);
ZUL_TRAITS(woxImageObject, woxGraphicObject, Image, Image);
ZUL_TRAITS(woxAreaObject, woxGraphicObject, Vector, Vector);
ZUL_TRAITS(woxBarcodeObject, woxGraphicObject, Barcode, Barcode);
ZUL_TRAITS(woxContainerObject, woxGraphicObject, Container, Container);
ZUL_TRAITS(woxAnnotationObject, woxGraphicObject, Annotation, Annotation);
ZUL_TRAITS(woxMediumMap, woxRes, MediumMap, MediumMap);
ZUL_TRAITS(woxAFPFont, woxRes, Font, Font);
ZUL_TRAITS(woxResOverlay, woxRes, Overlay, Overlay);
ZUL_TRAITS(woxResPSEG, woxRes, PSEG, PSEG);
ZUL_TRAITS(de::tarn::ips::metainfo::Comment, de::tarn::ips::metainfo::Comment, Comment, Comment);
ZUL_TRAITS(woxNOP, woxNOP, NOP, NOP);
ZUL_TRAITS(de::tarn::ips::metainfo::Tag, de::tarn::ips::metainfo::Tag, Bookmark, Bookmark);
ZUL_TRAITS(woxAttributeElement, woxAttributeElement, Index, Index);
ZUL_TRAITS(woxUserData, woxUserData, UserData, UserData);
ZUL_TRAITS(woxContentBlock, woxContentBlock, ContentBlock, ContentBlock);
ZUL_TRAITS(woxRes, woxRes, Resource, AnyResource);
ZUL_TRAITS(void, void, Any, Any);
#undef ZUL_TRAITS

/// A bit for each phase in which a method is refused.
using zulPhases = uint16_t;
constexpr zulPhases zulIn(std::same_as<_zulsf_ProcessLevel> auto... levels) {
    return static_cast<zulPhases>(((1u << static_cast<int>(levels)) | ... | 0u));
}
constexpr zulPhases zulEveryPhase = (1u << kProcessLevelCount) - 1;
constexpr zulPhases zulAllBut(std::same_as<_zulsf_ProcessLevel> auto... levels) {
    return static_cast<zulPhases>(zulEveryPhase & ~zulIn(levels...));
}

class zulCall;

/// One method of a package. The parameter text is that of the usage message; a parameter with "=" is optional.
struct zulMethod {
    const char* name;
    const char* parameters;
    zulPhases refused;
    void (*body)(zulCall&);
};

struct zulPackage {
    const char* name;       ///< "zul::Page"
    const char* shortName;  ///< "Page", for the phase message
    const char* file;
    std::span<const zulMethod> methods;
};

/// The body of a package's boot function: checks the version and registers the methods.
void zulBoot(pTHX_ CV* cv, const zulPackage& package);

/// A reference to a model object, marked with its class: mortal, blessed into the package of the class.
SV* zulNewReference(pTHX_ zulClass cls, const void* base, const char* package = nullptr);

/// Thrown inside a body when an object argument is not a reference of the class the method takes.
struct zulNotBlessed {
    const char* parameter;
};

/// The arguments and results of one method call.
class zulCall {
public:
    zulCall(pTHX_ I32 ax, I32 items, const zulPackage& package, const zulMethod& method)
        : perl_(aTHX), ax_(ax), items_(items), package_(package), method_(method) {}

    int count() const { return items_; }
    bool has(int index) const { return index < items_; }
    SV* arg(int index) const;

    /// A text argument; null for undef or one left out.
    const char* text(int index) const;
    template <typename T>
    T integer(int index, T fallback = 0) const {
        if (!has(index)) return fallback;
        dTHXa(perl_);
        if constexpr (std::is_unsigned_v<T>)
            return static_cast<T>(SvUV(arg(index)));
        else
            return static_cast<T>(SvIV(arg(index)));
    }
    double number(int index) const;
    bool truth(int index) const;
    /// The bytes of a scalar, with their count.
    std::span<const unsigned char> bytes(int index) const;
    /// The interpreter value itself.
    SV* value(int index) const { return arg(index); }

    template <typename T>
    T* self() const {
        return object<T>(0, "THIS");
    }
    template <typename T>
    T* object(int index, const char* parameter) const {
        using Base = typename zulTraits<T>::Base_t;
        void* base = markedPointer(index, zulTraits<T>::accepts);
        if (!base) throw zulNotBlessed{parameter};
        return static_cast<T*>(static_cast<Base*>(base));
    }
    /// The first argument of `new`.
    const char* className() const { return text(0); }

    void returnText(const char* text);
    void returnBytes(const void* bytes, size_t length);
    void returnInteger(IV value);
    void returnUnsigned(UV value);
    void returnNumber(double value);
    void returnBool(bool value);
    void returnSV(SV* value);
    void returnUndef();
    template <typename T>
    void returnObject(T* object, const char* package = nullptr) {
        using Base = typename zulTraits<T>::Base_t;
        returnObjectAs(zulTraits<T>::mark, object ? static_cast<const Base*>(object) : nullptr, package);
    }
    /// An object whose class the caller knows better than its C++ type.
    void returnObjectAs(zulClass mark, const void* base, const char* package = nullptr);

    int resultCount() const { return results_; }
    PerlInterpreter* perl() const { return perl_; }

private:
    void* markedPointer(int index, zulClass accepted) const;
    void push(SV* value);

    PerlInterpreter* perl_;
    I32 ax_;
    I32 items_;
    int results_ = 0;
    const zulPackage& package_;
    const zulMethod& method_;
};

/// Takes the model error that a method turned into a croak, if one is kept. The engine throws it when the croak
/// ended the callback; when the script trapped the croak, it is dropped.
std::unique_ptr<woxException> zulTakeKeptException();
/// Whether memory ran out in a call of the script since the last time this was asked, which no script can mend.
bool zulTakeMemoryRanOut();

// Objects that the script made with `new` and no owner took yet. They belong to the current interpreter and are
// freed after it is destroyed.

struct zulOrphan {
    virtual ~zulOrphan() = default;
};
template <typename T>
struct zulOrphanOf : zulOrphan {
    explicit zulOrphanOf(std::unique_ptr<T> owned) : object(std::move(owned)) {}
    std::unique_ptr<T> object;
};

void zulKeepOrphan(pTHX_ const void* base, std::unique_ptr<zulOrphan> orphan);
std::unique_ptr<zulOrphan> zulTakeOrphan(pTHX_ const void* base);
/// Frees the orphans of a destroyed interpreter and forgets what was looked up in it.
void zulForgetInterpreter(PerlInterpreter* interpreter);

/// Keeps a new object until an owner takes it, and gives the pointer the reference is made from.
template <typename T>
T* zulNew(pTHX_ std::unique_ptr<T> object) {
    using Base = typename zulTraits<T>::Base_t;
    T* raw = object.get();
    std::unique_ptr<Base> asBase(std::move(object));
    zulKeepOrphan(aTHX_ static_cast<const Base*>(raw), std::make_unique<zulOrphanOf<Base>>(std::move(asBase)));
    return raw;
}

/// Hands a script-made object to an owner. Null when the object is not the script's to give: it came from the
/// model, or an owner took it already.
template <typename T>
std::unique_ptr<T> zulAdopt(pTHX_ T* object) {
    using Base = typename zulTraits<T>::Base_t;
    const Base* base = object;
    std::unique_ptr<zulOrphan> orphan = zulTakeOrphan(aTHX_ base);
    auto* typed = dynamic_cast<zulOrphanOf<Base>*>(orphan.get());
    if (!typed) return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(typed->object.release()));
}

/// Converts a script position or size to pels at a resolution, and back.
double zulToPels(double value, uint16_t resolution);
double zulFromPels(double value, uint16_t resolution);
/// A script position or size in whole pels, truncated toward zero. A page holds far more than 16 bits of them.
uint32_t zulWholePels(uint16_t value, uint16_t resolution);
/// The same for a field of 16 bits: a value beyond them is held at their end, and logged as out of page bounds.
uint16_t zulWholePels16(uint16_t value, uint16_t resolution, const char* what);
