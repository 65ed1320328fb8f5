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
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Resources/woxResGOCA.h"
#include "core/DataStructures/Resources/woxResObjectContainer.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/Parser/AFPParser/Document/woxAEGParser.h"
#include "core/Parser/AFPParser/Document/woxMediaContent.h"
#include "core/Parser/AFPParser/Resources/woxObjectContainerParser.h"
#include "core/Parser/AFPParser/woxAFPParser.h"

namespace {

bool belongsInAnyObject(FieldId id) {
    using enum FieldId;
    return id == BeginObjectEnvironmentGroup || id == EndObjectEnvironmentGroup || id == ObjectAreaDescriptor ||
           id == ObjectAreaPosition || id == MapDataResource;
}

/// A field as `readSFI` keeps it: its length, identifier, flags and sequence number, then its data.
constexpr size_t kStoredIntroducerSize = 8;

std::optional<FieldId> storedFieldId(const woxBytes& stored) {
    if (stored.size() < kStoredIntroducerSize) return std::nullopt;
    return static_cast<FieldId>(stored[2] << 16 | stored[3] << 8 | stored[4]);
}

bool isFontMap(const woxBytes& stored) {
    return storedFieldId(stored) == FieldId::MapCodedFont;
}

/// The data of a kept field, after its extension if it has one; empty where the extension overruns it.
woxBytes dataOf(const woxBytes& stored) {
    size_t start = kStoredIntroducerSize;
    if ((stored[5] & kFieldExtensionFlag) != 0 && stored.size() > start) start += stored[start];
    return start < stored.size() ? woxBytes(stored.begin() + static_cast<std::ptrdiff_t>(start), stored.end())
                                 : woxBytes();
}

std::unique_ptr<woxRes> parseInlineContainer(woxStructuredField* begin) {
    return woxGlobalDSPool::getSingleton()->getObjectContainerParser()->parse(woxResLocation::Inline, begin);
}

}  // namespace

void woxAFPParser::readBarCodeObject(woxPtocaPage* page, woxStructuredField* begin,
                                     std::span<const woxBytes> pageFontMaps) {
    using enum FieldId;
    static constexpr FieldId kAccepted[] = {BarCodeDataDescriptor, MapCodedFont, MapBarCodeObject, BarCodeData};
    copyObject(*page, begin, EndBarCodeObject, kAccepted, pageFontMaps);
}

void woxAFPParser::readGraphicsObject(woxPtocaPage* page, woxStructuredField* begin,
                                      std::span<const woxBytes> pageFontMaps) {
    using enum FieldId;
    static constexpr FieldId kAccepted[] = {GraphicsDataDescriptor, MapCodedFont, MapGraphicsObject, GraphicsData};
    copyObject(*page, begin, EndGraphicsObject, kAccepted, pageFontMaps);
}

void woxAFPParser::readObjectContainer(woxPtocaPage* page, woxStructuredField* begin) {
    using enum FieldId;
    static constexpr FieldId kAccepted[] = {ContainerDataDescriptor, MapContainerData, ObjectContainerData};
    copyObject(*page, begin, EndObjectContainer, kAccepted);
}

void woxAFPParser::copyObject(woxPtocaPage& page, woxStructuredField* begin, FieldId end,
                              std::span<const FieldId> accepted,
                              std::optional<std::span<const woxBytes>> pageFontMaps) {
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
    auto object = std::make_unique<woxAFPObject>(std::move(copies), length);
    if (pageFontMaps) mapFontsOf(*object, *pageFontMaps);
    page.addObject(std::move(object));
}

void woxAFPParser::mapFontsOf(woxAFPObject& object, std::span<const woxBytes> pageFontMaps) const {
    woxAFPObject::FieldList fields = object.getSFIList();
    if (std::ranges::none_of(fields, isFontMap)) {
        // An object without an environment group of its own has no place for the fields, and passes as it came.
        const auto groupEnd = std::ranges::find_if(
            fields, [](const woxBytes& stored) { return storedFieldId(stored) == FieldId::EndObjectEnvironmentGroup; });
        if (pageFontMaps.empty() || groupEnd == fields.end()) return;
        fields.insert(groupEnd, pageFontMaps.begin(), pageFontMaps.end());
        uint32_t length = object.getTotalSFLen();
        for (const woxBytes& map : pageFontMaps) length += static_cast<uint32_t>(map.size());
        object.setSFIList(fields);
        object.setTotalSFLen(length);
    }

    // The fields are read as the parsers of graphics and bar code objects read them, into an environment of their own.
    auto fonts = std::make_shared<woxMedia::MappedResList>(true);
    woxResGOCA environment;
    environment.setMappedResList(fonts);
    woxAEGParser& reader = *woxGlobalDSPool::getSingleton()->getAEGParser();
    for (const woxBytes& stored : fields) {
        if (!isFontMap(stored)) continue;
        woxStructuredField map;
        map.setId(FieldId::MapCodedFont);
        map.setSFData(dataOf(stored));
        map.setSFLength(static_cast<uint32_t>(stored.size()));
        reader.parseMapCodedFont(&environment, &map);
    }
    environment.bindMappedRes(settings());
    object.setMappedFonts(std::move(fonts));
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
