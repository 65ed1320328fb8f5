#pragma once

#include <string>

#include "core/DataStructures/Document/woxPage.h"
#include "core/DataStructures/Document/woxPtocaMedia.h"

/// A page of AFP input.
///
/// It reaches a visitor in layers, from the bottom: resources and objects that a script put below, medium overlays,
/// included resources and the page's own objects, objects that a script put above, user texts. Only the included
/// resources and the page's own objects are moved by the medium offset.
class woxPtocaPage : public woxPage, public woxPtocaMedia {
public:
    explicit woxPtocaPage(const woxIni& settings) : woxPage(settings) { setMediaType(mediaType::AFPPage); }
    /// A copy page. It shares the content, and has neither the name nor the records of the original.
    woxPtocaPage(const woxPtocaPage& original);

    void write(woxVisitor* visitor) override;
    Type getType() const override { return Type::Ptoca; }
    woxMedia& getMedia() override { return *this; }
    const char* getPtocaMediaName() const override { return getName(); }
    using ObjectList = woxMedia::ObjectList;
    using woxPage::deleteObjects;

    /// Also sets the pool's coordinate system up for this page.
    void fixAbsolutePosition(woxCoordinateSystem& coordinates);
    void writeMediumOverlays(woxVisitor* visitor);
    void writeIncludedRes(woxVisitor* visitor);
    void writeScriptIncludedResources(woxVisitor* visitor);

    int getMediumMapPageNumber() const { return mediumMapPageNumber_; }
    void setMediumMapPageNumber(int number) { mediumMapPageNumber_ = number; }
    /// At most 8 characters and never null. This is not the name that a `woxPage*` gives.
    const char* getActiveMediumMapName() const { return activeMediumMapName_.c_str(); }
    void setActiveMediumMapName(const char* name) { activeMediumMapName_ = asMediumMapName(name); }

    bool isIndexed() const { return indexed_; }
    void setIndexed(bool indexed) { indexed_ = indexed; }
    /// The number of Tag Logical Elements.
    int getTLECount() const { return tleCount_; }
    void setTLECount(int count) { tleCount_ = count; }
    void incrementTLECount(int amount) { tleCount_ += amount; }
    bool hasTLEs() const { return tleCount_ > 0; }

private:
    void widenExtentsToMedium(woxCoordinateSystem& coordinates) const;
    void writeLayers(woxVisitor& visitor);
    void recordSinglePageOutput(woxVisitor& visitor);

    int mediumMapPageNumber_ = 0;
    bool indexed_ = false;
    int tleCount_ = 0;
    std::string activeMediumMapName_;
};
