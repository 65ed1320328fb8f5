#include "core/DataStructures/Container/woxContainerObject.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"
#include "script/zulContentObject.h"

using namespace zulPhase;

namespace {

using Container = woxContainerObject;

constexpr zulPhases kChanges = zulIn(FinalizeDoc, Finalize);
constexpr zulPhases kReads = zulIn(Finalize);

Container& container(zulCall& call) {
    return *call.self<Container>();
}

/// A fact of the decoded image, -1 without one. Data that cannot be decoded raise E013.
template <auto Field>
void imageFact(zulCall& call) {
    const _woxImgInfo* info = container(call).getIPImgInfo();
    call.returnInteger(info ? static_cast<IV>(info->*Field) : -1);
}

template <auto Field>
void resolution(zulCall& call) {
    Container& object = container(call);
    const _woxImgInfo* info = object.getIPImgInfo();
    call.returnInteger(info && info->*Field != -1 ? info->*Field : object.getUnitsPerInch());
}

void presentationSize(zulCall& call, int64_t tagSIZE::*side) {
    const Container& object = container(call);
    const auto units = static_cast<int32_t>(object.getSize().*side);
    call.returnInteger(saturatingCast<IV>(zulContent::sizeFromPels(object, units)));
}

void includedPosition(zulCall& call, float _woxFloatPoint::*axis) {
    const Container& object = container(call);
    call.returnNumber(zulContent::fromPels(object, object.getIncludePos().*axis));
}

void getData(zulCall& call) {
    const Container& object = container(call);
    if (!object.getBuffer()) return call.returnUndef();
    call.returnBytes(object.getBuffer(), static_cast<size_t>(object.getBufferLength()));
}

void getDataOrigin(zulCall& call) {
    const auto origin = static_cast<int>(container(call).getOCDOrigin());
    call.returnInteger(origin == 1 || origin == 2 ? origin : 0);
}

constexpr zulMethod kMethods[] = {
    {"setXPos", "THIS, fXPosPar", kChanges, zulCommon::setXPos<Container>},
    {"setYPos", "THIS, fYPosPar", kChanges, zulCommon::setYPos<Container>},
    {"setAngle", "THIS, usAnglePar", kChanges, zulCommon::setAngle<Container>},
    {"setTagId", "THIS, lTagIdPar", kChanges, zulCommon::setTagId<Container>},
    {"setTagClassificationId", "THIS, uiTagClassificationIdPar", kChanges,
     zulCommon::setTagClassificationId<Container>},
    {"setAlternateText", "THIS, pcAltTextPar", kChanges, zulCommon::setAlternateText<Container>},
    {"setActualText", "THIS, pcActualTextPar", kChanges, zulCommon::setActualText<Container>},
    {"getXPos", "THIS", kReads, zulCommon::getXPos<Container>},
    {"getYPos", "THIS", kReads, zulCommon::getYPos<Container>},
    {"getIncludedXPosition", "THIS", kReads, [](zulCall& c) { includedPosition(c, &_woxFloatPoint::x); }},
    {"getIncludedYPosition", "THIS", kReads, [](zulCall& c) { includedPosition(c, &_woxFloatPoint::y); }},
    {"getAngle", "THIS", kReads, zulCommon::getAngle<Container>},
    {"getName", "THIS", kReads, [](zulCall& c) { c.returnText(container(c).getName()); }},
    {"getFilename", "THIS", kReads, [](zulCall& c) { c.returnText(container(c).getFileName()); }},
    {"getData", "THIS", kReads, getData},
    {"getDataLength", "THIS", kReads, [](zulCall& c) { c.returnInteger(container(c).getBufferLength()); }},
    {"getObjectType", "THIS", kReads,
     [](zulCall& c) { c.returnInteger(static_cast<IV>(container(c).getObjectType())); }},
    {"getObjectTypeName", "THIS", kReads,
     [](zulCall& c) { c.returnText(Container::getObjectTypeAsString(container(c).getObjectType())); }},
    {"getCompression", "THIS", kReads, imageFact<&_woxImgInfo::compression>},
    {"getBitsPerPixel", "THIS", kReads, imageFact<&_woxImgInfo::bitsPerPixel>},
    {"getSamplesPerPixel", "THIS", kReads, imageFact<&_woxImgInfo::samplesPerPixel>},
    {"getWidth", "THIS", kReads, imageFact<&_woxImgInfo::width>},
    {"getHeight", "THIS", kReads, imageFact<&_woxImgInfo::height>},
    {"getPresentationWidth", "THIS", kReads, [](zulCall& c) { presentationSize(c, &tagSIZE::cx); }},
    {"getPresentationHeight", "THIS", kReads, [](zulCall& c) { presentationSize(c, &tagSIZE::cy); }},
    {"getResolution", "THIS", kReads, resolution<&_woxImgInfo::xResolution>},
    {"getXResolution", "THIS", kReads, resolution<&_woxImgInfo::xResolution>},
    {"getYResolution", "THIS", kReads, resolution<&_woxImgInfo::yResolution>},
    {"getMappingOption", "THIS", kReads, [](zulCall& c) { c.returnInteger(container(c).getMappingOption()); }},
    {"getUniqueName", "THIS", kReads, [](zulCall& c) { c.returnText(container(c).getUniqueImgName()); }},
    {"getAlternateText", "THIS", kChanges, zulCommon::getAlternateText<Container>},
    {"getActualText", "THIS", kChanges, zulCommon::getActualText<Container>},
    {"getSequenceId", "THIS", kChanges, zulCommon::getSequenceId<Container>},
    {"getTagId", "THIS", kChanges, zulCommon::getTagId<Container>},
    {"getTagClassificationId", "THIS", kChanges, zulCommon::getTagClassificationId<Container>},
    {"getUniqueColorsCount", "THIS, iMaxColorsPar = -1", kReads,
     [](zulCall& c) {
         const int limit = c.integer<int>(1, -1);
         c.returnInteger(container(c).getUniqueColorsCount(limit));
     }},
    {"isImage", "THIS", kReads, [](zulCall& c) { c.returnBool(container(c).isImage()); }},
    {"getColor", "THIS", kReads, zulCommon::getColor<Container>},
    {"getDataOrigin", "THIS", kReads, getDataOrigin},
    {"getPaginatedObjectType", "THIS", kReads,
     [](zulCall& c) {
         const auto* offset = container(c).getObjectOffset();
         c.returnInteger(offset ? offset->type : 0);
     }},
    {"getPaginatedObjectOffset", "THIS", kReads,
     [](zulCall& c) {
         const auto* offset = container(c).getObjectOffset();
         c.returnUnsigned(offset ? offset->offset : 0);
     }},
    {"saveAs", "THIS, pcFilenamePar, pcFormatPar, svParamsPar = NULL", kChanges, zulCommon::saveAs<Container>},
    {"getBoundaryBox", "THIS", kChanges, zulCommon::getBoundaryBox<Container>},
    {"isSFObject", "THIS", kChanges, zulCommon::isSFObject<Container>},
    {"remove", "THIS", kChanges, zulCommon::remove<Container>},
};

static_assert(std::size(kMethods) == 45);

}  // namespace

const zulPackage zulContainerPackage{"zul::Container", "Container", "Container", kMethods};
