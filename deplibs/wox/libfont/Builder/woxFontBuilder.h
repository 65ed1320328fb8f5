#pragma once

#include <memory>
#include <string>

#include "core/Base/woxLogStream.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libfont/DataStructures/woxRepresentation.h"

class woxAFPFontRepresentation;
class woxAFPCharMetrics;
class woxCodePage;

/// The root of the builders, which make one representation from another.
class woxBuilder {
public:
    woxBuilder() = default;
    woxBuilder(const woxBuilder&) = delete;
    woxBuilder& operator=(const woxBuilder&) = delete;
    virtual ~woxBuilder() = default;

    /// The new representation; null for an input that the builder does not convert.
    virtual std::unique_ptr<woxRepresentation> build(woxRepresentation* input) = 0;
};

/// A builder of fonts. It gives the fonts it writes the output font name.
class woxFontBuilder : public woxBuilder {
public:
    woxLogStream* getLogStream() const { return log_; }
    void setLogStream(woxLogStream* log) { log_ = log; }
    bool isQuiet() const { return quiet_; }
    void setQuiet(bool quiet) { quiet_ = quiet; }
    const char* getOPFontName() const { return outputName_.get(); }
    void setOPFontName(const char* name) { outputName_ = name; }

protected:
    bool logWants(LogFlag flag) const { return log_ && log_->wants(flag); }
    bool tracing() const { return log_ && log_->isLevelAll(); }

private:
    woxLogStream* log_ = nullptr;
    bool quiet_ = false;
    woxNullableText outputName_;
};

/// A builder of code pages.
class woxCodePageBuilder : public woxBuilder {
public:
    woxLogStream* getLogStream() const { return log_; }
    void setLogStream(woxLogStream* log) { log_ = log; }
    bool isQuiet() const { return quiet_; }
    void setQuiet(bool quiet) { quiet_ = quiet; }

    virtual std::unique_ptr<woxRepresentation> build(const woxCodePage* codePage) = 0;
    using woxBuilder::build;

private:
    woxLogStream* log_ = nullptr;
    bool quiet_ = false;
};

/// How the Type 1 builders word the notes of a character that the font lacks.
struct woxMissingCharacterNotes {
    const char* missing;     ///< Takes the character set and the GCGID.
    const char* usingSpace;  ///< These four take a GCGID.
    const char* spaceMissing;
    const char* usingDefault;
    const char* defaultMissing;
};

/// The metrics of the character for an AFP outline font; when it has none those of the space character, then those of
/// the default character. Raises E114 with the notes as reason when none of them has metrics; logs them otherwise.
const woxAFPCharMetrics& findType1CharMetrics(const woxAFPFontRepresentation& font, const char* gcgid,
                                              const woxMissingCharacterNotes& notes, woxLogStream* log);
/// The font as an AFP character set, or E114 for none.
const woxAFPFontRepresentation& checkedAFPFont(const woxRepresentation* input);
/// The name of the character set, "(null)" for none.
const char* characterSetNameOf(const woxAFPFontRepresentation& font);
