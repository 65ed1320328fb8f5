#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Base/woxUnits.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Resources/woxMediumMapRecords.h"
#include "core/DataStructures/Resources/woxRes.h"

class woxFORMDEF;
class woxPage;

/// How the pages printed under it are put on sheets. Nothing is printed here, so applying a map only gives a page its
/// offset and medium overlays and, for a duplex sheet with a constant back, a page to follow it.
///
/// A map counts the pages it is applied to: call both `reset` operations when it is invoked.
class woxMediumMap : public woxRes {
public:
    static constexpr uint8_t kTenInches = kUnitBaseTenInches;
    static constexpr uint8_t kTenCentimetres = kUnitBaseTenCentimetres;
    static constexpr uint8_t kNoUnitBase = 0xFF;

    explicit woxMediumMap(const char* name) : woxRes(ResType::MediumMap, name) {}

    std::string toString(const ListingOptions& options) override;
    void write(woxVisitor*, _woxFloatPoint) override {}
    void fixAbsPosition(woxCoordinateSystem&) override {}
    void writeObjectReference(woxVisitor*) override {}

    // Applying the map

    /// Resolves the overlay ids of the medium modifications to names. Call it before the first `apply`.
    void formMMCOverlayList();
    /// For a completed page. A constant back page is appended to `pages`, and is the caller's like the others there.
    void apply(woxPage* page, woxLinkedList<woxPage>* pages);
    /// A copy of an AFP or mixed-mode page; null for any other.
    std::unique_ptr<woxPage> createNewPage(woxPage* page, bool empty) const;
    static void applyPMC(woxMedia* media, const woxPageModificationControl* control);
    void resetLastCopyCount() { currentSubgroup_.reset(); }
    void resetMMPageNr() { pageNumber_ = 0; }

    // Building the map. A null record is ignored.

    void addCopySubgroup(std::unique_ptr<woxCopySubgroup> subgroup);
    void addCopySubgroup(int start, int stop, int mmcId);
    void addMappedOverlay(int localId, const char* name);
    void addMappedPageOverlay(int localId, const char* name);
    void addMediumModification(std::unique_ptr<woxMediumModifications> modifications);
    void addPagePosition(std::unique_ptr<woxPagePosition> position);
    void addPageModificationControl(std::unique_ptr<woxPageModificationControl> control);

    /// Both lists are null until they have an entry.
    woxLinkedList<woxPagePosition>* getPagePositionList() const { return pagePositions_.get(); }
    void setPagePositionList(std::unique_ptr<woxLinkedList<woxPagePosition>> list) { pagePositions_ = std::move(list); }
    woxLinkedList<woxPageModificationControl>* getPageModificationControlList() const { return controls_.get(); }
    void setPageModificationControlList(std::unique_ptr<woxLinkedList<woxPageModificationControl>> list) {
        controls_ = std::move(list);
    }

    // Each lookup gives the first match, or null.

    woxMediumModifications* fetchMedModifications(int id) const;
    const char* fetchOverlayName(uint8_t localId) const;
    woxPageModificationControl* fetchPageModificationControl(uint8_t id) const;
    const woxCopySubgroup* fetchCopySubgroup(int copyNumber) const;
    /// Those of the first copy subgroup.
    std::span<const uint8_t> getTextSuppressionID() const;

    // The medium

    /// Medium units per inch, for scaling offsets and sizes; not above 0 when the map gives no units.
    float getUnitsPerInch() const;
    uint8_t getXmBase() const { return xmBase_; }
    void setXmBase(uint8_t base) { xmBase_ = base; }
    uint8_t getYmBase() const { return ymBase_; }
    void setYmBase(uint8_t base) { ymBase_ = base; }
    int16_t getXmUnits() const { return xmUnits_; }
    void setXmUnits(int16_t units) { xmUnits_ = units; }
    int16_t getYmUnits() const { return ymUnits_; }
    void setYmUnits(int16_t units) { ymUnits_ = units; }
    uint16_t getXmSize() const { return xmSize_; }
    void setXmSize(uint16_t size) { xmSize_ = size; }
    uint16_t getYmSize() const { return ymSize_; }
    void setYmSize(uint16_t size) { ymSize_ = size; }
    uint8_t getMDDFlags() const { return mddFlags_; }
    void setMDDFlags(uint8_t flags) { mddFlags_ = flags; }
    tagSIZE getPageOffsetPosition() const { return pageOffset_; }
    void setPageOffsetPosition(int x, int y) { pageOffset_ = {x, y}; }
    uint8_t getMediumOverlayLocalID() const { return mediumOverlayLocalId_; }
    void setMediumOverlayLocalID(uint8_t id) { mediumOverlayLocalId_ = id; }
    /// The form definition that holds the map. These two hide the parent media of `woxRes`.
    woxFORMDEF* getParent() const { return formDef_; }
    void setParent(woxFORMDEF* formDef) { formDef_ = formDef; }

    // What scripts ask

    uint16_t getResolution() const;
    const char* getFormdefName() const;
    woxMediumModifications* getPageMediumModification() const { return pageModifications_; }
    void setPageMediumModification(woxMediumModifications* modifications) { pageModifications_ = modifications; }
    /// Those of the page medium modification; 0 without one.
    uint8_t getDuplexControl() const { return pageModifications_ ? pageModifications_->getDuplexControl() : 0; }
    uint8_t getNupControl() const { return pageModifications_ ? pageModifications_->getNupFormatControl() : 0; }

private:
    size_t nextSubgroup() const;
    woxMediumModifications* takeConstantBack(const woxMediumModifications* front);
    void appendConstantBack(woxPage& page, woxMediumModifications& back, woxLinkedList<woxPage>& pages);
    void applyPagePosition(woxMedia& media, const woxMediumModifications* front) const;
    void setMediumOffset(woxMedia& media, tagSIZE offset) const;

    std::vector<woxCopySubgroup> copySubgroups_;
    std::vector<woxMappedRes> mappedOverlays_;
    std::vector<woxMappedRes> mappedPageOverlays_;
    std::vector<std::unique_ptr<woxMediumModifications>> modifications_;
    std::unique_ptr<woxLinkedList<woxPagePosition>> pagePositions_;
    std::unique_ptr<woxLinkedList<woxPageModificationControl>> controls_;

    tagSIZE pageOffset_;
    uint8_t xmBase_ = kNoUnitBase;
    uint8_t ymBase_ = kNoUnitBase;
    int16_t xmUnits_ = 0;
    int16_t ymUnits_ = 0;
    uint16_t xmSize_ = 0;
    uint16_t ymSize_ = 0;
    uint8_t mddFlags_ = 0;
    uint8_t mediumOverlayLocalId_ = 0;
    woxFORMDEF* formDef_ = nullptr;
    woxMediumModifications* pageModifications_ = nullptr;

    std::optional<size_t> currentSubgroup_;
    int pageNumber_ = 0;
};
