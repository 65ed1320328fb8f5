#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/Base/woxLinkedList.h"
#include "core/DataStructures/Content/woxGraphicObject.h"

class woxIni;

/// The objects that make up one shape: a GOCA area, or a PDF path that is filled, stroked or used as a clip. It owns
/// them, and writes them between the visitor's `beginAreaObject` and `endAreaObject`.
class woxAreaObject : public woxGraphicObject {
public:
    enum class eFillType : int32_t { None = 0, EvenOdd = 1, NonZeroWinding = 2 };

    static constexpr int kNoLimit = -1;

    woxAreaObject() = default;
    woxAreaObject(bool drawBoundary, LineType lineType, float lineWidth, uint8_t patternSet, long color,
                  PatternSymbolType patternSymbol, ColorMixType patternForeMix, ColorMixType patternBackMix);

    void write(woxVisitor* visitor) override;
    void fixAbsPosition(woxCoordinateSystem& coordinates) override;
    void findBBox() override {}
    GraphObjectType getType() const override { return GraphObjectType::Area; }

    void addObject(std::unique_ptr<woxGraphicObject> object);
    /// In drawing order; null until an object is added.
    woxLinkedList<woxGraphicObject>* getObjectList() const { return objects_.get(); }

    /// The GOCA objects that the AFP output needs for the area. It is counted once, so ask when the area is complete.
    int getGOCAObjectCount(const woxIni& settings);
    /// Whether an area of PDF input is to be rasterised when that many other GOCA objects come with it.
    bool hasObjectTobeRasterized(int extraObjectCount, const woxIni& settings);
    /// The distinct colours of the area and its objects, up to a limit; -1 for a negative limit but `kNoLimit`.
    int getUniqueColorsCount(int limit, const woxIni& settings) const;

    bool isDrawBoundary() const { return drawBoundary_; }
    void setDrawBoundary(bool draw) { drawBoundary_ = draw; }
    float getLineWidth() const { return lineWidth_; }
    void setLineWidth(float width) { lineWidth_ = width; }
    LineType getLineType() const { return lineType_; }
    void setLineType(LineType type) { lineType_ = type; }
    eFillType getFillType() const { return fillType_; }
    void setFillType(eFillType type) { fillType_ = type; }
    /// Whether the graphics stood in a page rather than in a resource.
    bool isInline() const { return inline_; }
    void setInline(bool isInline) { inline_ = isInline; }

    uint8_t getPatternSet() const { return patternSet_; }
    void setPatternSet(uint8_t set) { patternSet_ = set; }
    PatternSymbolType getPatternSymbol() const { return patternSymbol_; }
    void setPatternSymbol(PatternSymbolType symbol) { patternSymbol_ = symbol; }
    ColorMixType getPatternForeMix() const { return patternForeMix_; }
    void setPatternForeMix(ColorMixType mix) { patternForeMix_ = mix; }
    ColorMixType getPatternBkgMix() const { return patternBackMix_; }
    void setPatternBkgMix(ColorMixType mix) { patternBackMix_ = mix; }

    // What the PDF input knows of the path.
    _woxFloatPoint getMinPoint() const { return minPoint_; }
    void setMinPoint(_woxFloatPoint point) { minPoint_ = point; }
    _woxFloatPoint getMaxPoint() const { return maxPoint_; }
    void setMaxPoint(_woxFloatPoint point) { maxPoint_ = point; }
    int32_t getSubPathCount() const { return subPathCount_; }
    void setSubPathCount(int32_t count) { subPathCount_ = count; }
    int32_t getTotalPoints() const { return totalPoints_; }
    void setTotalPoints(int32_t count) { totalPoints_ = count; }
    bool isPathRectangle() const { return rectangle_; }
    void setPathRectangle(bool rectangle) { rectangle_ = rectangle; }
    bool isPathRectWithMinSize() const { return rectangleOfMinSize_; }
    void setPathRectWithMinSize(bool rectangle) { rectangleOfMinSize_ = rectangle; }
    bool isPathHLine() const { return horizontalLine_; }
    void setPathHLine(bool line) { horizontalLine_ = line; }
    bool isPathVLine() const { return verticalLine_; }
    void setPathVLine(bool line) { verticalLine_ = line; }
    /// For the path of a clip: whether a clip to it cuts no more than its box does, as its maker judged while the
    /// path was at hand; nothing when not judged.
    std::optional<bool> cutsAsItsBox() const { return cutsAsItsBox_; }
    void setCutsAsItsBox(bool cuts) { cutsAsItsBox_ = cuts; }
    /// The area stands for a smooth shading of PDF input; it carries only the colour of the shading's last piece.
    bool isShading() const { return shading_; }
    void setShading(bool shading) { shading_ = shading; }

private:
    int countGOCAObjects(const woxIni& settings) const;

    std::unique_ptr<woxLinkedList<woxGraphicObject>> objects_;
    std::optional<int> gocaObjectCount_;
    std::optional<bool> cutsAsItsBox_;
    PatternSymbolType patternSymbol_ = PatternSymbolType::PAT_DEFAULT;
    ColorMixType patternForeMix_ = ColorMixType::Overpaint;
    ColorMixType patternBackMix_ = ColorMixType::LeaveAlone;
    float lineWidth_ = 0;
    LineType lineType_ = LineType::Default;
    eFillType fillType_ = eFillType::EvenOdd;
    _woxFloatPoint minPoint_;
    _woxFloatPoint maxPoint_;
    int32_t subPathCount_ = 0;
    int32_t totalPoints_ = 0;
    uint8_t patternSet_ = 0;
    bool drawBoundary_ = false;
    bool inline_ = false;
    bool rectangle_ = false;
    bool rectangleOfMinSize_ = false;
    bool horizontalLine_ = false;
    bool verticalLine_ = false;
    bool shading_ = false;
};
