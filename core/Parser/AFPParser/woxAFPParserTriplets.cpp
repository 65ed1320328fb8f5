#include <memory>
#include <string>

#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/Index/woxAttributeElement.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"
#include "core/Parser/AFPParser/woxAFPParser.h"
#include "deplibs/wox/common/woxHandles.h"

woxTripletParser& woxAFPParser::triplets() {
    return *woxGlobalDSPool::getSingleton()->getTripletParser();
}

woxTripletParser& woxAFPParser::readTriplets(TripletMask mandatory, TripletMask optional) {
    woxTripletParser& parser = triplets();
    if (field().unreadBytes().empty()) {
        parser.initialize();
    } else {
        parser.parse(mandatory, optional, field_);
    }
    return parser;
}

woxTripletParser& woxAFPParser::readOptionalTriplets(TripletMask optional) {
    handleUnlessShort([&] { readTriplets(TripletMask::None, optional); });
    return triplets();
}

void woxAFPParser::forgetTripletNames() {
    triplets().setReplaceFirstGID(nullptr);
    triplets().setResourceName(nullptr);
}

std::string woxAFPParser::readNamedField(const char* shortName, const char* longName, TripletMask optional) {
    std::string name = readAndLogName(shortName, longName);
    if (!field().unreadBytes().empty()) {
        readOptionalTriplets(optional);
        forgetTripletNames();
    }
    return name;
}

std::unique_ptr<woxAttributeElement> woxAFPParser::readTagLogicalElement() {
    logStructuredField("TLE", "Tag Logical Element");
    if (field().unreadBytes().empty()) return nullptr;

    using enum TripletMask;
    const woxScopeExit detach([] {
        triplets().resetAttributeElement();
        forgetTripletNames();
    });
    triplets().createAttributeElement();
    return readTriplets(Name | AttributeValue, CharacterSetId | Name | AttributeQualifier).takeAttributeElement();
}
