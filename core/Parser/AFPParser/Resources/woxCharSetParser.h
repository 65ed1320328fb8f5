#pragma once

#include <memory>

#include "core/Parser/AFPParser/Resources/woxResParser.h"

class woxAFPFont;

/// Reads a font character set into a `woxAFPFont`. The font library reads the fields; this parser finds the set and
/// wraps the representation that comes back.
class woxCharSetParser : public woxResParser {
public:
    using woxResParser::woxResParser;

    int getLevelToShift() const override { return 1; }
    void initialize() override;
    /// Gives a `woxAFPFont`, or null when the set cannot be found or read.
    std::unique_ptr<woxRes> parse(const char* name, ResLocation location, const char* physicalName) override;
    bool isSFTypeMatching(unsigned int typeId) const override;

    /// Files the names and widths of the characters, one map for each rotation that the set describes, with the
    /// font-metric registry under `physicalName`. The font refers to the maps. Only sets read from FOCA data have them.
    static void copyCharacterMap(woxAFPFont& font, const char* physicalName);

private:
    woxAFPFont& font() const;
    void parseCharacterSet();
};
