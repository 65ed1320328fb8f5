#pragma once

#include <memory>

#include "core/Parser/AFPParser/Resources/woxResParser.h"
#include "deplibs/wox/libfont/Parser/woxFontTrace.h"

class woxAFPFont;

/// Reads a coded font into a `woxAFPFont` that names its character set and code page. Its representation stays empty:
/// the glyphs are those of the character set, which is a font of its own.
class woxCodedFontParser : public woxResParser {
public:
    using woxResParser::woxResParser;

    int getLevelToShift() const override { return 1; }
    void initialize() override;
    /// Gives a `woxAFPFont`, or null when the coded font cannot be found or does not begin with Begin Coded Font.
    std::unique_ptr<woxRes> parse(const char* name, ResLocation location, const char* physicalName) override;
    bool isSFTypeMatching(unsigned int typeId) const override;

private:
    woxAFPFont& font() const;
    void traceField(const char* shortName, const char* longName, const char* detail = nullptr) const;

    void parseCodedFont();
    void beginCodedFont();
    void CodedFontControl();
    void CodedFontIndex();
    void endCodedFont();

    woxFontTrace trace_;  ///< the fields, at the log level of font resources
};
