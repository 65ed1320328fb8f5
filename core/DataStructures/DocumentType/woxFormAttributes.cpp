#include "core/DataStructures/DocumentType/woxFormAttributes.h"

#include <initializer_list>
#include <utility>

#include "deplibs/wox/common/woxText.h"

namespace {

constexpr int kItemsWithImage = 5;

template <typename Value>
using Names = std::initializer_list<std::pair<const char*, Value>>;

template <typename Value>
void setByName(Value& value, const char* name, Names<Value> names) {
    for (const auto& [known, meaning] : names) {
        if (equalsIgnoringCase(known, orEmpty(name))) value = meaning;
    }
}

}  // namespace

void woxFormAttributes::setBGObjectType(const char* name) {
    using enum BGObjectType;
    setByName(bgObjectType_, name, {{"TIFF", TIFF}, {"TIF", TIFF}, {"LINE", Line}, {"TEXT", Text}});
}

void woxFormAttributes::setForm(std::unique_ptr<woxPhraseItems>&& items) {
    if (!items) return;
    formDefName_ = woxPhrase(items->getFirst()).text(ErrorId::FormTypeFormName);

    woxPhrase rest(setImageDetails(items.get(), items->getFirst())->getNextNodePtr());
    if (imageFileName_) {
        using enum ImageType;
        setByName(imageType_, rest.optionalText(),
                  {{"TIFF", TIFF}, {"TIF", TIFF}, {"JPEG", JPEG}, {"JPG", JPEG}, {"PIM", PIM}});
    }
    if (const char* background = rest.optionalText()) bgFormType_ = background;
    items.reset();
}

void woxFormAttributes::setBGForm(const woxPhraseItems* items) {
    if (!items) return;
    setBGObjectType(woxPhrase(items->getFirst()).text(ErrorId::FormTypeFormName));
    setImageDetails(items, items->getFirst());
}

const woxNode<char>* woxFormAttributes::setImageDetails(const woxPhraseItems* items, const woxNode<char>* node) {
    if (!items || !node) return nullptr;
    woxPhrase phrase(node->getNextNodePtr());
    if (items->getCount() >= kItemsWithImage) {
        imageFileName_ = phrase.text(ErrorId::FormTypeImageName);
        xOffset_ = phrase.real(ErrorId::FormTypeImageXOffset);
        yOffset_ = phrase.real(ErrorId::FormTypeImageYOffset);
    }
    width_ = phrase.real(ErrorId::FormTypeImageWidth);
    height_ = phrase.real(ErrorId::FormTypeImageHeight);
    return phrase.lastTaken();
}
