#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/Base/woxGeometry.h"
#include "core/Parser/AFPParser/Graphics/woxDataBufferList.h"
#include "core/Parser/AFPParser/Image/woxImageDataSpool.h"
#include "core/Parser/AFPParser/Resources/woxResParser.h"

class woxAreaObject;
class woxByteReader;
class woxGraphicObject;
class woxImageObject;
class woxLineObject;
class woxMappedRes;
class woxPtocaMedia;
class woxResGOCA;

/// Reads one graphics object, from Begin Graphics Object to End Graphics Object, into a `woxResGOCA` that holds the
/// lines, boxes, arcs, markers, areas, images and texts that its drawing orders make.
///
/// The caller makes the Begin Graphics Object current (`setSFIBlock`) and calls `parse`, which reads the rest of the
/// object from the shared input stream and gives the resource to the caller, who places its objects. The Graphics
/// Data of the whole object is collected first and interpreted at the end, when all descriptors are known.
///
/// Points of the drawing orders lie in the graphics presentation space, y growing upward; objects get them in the
/// object area, from the top left of the window, y growing downward, in the resource's units.
class woxGocaParser : public woxResParser {
public:
    /// The drawing attributes, as the orders and the Set Current Defaults instruction set them.
    struct DrawingState {
        long color = 0;
        uint8_t mix = 2;
        uint8_t backgroundMix = 5;
        uint8_t patternSet = 0;
        uint8_t patternSymbol = 16;
        float lineWidth = 1;
        uint8_t lineType = 7;
        uint8_t markerPrecision = 2;
        uint8_t markerSet = 0;
        uint8_t markerSymbol = 1;
        _woxFloatPoint minorAxis{0, 1};  ///< R, Q
        _woxFloatPoint majorAxis{1, 0};  ///< P, S
        uint8_t charSet = 0;
        uint8_t charPrecision = 2;
        uint8_t charDirection = 1;
        int charAngle = 0;
        float cellWidth = 0;
        float cellHeight = 0;
    };

    /// The graphics presentation space window.
    struct Window {
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
        int quadrant = 0;        ///< 1 to 4 where the window lies in one quadrant, else 0
        int originQuadrant = 0;  ///< that of the window's top left corner
        int width = 0;
        int height = 0;
    };

    explicit woxGocaParser(woxIni& settings);
    ~woxGocaParser() override;

    Type getType() const override { return Type::AFP; }
    void initialize() override;
    /// The physical name may be null; the resource name then stands for it. No file is opened.
    std::unique_ptr<woxRes> parse(const char* name, ResLocation location, const char* physicalName) override;
    /// True for Begin Graphics Object.
    bool isSFTypeMatching(unsigned int typeId) const override;

    /// The media whose fonts serve when the object maps none of its own. Not owned.
    void setParentMediaReference(woxPtocaMedia* media) { parentMedia_ = media; }
    woxPtocaMedia* getParentMediaReference() const { return parentMedia_; }
    /// Areas made meanwhile count as inline.
    void setInPageParse(bool inPage) { inPage_ = inPage; }
    bool isInPageParse() const { return inPage_; }
    long getObjectXPos() const { return objectX_; }
    long getObjectYPos() const { return objectY_; }

    const DrawingState& getDefaults() const { return defaults_; }
    const DrawingState& getDrawingState() const { return current_; }
    const Window& getWindow() const { return window_; }
    _woxFloatPoint getCurrentPosition() const { return position_; }

    // ---- Coordinates

    /// From the presentation space into the object area.
    _woxFloatPoint convertToAFPPoint(_woxFloatPoint point) const;
    bool isWithinRegion(const _woxFloatPoint* point) const;
    /// Moves a point into the window, by the window's quadrant.
    void chkAndAdjustPoint(_woxFloatPoint* point) const;
    /// Both points of a line, where either lies outside the window.
    void chkAndAdjustCoords(_woxFloatPoint* start, _woxFloatPoint* end) const;
    void chkAndAdjustBoxCoords(_woxFloatPoint* first, _woxFloatPoint* diagonal) const;
    /// Makes the first corner the top left and the second the bottom right. Does nothing for a null point.
    static void modifyBoxPositionToTopLeft(_woxFloatPoint* first, _woxFloatPoint* second);
    /// The current line width multiplier in the resource's units.
    float getLineWidthInUnits() const;

    /// The character angle of a direction vector: one along an axis gives its angle, any other 0.
    static int angleOfVector(int x, int y);
    /// Set Pattern Symbol's value as the pattern symbol kept: blank is no fill, the drawing default solid fill.
    static uint8_t mapPatternSymbol(uint8_t value);

    /// Interprets the drawing orders of the Graphics Data collected, in order. An order that the end of one field cuts
    /// goes on at the front of the next.
    void parseGraphicsDataCollection(tagWOX_DATA_BUFFER_LIST* list);

private:
    static constexpr float kDefaultLineWidthFactor = 0.01F;

    /// What an order handler gives back: the bytes that follow the order and are to be passed over.
    using SkipCount = uint64_t;

    woxResGOCA& resource() const;
    void setToDefaults() { current_ = defaults_; }

    // The structured fields
    void readField(woxStructuredField& field);
    void beginGraphicObject();
    void endGraphicObject();
    void graphicsData();
    void endOfData();
    void objectEnvironmentGroup();
    void readEnvironmentField(woxStructuredField& field);
    void objectAreaDescriptor();
    void objectAreaPosition();
    void mapGraphicsObject();
    void mapCodedFont();
    void warnMissingTriplet() const;

    // The Graphics Data Descriptor
    void graphicsDataDescriptor();
    void gddCurrentDefaults();
    void parseSetAndMask(uint8_t set, uint16_t mask, bool standard);
    void gddDrawingOrderSubset();
    void gddWindowSpecification();
    void findWindowGeometry();

    // The orders
    /// Leaves an order that the end of the data cuts in `carried`, and the bytes still to pass over in `skip`.
    void interpretBuffer(woxByteSpan data, woxBytes& carried, int& carriedId, SkipCount& skip);
    SkipCount handleOrder(int id, woxByteReader& order);
    void fixedTwoByteOrder(uint8_t code, uint8_t value);
    SkipCount longOrder(uint8_t code, woxByteReader& order);
    void extendedOrder(int id, woxByteReader& order);
    /// Whether the order ended before its parameters did; it is then reported, and has no effect.
    bool isShortOrder(uint8_t code, const woxByteReader& order) const;

    void commentDrawOrder(woxByteReader& order);
    void processColor(woxByteReader& order);
    void fractionalLineWidth(woxByteReader& order);
    void lineWidth(bool fractional, float width);
    void currentPosition(woxByteReader& order);
    void extendedColor(woxByteReader& order);
    void lineType(uint8_t type);
    void arcParameters(woxByteReader& order);
    void patternSymbol(uint8_t symbol);
    void markerSymbol(uint8_t symbol);
    void charCellSize(woxByteReader& order);
    void charAngle(woxByteReader& order);
    void charSet(uint8_t localId);
    void charPrecision(uint8_t precision);
    void charDirection(uint8_t direction);
    void markerPrecision(uint8_t precision);
    void markerSet(uint8_t set);
    void restartSegmentAttributes();
    void endProlog(uint8_t value);
    void beginArea(uint8_t flags);
    void endArea();
    SkipCount beginSegment(woxByteReader& order);
    void logUnsupportedLongOrder(uint8_t code, const woxByteReader& order) const;
    void unknownDrawOrder(int code);
    /// Warns of what the object's own data left unfinished or we cannot draw, so that the run's status shows it.
    void reportUndrawnContent();

    void createBox(woxByteReader& order, bool atCurrentPosition);
    void createLine(woxByteReader& order, bool atCurrentPosition);
    void createRelativeLine(woxByteReader& order, bool atCurrentPosition);
    void createMarker(woxByteReader& order, bool atCurrentPosition);
    void createFillet(woxByteReader& order, bool atCurrentPosition);
    void createFullArc(woxByteReader& order, bool atCurrentPosition);
    void createPartialArc(woxByteReader& order, bool atCurrentPosition);
    void createText(woxByteReader& order, bool atCurrentPosition);
    void beginImage(woxByteReader& order, bool atCurrentPosition);
    void imageData(woxByteReader& order);
    void endImage(woxByteReader& order);

    // Making objects
    _woxFloatPoint readPoint(woxByteReader& order) const;
    _woxFloatPoint startPoint(woxByteReader& order, bool atCurrentPosition);
    /// Whether a line-like object at the current position goes on from the last one of the area.
    bool continuesArea(bool atCurrentPosition) const;
    void endLineLikeAt(_woxFloatPoint point);
    /// Where an arc about the centre ends at that angle, with the current arc parameters.
    _woxFloatPoint arcEndPoint(_woxFloatPoint centre, float multiplier, int degrees) const;
    std::unique_ptr<woxLineObject> makeLine(_woxFloatPoint start, _woxFloatPoint end) const;
    void place(woxGraphicObject& object) const;
    void addObject(std::unique_ptr<woxGraphicObject> object);
    woxMappedRes* activeFont() const;
    /// Makes the font of that local id the active one: among the object's own fonts if it maps any, else the page's.
    void selectFont(uint8_t localId) const;

    // The object
    woxPtocaMedia* parentMedia_ = nullptr;
    bool inPage_ = false;
    bool segment_ = false;
    bool prolog_ = false;
    long objectX_ = 0;
    long objectY_ = 0;
    int xOrientation_ = 0;
    int yOrientation_ = 90;
    tagSIZE areaSize_;
    Window window_;
    int imageResolution_ = 0;
    float lineWidthFactor_ = kDefaultLineWidthFactor;
    int orderCount_ = 0;
    int undrawnFigures_ = 0;
    std::optional<tagWOX_DATA_BUFFER_LIST> graphicsData_;

    // The drawing
    DrawingState defaults_;
    DrawingState current_;
    DrawingState objectStart_;  ///< the attributes with which the object began, where each new segment starts again
    _woxFloatPoint position_;
    std::optional<_woxFloatPoint> lastEnd_;  ///< of the last line-like object of the open area
    std::unique_ptr<woxAreaObject> area_;
    std::unique_ptr<woxImageObject> image_;
    int imageRows_ = 0;
    woxImageDataSpool imageSpool_;
};
