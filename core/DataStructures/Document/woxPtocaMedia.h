#pragma once

#include "core/DataStructures/Document/woxMedia.h"

/// AFP content: that of a page, an overlay or a graphics resource.
class woxPtocaMedia : public woxMedia {
public:
    woxPtocaMedia() : woxMedia(mediaType::None) {}

    void bind(const woxIni& settings) override;
    /// The name of the page or resource.
    virtual const char* getPtocaMediaName() const = 0;

    /// Whether there is nothing to show, or only one IOCA image smaller than the settings' "SkipObjectSize".
    bool isEmpty(const woxIni& settings) const;
    void removeAllInclRes();

    tagSIZE getPresentationSize() const { return presentationSize_; }
    void setPresentationSize(tagSIZE size) { presentationSize_ = size; }

private:
    tagSIZE presentationSize_;
};
