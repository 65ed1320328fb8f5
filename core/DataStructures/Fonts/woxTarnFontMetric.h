#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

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

/// The character widths of a character set, for each code page that it was used with.
// TODO(font-mapping): add the version, the code page names and the widths, and define the two declared operations.
class woxTarnFontMetric {
public:
    const char* getName() const { return name_.get(); }
    void setName(const char* name);
    _woxFontMetricHeader* getHeader() const { return header_.get(); }
    void setHeader(std::unique_ptr<_woxFontMetricHeader> header) { header_ = std::move(header); }
    bool isAddedToGlobalList() const { return addedToGlobalList_; }
    void setAddedToGlobalList(bool added) { addedToGlobalList_ = added; }

    bool doesCodePageExist(const char* codePageName) const;

private:
    woxNullableText name_;
    std::unique_ptr<_woxFontMetricHeader> header_;
    bool addedToGlobalList_ = false;
};
