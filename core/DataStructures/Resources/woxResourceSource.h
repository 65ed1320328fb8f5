#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/DataStructures/Resources/woxRes.h"
#include "deplibs/wox/common/woxEnum.h"

class woxAFPFont;
enum class IOBObjIdentifier : int32_t;

/// The sections of the mapping definition from which a font is filled.
enum class woxMappingSections : uint8_t {
    None = 0,
    XFont = 0x01,
    CharSet = 0x02,
    FGID = 0x04,
    Font = 0x08,
    InputFontAliases = 0x20,
    ForCharacterSet = CharSet | FGID | Font,
    All = 0xFF,
};
WOX_FLAG_ENUM(woxMappingSections);

/// Where the registry gets what it does not hold yet: from the resource parsers and the font mappers of the service
/// pool. They lie above the document model, and this is its only way to them.
class woxResourceSource {
public:
    virtual ~woxResourceSource() = default;

    /// Reads a resource from the resource path, where it is stored under the alias if there is one. Null on failure.
    virtual std::unique_ptr<woxRes> parse(const char* name, woxRes::ResType type, const char* alias);
    /// Says what the object container that may be parsed next holds, and under which extension it is stored.
    virtual void expectContainer(IOBObjIdentifier type, const char* extension);
    /// Whether the resource path has a file for the character set.
    virtual bool hasCharSetFile(const char* name);

    virtual bool isMappingOpen();
    /// The height of the character set "DEFAULT", if the mapping definition has one.
    virtual std::optional<int> defaultCharSetHeight();
    /// Only while the mapping definition is open.
    virtual void fillFromMappingDef(woxAFPFont& font, woxMappingSections sections);
    /// Whether the mapping definition lets a metric file stand for the character set.
    virtual bool allowsFontMetric(const char* charSetName);
    /// Enters a character set that was built from a metric file in the mapping definition.
    virtual void recordCharacterSet(woxAFPFont& font);

    // These describe a font from the mapping definition or, without one, from the built-in tables. Each may give null.

    virtual std::unique_ptr<woxAFPFont> fetchCodedFont(const char* name);
    virtual std::unique_ptr<woxAFPFont> fetchCharacterSet(const char* name);
    /// The built-in default font when the id is unknown.
    virtual std::unique_ptr<woxAFPFont> fetchFGIDFont(const char* fgidName, int size1, int size2);
};
