#pragma once

#include <memory>

#include "core/Parser/woxParser.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libfont/DataStructures/woxFontRepresentation.h"

/// The root of the parsers that read a font into a representation. They log to the stream that they are given, if any.
class woxFontParser : public woxParser {
public:
    Type getType() const override { return Type::Font; }

    /// Null from a parser that does not read this kind of source.
    virtual std::unique_ptr<woxFontRepresentation> parse(woxIOStream* stream) = 0;
    virtual std::unique_ptr<woxFontRepresentation> parse(const char* path) = 0;

    /// The font or resource that is being read.
    const char* getName() const { return name_.get(); }
    void setName(const char* text) { name_ = text; }
    /// Keeps warnings off the console.
    bool getQuietMode() const { return quiet_; }
    void setQuietMode(bool quiet) { quiet_ = quiet; }
    bool isParseWidth() const { return parseWidth_; }
    void setParseWidth(bool flag) { parseWidth_ = flag; }

private:
    woxNullableText name_;
    bool quiet_ = false;
    bool parseWidth_ = true;
};
