#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxException.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxFORMDEF.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMediumMap.h"
#include "core/DataStructures/Resources/woxResGOCA.h"
#include "core/DataStructures/Resources/woxResNames.h"
#include "core/DataStructures/Resources/woxResObjectContainer.h"
#include "core/DataStructures/Resources/woxResOverlay.h"
#include "core/DataStructures/Resources/woxResPSEG.h"
#include "core/DataStructures/Resources/woxResourceNameMapper.h"

namespace {

using ResType = woxRes::ResType;

const char* typeInErrors(ResType type, const char* name) {
    switch (type) {
    case ResType::Overlay: return "Overlay";
    case ResType::PageSegment: return "Page Segment";
    case ResType::Font: return isCodedFontName(name) ? "Coded Font" : isCharSetName(name) ? "Character Set" : "FONT";
    case ResType::CodePage: return "CodePage";
    case ResType::MediumMap: return "MediumMap";
    case ResType::FormDef: return "FormMap";
    case ResType::GOCA: return "Goca";
    case ResType::ObjectContainer: return "ObjectContainer";
    default: return "";
    }
}

void logAlias(const char* name, const char* alias) {
    if (alias) {
        logLine(LogFlag::General, "Hash Id %s found for given resource %s", alias, name);
    } else {
        logLine(LogFlag::General, "Warning! Hash Id not found for given resource %s, using resource name itself", name);
    }
}

std::unique_ptr<woxAFPFont> markedAsFilled(std::unique_ptr<woxAFPFont> font) {
    if (font) font->setMappingDefFilled(true);
    return font;
}

}  // namespace

woxRes* woxGlobalRes::get(const char* name, ResType type) {
    if (isNullOrEmpty(name) || type == ResType::None) return nullptr;

    const woxResourceAliasName* aliasEntry = findAlias(name, type);
    const char* alias = aliasEntry ? aliasEntry->getAliasName() : nullptr;

    woxRes* resource = getResource(name, type);
    if (!resource) {
        if (settings_.isWOXNOP()) logAlias(name, alias);
        if (isDefaultName(name)) resource = addDefault(type);
    }
    if (!resource) {
        if (!canLoad(name, type)) return nullptr;
        resource = load(name, type, alias);
    }

    const bool isMissing = !resource || (!resource->isFound() && !input_->isDefault(resource));
    if (isMissing && settings_.isStrict())
        throwMessage(ErrorId::RequiredResourceNotFound, name, typeInErrors(type, name));
    if (!resource) return add(createResource(name, type, alias));

    if (type == ResType::Font) completeFont(static_cast<woxAFPFont&>(*resource), aliasEntry);
    if (type == ResType::CodePage) completeCodePage(static_cast<woxCodePage&>(*resource));
    return resource;
}

woxMediumMap* woxGlobalRes::getMediumMap(const char* name) {
    auto* map = dynamic_cast<woxMediumMap*>(get(name, ResType::MediumMap));
    if (map && map->isFound()) return map;
    if (isNullOrEmpty(name) || !isFormDefinitionGiven(name)) return nullptr;

    countMissingInclude();
    std::string key(name);
    std::ranges::transform(key, key.begin(), [](unsigned char letter) { return std::toupper(letter); });
    if (input_->missingMediumMaps.insert(std::move(key)).second) {
        warnLineAndLog(LogFlag::General,
                       "Warning! Medium map %s is in no form definition given: the pages that invoke it are set up "
                       "without it",
                       name);
    }
    return nullptr;
}

bool woxGlobalRes::isFormDefinitionGiven(const char* mediumMap) const {
    if (!isNullOrEmpty(settings_.getFormDef()) || settings_.getFormDefName(mediumMap)) return true;
    const auto holdsAFound = [](const woxResList& formDefs) {
        return std::ranges::any_of(formDefs, [](const woxRes* formDef) { return formDef->isFound(); });
    };
    return std::ranges::any_of(input_->lists[FormDefs], holdsAFound);
}

const woxResourceAliasName* woxGlobalRes::findAlias(const char* name, ResType type) const {
    if (!settings_.isWOXNOP()) return nullptr;
    return woxGlobalDSPool::getSingleton()->getResourceNameMapper()->getAliasNameObject(name, type);
}

bool woxGlobalRes::hasParser(ResType type, const char* name) {
    if (type == ResType::Font) return isCodedFontName(name) || isCharSetName(name);
    return listKindOf(type, name).has_value();
}

bool woxGlobalRes::canLoad(const char* name, ResType type) const {
    if (type != ResType::MediumMap) return hasParser(type, name);
    return !getResource(settings_.getFormDefName(name).orElse(name), ResType::FormDef);
}

void woxGlobalRes::countMissingResource() {
    if (!woxReportedErrors::covers(toNumber(ErrorId::ResourceNotFound))) ++input_->missingResources;
}

woxRes* woxGlobalRes::load(const char* name, ResType type, const char* alias) {
    if (type != ResType::MediumMap) return add(parseExternalResource(name, type, alias));

    // Without a form definition given, the pages are set up with the default form whether or not a form definition
    // of the medium map's name is found: not finding one is no loss to tell of.
    static constexpr ErrorId kNotFound[] = {ErrorId::ResourceNotFound};
    std::optional<woxReportedErrors> passedOver;
    if (!isFormDefinitionGiven(name)) passedOver.emplace(kNotFound);
    // Reading a form definition registers its medium maps.
    add(parseExternalResource(settings_.getFormDefName(name).orElse(name), ResType::FormDef, alias));
    return getResource(name, type);
}

std::unique_ptr<woxRes> woxGlobalRes::parseExternalResource(const char* name, ResType type, const char* alias) {
    if (isNullOrEmpty(name) || !hasParser(type, name)) return nullptr;
    if (const char* refused = hasDirectory(name) ? name : hasDirectory(alias) ? alias : nullptr) {
        // Told like a resource that is missing, with the reason it is not looked for.
        warnLineAndLog(LogFlag::General,
                       "Warning! Resource name %s refused: a name from the print data may not lead to a directory",
                       refused);
        countMissingResource();
        reportMessage(woxMessage(ErrorId::ResourceNotFound).recoverable(), name);
        return nullptr;
    }

    std::unique_ptr<woxRes> resource = source_->parse(name, type, alias);
    if (resource) {
        resource->setFound(true);
        resource->setInline(false);
    }
    return resource;
}

std::unique_ptr<woxRes> woxGlobalRes::createResource(const char* name, ResType type, const char* alias) {
    std::unique_ptr<woxRes> placeholder = createEmptyResource(name, type);
    if (placeholder) {
        placeholder->setPhysicalName(alias ? alias : name);
        placeholder->setFound(false);
        placeholder->setInline(false);
    }
    return placeholder;
}

std::unique_ptr<woxRes> woxGlobalRes::createEmptyResource(const char* name, ResType type) {
    switch (type) {
    case ResType::Overlay: return std::make_unique<woxResOverlay>(name);
    case ResType::PageSegment: return std::make_unique<woxResPSEG>(name);
    case ResType::MediumMap: return std::make_unique<woxMediumMap>(name);
    case ResType::FormDef: return std::make_unique<woxFORMDEF>(name);
    case ResType::GOCA: return std::make_unique<woxResGOCA>(name);
    case ResType::ObjectContainer: return std::make_unique<woxResObjectContainer>(name);
    case ResType::CodePage: return createMappedCodePage(name);
    case ResType::Font:
        if (isCodedFontName(name)) return markedAsFilled(source_->fetchCodedFont(name));
        if (isCharSetName(name)) return markedAsFilled(source_->fetchCharacterSet(name));
        return nullptr;
    default: return nullptr;
    }
}

std::unique_ptr<woxRes> woxGlobalRes::createMappingDefDEFAULT(ResType type) {
    std::unique_ptr<woxRes> resource;
    if (type == ResType::CodePage) {
        resource = createMappedCodePage(kDefaultResName);
    } else if (type == ResType::Font && source_->isMappingOpen()) {
        resource = markedAsFilled(source_->fetchCharacterSet(kDefaultResName));
    }
    if (resource) resource->setPhysicalName(kDefaultResName);
    return resource;
}

woxRes* woxGlobalRes::addDefault(ResType type) {
    std::unique_ptr<woxRes> resource = createMappingDefDEFAULT(type);
    if (!resource) return nullptr;
    resource->setFound(false);
    resource->setInline(false);
    return input_->defaults.emplace_back(add(std::move(resource)));
}
