#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "deplibs/wox/common/woxNullableText.h"

namespace {

using ResType = woxRes::ResType;

struct ListingTable {
    LogFlag flag;
    ResType type;
    const char* name;  // only selects the list of a kind of font
};

constexpr ListingTable kTables[] = {
    {LogFlag::Overlays, ResType::Overlay, nullptr},   {LogFlag::PageSegments, ResType::PageSegment, nullptr},
    {LogFlag::FontList, ResType::Font, "C00001"},     {LogFlag::FontList, ResType::Font, "X00001"},
    {LogFlag::CodePages, ResType::CodePage, nullptr}, {LogFlag::MediumMaps, ResType::MediumMap, nullptr},
    {LogFlag::FormDefs, ResType::FormDef, nullptr},   {LogFlag::Containers, ResType::ObjectContainer, nullptr},
};

constexpr char kLegend[] =
    "\r\n\r\nExpansion of shortforms used in Global Resource Listing:"
    "\r\n========================================================"
    "\r\nOLY:Overlay"
    "\r\nPSEG:Page Segment"
    "\r\nCDP:Code Page"
    "\r\nFDEF:Form Def"
    "\r\nMMAP:Medium Map"
    "\r\nIOB:Object Container"
    "\r\nCDF:Coded Font Name"
    "\r\nCHS:CharacterSet Name"
    "\r\nCFNT:Characterset Font"
    "\r\nXFNT:Coded Font"
    "\r\nFGID:Font Group Id"
    "\r\n(*):Resource not found\r\n";

}  // namespace

void woxGlobalRes::printShortForms() {
    if (legendPrinted_) return;
    legendPrinted_ = true;
    theLog().log("%s", kLegend);
}

void woxGlobalRes::printResourceInfo(woxResLocation location) const {
    for (const ListingTable& table : kTables) {
        if (logWants(table.flag)) printResourceInfo(table.type, location, table.name);
    }
}

void woxGlobalRes::printResourceInfo(ResType type, woxResLocation location, const char* name) const {
    woxLogStream& log = theLog();
    if (type == ResType::None) return log.log("\r\nInvalid Resource Type \r\n");

    const std::string heading = std::string(woxRes::getTypeAsString(type, name)) + ':';
    const woxResList* list = getResourceList(type, location, name);
    if (!list || list->isEmpty()) return log.log("\r\n%sNone", heading.c_str());

    log.log("\r\n%-7s%-13s%-8s%s", heading.c_str(), "Name", "Inline", "Attributes");
    const woxRes::ListingOptions options{.fontHandles = settings_.getOutputFormat() == OutputFormat::TIFF};
    // The entry of an overlay with many fonts is longer than a formatted text may be.
    for (woxRes* resource : *list) log.logRaw(resource->toString(options).c_str());
}

void woxGlobalRes::print(const woxResList* list) {
    if (!list) return;
    for (const woxRes* resource : *list) {
        printConsole("Name: %s Alias: %s%s\n", orEmpty(resource->getName()), orEmpty(resource->getAliasName()),
                     resource->isFound() ? "" : " not found");
    }
}
