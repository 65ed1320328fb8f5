#pragma once

#include "core/Base/woxLinkedList.h"
#include "core/Base/woxMessageCatalogue.h"

/// The items of one phrase of a document-type definition, in the order written. A record that fills itself from them
/// ignores a null list, raises an error at the first bad item, and keeps what it has read until then.
using woxPhraseItems = woxLinkedList<char>;

/// Takes the items of a phrase one after another.
class woxPhrase {
public:
    explicit woxPhrase(const woxNode<char>* first) : next_(first) {}

    /// Null when the item is missing.
    const char* optionalText();
    // These raise the error when the item is missing or is no number.
    const char* text(ErrorId error);
    int integer(ErrorId error);
    float real(ErrorId error);

    /// The next item without taking it; null when it is missing.
    const char* peek() const { return next_ ? next_->getInfo() : nullptr; }
    const woxNode<char>* lastTaken() const { return taken_; }

private:
    const char* number(ErrorId error);

    const woxNode<char>* next_;
    const woxNode<char>* taken_ = nullptr;
};
