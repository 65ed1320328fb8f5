#include "core/Builder/AFP/woxAFPPageSetup.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/AFP/woxAFPPageContext.h"
#include "core/Builder/AFP/woxAFPResourceGroup.h"
#include "core/Builder/AFP/woxAFPSpool.h"
#include "core/DataStructures/Document/woxIPSPage.h"
#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Document/woxRasterPage.h"
#include "core/DataStructures/Document/woxTiffPage.h"
#include "core/DataStructures/Index/woxAttributeElement.h"
#include "core/DataStructures/Metadata/Comment.h"
#include "core/DataStructures/Resources/woxMediumMap.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libafp/Page/Page.h"

namespace {

constexpr int64_t kDefaultResolution = 240;
constexpr int64_t kLineDataResolution = 72;
// The page descriptor and the text controls of MO:DCA hold page extents and positions in 15 bits.
constexpr int64_t kLargestExtent = INT16_MAX;

int64_t orDefault(int64_t resolution, int64_t fallback) {
    return resolution > 0 ? resolution : fallback;
}

/// The first eight characters, without the spaces around them.
std::string mediumMapKey(const std::string& name) {
    std::string key = name.substr(0, 8);
    const size_t first = key.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return key.substr(first, key.find_last_not_of(' ') - first + 1);
}

/// The medium map that the page has in force: the one it names, else the one applied to it.
std::string mediumMapOf(const woxPage& page, const char* active) {
    if (!isNullOrEmpty(active)) return std::string(active);
    if (const woxMediumMap* applied = page.getAppliedMediumMap()) return std::string(orEmpty(applied->getName()));
    return std::string();
}

}  // namespace

woxAFPPageSetup::woxAFPPageSetup(woxAFPPageContext& context, woxAFPSpool& spool, woxAFPResourceGroup& resources,
                                 int64_t& width, int64_t& height, int64_t& resolution)
    : context_(context),
      ini_(context.ini),
      log_(context.log),
      spool_(spool),
      resources_(resources),
      width_(width),
      height_(height),
      resolution_(resolution) {}

woxAFPPageSetup::MediumMapChoice woxAFPPageSetup::measure(woxPage& page) {
    MediumMapChoice choice;
    takePageGeometry(page, choice);
    width_ = std::max<int64_t>(width_, static_cast<int64_t>(page.getMediumWidth()));
    height_ = std::max<int64_t>(height_, static_cast<int64_t>(page.getMediumHeight()));
    requireExpressibleExtents(page);
    if (choice.name.empty()) choosePageRotation(choice, page);
    return choice;
}

// A page of AFP input keeps the extents it came with; any other page is measured anew at the output resolution,
// and one that AFP cannot hold would come out cut or wrapped.
void woxAFPPageSetup::requireExpressibleExtents(const woxPage& page) const {
    if (page.getType() == woxPage::Type::Ptoca) return;
    if (width_ <= kLargestExtent && height_ <= kLargestExtent) return;
    throwMessage(ErrorId::AfpLibrary,
                 formatText("Page %s of %lld x %lld units at %lld units per inch exceeds the %lld units that an AFP "
                            "page can hold in each direction",
                            orEmpty(page.getName()), static_cast<long long>(width_), static_cast<long long>(height_),
                            static_cast<long long>(resolution_), static_cast<long long>(kLargestExtent)));
}

void woxAFPPageSetup::takePageGeometry(woxPage& page, MediumMapChoice& choice) {
    woxMedia& media = page.getMedia();
    switch (page.getType()) {
    case woxPage::Type::Ptoca: {
        auto& afp = static_cast<woxPtocaPage&>(page);
        width_ = media.getWidth();
        height_ = media.getHeight();
        resolution_ = orDefault(media.getResolution(), kDefaultResolution);
        choice.name = mediumMapOf(page, afp.getActiveMediumMapName());
        break;
    }
    case woxPage::Type::Tiff: {
        auto& tiff = static_cast<woxTiffPage&>(page);
        width_ = tiff.getWidth();
        height_ = tiff.getHeight();
        resolution_ = orDefault(tiff.getResolutionX(), kDefaultResolution);
        break;
    }
    case woxPage::Type::IPS: takeIPSPageGeometry(static_cast<woxIPSPage&>(page), choice); break;
    default: break;
    }
}

// A page that the input's parsers built is measured anew at the configured resolution.
void woxAFPPageSetup::takeIPSPageGeometry(woxIPSPage& page, MediumMapChoice& choice) {
    woxMedia& media = page.getMedia();
    const auto scaled = [&](int64_t resolution) {
        const float factor = static_cast<float>(resolution) / static_cast<float>(orDefault(media.getResolution(), 1));
        width_ = static_cast<int64_t>(static_cast<float>(media.getWidth()) * factor);
        height_ = static_cast<int64_t>(static_cast<float>(media.getHeight()) * factor);
        resolution_ = resolution;
    };
    const int64_t configured = ini_.getPageResolution();
    switch (page.getSubType()) {
    case woxPage::Type::LineData:
        scaled(orDefault(configured, kLineDataResolution));
        choice.name = page.getActiveMediumMapName();
        break;
    case woxPage::Type::Raster: {
        auto& raster = static_cast<woxRasterPage&>(page);
        const float rx = static_cast<float>(orDefault(raster.getResolutionX(), kDefaultResolution));
        const float ry = static_cast<float>(orDefault(raster.getResolutionY(), kDefaultResolution));
        resolution_ = configured;
        width_ = static_cast<int64_t>(static_cast<float>(configured) * (static_cast<float>(media.getWidth()) / rx));
        height_ = static_cast<int64_t>(static_cast<float>(configured) * (static_cast<float>(media.getHeight()) / ry));
        break;
    }
    case woxPage::Type::MixedMode:
        scaled(orDefault(configured, kDefaultResolution));
        choice.name = mediumMapOf(page, page.getActiveMediumMapName());
        break;
    default:
        scaled(orDefault(configured, kDefaultResolution));
        choice.name = page.getActiveMediumMapName();
        break;
    }
}

void woxAFPPageSetup::choosePageRotation(MediumMapChoice& choice, const woxPage& page) {
    int wanted = static_cast<int>(ini_.getPageRotation());
    if (context_.isLevelAll()) log_.log("Configuring rotation (%d) for page", wanted);
    const int scripted = page.getRotationFromSF();
    if (scripted == 90 || scripted == 180 || scripted == 270 || scripted == 362 || scripted == 363) {
        if (context_.isLevelAll()) {
            log_.log("Configured rotation (%d) is overwritten by scripting facility rotation set on page (%d)", wanted,
                     scripted);
        }
        wanted = scripted;
    }
    int target = 0;
    switch (wanted) {
    case 0: target = 0; break;
    case 90:
    case 180:
    case 270: target = wanted; break;
    case static_cast<int>(_eRotation::Portrait): target = width_ > height_ ? 90 : 0; break;
    case static_cast<int>(_eRotation::Landscape): target = height_ > width_ ? 90 : 0; break;
    default: return;
    }
    if (target == 0) {
        if (currentRotation_ != 0) {
            currentRotation_ = 0;
            choice = {woxAFPResourceGroup::getMediumMapName(_eRotation::Deg0), true};
        }
        return;
    }
    if (currentRotation_ == static_cast<uint32_t>(target)) return;
    resources_.addRotationMediumMap(static_cast<_eRotation>(target));
    currentRotation_ = static_cast<uint32_t>(target);
    choice = {woxAFPResourceGroup::getMediumMapName(static_cast<_eRotation>(target)), true};
}

void woxAFPPageSetup::invokeMediumMap(const MediumMapChoice& choice) {
    if (mediumMapKey(choice.name).empty()) return;
    const char* name = choice.name.c_str();
    int result = 0;
    if (!equalsIgnoringCase(context_.resourceGroupMode, "0")) result = resources_.addFormdefToResourceGroup(name);
    if (result < 0 && !choice.generated) {
        if (context_.isLevelAll()) log_.log("Warning! Unable to add Invoke Medium Map for %s, rc=%d", name, result);
        return;
    }
    if (!spool_.addInvokeMediumMap(name) && context_.isLevelAll()) {
        log_.log("Warning! Unable to add Invoke Medium Map for %s since no page group or document exist", name);
    }
}

void woxAFPPageSetup::addPageTags(woxPage& page) {
    for (woxAttributeElement* attribute = page.getFirstIndex(); attribute; attribute = page.getNextIndex()) {
        if (attribute->getIndexedObjectType() == ObjectType::PageGroup) {
            spool_.addPageGroupTag(woxAFPSpool::tagOf(*attribute));
        } else {
            context_.afpPage->addTaglogicalElement(woxAFPSpool::tagOf(*attribute));
        }
    }
}

void woxAFPPageSetup::addPageComments(woxPage& page) {
    wox::afp::Page* afp = context_.afpPage;
    if (!afp) return;
    for (woxComment* entry = page.getFirstComment(); entry; entry = page.getNextComment()) {
        if (const char* value = entry->getValue()) {
            afp->addNoOperation(wox::make<wox::afp::NoOperation>(asBytes(std::string_view(value))));
        }
    }
}
