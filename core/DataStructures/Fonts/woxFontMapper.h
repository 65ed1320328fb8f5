#pragma once

#include <memory>

#include "deplibs/wox/common/woxNullableText.h"

class woxAFPFont;

/// Turns the name of an AFP font that is missing, or only partly there, into a font filled in from a mapping: its
/// character set and code page, size, face and output font. The caller owns what comes back, which may be null.
class woxFontMapper {
public:
    virtual ~woxFontMapper() = default;

    virtual std::unique_ptr<woxAFPFont> fetchAfpFont(const char* codedFontName) = 0;
    virtual std::unique_ptr<woxAFPFont> fetchAfpFont(const char* charSetName, const char* codePageName) = 0;

    /// The name last asked for.
    const char* getKeyName() const { return keyName_.get(); }
    void setKeyName(const char* name) { keyName_ = name; }

private:
    woxNullableText keyName_;
};
