#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/DataStructures/Content/woxAreaObject.h"
#include "deplibs/wox/common/woxEnum.h"

/// What a pair of control objects encloses.
enum class ControlFlag : int32_t {
    None = 0,
    RasterBlockBegin = 0x001,
    RasterBlockEnd = 0x002,
    FirstSubpath = 0x004,
    LastSubpath = 0x008,
    OpenSubpath = 0x010,
    ClosedSubpath = 0x020,
    Stroked = 0x080,
    ClipBegin = 0x100,
    ClipEnd = 0x200,
    OnlyText = 0x400,    ///< No image, line or area has been drawn inside the clip.
    OnlyImages = 0x800,  ///< No text, line or area has been drawn inside the clip.
};
WOX_FLAG_ENUM(ControlFlag);

/// Opens a clip region or a raster block in a page's objects, or a subpath in an area's.
class woxBeginControlObject : public woxGraphicObject {
public:
    void write(woxVisitor* visitor) override;
    void fixAbsPosition(woxCoordinateSystem&) override {}
    void findBBox() override {}
    GraphObjectType getType() const override { return GraphObjectType::BeginControl; }

    ControlFlag getFlags() const { return flags_; }
    void setFlags(ControlFlag flags) { flags_ = flags; }
    void addFlags(ControlFlag flags) { flags_ |= flags; }
    void removeFlags(ControlFlag flags) { flags_ &= ~flags; }

    woxAreaObject* getClipObject() const { return clipPath_.get(); }
    void setClipObject(std::unique_ptr<woxAreaObject> path) { clipPath_ = std::move(path); }
    /// The clips in force where this one was set, each an area like its own: what shows lies inside every one of
    /// them. The box of the clip is already the box of what they have in common. A clip that several clips narrow
    /// is shared by them.
    const std::vector<std::shared_ptr<const woxAreaObject>>& getEnclosingClips() const { return enclosingClips_; }
    void addEnclosingClip(std::shared_ptr<const woxAreaObject> path) { enclosingClips_.push_back(std::move(path)); }
    /// The corners of the clip rectangle.
    _woxFloatPoint getRTMinPoint() const { return minPoint_; }
    _woxFloatPoint getRTMaxPoint() const { return maxPoint_; }
    void setRTMinPoint(_woxFloatPoint point) { minPoint_ = point; }
    void setRTMaxPoint(_woxFloatPoint point) { maxPoint_ = point; }

    // What is known of the enclosed content.
    bool isSOCAColor() const { return socaColor_; }
    void setSOCAColor(bool standard) { socaColor_ = standard; }
    bool isUniqueColor() const { return uniqueColor_; }
    void setUniqueColor(bool unique) { uniqueColor_ = unique; }
    GraphObjectType getContentType() const { return contentType_; }
    void setContentType(GraphObjectType type) { contentType_ = type; }
    int32_t getColorDepth() const { return colorDepth_; }
    /// Keeps the greatest depth it is given.
    void setColorDepth(int32_t bitsPerPixel) { colorDepth_ = std::max(colorDepth_, bitsPerPixel); }
    /// A clip to the outlines of the glyphs of text or of a stroke: its area holds only their boxes, and what shows
    /// through the outlines is drawn by the rasteriser.
    bool clipsToOutlines() const { return clipsToOutlines_; }
    void setClipsToOutlines(bool outlines) { clipsToOutlines_ = outlines; }
    /// Objects inside the clip reach beyond its rectangle and are marked to be rasterised cut to it, while the clip
    /// itself is not: an output that cannot clip must still not draw them whole.
    bool cutsReachingContent() const { return cutsReachingContent_; }
    void setCutsReachingContent(bool cuts) { cutsReachingContent_ = cuts; }

private:
    std::unique_ptr<woxAreaObject> clipPath_;
    std::vector<std::shared_ptr<const woxAreaObject>> enclosingClips_;
    ControlFlag flags_ = ControlFlag::None;
    _woxFloatPoint minPoint_;
    _woxFloatPoint maxPoint_;
    int32_t colorDepth_ = 1;
    GraphObjectType contentType_ = GraphObjectType::Undetermined;
    bool socaColor_ = false;
    bool uniqueColor_ = false;
    bool clipsToOutlines_ = false;
    bool cutsReachingContent_ = false;
};

/// Closes what a `woxBeginControlObject` opened.
class woxEndControlObject : public woxGraphicObject {
public:
    void write(woxVisitor* visitor) override;
    void fixAbsPosition(woxCoordinateSystem&) override {}
    void findBBox() override {}
    GraphObjectType getType() const override { return GraphObjectType::EndControl; }

    ControlFlag getFlags() const { return flags_; }
    void setFlags(ControlFlag flags) { flags_ = flags; }
    void addFlags(ControlFlag flags) { flags_ |= flags; }

    /// Not owned.
    woxBeginControlObject* getBeginControlRef() const { return begin_; }
    void setBeginControlRef(woxBeginControlObject* begin) { begin_ = begin; }

private:
    ControlFlag flags_ = ControlFlag::None;
    woxBeginControlObject* begin_ = nullptr;
};
