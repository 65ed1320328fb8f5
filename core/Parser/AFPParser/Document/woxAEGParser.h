#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/Parser/AFPParser/woxAFPParser.h"
#include "deplibs/wox/common/woxBytes.h"

class woxMappedRes;
class woxMedia;
struct _wox_MDRRepeatingGroup;

/// Reads the active environment group of a page or an overlay, and records its size, resolution and fonts on the
/// media. What else a group may hold is only checked and logged.
class woxAEGParser : public woxAFPParser {
public:
    using woxAFPParser::woxAFPParser;

    Type getType() const override { return Type::ActiveEnvironmentGroup; }
    int getLevelToShift() const override { return level_; }

    /// Reads from the begin field through the end field.
    void parse(woxMedia* media, woxStructuredField* beginGroup);
    /// Reads one Map Coded Font field of format 2.
    void parseMapCodedFont(woxMedia* media, woxStructuredField* mapCodedFont);
    /// Hands over the initial text conditions of the last group; null when it had none.
    std::unique_ptr<textCondition> getTextCondition() { return std::move(textConditions_); }
    /// Hands over the Map Coded Font fields of format 2 of the last group as the input has them, without carriage
    /// control; kept only when AFP is written, whose pass-through objects may select the fonts they map.
    std::vector<woxBytes> takeMapCodedFontFields() { return std::move(mapCodedFontFields_); }

private:
    static constexpr int kGroupLengthSize = 2;

    void initialize();
    void readField(const woxStructuredField& field);
    void beginActiveEnvGroup();
    void endActiveEnvGroup();
    void pageDescriptor();

    void mapCodedFontFormat1();
    void mapCodedFontFormat1Group(bool hasRotation);
    void mapCodedFontFormat2();
    void mapDataResource();
    void addDataObjectFont(const _wox_MDRRepeatingGroup& group, woxByteSpan triplets);
    bool takesFonts() const;
    void addFont(std::unique_ptr<woxMappedRes> font);

    void presentationTextDescriptor();
    void presentationTextDescriptor2();
    void checkReservedTextFlags();
    void initialTextCondition();
    void readInitialControlSequence(TextControl type, uint8_t& remaining);

    void readRepeatingGroups(const std::function<void(int)>& readTripletsOfLength);
    void mapPageOverlay();
    void pageSegmentMigration();
    void composedTextControl();
    void objectAreaDescriptor();
    void objectAreaPosition();

    woxMedia* media_ = nullptr;
    std::unique_ptr<textCondition> textConditions_;
    std::vector<woxBytes> mapCodedFontFields_;
};
