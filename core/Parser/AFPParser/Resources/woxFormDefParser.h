#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/DataStructures/Resources/woxFORMDEF.h"
#include "core/DataStructures/Resources/woxMediumMap.h"
#include "core/Parser/AFPParser/Resources/woxResParser.h"

class woxStream;

/// Reads a form definition. It registers each medium map as that ends, and puts the first in force; the form
/// definition itself is the caller's to register. What the document environment group says stays in the parser, for
/// the pages that have no medium map.
class woxFormDefParser : public woxResParser {
public:
    using woxResParser::woxResParser;

    /// In either coordinate of the page offset: there is none.
    static constexpr int kNoPageOffset = 0x8000;

    void initialize() override;
    std::unique_ptr<woxRes> parse(const char* name, ResLocation location, const char* physicalName) override;
    /// The caller keeps `stream`.
    std::unique_ptr<woxFORMDEF> parse(woxStream* stream, ResLocation location, const char* physicalName);
    /// For mixed-mode data, with Begin Form Map just read from `input`, which is the shared stream. Makes only the
    /// medium maps, and lets every failure pass.
    void parse(woxStructuredField* begin, woxIOStream* input);
    bool isSFTypeMatching(unsigned int typeId) const override;

    /// Unlike the rest, this lasts from one form definition to the next.
    tagSIZE getPageOffset() const { return pageOffset_; }
    void setPageOffset(int x, int y) { pageOffset_ = {x, y}; }

    uint8_t getXmBase() const { return medium_.xBase; }
    void setXmBase(uint8_t base) { medium_.xBase = base; }
    uint8_t getYmBase() const { return medium_.yBase; }
    void setYmBase(uint8_t base) { medium_.yBase = base; }
    int16_t getXmUnits() const { return medium_.xUnits; }
    void setXmUnits(int16_t units) { medium_.xUnits = units; }
    int16_t getYmUnits() const { return medium_.yUnits; }
    void setYmUnits(int16_t units) { medium_.yUnits = units; }
    uint16_t getXmSize() const { return medium_.xSize; }
    void setXmSize(uint16_t size) { medium_.xSize = size; }
    uint16_t getYmSize() const { return medium_.ySize; }
    void setYmSize(uint16_t size) { medium_.ySize = size; }
    uint8_t getMDDFlags() const { return medium_.flags; }
    void setMDDFlags(uint8_t flags) { medium_.flags = flags; }

private:
    /// The values of a Medium Descriptor.
    struct Medium {
        void copyTo(woxMediumMap& map) const;

        uint8_t xBase = woxMediumMap::kNoUnitBase;
        uint8_t yBase = woxMediumMap::kNoUnitBase;
        int16_t xUnits = 0;
        int16_t yUnits = 0;
        uint16_t xSize = 0;
        uint16_t ySize = 0;
        uint8_t flags = 0;
    };

    // The structure
    void readFormDef();
    void formMap(woxIOStream* input);
    void beginFormMap();
    void endFormMap();
    void documentEnvironmentGroup();
    void beginDocEnvGroup();
    void endDocEnvGroup();
    void pageOffsetSettings();
    void mediumMap();
    void readMediumMapField();
    void beginMediumMap();
    void endMediumMap();
    static void activate(woxMediumMap& map);

    // The fields
    void mediumDescriptor();
    void mapSuppression();
    void pagePosition();
    void pagePositionF2();
    void pagePositionGroup(woxByteReader& data, uint8_t length);
    void mapMediumOverlay();
    void mediumCopyCount();
    void pageModificationControl();
    void mapPageOverlay();
    void beginFormEnvGroup();
    void endFormEnvGroup();
    void formEnvGroupDescriptor();
    void mapMediaType();
    void mediumFinishingControl();
    void mediumModificationControl();
    /// One keyword of a medium modification control and its value.
    void readModificationKeyword(uint8_t keyword, woxByteReader& data, woxMediumModifications& modifications);
    long offsetOf(const woxByteReader& data) const;

    tagSIZE pageOffset_ = {kNoPageOffset, kNoPageOffset};
    tagSIZE pageOrigin_;
    Medium medium_;
    /// Between Begin and End Medium Map.
    std::unique_ptr<woxMediumMap> mediumMap_;
    /// Those of this form map so far. The registry owns them.
    std::vector<woxMediumMap*> registeredMaps_;
};
