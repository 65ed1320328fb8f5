#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/Content/woxAFPObject.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxIncludedRes.h"
#include "core/DataStructures/Resources/woxResObjectContainer.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/Parser/AFPParser/Document/woxMediaContent.h"
#include "core/Parser/AFPParser/Resources/woxObjectContainerParser.h"
#include "core/Parser/AFPParser/woxAFPParser.h"

namespace {

bool belongsInAnyObject(FieldId id) {
    using enum FieldId;
    return id == BeginObjectEnvironmentGroup || id == EndObjectEnvironmentGroup || id == ObjectAreaDescriptor ||
           id == ObjectAreaPosition || id == MapDataResource;
}

std::unique_ptr<woxRes> parseInlineContainer(woxStructuredField* begin) {
    return woxGlobalDSPool::getSingleton()->getObjectContainerParser()->parse(woxResLocation::Inline, begin);
}

}  // namespace

void woxAFPParser::readBarCodeObject(woxPtocaPage* page, woxStructuredField* begin) {
    using enum FieldId;
    static constexpr FieldId kAccepted[] = {BarCodeDataDescriptor, MapCodedFont, MapBarCodeObject, BarCodeData};
    copyObject(*page, begin, EndBarCodeObject, kAccepted);
}

void woxAFPParser::readGraphicsObject(woxPtocaPage* page, woxStructuredField* begin) {
    using enum FieldId;
    static constexpr FieldId kAccepted[] = {GraphicsDataDescriptor, MapCodedFont, MapGraphicsObject, GraphicsData};
    copyObject(*page, begin, EndGraphicsObject, kAccepted);
}

void woxAFPParser::readObjectContainer(woxPtocaPage* page, woxStructuredField* begin) {
    using enum FieldId;
    static constexpr FieldId kAccepted[] = {ContainerDataDescriptor, MapContainerData, ObjectContainerData};
    copyObject(*page, begin, EndObjectContainer, kAccepted);
}

void woxAFPParser::copyObject(woxPtocaPage& page, woxStructuredField* begin, FieldId end,
                              std::span<const FieldId> accepted) {
    woxAFPObject::FieldList copies;
    uint32_t length = readSFI(copies, begin);
    const auto copy = [&](woxStructuredField& next) {
        if (next.id() == end || belongsInAnyObject(next.id()) || std::ranges::count(accepted, next.id()) != 0) {
            length += readSFI(copies, &next);
        } else {
            logStructuredField(next.getSFTypeID());
        }
    };
    handleUnlessShort([&] { readFieldsThrough(end, copy); });
    page.addObject(std::make_unique<woxAFPObject>(std::move(copies), length));
}

void woxAFPParser::parseObjectContainer(woxPtocaMedia* media, woxStructuredField* begin) {
    if (!media) return;
    std::unique_ptr<woxRes> parsed = parseInlineContainer(begin);
    if (!parsed) return;

    parsed->setName((orEmpty(parsed->getName()) + std::string("_") + orEmpty(media->getPtocaMediaName())).c_str());
    parsed->setInline(pmIOStream->isSpoolStream());
    auto* container = static_cast<woxResObjectContainer*>(theResources().add(std::move(parsed)));
    if (!container->getFirstObject()) return;

    auto entry = std::make_unique<woxIncludedRes>(_woxFloatPoint{}, container);
    // A spool with a picture on every page must not pile them up in the registry.
    if (media->getMediaType() == woxMedia::mediaType::AFPPage) entry->setContentLease(container->leaseObjects());
    includeOn(*media, std::move(entry));
}
