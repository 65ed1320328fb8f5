#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "core/Base/woxGeometry.h"
#include "core/Base/woxLinkedList.h"

// The records of which a medium map is made, one for each of its structured fields or repeating groups.

/// A range of copies and the medium modifications that they get.
class woxCopySubgroup {
public:
    woxCopySubgroup() = default;
    woxCopySubgroup(int start, int stop, int mmcId) : start_(start), stop_(stop), mmcId_(mmcId) {}

    int getStartCopyNumber() const { return start_; }
    void setStartCopyNumber(int number) { start_ = number; }
    int getStopCopyNumber() const { return stop_; }
    void setStopCopyNumber(int number) { stop_ = number; }
    int getMMCId() const { return mmcId_; }
    void setMMCId(int id) { mmcId_ = id; }

private:
    int start_ = 0;
    int stop_ = 0;
    int mmcId_ = 0;
};

/// A Medium Modification Control: what is done to one side of a sheet.
class woxMediumModifications {
public:
    static constexpr uint8_t kSimplex = 1;
    static constexpr uint8_t kDuplex = 2;
    static constexpr uint8_t kTumbleDuplex = 3;
    /// The side carries nothing but its medium overlays.
    static constexpr uint8_t kConstantForms = 1;
    /// How many overlay ids, and how many text suppression ids, a control can have.
    static constexpr int kMaxIds = 8;

    explicit woxMediumModifications(uint8_t id) : id_(id) {}

    uint8_t getId() const { return id_; }
    void setId(uint8_t id) { id_ = id; }
    uint8_t getDuplexControl() const { return duplexControl_; }
    void setDuplexControl(uint8_t control) { duplexControl_ = control; }
    bool isDuplex() const { return duplexControl_ == kDuplex || duplexControl_ == kTumbleDuplex; }
    uint8_t getConstantFormsControl() const { return constantFormsControl_; }
    void setConstantFormsControl(uint8_t control) { constantFormsControl_ = control; }
    /// The number of pages on a side.
    uint8_t getNupFormatControl() const { return nupFormatControl_; }
    void setNupFormatControl(uint8_t control) { nupFormatControl_ = control; }

    /// 1, or -1 when there is no room.
    int addOverlayID(uint8_t id);
    int getOverlayCount() const { return overlayCount_; }
    std::span<const uint8_t> getOverlayIDArray() const { return std::span(overlayIds_).first(overlayCount_); }

    /// Logs and drops an id for which there is no room.
    void addTextSuppressionID(uint8_t id);
    int getTextSuppressionIDCount() const { return suppressionCount_; }
    std::span<const uint8_t> getTextSuppressionIDArray() const {
        return std::span(suppressionIds_).first(suppressionCount_);
    }

    /// The names of the overlays; null until the first is added.
    woxLinkedList<char>* getOverlayResourceList() const { return overlayNames_.get(); }
    void addOverlayResource(const char* name);

private:
    uint8_t id_;
    uint8_t duplexControl_ = kSimplex;
    uint8_t constantFormsControl_ = 0;
    uint8_t nupFormatControl_ = 1;
    int overlayCount_ = 0;
    std::array<uint8_t, kMaxIds> overlayIds_{};
    int suppressionCount_ = 0;
    std::array<uint8_t, kMaxIds> suppressionIds_{};
    std::unique_ptr<woxLinkedList<char>> overlayNames_;
};

/// Where one page lies on the sheet, in medium units.
class woxPagePosition {
public:
    /// The page flag that keeps every page modification control off the page.
    static constexpr uint8_t kNoModificationControl = 0x40;
    /// A control id from here up stands for all the controls of the map.
    static constexpr uint8_t kAllModificationControls = 0x80;

    woxPagePosition() = default;
    woxPagePosition(int x, int y) : x_(x), y_(y) {}

    int getXOrigin() const { return x_; }
    void setXOrigin(int x) { x_ = x; }
    int getYOrigin() const { return y_; }
    void setYOrigin(int y) { y_ = y; }
    woxOrientation getPageOrientation() const { return orientation_; }
    void setPageOrientation(woxOrientation orientation) { orientation_ = orientation; }
    uint8_t getSheetSide() const { return sheetSide_; }
    void setSheetSide(uint8_t side) { sheetSide_ = side; }
    uint8_t getPageFlags() const { return flags_; }
    void setPageFlags(uint8_t flags) { flags_ = flags; }
    uint8_t getPageModificationControlId() const { return controlId_; }
    void setPageModificationControlId(uint8_t id) { controlId_ = id; }

private:
    int x_ = 0;
    int y_ = 0;
    woxOrientation orientation_ = woxOrientation::Deg0;
    uint8_t sheetSide_ = 0;
    uint8_t flags_ = 0;
    uint8_t controlId_ = 0;
};

/// A Resource Object Include triplet.
struct _woxResourceObjectInclude {
    static constexpr uint8_t kOverlay = 0xDF;

    uint8_t objectType = 0;
    char name[9] = {};
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t orientation = 0;
};

/// A Page Modification Control: the overlays that a page gets for its position on the sheet.
class woxPageModificationControl {
public:
    using IncludeList = woxLinkedList<_woxResourceObjectInclude>;

    uint8_t getId() const { return id_; }
    void setId(uint8_t id) { id_ = id; }
    IncludeList* getResObjectIncludeList() const { return includes_.get(); }
    void setResObjectIncludeList(std::unique_ptr<IncludeList> includes) { includes_ = std::move(includes); }

private:
    uint8_t id_ = 0xFF;
    std::unique_ptr<IncludeList> includes_;
};
