#include "deplibs/wox/libimage/General/woxImgParams.h"

#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

using enum WOXIMG_PARAM;

constexpr struct {
    WOXIMG_PARAM id;
    int value;
} kDefaultNumbers[] = {
    {DecodePaletteAsRgb, 0},
    {FillOrder, toNumber(WOXIMG_FILLORDER::MsbFirst)},
    {ColorSpace, toNumber(WOXIMG_COLORSPACE::Rgb)},
    {JpegQuality, 50},
    {XResolution, 300},
    {YResolution, 300},
    {SfiWith5A, 1},
    {IocaWithWrapperSfis, 1},
    {OutputWidth, 0},
    {Photometric, 0},
    {OutputHeight, 0},
    {ByteAlignData, 0},
    {ZlibLevel, -1},
    {ZlibMethod, 8},
    {ZlibStrategy, 0},
    {ZlibWindowBits, 15},
    {ZlibMemLevel, 9},
    {DitherMethod, toNumber(WOXIMG_DITHER::Default)},
    {Threshold, 128},
    {SkipGrayscaleForDither, 0},
    {SwapRgbToBgr, 0},
    {ConvertCmykToRgb, 0},
    {IgnoreDecompressionError, 1},
    {FlipImage, 0},
    {ResizeFilter, toNumber(WOXIMG_IPM::Mitchell)},
    {Transparent, 0},
    {TransparentColorIndex, -1},
    {TransparentColor, 0},
    {FillDataWithGrayscaleValue, 1},
    {ResizeWidth, 0},
    {ResizeHeight, 0},
};

}  // namespace

woxImgParams woxImgParams::defaults() {
    woxImgParams parameters;
    woxImgUtils::fillDefaultParamValue(parameters);
    return parameters;
}

void woxImgParams::throwInvalidId(int id) {
    throw new woxImgException(__FILE__, __LINE__, woxImgException::WOXIMG_EXCP_TYPE::Warning,
                              woxImgMsg::InvalidParameterId, woxImgException::WOXIMG_SEVERITY::Warning, true, id);
}

void woxImgUtils::fillDefaultParamValue(woxImgParams& parameters) {
    for (const auto& [id, value] : kDefaultNumbers) parameters.set(id, value);
    parameters[Copyright].setText(woxImgProcessor::getCopyright());
    parameters[Producer].setText(woxImgProcessor::getProducer());
    parameters[Creator].setText(woxImgProcessor::getCreator());
    parameters[Keywords].setText(woxImgProcessor::getKeywords());
    parameters[Subject].setText(woxImgProcessor::getSubject());
    parameters[Author].setText(woxImgProcessor::getAuthor());
    parameters[Title].setText(woxImgProcessor::getTitle());
}
