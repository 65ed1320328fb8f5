#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Document/woxFontBinding.h"
#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxIncludedRes.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Resources/woxResGOCA.h"
#include "core/DataStructures/Resources/woxResObjectContainer.h"
#include "core/DataStructures/Resources/woxResOverlay.h"
#include "core/DataStructures/Resources/woxResPSEG.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"
#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"

namespace {

using ResType = woxRes::ResType;

bool isAsciiOutput(const woxIni& settings) {
    return settings.getOutputFormat() == OutputFormat::ASCII;
}

bool hasContent(ResType type) {
    return type == ResType::Overlay || type == ResType::PageSegment || type == ResType::GOCA ||
           type == ResType::ObjectContainer;
}

/// The resource, if the entry was unbound and the registry has one for it.
woxRes* bindEntry(woxIncludedRes* entry) {
    if (!entry || entry->getIncludeRes()) return nullptr;
    if (entry->getResType() == ResType::ObjectContainer) {
        theResources().expectContainer(entry->getObjectType(), entry->getResExt());
    }
    woxRes* resource = theResources().get(entry->getResName(), entry->getResType());
    entry->setIncludeRes(resource);
    if (hasContent(entry->getResType()) && (!resource || !resource->isFound())) theResources().countMissingInclude();
    return resource;
}

/// A script only guessed the kind of data from a file type.
void learnObjectType(woxIncludedRes& entry, const woxResObjectContainer& container) {
    const woxGraphicObject* first = container.getFirstObject();
    if (first && first->getType() == GraphObjectType::Container) {
        entry.setObjectType(static_cast<const woxContainerObject*>(first)->getObjectType());
    }
}

}  // namespace

void woxMedia::bind(const woxIni& settings) {
    if (!isMappedResListBounded()) bindMappedRes(settings);
    if (!isIncludedResListBounded()) bindIncludedRes(settings);
    if (!isTextObjectBounded()) bindTextObjects(settings);
    if (!isScriptIncludedResListBounded()) bindScriptIncludedRes(settings);
}

void woxMedia::bindMappedRes(const woxIni& settings) {
    for (woxMappedRes* entry : elementsOf(mappedResources_.get())) {
        if (entry && !entry->getMappedRes()) bindMappedEntry(*entry, settings);
    }
    setBind(BindStep::MappedRes);
}

void woxMedia::bindMappedEntry(woxMappedRes& entry, const woxIni& settings) {
    const ResType type = entry.getMappedResType();
    if (type == ResType::Font) {
        const woxAFPFont* font = woxFontBinding::bindMappedFont(entry, settings);
        if (font && isAsciiOutput(settings)) setMinFontValues(font->getWidth(), font->getHeight());
        return;
    }

    woxRes* resource = theResources().get(entry.getMappedResName(), type);
    entry.setMappedRes(resource);
    if (resource && (type == ResType::Overlay || type == ResType::PageSegment)) bindContentOf(*resource, settings);
}

void woxMedia::bindIncludedRes(const woxIni& settings) {
    bindIncludedResources(includedResources_.get(), false, settings);
    setBind(BindStep::IncludedRes);
}

void woxMedia::bindIncludedResources(IncludedResList* entries, bool fromScript, const woxIni& settings) {
    for (woxIncludedRes* entry : elementsOf(entries)) {
        woxRes* resource = bindEntry(entry);
        if (!resource) continue;

        if (fromScript) resource->setSFResource(true);
        if (fromScript && resource->getType() == ResType::ObjectContainer) {
            learnObjectType(*entry, static_cast<woxResObjectContainer&>(*resource));
        }
        bindContentOf(*resource, settings);
    }
}

void woxMedia::bindMediumRes(const woxIni& settings) {
    for (woxIncludedRes* entry : elementsOf(mediumResources_.get())) {
        woxRes* resource = bindEntry(entry);
        if (!resource) continue;

        bindContentOf(*resource, settings);
        if (resource->getType() == ResType::Overlay) coverMediumOverlay(static_cast<woxResOverlay&>(*resource));
    }
    setBind(BindStep::MediumRes);
}

void woxMedia::coverMediumOverlay(const woxMedia& overlay) {
    // Multiplying first keeps an extent that is a whole number from being cut to the one below.
    const auto scaled = [&](long extent) {
        if (overlay.resolution_ == 0) return extent;
        return saturatingCast<long>(static_cast<double>(extent) * resolution_ / overlay.resolution_);
    };
    mediumSize_.cx = std::max(mediumSize_.cx, scaled(overlay.getWidth()));
    mediumSize_.cy = std::max(mediumSize_.cy, scaled(overlay.getHeight()));
}

void woxMedia::bindScriptIncludedRes(const woxIni& settings) {
    bindIncludedResources(scriptResources_.get(), true, settings);
    setBind(BindStep::ScriptIncludedRes);
    bindSFObjects(aboveObjects_.get(), settings);
    bindSFObjects(belowObjects_.get(), settings);
}

void woxMedia::bindContentOf(woxRes& resource, const woxIni& settings) {
    switch (resource.getType()) {
    case ResType::Overlay: bindNestedMedia(resource, static_cast<woxResOverlay&>(resource), settings); break;
    case ResType::GOCA: bindNestedMedia(resource, static_cast<woxResGOCA&>(resource), settings); break;
    case ResType::PageSegment: static_cast<woxResPSEG&>(resource).bind(); [[fallthrough]];
    case ResType::ObjectContainer: setColorDepth(static_cast<woxResWithObjects&>(resource).getColorDepth()); break;
    default: break;
    }
}

void woxMedia::bindNestedMedia(woxRes& resource, woxMedia& content, const woxIni& settings) {
    if (!content.isBounded()) {
        const woxRes::Visit visit(resource);
        if (!visit.entered()) return;
        content.bind(settings);
    }
    if (isAsciiOutput(settings)) setMinFontValues(content.minFontWidth_, content.minFontHeight_);
    setColorDepth(content.colorDepth_);
}

void woxMedia::createFontBMP(woxAFPFontRepresentation* representation, const woxIni& settings) {
    if (representation && !representation->hasGlyphStrip()) representation->createBMP(woxFontDumps::of(settings));
}
