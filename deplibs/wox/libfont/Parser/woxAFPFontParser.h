#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxModcaIds.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"
#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"
#include "deplibs/wox/libfont/Parser/woxFontParser.h"
#include "deplibs/wox/libfont/Parser/woxFontTrace.h"
#include "deplibs/wox/libfont/Parser/woxOutlineObject.h"

class woxStructuredField;

/// Reads one AFP character set, raster or outline, from its Begin Font to its End Font field. Give it the resource's
/// name first. It may be used for one character set after another.
///
/// A field that ends early leaves its remaining values at their defaults, and illegal values are only logged.
class woxAFPFontParser : public woxFontParser {
public:
    /// A development test's dumps take the outline programs too.
    explicit woxAFPFontParser(const woxFontDumps& dumps) : dumps_(dumps) {}

    int open() override { return 0; }
    Type getType() const override { return Type::AFPFont; }

    /// Makes `stream` the shared stream and reads from it. Null for a null stream, and when the next field is no Begin
    /// Font. Raises W093 for a pattern that is shorter than its box, and what `readNextField` raises: an input that
    /// ends before End Font gives I001 or I199.
    std::unique_ptr<woxAFPFontRepresentation> parseCharacterSet(woxIOStream* stream);
    std::unique_ptr<woxFontRepresentation> parse(woxIOStream* stream) override { return parseCharacterSet(stream); }
    std::unique_ptr<woxFontRepresentation> parse(const char* /*path*/) override { return nullptr; }

    /// The sizes that the Font Control field gives for the fields behind it.
    uint8_t getFNMRGLength() const { return control_.fnmGroupLength; }
    void setFNMRGLength(uint8_t length) { control_.fnmGroupLength = length; }
    uint8_t getFNNRGLength() const { return control_.fnnGroupLength; }
    void setFNNRGLength(uint8_t length) { control_.fnnGroupLength = length; }
    uint8_t getFNIRGLength() const { return control_.fniGroupLength; }
    void setFNIRGLength(uint8_t length) { control_.fniGroupLength = length; }
    uint16_t getFNNNameCount() const { return control_.fnnNameCount; }
    void setFNNNameCount(uint16_t count) { control_.fnnNameCount = count; }

    /// As `dumpField`.
    static int dumpSFI(woxIOStream* dumper, const woxStructuredField* field);

private:
    using Rotation = WOX_FONTLIB_ORIENTATION;

    static constexpr size_t kNameSize = 8;
    static constexpr uint8_t kRasterFNMGroupLength = 8;
    static constexpr int kIllegalAlignment = -1;

    struct Control {
        uint32_t rasterDataCount = 0;
        int patternAlignment = kIllegalAlignment;  ///< The bytes in one unit of a pattern offset.
        uint8_t fnmGroupLength = 0;
        uint8_t fnnGroupLength = 0;
        uint8_t fniGroupLength = 0;
        uint16_t fnnNameCount = 0;
    };

    /// How far the pattern data, which runs on from one Font Patterns field to the next, has been cut into glyphs.
    struct Patterns {
        bool isMapped = false;
        std::vector<uint32_t> offsets;  ///< One for each glyph.
        int next = 0;
        int64_t consumedBytes = 0;
        woxBytes carried;  ///< The start of pattern `next`, from earlier fields.
    };

    // The field loop
    void initialize();
    void clear();
    void readFields();
    woxStructuredField* getSFIBlock();
    void beginFont();
    void endFont();
    void noOperation();
    void unknownSFIId(int id);
    void parseTriplets(size_t offset, std::initializer_list<TripletId> allowed);

    woxByteSpan fieldData() const;
    /// An EBCDIC name, translated and stripped; empty unless all of it is there.
    static std::string nameAt(woxByteSpan bytes, size_t offset, size_t size = kNameSize);
    const char* shownName() const { return getName() ? getName() : "(null)"; }
    bool logWants(LogFlag flags) const { return getLogStream() && getLogStream()->wants(flags); }
    [[gnu::format(printf, 2, 3)]] void warn(const char* format, ...) const;
    void traceField(const char* name, const char* description, const char* data = nullptr) const;
    void logStructuredField(const char* name, const char* description, const char* data) const;

    // Descriptor and control
    void fontDescriptor();
    void readWeightAndWidth(woxByteSpan data);
    void readSizes(woxByteSpan data);
    void readDesign(woxByteSpan data);
    void readGlobalIds(woxByteSpan data);
    void fontControl();
    void readTechnology(woxByteSpan data);
    void readMetricUnits(woxByteSpan data);
    void readMaximumBox(woxByteSpan data);
    void readGroupLengths(woxByteSpan data);
    void readShapeResolution(woxByteSpan data);
    void deriveNominalSize();

    // Metrics and names
    Rotation rotationAt(size_t position) const;
    void fontOrientation();
    Rotation readRotation(woxByteSpan group);
    void readOrientationGroup(woxByteSpan group);
    void readOrientationFlags(Rotation rotation, uint8_t flags);
    void fontPosition();
    void readPositionGroup(woxByteSpan group, size_t position);
    void fontIndex(int position);
    void traceMissingMetrics(int fontIndexCount) const;
    void fontNameMap();
    void parseFNNData();
    void mapCharacterNames(woxByteSpan groups);

    // Patterns
    void fontPatternsMap();
    void correctMaximumBox(int width, int height);
    void fontGraphicPatterns(_afp_fng_result& object);
    void parseRasterData();
    bool canCutPatterns() const;
    int64_t patternStart(int pattern) const;
    int64_t patternLength(int pattern) const;
    bool cutPattern(int pattern, int64_t& bytesLeft);
    void checkPatternLength(int pattern) const;
    const char* gcgidOf(int pattern) const;
    void tracePattern(int pattern, int64_t bytesLeft, int64_t bytesTaken) const;
    void parseOFData(_afp_fng_result& object);
    void processPFBData(_afp_fng_result& object);
    void processCIDData(_afp_fng_result& object);
    void dumpOutlineObject(const std::string& nameEnding, woxByteSpan data) const;

    woxFontTrace trace_;
    std::unique_ptr<woxAFPFontRepresentation> font_;
    woxAFPFontMetrics* metrics_ = nullptr;  ///< Those of `font_`.
    woxStructuredField* field_ = nullptr;
    woxFontDumps dumps_;
    Control control_;
    Patterns patterns_;
    woxBytes nameMap_;  ///< The data of all Font Name Map fields.
};
