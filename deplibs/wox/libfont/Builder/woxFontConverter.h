#pragma once

#include <memory>

#include "deplibs/wox/libfont/Builder/woxFontBuilder.h"
#include "deplibs/wox/libfont/DataStructures/woxFontTypes.h"

/// Turns a representation into one of another type, through the builder for that type.
class woxConverter {
public:
    woxConverter() = default;
    woxConverter(const woxConverter&) = delete;
    woxConverter& operator=(const woxConverter&) = delete;
    virtual ~woxConverter() = default;

    /// The new representation; null when no builder makes the type.
    virtual std::unique_ptr<woxRepresentation> convert(woxRepresentation* input, WOX_REP_TYPE type) = 0;

    woxLogStream* getLogStream() const { return log_; }
    void setLogStream(woxLogStream* log) { log_ = log; }
    bool isQuiet() const { return quiet_; }
    void setQuiet(bool quiet) { quiet_ = quiet; }

private:
    woxLogStream* log_ = nullptr;
    bool quiet_ = true;
};

/// Converts fonts: to printer font metrics, a Type 1 program, a Type 3 font or an AFP character set.
class woxFontConverter : public woxConverter {
public:
    std::unique_ptr<woxRepresentation> convert(woxRepresentation* input, WOX_REP_TYPE type) override;

    /// The name that the fonts made get.
    const char* getOPFontName() const { return outputName_.get(); }
    void setOPFontName(const char* name) { outputName_ = name; }

    /// A new builder for the type, or null.
    static std::unique_ptr<woxFontBuilder> getFontBuilder(WOX_REP_TYPE type);

private:
    woxNullableText outputName_;
};

/// Converts code pages to AFP code pages.
class woxCodePageConverter : public woxConverter {
public:
    /// Null: code pages are converted from a `woxCodePage`.
    std::unique_ptr<woxRepresentation> convert(woxRepresentation* input, WOX_REP_TYPE type) override;
    std::unique_ptr<woxRepresentation> convert(const woxCodePage* codePage, WOX_REP_TYPE type);

    static std::unique_ptr<woxCodePageBuilder> getCodePageBuilder(WOX_REP_TYPE type);
};
