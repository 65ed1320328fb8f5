#include "core/DataStructures/Resources/woxGlobalRes.h"

#include <utility>

#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Document/woxPage.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Image/woxCell.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxGlobalQFM.h"
#include "core/DataStructures/Resources/woxResNames.h"
#include "core/DataStructures/Resources/woxResPageDef.h"

WOX_POOL_KEPT_SERVICE(woxGlobalRes, GlobalRes, DS_GLOBAL_RES);

namespace {

woxResLocation locationOf(const woxRes& resource) {
    return resource.isInline() ? woxResLocation::Inline : woxResLocation::External;
}

bool isMediumMapWalk(woxRes::ResType type, woxResLocation location) {
    return type == woxRes::ResType::MediumMap && location != woxResLocation::Inline;
}

}  // namespace

woxGlobalRes& theResources() {
    return *woxGlobalDSPool::getSingleton()->getGlobalRes();
}

// Lifetime

woxGlobalRes::woxGlobalRes(woxIni& settings) : woxGlobalRes(settings, std::make_unique<woxResourceSource>()) {}

woxGlobalRes::woxGlobalRes(woxIni& settings, std::unique_ptr<woxResourceSource> source)
    : settings_(settings), source_(std::move(source)), input_(std::make_unique<InputResources>()) {}

woxGlobalRes::~woxGlobalRes() {
    // A text object may use a font of any input, so all of them go before the first font does.
    scriptPages_.clear();
    input_->deleteContent();
    for (const auto& earlier : retired_) earlier->deleteContent();
}

void woxGlobalRes::InputResources::deleteContent() {
    for (const ListKind kind : {Overlays, PageSegments, GraphicsObjects, ObjectContainers}) {
        for (woxResList& resources : lists[kind]) resources.clear();
    }
}

void woxGlobalRes::deleteSpoolGlobalResList() {
    mediumMapCursor_.reset();
    tags_.reset();
    cellsBySize_.clear();
    imagesByName_.clear();
    images_.clear();

    std::unique_ptr<InputResources> ended = std::exchange(input_, std::make_unique<InputResources>());
    if (scriptPages_.empty()) {
        ended->deleteContent();
        ended.reset();
        std::erase_if(pageDefs_, [this](const auto& pageDef) { return pageDef.get() != pageDef_; });
    } else {
        retired_.push_back(std::move(ended));
    }

    woxGlobalDSPool& pool = *woxGlobalDSPool::getSingleton();
    if (pool.isInstanceCreated(woxGlobalDSPool::DS_GLOBAL_QFM)) pool.getGlobalQFM()->forgetMissingFiles();
}

// The lists

std::optional<woxGlobalRes::ListKind> woxGlobalRes::listKindOf(ResType type, const char* name) {
    switch (type) {
    case ResType::Overlay: return Overlays;
    case ResType::PageSegment: return PageSegments;
    case ResType::CodePage: return CodePages;
    case ResType::MediumMap: return MediumMaps;
    case ResType::FormDef: return FormDefs;
    case ResType::GOCA: return GraphicsObjects;
    case ResType::ObjectContainer: return ObjectContainers;
    case ResType::Font:
        if (isCodedFontName(name)) return CodedFonts;
        if (isCharSetName(name) || isDefaultName(name) || (name && woxUtils::isInt(name))) return CharSets;
        return std::nullopt;
    default: return std::nullopt;
    }
}

woxResList* woxGlobalRes::getResourceList(ResType type, woxResLocation location, const char* name) const {
    const auto kind = listKindOf(type, name);
    return kind ? &input_->list(*kind, location) : nullptr;
}

woxRes* woxGlobalRes::getResourceFromList(const char* name, ResType type, const woxResList* list) {
    if (!list || type == ResType::None) return nullptr;
    if (type == ResType::Font) return list->findFont(name);
    if (woxRes* found = list->find(name)) return found;
    // A resource group names an object container by its Begin Resource, and gives its full name as the alias. A
    // data-object font, and an include, may name it by either.
    return type == ResType::ObjectContainer ? list->findByAlias(name) : nullptr;
}

woxRes* woxGlobalRes::getResource(const char* name, ResType type, const char*) const {
    woxRes* inlineMatch = getResourceFromList(name, type, getResourceList(type, woxResLocation::Inline, name));
    if (inlineMatch) return inlineMatch;
    return getResourceFromList(name, type, getResourceList(type, woxResLocation::External, name));
}

woxRes* woxGlobalRes::add(std::unique_ptr<woxRes> resource) {
    if (!resource) return nullptr;
    woxResList* list = getResourceList(resource->getType(), locationOf(*resource), resource->getName());
    return list ? list->add(std::move(resource)) : keepUnlisted(std::move(resource));
}

woxRes* woxGlobalRes::keepUnlisted(std::unique_ptr<woxRes> resource) {
    return input_->unlisted.emplace_back(std::move(resource)).get();
}

bool woxGlobalRes::remove(const woxRes* resource) {
    if (!resource) return false;
    woxResList* list = getResourceList(resource->getType(), locationOf(*resource), resource->getName());
    if (!list) return false;

    const woxNullableText name = resource->getName();  // the resource itself may be the one to go
    bool removed = false;
    list->removeIf([&](const woxRes* entry) {
        if (removed) return false;
        return removed = woxString::compare(entry->getName(), name.get(), true, 0) ||
                         woxString::compare(entry->getAliasName(), name.get(), true, 0);
    });
    return removed;
}

int woxGlobalRes::getCount() const {
    int count = 0;
    for (int kind = 0; kind < ListKindCount; ++kind) {
        count += input_->list(static_cast<ListKind>(kind), woxResLocation::External).getCount();
    }
    return count;
}

woxRes* woxGlobalRes::getNotUsed(int index, ResType type) const {
    const woxResList* list = getResourceList(type, woxResLocation::Inline, nullptr);
    return list ? list->getElementAt(index) : nullptr;
}

woxRes* woxGlobalRes::getFirstRes(ResType type, woxResLocation location) {
    if (isMediumMapWalk(type, location)) mediumMapCursor_.reset();
    return getNextRes(type, location);
}

woxRes* woxGlobalRes::getNextRes(ResType type, woxResLocation location) {
    if (!isMediumMapWalk(type, location)) return nullptr;
    mediumMapCursor_ = mediumMapCursor_ ? *mediumMapCursor_ + 1 : 0;
    woxRes* map = input_->list(MediumMaps, woxResLocation::External).getElementAt(*mediumMapCursor_);
    if (!map) mediumMapCursor_.reset();
    return map;
}

// Other things that pages share

void woxGlobalRes::setDefaultFont(std::unique_ptr<woxAFPFont> font) {
    defaultFont_ = std::move(font);
}

void woxGlobalRes::setResPageDef(std::unique_ptr<woxResPageDef> pageDef) {
    pageDef_ = pageDef.get();
    if (pageDef) pageDefs_.push_back(std::move(pageDef));
}

woxImageObject* woxGlobalRes::addImage(std::unique_ptr<woxImageObject> image) {
    if (!image) return nullptr;
    if (const char* name = image->getUniqueImgName()) imagesByName_.try_emplace(lowerCase(name), image.get());
    return images_.emplace_back(std::move(image)).get();
}

woxImageObject* woxGlobalRes::getImage(const char* name) const {
    const auto found = name ? imagesByName_.find(lowerCase(name)) : imagesByName_.end();
    return found == imagesByName_.end() ? nullptr : found->second;
}

woxGlobalRes::CellKey woxGlobalRes::cellKey(tagSIZE cellSize, tagSIZE fillRectSize, uint64_t dataLength) {
    return {cellSize.cx, cellSize.cy, fillRectSize.cx, fillRectSize.cy, static_cast<int64_t>(dataLength)};
}

woxCell* woxGlobalRes::addCell(std::unique_ptr<woxCell> cell) {
    if (!cell) return nullptr;
    cellsBySize_.try_emplace(cellKey(cell->getCellSize(), cell->getFillRectSize(), cell->getDataLength()), cell.get());
    return input_->cells.emplace_back(std::move(cell)).get();
}

woxCell* woxGlobalRes::getCell(tagSIZE cellSize, tagSIZE fillRectSize, uint64_t dataLength) const {
    const auto found = cellsBySize_.find(cellKey(cellSize, fillRectSize, dataLength));
    return found == cellsBySize_.end() ? nullptr : found->second;
}
