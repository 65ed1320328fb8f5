#include "core/Builder/PDF/woxPDFTagging.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "core/Builder/PDF/woxPDFCanvas.h"
#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/DataStructures/Document/woxPage.h"
#include "core/DataStructures/Metadata/woxContentBlock.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/common/woxText.h"

namespace {

constexpr int64_t kUntagged = -1;

/// The first content of the element or its children, for the reading order.
int firstContentOf(const zpdf::StructureElement& element) {
    int first = element.contentIds.empty() ? INT_MAX : element.contentIds.front();
    for (const zpdf::StructureElement& child : element.children) first = std::min(first, firstContentOf(child));
    return first;
}

/// The first alternate and actual texts that the objects carry.
void describeBy(zpdf::StructureElement& element, std::span<woxGraphicObject* const> objects) {
    for (const woxGraphicObject* object : objects) {
        if (!object) continue;
        if (element.alternateText.empty()) element.alternateText = orEmpty(object->getAlternateText());
        if (element.actualText.empty()) element.actualText = orEmpty(object->getActualText());
    }
}

}  // namespace

woxPDFTagging::woxPDFTagging(woxPDFCanvas& canvas) : canvas_(canvas), active_(canvas.document().isTagged()) {}

void woxPDFTagging::beginPage(woxPage* page) {
    page_ = page;
    nextId_ = 0;
    tagged_.clear();
    elements_.clear();
    open_.clear();
    inUntaggedLine_ = false;
    drawing_.reset();
}

int64_t woxPDFTagging::tagIdOf(const woxGraphicObject& object) const {
    // The content blocks name the id that an object had when it was added to them.
    if (const TaggedObjectMap* map = page_ ? page_->getTaggedObjectMap() : nullptr) {
        const uint64_t key = static_cast<uint64_t>(object.getContainerSequenceId()) << 16 |
                             static_cast<uint64_t>(object.getSequenceId());
        if (const TaggedObject* entry = map->find(key)) return entry->tagId;
    }
    return object.getTagId();
}

void woxPDFTagging::beginObject(const woxGraphicObject& object, Kind kind, double baseline) {
    if (!active_) return;
    zpdf::Content& content = canvas_.content();
    const int64_t tagId = tagIdOf(object);
    if (tagId > kUntagged) {
        inUntaggedLine_ = false;
        const int id = nextId_++;
        tagged_[tagId].push_back({kind, id});
        content.beginTagged(kind == Kind::Text ? "Span" : "Figure", id);
        return;
    }
    if (kind == Kind::Rule) {
        content.beginArtifact();
        return;
    }
    beginUntagged(object, kind, baseline);
}

void woxPDFTagging::beginUntagged(const woxGraphicObject& object, Kind kind, double baseline) {
    const int id = nextId_++;
    const bool text = kind == Kind::Text;
    const bool drawing = kind == Kind::Graphics;
    const bool continues = text ? inUntaggedLine_ && baseline == lastBaseline_ : drawing && drawing_;
    if (!continues) {
        zpdf::StructureElement made;
        made.type = text ? "P" : "Figure";
        if (!text) {
            const char* given = object.getAlternateText();
            made.alternateText = !isNullOrEmpty(given) ? given : drawing ? "Drawing" : "Image";
        }
        elements_.push_back(std::move(made));
        if (drawing) drawing_ = elements_.size() - 1;
    }
    // Until the blocks come, the elements are these, and the last one is that of the line.
    (drawing ? elements_[*drawing_] : elements_.back()).contentIds.push_back(id);
    inUntaggedLine_ = text;
    lastBaseline_ = baseline;
    canvas_.content().beginTagged(text ? "P" : "Figure", id);
}

void woxPDFTagging::beginArtifact() {
    if (active_) canvas_.content().beginArtifact();
}

void woxPDFTagging::endMarked() {
    if (active_) canvas_.content().endMarked();
}

std::vector<int> woxPDFTagging::claim(std::span<const int> tagIds) {
    std::vector<int> ids;
    for (const int tagId : tagIds) {
        if (tagId < 0) continue;
        const auto found = tagged_.find(tagId);
        if (found == tagged_.end()) continue;
        for (const Marked& marked : found->second) ids.push_back(marked.id);
        tagged_.erase(found);
    }
    std::ranges::sort(ids);
    return ids;
}

void woxPDFTagging::add(zpdf::StructureElement element) {
    if (open_.empty()) {
        elements_.push_back(std::move(element));
    } else {
        open_.back().children.push_back(std::move(element));
    }
}

void woxPDFTagging::open(const std::string& type) {
    if (!active_) return;
    zpdf::StructureElement element;
    element.type = type;
    open_.push_back(std::move(element));
}

void woxPDFTagging::close() {
    if (!active_ || open_.empty()) return;
    zpdf::StructureElement element = std::move(open_.back());
    open_.pop_back();
    // A container that got nothing would be an empty element.
    if (!element.children.empty() || !element.contentIds.empty()) add(std::move(element));
}

void woxPDFTagging::addElement(std::string type, std::span<woxGraphicObject* const> objects,
                               std::span<const int> tagIds, bool describedByBlock) {
    if (!active_) return;
    zpdf::StructureElement element;
    element.type = std::move(type);
    element.contentIds = claim(tagIds);
    if (element.contentIds.empty()) return;
    describeBy(element, objects);
    if (const char* alternate = describedByBlock && block_ ? block_->getProperty("AlternateText") : nullptr) {
        element.alternateText = alternate;
    }
    add(std::move(element));
}

void woxPDFTagging::addFigure(std::string type, std::span<woxGraphicObject* const> objects,
                              std::span<const int> tagIds) {
    if (!active_) return;
    zpdf::StructureElement figure;
    figure.type = type.empty() ? "Figure" : std::move(type);
    figure.contentIds = claim(tagIds);
    if (figure.contentIds.empty()) return;
    describeBy(figure, objects);
    if (const char* alternate = block_ ? block_->getProperty("AlternateText") : nullptr) {
        figure.alternateText = alternate;
    }
    const char* level = block_ ? block_->getProperty("HeaderLevel") : nullptr;
    if (level && lowerCase(level[0]) == 'h' && level[1] >= '1' && level[1] <= '9' && level[2] == '\0') {
        zpdf::StructureElement heading;
        heading.type = std::string("H") + level[1];
        heading.children.push_back(std::move(figure));
        add(std::move(heading));
        return;
    }
    add(std::move(figure));
}

void woxPDFTagging::adoptUnclaimed() {
    for (auto& [tagId, marks] : tagged_) {
        for (const Marked& marked : marks) {
            zpdf::StructureElement element;
            element.type = marked.kind == Kind::Text ? "P" : "Figure";
            element.contentIds.push_back(marked.id);
            elements_.push_back(std::move(element));
        }
    }
    tagged_.clear();
}

void woxPDFTagging::endPage() {
    if (!active_) return;
    while (!open_.empty()) close();
    adoptUnclaimed();
    std::ranges::stable_sort(elements_, {}, firstContentOf);
    canvas_.page().structure = std::move(elements_);
    elements_.clear();
    page_ = nullptr;
}
