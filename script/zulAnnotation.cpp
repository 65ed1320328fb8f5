#include <cmath>

#include "core/DataStructures/Content/woxAnnotationObject.h"
#include "script/zulContentObject.h"

using namespace zulPhase;

namespace {

using Annotation = woxAnnotationObject;

constexpr zulPhases kChanges = zulIn(FinalizeDoc, Finalize);
constexpr zulPhases kReads = zulIn(Finalize);

Annotation& annotation(zulCall& call) {
    return *call.self<Annotation>();
}

IV sizeFromPels(const Annotation& link, uint16_t value) {
    return static_cast<IV>(std::trunc(zulFromPels(value, link.getUnitsPerInch())));
}

constexpr zulMethod kMethods[] = {
    {"setXPos", "THIS, fXPosPar", kChanges, zulCommon::setXPos<Annotation>},
    {"setYPos", "THIS, fYPosPar", kChanges, zulCommon::setYPos<Annotation>},
    {"setWidth", "THIS, usWidthPar", kChanges,
     [](zulCall& c) {
         const auto width = c.integer<uint16_t>(1);
         Annotation& link = annotation(c);
         link.setWidth(zulWholePels16(width, link.getUnitsPerInch(), "Annotation width"));
     }},
    {"setHeight", "THIS, usHeightPar", kChanges,
     [](zulCall& c) {
         const auto height = c.integer<uint16_t>(1);
         Annotation& link = annotation(c);
         link.setHeight(zulWholePels16(height, link.getUnitsPerInch(), "Annotation height"));
     }},
    {"setColor", "THIS, lColorPar", kChanges, zulCommon::setColor<Annotation>},
    {"setURL", "THIS, pcURLPar", kChanges,
     [](zulCall& c) {
         const char* url = c.text(1);
         annotation(c).setUrlText(url);
     }},
    {"setBorderWidth", "THIS, fBorderWidthPar", kChanges,
     [](zulCall& c) {
         const auto width = static_cast<float>(c.number(1));
         Annotation& link = annotation(c);
         link.setBorderWidth(zulContent::toPels(link, width));
     }},
    {"setFlags", "THIS, iFlagsPar", kChanges,
     [](zulCall& c) {
         const auto flags = c.integer<int32_t>(1);
         annotation(c).setFlags(flags);
     }},
    {"setActionFlags", "THIS, iActionFlagsPar", kChanges,
     [](zulCall& c) {
         const auto flags = c.integer<int32_t>(1);
         annotation(c).setActionFlags(flags);
     }},
    {"getXPos", "THIS", kReads, zulCommon::getXPos<Annotation>},
    {"getYPos", "THIS", kReads, zulCommon::getYPos<Annotation>},
    {"getWidth", "THIS", kReads,
     [](zulCall& c) {
         const Annotation& link = annotation(c);
         c.returnInteger(sizeFromPels(link, link.getWidth()));
     }},
    {"getHeight", "THIS", kReads,
     [](zulCall& c) {
         const Annotation& link = annotation(c);
         c.returnInteger(sizeFromPels(link, link.getHeight()));
     }},
    {"getColor", "THIS", kReads, zulCommon::getColor<Annotation>},
    {"getURL", "THIS", kChanges, [](zulCall& c) { c.returnText(annotation(c).getUrlText()); }},
    {"getBorderWidth", "THIS", kChanges,
     [](zulCall& c) {
         const Annotation& link = annotation(c);
         c.returnNumber(zulContent::fromPels(link, link.getBorderWidth()));
     }},
    {"getFlags", "THIS", kChanges, [](zulCall& c) { c.returnInteger(annotation(c).getFlags()); }},
    {"getActionFlags", "THIS", kChanges, [](zulCall& c) { c.returnInteger(annotation(c).getActionFlags()); }},
    {"isSFObject", "THIS", kChanges, zulCommon::isSFObject<Annotation>},
    {"getSequenceId", "THIS", kChanges, zulCommon::getSequenceId<Annotation>},
    {"getTagId", "THIS", kChanges, zulCommon::getTagId<Annotation>},
    {"getTagClassificationId", "THIS", kChanges, zulCommon::getTagClassificationId<Annotation>},
};

static_assert(std::size(kMethods) == 22);

}  // namespace

const zulPackage zulAnnotationPackage{"zul::Annotation", "Annotation", "Annotation", kMethods};
