#include "core/Builder/Raster/woxRasterImplementor.h"

#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Fonts/woxCodePageUsedChar.h"
#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"

woxRasterImplementor::woxRasterImplementor(woxVisitor* parent, const woxIni& settings, woxCoordinateSystem& coordinates)
    : ini_(&settings), coordinates_(&coordinates) {
    pmvParentVisitor = parent;
}

woxRasterImplementor::~woxRasterImplementor() {
    pmvParentVisitor = nullptr;
}

void woxRasterImplementor::setOutputFilename(const char* name) {
    if (name) outputFileName_ = name;
}

void woxRasterImplementor::fillUsedFontInfo(woxTextObject* text, woxAFPFont* font, WOX_MD_CSR_FLAG flag,
                                            WOX_OP_FONT_TYPE fontType, const char* fontName, const char* fontFileName,
                                            woxFontRepresentation* representation) {
    if (!pmvParentVisitor) return;
    tagCODEPAGE_USEDCHAR* record = woxVisitor::getCodePageUsedCharObj(text, font, false);
    if (!record || record->outputFontType != WOX_OP_FONT_TYPE::NotSet) return;
    record->renderingFlag = flag;
    record->outputFontType = fontType;
    record->outputFontName = fontName ? fontName : "";
    if (fontFileName) record->outputFontFileName = fontFileName;
    if (representation) record->referToOutputFont(representation);
}
