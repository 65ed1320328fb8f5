#include <cmath>
#include <memory>

#include "core/DataStructures/Content/woxLineObject.h"
#include "script/zulContentObject.h"

using namespace zulPhase;

namespace {

using Line = woxLineObject;

constexpr zulPhases kChanges = zulIn(FinalizeDoc, Finalize);
constexpr zulPhases kReads = zulIn(Finalize);

Line& line(zulCall& call) {
    return *call.self<Line>();
}

void setWidth(zulCall& call) {
    const auto width = static_cast<float>(call.number(1));
    Line& rule = line(call);
    rule.setLineWidth(zulContent::toPels(rule, width));
}

// The length is a signed 16-bit whole number on both sides of the conversion.

void setLength(zulCall& call) {
    const auto length = static_cast<int16_t>(call.integer<long>(1));
    Line& rule = line(call);
    const double pels = std::trunc(zulToPels(length, zulContent::positionResolution(rule)));
    rule.setLineLength(static_cast<int16_t>(saturatingCast<long>(pels)));
}

void getLength(zulCall& call) {
    const Line& rule = line(call);
    const auto pels = static_cast<int16_t>(saturatingCast<long>(rule.getLineLength()));
    const double length = std::trunc(zulFromPels(pels, zulContent::positionResolution(rule)));
    call.returnInteger(static_cast<int16_t>(saturatingCast<long>(length)));
}

constexpr zulMethod kMethods[] = {
    {"new", "CLASS", kChanges, zulCommon::newObject<Line>},
    {"setXPos", "THIS, fXPosPar", kChanges, zulCommon::setXPos<Line>},
    {"setYPos", "THIS, fYPosPar", kChanges, zulCommon::setYPos<Line>},
    {"setWidth", "THIS, fWidthPar", kChanges, setWidth},
    {"setLength", "THIS, sLengthPar", kChanges, setLength},
    {"setColor", "THIS, lColorPar", kChanges, zulCommon::setColor<Line>},
    {"setHorizontal", "THIS, bHorizontalPar", kChanges,
     [](zulCall& c) {
         const bool horizontal = c.truth(1);
         line(c).setILine(horizontal);
     }},
    {"setVertical", "THIS, bVerticalPar", kChanges,
     [](zulCall& c) {
         const bool vertical = c.truth(1);
         line(c).setBLine(vertical);
     }},
    {"setNegative", "THIS, bNegativePar", kChanges,
     [](zulCall& c) {
         const bool negative = c.truth(1);
         line(c).setNegative(negative);
     }},
    {"setTagId", "THIS, lTagIdPar", kChanges, zulCommon::setTagId<Line>},
    {"setTagClassificationId", "THIS, uiTagClassificationIdPar", kChanges, zulCommon::setTagClassificationId<Line>},
    {"getXPos", "THIS", kReads, zulCommon::getXPos<Line>},
    {"getYPos", "THIS", kReads, zulCommon::getYPos<Line>},
    {"getWidth", "THIS", kReads,
     [](zulCall& c) {
         const Line& rule = line(c);
         c.returnNumber(zulContent::fromPels(rule, rule.getLineWidth()));
     }},
    {"getLength", "THIS", kReads, getLength},
    {"getColor", "THIS", kReads, zulCommon::getColor<Line>},
    {"isHorizontal", "THIS", kReads, [](zulCall& c) { c.returnBool(line(c).isILine()); }},
    {"isVertical", "THIS", kReads, [](zulCall& c) { c.returnBool(line(c).isBLine()); }},
    {"isNegative", "THIS", kReads, [](zulCall& c) { c.returnBool(line(c).isNegative()); }},
    {"getSequenceId", "THIS", kChanges, zulCommon::getSequenceId<Line>},
    {"getTagId", "THIS", kChanges, zulCommon::getTagId<Line>},
    {"getTagClassificationId", "THIS", kChanges, zulCommon::getTagClassificationId<Line>},
    {"getResolution", "THIS", kReads, zulCommon::getResolution<Line>},
    {"getBoundaryBox", "THIS", kChanges, zulCommon::getBoundaryBox<Line>},
    {"isSFObject", "THIS", kChanges, zulCommon::isSFObject<Line>},
    // The line's own flag, which the outputs and the line walks test; the base's stays clear.
    {"remove", "THIS", kChanges, zulCommon::remove<Line>},
};

static_assert(std::size(kMethods) == 26);

}  // namespace

const zulPackage zulLinePackage{"zul::Line", "Line", "Line", kMethods};
