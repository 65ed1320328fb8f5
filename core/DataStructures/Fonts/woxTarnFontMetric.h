#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "deplibs/wox/common/woxNullableText.h"

/// The header of a font-metric file, as it stands there. A text that fills its field has no terminator, so read the
/// texts with `text`.
struct _woxFontMetricHeader {
    char producer[32] = {};
    char notice[124] = {};
    char characterSetName[24] = {};
    char typeface[64] = {};
    char fgid[8] = {};
    char weight[20] = {};
    char italic[4] = {};
    char width[24] = {};
    uint8_t relativeMetrics = 0;
    uint8_t padding = 0;
    uint16_t verticalSize = 0;
    uint16_t resolution = 0;
    uint16_t figureSpaceIncrement = 0;
    int32_t codePageCount = 0;

    void initialize() { *this = {}; }

    template <size_t Size>
    static std::string text(const char (&field)[Size]) {
        return {field, strnlen(field, Size)};
    }
};
static_assert(sizeof(_woxFontMetricHeader) == 312);

/// The widths of one code page's characters, by their place in its character map, for the rotations 0, 90, 180 and
/// 270. A rotation may have none.
class _woxCharWidthArray {
public:
    static constexpr int kWidthCount = 1024;
    static constexpr int kRotations = 4;
    using Widths = std::array<uint16_t, kWidthCount>;

    /// Null for a rotation without widths, or an index above 3.
    const uint16_t* getCharWidthArray(int rotationIndex) const;
    /// Copies `kWidthCount` widths; null removes them. An index above 3 is ignored.
    void setCharWidthArray(int rotationIndex, const uint16_t* widths);

private:
    std::array<std::unique_ptr<Widths>, kRotations> widths_;
};

/// The character widths of a character set, for each code page that it was used with, as a font-metric file keeps
/// them. The registry owns the records it holds.
///
/// The version decides how long a code page name may be: 8 characters in "WOX V1.0", 63 in "WOX V1.1". Names and
/// width groups pair up by position; a record of any other version has no names.
class woxTarnFontMetric {
public:
    static constexpr size_t kVersionSize = 16;
    static constexpr size_t kShortNameSize = 9;
    static constexpr size_t kLongNameSize = 64;
    using WidthList = std::vector<std::unique_ptr<_woxCharWidthArray>>;

    /// The text as the file holds it, NUL-padded.
    const char* getVersion() const { return version_.data(); }
    /// Keeps the first 15 characters, trimmed. The number becomes 1.0 or 1.1 when the text holds it.
    void setVersion(const char* version);
    float getVersionNumber() const { return versionNumber_; }

    const char* getName() const { return name_.get(); }
    /// Without one enclosing pair of double quotes.
    void setName(const char* name);
    _woxFontMetricHeader* getHeader() const { return header_.get(); }
    void setHeader(std::unique_ptr<_woxFontMetricHeader> header) { header_ = std::move(header); }
    /// The header's, or null without header.
    std::optional<std::string> getCharacterSetName() const;

    /// The names as the file holds them: entries of `getMCPNameSize()` bytes, NUL-padded. Null for a version without
    /// names, or none yet.
    const char* getMCPNameArray() const;
    size_t getCodePageNameBytes() const { return names_.size(); }
    size_t getMCPNameSize() const;
    /// Adopts `count` entries of the version's size.
    void setMCPNameArray(std::vector<char> names) { names_ = std::move(names); }
    /// Cuts the name to the version's size and counts it in the header. Nothing without a name or header.
    void addMappedCodePageName(const char* codePageName);
    bool doesCodePageExist(const char* codePageName) const;

    const WidthList& getCharWidthArrayList() const { return widths_; }
    void addCharWidthArray(std::unique_ptr<_woxCharWidthArray> widths);
    /// By code page name; never for "DEFAULT".
    const _woxCharWidthArray* getCharWidthArray(const char* codePageName) const;
    const _woxCharWidthArray* getCharWidthArray(int position) const;

    bool isWrite() const { return write_; }
    void setWrite(bool write) { write_ = write; }
    bool isAddedToGlobalList() const { return addedToGlobalList_; }
    void setAddedToGlobalList(bool added) { addedToGlobalList_ = added; }

private:
    /// The position of the name among the mapped code pages.
    std::optional<size_t> positionOf(const char* codePageName) const;

    std::array<char, kVersionSize> version_ = {};
    float versionNumber_ = 0;
    woxNullableText name_;
    std::unique_ptr<_woxFontMetricHeader> header_;
    std::vector<char> names_;
    WidthList widths_;
    bool write_ = false;
    bool addedToGlobalList_ = false;
};
