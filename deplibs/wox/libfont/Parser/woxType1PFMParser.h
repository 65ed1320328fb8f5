#pragma once

#include <memory>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libfont/DataStructures/woxType1Representations.h"
#include "deplibs/wox/libfont/Parser/woxFontParser.h"

/// Reads the printer font metrics of a Type 1 font: its header, extended text metrics, PostScript name and, when
/// widths are wanted, the widths of its characters. The values of the file are little-endian.
class woxType1PFMParser : public woxFontParser {
public:
    int open() override { return 0; }
    Type getType() const override { return Type::Type1PFM; }

    /// Null: metrics are read from files only.
    std::unique_ptr<woxFontRepresentation> parse(woxIOStream* /*stream*/) override { return nullptr; }
    /// Null, with an error line, for a null path. Raises E098 for a file that cannot be read, and E119 for one that is
    /// no PFM file or ends before its widths.
    std::unique_ptr<woxFontRepresentation> parse(const char* path) override;
    /// The same for the bytes of a file; `getName()` names it in messages.
    std::unique_ptr<woxType1PFMRepresentation> parseMetrics(woxByteSpan file) const;

    /// Whether the file is a PFM file or a Type 1 font program: `WOX_FT_PFM`, `WOX_FT_PFB` or `WOX_FT_NONE`.
    static int getFontType(const char* path, WOX_FONT_TYPE* type);

    static bool isAcceptableHeader(const WOX_FONT_PFM_Header& header, size_t fileSize);

private:
    [[noreturn]] void raiseInvalid() const;
};
