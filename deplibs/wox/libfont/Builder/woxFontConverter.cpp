#include "deplibs/wox/libfont/Builder/woxFontConverter.h"

#include "deplibs/wox/libfont/Builder/woxAFPCPBuilder.h"
#include "deplibs/wox/libfont/Builder/woxAFPCSBuilder.h"
#include "deplibs/wox/libfont/Builder/woxType1PFBBuilder.h"
#include "deplibs/wox/libfont/Builder/woxType1PFMBuilder.h"
#include "deplibs/wox/libfont/Builder/woxType3FontBuilder.h"

std::unique_ptr<woxFontBuilder> woxFontConverter::getFontBuilder(WOX_REP_TYPE type) {
    switch (type) {
    case WOX_RT_PFM: return std::make_unique<woxType1PFMBuilder>();
    case WOX_RT_PFB: return std::make_unique<woxType1PFBBuilder>();
    case WOX_RT_TYPE3: return std::make_unique<woxType3FontBuilder>();
    case WOX_RT_AFP_CHARSET: return std::make_unique<woxAFPCSBuilder>();
    default: return nullptr;
    }
}

std::unique_ptr<woxRepresentation> woxFontConverter::convert(woxRepresentation* input, WOX_REP_TYPE type) {
    const std::unique_ptr<woxFontBuilder> builder = getFontBuilder(type);
    if (!builder) return nullptr;
    builder->setQuiet(isQuiet());
    builder->setLogStream(getLogStream());
    builder->setOPFontName(getOPFontName());
    return builder->build(input);
}

std::unique_ptr<woxCodePageBuilder> woxCodePageConverter::getCodePageBuilder(WOX_REP_TYPE type) {
    if (type == WOX_RT_AFP_CODEPAGE) return std::make_unique<woxAFPCPBuilder>();
    return nullptr;
}

std::unique_ptr<woxRepresentation> woxCodePageConverter::convert(woxRepresentation* input, WOX_REP_TYPE type) {
    const std::unique_ptr<woxCodePageBuilder> builder = getCodePageBuilder(type);
    if (!builder) return nullptr;
    builder->setQuiet(isQuiet());
    builder->setLogStream(getLogStream());
    return builder->build(input);
}

std::unique_ptr<woxRepresentation> woxCodePageConverter::convert(const woxCodePage* codePage, WOX_REP_TYPE type) {
    const std::unique_ptr<woxCodePageBuilder> builder = getCodePageBuilder(type);
    if (!builder) return nullptr;
    builder->setQuiet(isQuiet());
    builder->setLogStream(getLogStream());
    return builder->build(codePage);
}
