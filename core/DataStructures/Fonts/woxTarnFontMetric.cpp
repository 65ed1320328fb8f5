#include "core/DataStructures/Fonts/woxTarnFontMetric.h"

#include <algorithm>
#include <string_view>

#include "core/Base/woxString.h"
#include "core/DataStructures/Resources/woxResNames.h"

namespace {

constexpr float kVersion10 = 1.0F;
constexpr float kVersion11 = 1.1F;

}  // namespace

const uint16_t* _woxCharWidthArray::getCharWidthArray(int rotationIndex) const {
    if (rotationIndex < 0 || rotationIndex >= kRotations || !widths_[rotationIndex]) return nullptr;
    return widths_[rotationIndex]->data();
}

void _woxCharWidthArray::setCharWidthArray(int rotationIndex, const uint16_t* widths) {
    if (rotationIndex < 0 || rotationIndex >= kRotations) return;
    widths_[rotationIndex].reset();
    if (!widths) return;
    widths_[rotationIndex] = std::make_unique<Widths>();
    std::copy_n(widths, kWidthCount, widths_[rotationIndex]->begin());
}

void woxTarnFontMetric::setVersion(const char* version) {
    version_ = {};
    if (!version) return;
    const std::string_view text =
        trimmed(std::string_view(version, strnlen(version, kVersionSize - 1)), woxString::kWhiteSpace);
    std::copy(text.begin(), text.end(), version_.begin());
    if (text.find("1.0") != text.npos) {
        versionNumber_ = kVersion10;
    } else if (text.find("1.1") != text.npos) {
        versionNumber_ = kVersion11;
    }
}

void woxTarnFontMetric::setName(const char* name) {
    if (!name) {
        name_.reset();
        return;
    }
    std::string_view text = name;
    if (text.starts_with('"')) text.remove_prefix(1);
    if (text.ends_with('"')) text.remove_suffix(1);
    name_ = std::string(text);
}

std::optional<std::string> woxTarnFontMetric::getCharacterSetName() const {
    if (!header_) return std::nullopt;
    return _woxFontMetricHeader::text(header_->characterSetName);
}

size_t woxTarnFontMetric::getMCPNameSize() const {
    if (versionNumber_ == kVersion10) return kShortNameSize;
    return versionNumber_ == kVersion11 ? kLongNameSize : 0;
}

const char* woxTarnFontMetric::getMCPNameArray() const {
    return getMCPNameSize() == 0 || names_.empty() ? nullptr : names_.data();
}

void woxTarnFontMetric::addMappedCodePageName(const char* codePageName) {
    if (!codePageName || !header_) return;
    if (const size_t size = getMCPNameSize()) {
        const size_t start = names_.size();
        names_.resize(start + size, '\0');
        const size_t length = std::min(std::strlen(codePageName), size - 1);
        std::copy_n(codePageName, length, names_.begin() + static_cast<std::ptrdiff_t>(start));
    }
    ++header_->codePageCount;
}

std::optional<size_t> woxTarnFontMetric::positionOf(const char* codePageName) const {
    const size_t size = getMCPNameSize();
    if (!codePageName || !header_ || header_->codePageCount < 1 || size == 0) return std::nullopt;

    const size_t count = std::min(static_cast<size_t>(header_->codePageCount), names_.size() / size);
    for (size_t position = 0; position < count; ++position) {
        const char* entry = names_.data() + position * size;
        if (equalsIgnoringCase(std::string_view(entry, strnlen(entry, size)), codePageName)) return position;
    }
    return std::nullopt;
}

bool woxTarnFontMetric::doesCodePageExist(const char* codePageName) const {
    return positionOf(codePageName).has_value();
}

void woxTarnFontMetric::addCharWidthArray(std::unique_ptr<_woxCharWidthArray> widths) {
    if (widths) widths_.push_back(std::move(widths));
}

const _woxCharWidthArray* woxTarnFontMetric::getCharWidthArray(const char* codePageName) const {
    if (isDefaultName(codePageName)) return nullptr;
    const std::optional<size_t> position = positionOf(codePageName);
    return position ? getCharWidthArray(static_cast<int>(*position)) : nullptr;
}

const _woxCharWidthArray* woxTarnFontMetric::getCharWidthArray(int position) const {
    if (position < 0 || static_cast<size_t>(position) >= widths_.size()) return nullptr;
    return widths_[position].get();
}
