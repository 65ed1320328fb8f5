#include "core/DataStructures/Image/woxImageObject.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"
#include "script/zulContentObject.h"

using namespace zulPhase;

namespace {

using Image = woxImageObject;

constexpr zulPhases kChanges = zulIn(FinalizeDoc, Finalize);
constexpr zulPhases kReads = zulIn(Finalize);

Image& image(zulCall& call) {
    return *call.self<Image>();
}

void returnSpan(zulCall& call, woxByteSpan bytes) {
    if (bytes.empty()) return call.returnUndef();
    call.returnBytes(bytes.data(), bytes.size());
}

/// A fact of the decoded input image, -1 without one. Decoding can raise E013.
template <auto Field>
void inputFact(zulCall& call) {
    const _woxImgInfo* info = image(call).getIPImgInfo();
    call.returnInteger(info ? static_cast<IV>(info->*Field) : -1);
}

template <auto Field>
void resolution(zulCall& call) {
    Image& picture = image(call);
    const _woxImgInfo* info = picture.getIPImgInfo();
    call.returnInteger(info && info->*Field != -1 ? info->*Field : picture.getUnitsPerInch());
}

enum class Side { Width, Height };

void presentationSize(zulCall& call, Side side) {
    const Image& picture = image(call);
    const tagSIZE size = picture.getSize();
    const long units = side == Side::Width ? (picture.isCelled() ? picture.getFullImageWidth() : size.cx)
                                           : (picture.isCelled() ? picture.getFullImageHeight() : size.cy);
    call.returnInteger(saturatingCast<IV>(zulContent::sizeFromPels(picture, static_cast<double>(units))));
}

constexpr zulMethod kMethods[] = {
    {"setXPos", "THIS, fXPosPar", kChanges, zulCommon::setXPos<Image>},
    {"setYPos", "THIS, fYPosPar", kChanges, zulCommon::setYPos<Image>},
    {"setAngle", "THIS, usAnglePar", kChanges, zulCommon::setAngle<Image>},
    {"setTagId", "THIS, lTagIdPar", kChanges, zulCommon::setTagId<Image>},
    {"setTagClassificationId", "THIS, uiTagClassificationIdPar", kChanges, zulCommon::setTagClassificationId<Image>},
    {"setAlternateText", "THIS, pcAltTextPar", kChanges, zulCommon::setAlternateText<Image>},
    {"setActualText", "THIS, pcActualTextPar", kChanges, zulCommon::setActualText<Image>},
    {"getXPos", "THIS", kReads, zulCommon::getXPos<Image>},
    {"getYPos", "THIS", kReads, zulCommon::getYPos<Image>},
    {"getAngle", "THIS", kReads, zulCommon::getAngle<Image>},
    {"getName", "THIS", kReads, [](zulCall& c) { c.returnText(image(c).getImgName()); }},
    {"getData", "THIS", kReads, [](zulCall& c) { returnSpan(c, image(c).getImageBuffer()); }},
    {"getDataLength", "THIS", kReads,
     [](zulCall& c) { c.returnInteger(static_cast<IV>(image(c).getImageDataLength())); }},
    {"getCompression", "THIS", kReads, inputFact<&_woxImgInfo::compression>},
    {"getOriginalData", "THIS", kReads, [](zulCall& c) { returnSpan(c, image(c).getCompressedData()); }},
    {"getOriginalDataLength", "THIS", kReads,
     [](zulCall& c) { c.returnInteger(static_cast<IV>(image(c).getCompressedDataLen())); }},
    {"getOriginalCompression", "THIS", kReads,
     [](zulCall& c) {
         const _woxImgInfo* info = image(c).getCompressedDataInfo();
         c.returnInteger(info ? static_cast<IV>(info->compression) : -1);
     }},
    {"getBitsPerPixel", "THIS", kReads, inputFact<&_woxImgInfo::bitsPerPixel>},
    {"getSamplesPerPixel", "THIS", kReads, inputFact<&_woxImgInfo::samplesPerPixel>},
    {"getWidth", "THIS", kReads, inputFact<&_woxImgInfo::width>},
    {"getHeight", "THIS", kReads, inputFact<&_woxImgInfo::height>},
    {"getPresentationWidth", "THIS", kReads, [](zulCall& c) { presentationSize(c, Side::Width); }},
    {"getPresentationHeight", "THIS", kReads, [](zulCall& c) { presentationSize(c, Side::Height); }},
    {"getUniqueColorsCount", "THIS, iMaxColorsPar = -1", kReads,
     [](zulCall& c) {
         const int limit = c.integer<int>(1, -1);
         c.returnInteger(image(c).getUniqueColorsCount(limit));
     }},
    {"getResolution", "THIS", kReads, resolution<&_woxImgInfo::xResolution>},
    {"getXResolution", "THIS", kReads, resolution<&_woxImgInfo::xResolution>},
    {"getYResolution", "THIS", kReads, resolution<&_woxImgInfo::yResolution>},
    {"getMappingOption", "THIS", kReads,
     [](zulCall& c) { c.returnInteger(static_cast<uint8_t>(image(c).getMappingOption())); }},
    {"getFormat", "THIS", kReads, [](zulCall& c) { c.returnInteger(static_cast<IV>(image(c).getImageType())); }},
    {"getFullName", "THIS", kReads, [](zulCall& c) { c.returnText(image(c).getActualImgName()); }},
    {"getFunctionSetId", "THIS", kReads,
     [](zulCall& c) { c.returnInteger(static_cast<uint8_t>(image(c).getIOCA_FCNSET())); }},
    {"getUniqueName", "THIS", kReads, [](zulCall& c) { c.returnText(image(c).getUniqueImgName()); }},
    {"getMD5Id", "THIS", kReads, [](zulCall& c) { c.returnText(image(c).getMD5Id()); }},
    {"isInline", "THIS", kChanges, [](zulCall& c) { c.returnBool(image(c).isInline()); }},
    {"getSequenceId", "THIS", kChanges, zulCommon::getSequenceId<Image>},
    {"getTagId", "THIS", kChanges, zulCommon::getTagId<Image>},
    {"getTagClassificationId", "THIS", kChanges, zulCommon::getTagClassificationId<Image>},
    {"getAlternateText", "THIS", kChanges, zulCommon::getAlternateText<Image>},
    {"getActualText", "THIS", kChanges, zulCommon::getActualText<Image>},
    {"getColor", "THIS", kReads, zulCommon::getColor<Image>},
    {"isSFObject", "THIS", kChanges, zulCommon::isSFObject<Image>},
    {"remove", "THIS", kChanges, zulCommon::remove<Image>},
    {"saveAs", "THIS, pcFilenamePar, pcFormatPar, svParamsPar = NULL", kChanges, zulCommon::saveAs<Image>},
    {"getBoundaryBox", "THIS", kChanges, zulCommon::getBoundaryBox<Image>},
};

static_assert(std::size(kMethods) == 44);

}  // namespace

const zulPackage zulImagePackage{"zul::Image", "Image", "Image", kMethods};
