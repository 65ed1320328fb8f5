#pragma once

#include <memory>

#include "core/Parser/AFPParser/Resources/woxResParser.h"

class woxResOverlay;

/// Reads one overlay, from Begin Overlay to End Overlay. Its content is like a page's, but it includes no overlays,
/// tags nothing, includes no images, graphics or bar codes by Include Object, and nothing in it is bound until a page
/// that includes it is.
class woxOverlayParser : public woxResParser {
public:
    using woxResParser::woxResParser;

    int getLevelToShift() const override { return level_; }
    void setLevelToShift(int level) { level_ = level; }

    void initialize() override;
    /// The overlay keeps this name, whatever its begin field says.
    std::unique_ptr<woxRes> parse(const char* name, ResLocation location, const char* physicalName) override;
    /// For an overlay among the pages of a document. Null when it cannot be read, which has then been reported.
    std::unique_ptr<woxRes> parse(woxStructuredField* beginField);
    bool isSFTypeMatching(unsigned int typeId) const override { return typeId == typeIdOf(FieldId::BeginOverlay); }

private:
    woxResOverlay& overlay() const;
    void parseOverlay();
    void readField(woxStructuredField& field);
    void beginOverlay();
    void endOverlay();
    void activeEnvironmentGroup();
    void beginGraphicObject();
    void includePageOverlay();
    void includePageSegment();
    void includeObject();

    std::unique_ptr<textCondition> textConditions_;
};
