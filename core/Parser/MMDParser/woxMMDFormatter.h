#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Parser/LPDParser/woxCarriageControlTable.h"
#include "deplibs/wox/common/woxBytes.h"

class woxCodePage;
class woxLogStream;
class woxIni;
class woxMappedRes;
class woxMMDPage;
class woxTextObject;

namespace wox::afp {
class DataMap;
class LineDescriptor;
}  // namespace wox::afp

/// What a carriage-control byte asks for.
struct woxCarriageControl {
    bool skip = false;
    bool space = false;
    bool immediate = false;  ///< before printing
    int channel = 0;
    int spaceCount = 0;
};

/// Turns a record into text.
class woxFormatter {
public:
    virtual ~woxFormatter() = default;
    virtual int format() = 0;
    virtual int getType() const = 0;
};

/// Places one line of mixed-mode data as text on the page being built, following the line descriptors of the active
/// data map: the carriage-control byte moves from descriptor to descriptor, and each descriptor reached says where
/// its part of the record goes, in which font, colour and rotation, and which objects come with it.
///
/// The parser owns the formatter and keeps it told of the page, the data map and the switches; the page, the data map
/// and the code page are borrowed. The fonts it maps belong to the page. One subclass per convention classifies the
/// carriage-control byte and decides how spacing after printing moves the next line.
class woxMMDFormatter : public woxFormatter {
public:
    /// The settings must outlive the formatter.
    explicit woxMMDFormatter(const woxIni& settings);

    /// A formatter is always called with a line.
    int format() override { return -1; }
    /// 1 when the line was placed, -1 when the page, the data map or a descriptor was missing.
    virtual int format(woxByteSpan record);
    virtual woxCarriageControl getSkipSpaceChannelCode(uint8_t byte) const = 0;
    virtual int getCurrentYPosition() const { return currentY_; }

    /// The part of the data map's fixed text that a line descriptor places, as its bytes stand; nothing, logged, when
    /// the map holds no such part.
    static std::optional<std::string> fixedText(const wox::afp::DataMap& map, int start, int length);

    void initNewPage();
    /// Starts the page again.
    void setActivePage(woxMMDPage* page);
    woxMMDPage* getActivePage() const { return activePage_; }
    /// Empties the font cache.
    void setActiveDataMap(wox::afp::DataMap* map);
    wox::afp::DataMap* getActiveDataMap() const { return activeDataMap_; }
    void setNextLineDescriptorNr(int number) { nextLineDescriptorNr_ = number; }
    int getNextLineDescriptorNr() const { return nextLineDescriptorNr_; }
    void setASCIIData(bool ascii) { asciiData_ = ascii; }
    void setLineHasTRC(bool trc) { lineHasTRC_ = trc; }
    void setCodePageRef(woxCodePage* codePage) { codePageRef_ = codePage; }
    woxCodePage* getCodePageRef() const { return codePageRef_; }
    void initCarriageControlValueArray(const woxCarriageControlTable& table) { carriageControlValues_ = table; }
    const woxCarriageControlTable& getCarriageControlValues() const { return carriageControlValues_; }
    void cleanupMappedResources();

    /// X'0000' 0, X'2D00' 90, X'5A00' 180, X'8700' 270; -1 for any other.
    static int getAngleInDegress(uint16_t orientation);

protected:
    /// Moves `currentLineDescriptor_` before the text of the first descriptor of a record. -1 stops the record.
    virtual int applyCarriageControl(const woxCarriageControl& control, int number);
    /// After the last descriptor of a record; `number` is the last descriptor's.
    virtual void afterRecord(const woxCarriageControl&, int /*number*/) {}

    int skipToNewLND(int channel, int from, bool wrap);
    int spaceToNewLND(int count, int from);
    /// Finds the descriptor `count` spaces on; false, with the log line, when there is none.
    bool spaceFromForNextRecord(int count, int from);

    woxCarriageControlTable carriageControlValues_;
    wox::afp::LineDescriptor* currentLineDescriptor_ = nullptr;
    int nextLineDescriptorNr_ = 1;
    int currentY_ = 0;
    bool asciiData_ = false;

private:
    struct Color;

    void placeDescriptor(uint8_t trc, int x);
    woxMappedRes* getMappedRes(uint16_t flags, uint8_t trc);
    woxMappedRes* findFont(uint8_t id);
    void logFont(uint8_t id, bool fromTrc, uint8_t trc, const woxMappedRes* font);
    void createAndAddText(woxMappedRes* font, uint16_t flags, int x, int y, int inlineAngle, int baselineAngle);
    /// The field that the line descriptor places, from the record or from the data map's fixed text; false, logged,
    /// when it lies outside them.
    bool readFieldText(bool fixed, int start, int length, std::string& text) const;
    void setTextColor(woxTextObject& text, uint16_t flags) const;
    /// The font of the text, or else the one that the record's table reference character names.
    uint8_t fontLocalId(const woxMappedRes* font, uint16_t flags) const;
    void addResources(int x, int y);
    void traceText(std::string_view read, int x, int y, bool fixed, int start, int length, int angle) const;

    const woxIni& settings_;
    woxMMDPage* activePage_ = nullptr;
    woxByteSpan currentLine_;
    bool lineHasTRC_ = false;
    uint8_t lastFontLocalId_ = 255;
    wox::afp::DataMap* activeDataMap_ = nullptr;
    std::array<woxMappedRes*, 256> mappedFonts_{};
    /// Local ids that the data map has no font for, so that a miss is not sought again on every line.
    std::bitset<256> unmappedFonts_;
    int baseLineY_ = 0;
    woxCodePage* codePageRef_ = nullptr;
};

/// ASA characters: the byte says how to move before the line is printed.
class woxMMDASAFormatter : public woxMMDFormatter {
public:
    using woxMMDFormatter::woxMMDFormatter;
    int getType() const override { return 1; }
    woxCarriageControl getSkipSpaceChannelCode(uint8_t byte) const override;
};

/// Machine code: the byte moves before printing, or after it, which moves the base of the next record.
class woxMMDMachineCodeFormatter : public woxMMDFormatter {
public:
    using woxMMDFormatter::woxMMDFormatter;
    int getType() const override { return 2; }
    woxCarriageControl getSkipSpaceChannelCode(uint8_t byte) const override;

protected:
    int applyCarriageControl(const woxCarriageControl& control, int number) override;
    void afterRecord(const woxCarriageControl& control, int number) override;
};

/// Siemens machine code: spacing after printing places the line where the spacing ends.
class woxMMDSiemensMachineCodeFormatter : public woxMMDFormatter {
public:
    using woxMMDFormatter::woxMMDFormatter;
    int getType() const override { return 3; }
    woxCarriageControl getSkipSpaceChannelCode(uint8_t byte) const override;

protected:
    int applyCarriageControl(const woxCarriageControl& control, int number) override;
};
