#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "deplibs/wox/libfont/Builder/woxFontBuilder.h"
#include "deplibs/wox/libfont/DataStructures/woxType1Representations.h"

/// Rewrites the Type 1 program of an AFP outline character set for one code page: the font takes the output font
/// name, and its encoding gives each used code point the glyph of its character. The encrypted part and the trailer
/// stay as they are. Set the output font name first. Failures raise E114.
class woxType1PFBBuilder : public woxFontBuilder {
public:
    std::unique_ptr<woxRepresentation> build(woxRepresentation* input) override;

    std::unique_ptr<woxType1PFBRepresentation> getPFBFont(const woxAFPFontRepresentation& font) const;
    std::string parseAndModifyASCII1Data(const woxAFPFontRepresentation& font, woxByteSpan clearText) const;
    std::string getEncodingStream(const woxAFPFontRepresentation& font) const;

    /// The next line: up to and with a line feed, at most `max` bytes.
    static std::string_view getLine(std::string_view text, size_t max);
    /// Whether the line begins with the name, ignoring case.
    static bool hasName(std::string_view line, std::string_view name);
};
