#pragma once

#include <cstdint>
#include <memory>

#include "core/DataStructures/Fonts/woxCharacterMap.h"
#include "core/Parser/AFPParser/Resources/woxResParser.h"
#include "deplibs/wox/libfont/Parser/woxFontTrace.h"

class woxCodePage;

/// What a Code Page Descriptor says.
struct _afp_cdp_cpd {
    void clear() { *this = {}; }

    char description[33] = {};
    uint16_t gcgidLength = 0;
    uint32_t characterCount = 0;  ///< of coded graphic characters assigned
    uint16_t gcsgid = 0;
    uint16_t cpgid = 0;
    uint16_t encodingScheme = 0;
};

/// What a Code Page Control says.
struct _afp_cdp_cpc {
    void clear() { *this = {}; }

    char defaultGCGID[9] = {};
    uint8_t defaultCharacterFlags = 0;
    uint8_t cpiGroupLength = 0;
    uint8_t spaceSection = 0;
    uint8_t spaceCodePoint = 0;
    uint8_t codePageFlags = 0;
};

/// Reads an AFP code page into a `woxCodePage`: its names, ids and flags, and the GCGID of each code point. The Unicode
/// and mapped values come later, from a code page file (`woxCodePage::mapCodePage`).
class woxCodePageParser : public woxResParser {
public:
    using woxResParser::woxResParser;

    int getLevelToShift() const override { return 1; }
    void initialize() override;
    /// Gives a `woxCodePage`, or null when the code page cannot be found or does not begin with Begin Code Page.
    std::unique_ptr<woxRes> parse(const char* name, ResLocation location, const char* physicalName) override;
    bool isSFTypeMatching(unsigned int typeId) const override;

    const _afp_cdp_cpd& getDescriptor() const { return descriptor_; }
    const _afp_cdp_cpc& getControl() const { return control_; }

    /// The GCGIDs of a single-byte code page from `first` to `last`, at their code points, for a font-metric file.
    static std::unique_ptr<woxCharacterMapTable> buildCharacterMap(const woxCodePage& codePage, int first, int last);

private:
    /// The code points of all Code Page Index fields so far.
    struct IndexRange {
        static constexpr uint16_t kMaxCount = 0xFFFF;

        uint16_t count = 0;
        uint16_t smallest = 0xFFFF;
        uint16_t largest = 0;
    };

    woxCodePage& codePage() const;
    void traceField(const char* shortName, const char* longName, const char* detail = nullptr) const;

    void parseCodePage();
    void beginCodePage();
    void codePageDescriptor();
    void codePageControl();
    /// The character map of the code points so far, if font-metric files are on.
    std::unique_ptr<woxCharacterMapTable> codePageIndex();
    void endCodePage();

    void traceEncodingScheme(uint16_t scheme) const;
    void traceControl() const;
    void traceIndexHeader(int groupCount) const;

    woxFontTrace trace_;  ///< the fields, at the log level of font resources
    _afp_cdp_cpd descriptor_;
    _afp_cdp_cpc control_;
    IndexRange range_;
    std::unique_ptr<_woxCharMapArray> characterMaps_;
};
