#pragma once

#include <cstdint>
#include <vector>

#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libafp/General/Object.h"

class woxAFPFont;
class woxCodePage;

namespace wox {
class ResFont;
}

/// The AFP resources that stand for a font at one size. No name is ever empty: it is absent instead.
struct tagWOX_PHYSICAL_FONT_FILE_NAME {
    /// Where the names came from.
    enum class Origin : uint8_t { Mapped = 0, MappingDefault = 1, ProgramDefault = 2 };
    /// The AFP output's font for this size in one code page. A page may map one character set with several. Runs
    /// that the input slants are written in an italic face of their own.
    struct OutputFont {
        woxNullableText codePageName;
        wox::Ref<wox::ResFont> font;
        bool italicFace = false;
    };

    float size = 0;
    woxNullableText codedFontName;
    woxNullableText characterSetName;
    woxNullableText codePageName;
    woxNullableText codedFontPhysicalName;
    woxNullableText characterSetPhysicalName;
    woxNullableText codePagePhysicalName;
    woxCodePage* codePage = nullptr;         ///< owned by the registry
    woxAFPFont* characterSetFont = nullptr;  ///< owned by the registry
    std::vector<OutputFont> outputFonts;     ///< one for each code page that the output wrote the font in
    Origin origin = Origin::Mapped;
    bool flag = false;
};
