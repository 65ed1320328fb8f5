#include "core/Parser/MMDParser/woxMMDFormatter.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Document/woxMMDPage.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxIncludedRes.h"
#include "core/DataStructures/Resources/woxMapCodedFont.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Text/woxTextEncoding.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "deplibs/wox/libafp/Page/ActiveEnvironmentGroup.h"
#include "deplibs/wox/libafp/PageDef/DataMap.h"
#include "deplibs/wox/libafp/Triplets/PageDefinitionTriplets.h"

namespace afp = wox::afp;

namespace {

/// The line-descriptor flags that the formatter reads.
struct Flag {
    static constexpr uint16_t InlinePosition = 0x2000;
    static constexpr uint16_t BaselinePosition = 0x1000;
    static constexpr uint16_t FontLocalId = 0x0800;
    static constexpr uint16_t Suppression = 0x0400;
    static constexpr uint16_t ReuseRecord = 0x0200;
    static constexpr uint16_t FixedData = afp::LineDescriptor::FixedData;
    static constexpr uint16_t NumericTRC = 0x0040;
    static constexpr uint16_t Color = afp::LineDescriptor::Colored;
    static constexpr uint16_t ConditionalProcessing = afp::LineDescriptor::ConditionalProcessing;
    static constexpr uint16_t IncludeObjects = 0x0008;
    static constexpr uint16_t RelativeBaseline = 0x0004;
};

constexpr uint8_t kNoFont = 255;
constexpr uint8_t kNoTRC = 255;
constexpr int kMostTracedBytes = 1023;

const char* orNull(const char* text) {
    return text ? text : "(null)";
}

uint8_t ebcdicToAscii(uint8_t byte) {
    woxUtils::XlateData(&byte, 1);
    return byte;
}

const char* nameOf(const afp::DataMap* map) {
    return map && map->getName() ? map->getName() : "(null)";
}

/// Record bytes `start` to `start + length` (cut at the record's end) of a descriptor, or nothing with a warning.
bool recordSlice(woxByteSpan record, int start, int length, std::string& text) {
    if (start > static_cast<int>(record.size())) {
        logLine(LogFlag::General, "\tWarning! Data starting position (%d) is greater than Data Length (%d)\n", start,
                static_cast<int>(record.size()));
        return false;
    }
    text.assign(asText(clampedSpan(record, static_cast<uint64_t>(start), static_cast<uint64_t>(length))));
    return true;
}

}  // namespace

woxMMDFormatter::woxMMDFormatter(const woxIni& settings) : settings_(settings) {
    initNewPage();
}

void woxMMDFormatter::initNewPage() {
    nextLineDescriptorNr_ = 1;
    currentY_ = 0;
    baseLineY_ = 0;
    lastFontLocalId_ = kNoFont;
    cleanupMappedResources();
}

void woxMMDFormatter::setActivePage(woxMMDPage* page) {
    activePage_ = page;
    initNewPage();
}

void woxMMDFormatter::setActiveDataMap(afp::DataMap* map) {
    activeDataMap_ = map;
    cleanupMappedResources();
}

void woxMMDFormatter::cleanupMappedResources() {
    mappedFonts_.fill(nullptr);
    unmappedFonts_.reset();
}

int woxMMDFormatter::getAngleInDegress(uint16_t orientation) {
    switch (orientation) {
    case 0x0000: return 0;
    case 0x2D00: return 90;
    case 0x5A00: return 180;
    case 0x8700: return 270;
    default: return -1;
    }
}

// The formatting loop

int woxMMDFormatter::format(woxByteSpan record) {
    if (record.empty() || !activePage_ || !activeDataMap_) return -1;
    currentLine_ = record;
    int number = std::max(nextLineDescriptorNr_, 1);
    const woxCarriageControl control = getSkipSpaceChannelCode(record[0]);
    const uint8_t trc = lineHasTRC_ && record.size() > 1 ? record[1] : kNoTRC;
    if (logWants(LogFlag::All)) logLine(LogFlag::All, "\tCurrent Line Descriptor(LND): %d\n", number);

    // A reuse chain that links back would place the record without end: each descriptor serves once.
    std::vector<bool> visited(activeDataMap_->getLNDArrLen() + 1u, false);
    int x = 0;
    for (bool first = true;; first = false) {
        currentLineDescriptor_ = activeDataMap_->getLineDescriptor(number);
        if (!currentLineDescriptor_) {
            logLine(LogFlag::General, "\tLine Descriptor (%d) not found in the DataMap %s\n", number,
                    nameOf(activeDataMap_));
            return -1;
        }
        if (first && applyCarriageControl(control, number) < 0) return -1;

        number = currentLineDescriptor_->getLineNumber();
        visited[static_cast<size_t>(number)] = true;
        if (first) nextLineDescriptorNr_ = number;
        logLine(LogFlag::General, first ? "\tBase Line Descriptor(LND): %d\n" : "\tNext Line Descriptor(LND): %d\n",
                number);

        const uint16_t flags = currentLineDescriptor_->getFlags();
        if (flags & Flag::InlinePosition) x = currentLineDescriptor_->getInlinePosition();
        if (flags & Flag::BaselinePosition) {
            const int baseline = currentLineDescriptor_->getBaselinePosition();
            if (!(flags & Flag::RelativeBaseline)) {
                currentY_ = baseline;
            } else if (first) {
                currentY_ = baseline + baseLineY_;
            } else {
                currentY_ = number == 1 ? baseline : currentY_ + baseline;
            }
        }
        if (first) baseLineY_ = currentY_;
        placeDescriptor(trc, x);

        const uint16_t next = currentLineDescriptor_->getNextReuseDataLND();
        if (!(flags & Flag::ReuseRecord) || next == 0 || next >= visited.size() || visited[next]) break;
        number = next;
    }
    afterRecord(control, number);
    return 1;
}

void woxMMDFormatter::placeDescriptor(uint8_t trc, int x) {
    const uint16_t flags = currentLineDescriptor_->getFlags();
    woxMappedRes* font = getMappedRes(flags, trc);
    const int inlineAngle =
        getAngleInDegress(static_cast<uint16_t>(currentLineDescriptor_->getTextOrientation() >> 16));
    const int baselineAngle = inlineAngle + 90 == 360 ? 0 : inlineAngle + 90;
    if (flags & Flag::ConditionalProcessing) {
        logLine(LogFlag::General, "\tWarning! Conditional processing flag is on but it is not yet supported\n");
    }
    createAndAddText(font, flags, x, currentY_, inlineAngle, baselineAngle);
    if (flags & Flag::IncludeObjects) addResources(x, currentY_);
}

int woxMMDFormatter::applyCarriageControl(const woxCarriageControl& control, int number) {
    if (control.skip)
        return skipToNewLND(control.channel, number,
                            currentLineDescriptor_->isFlagTurnedOn(afp::LineDescriptor::SkipFlag));
    if (control.space) return spaceToNewLND(control.spaceCount, number);
    return 1;
}

int woxMMDFormatter::skipToNewLND(int channel, int from, bool wrap) {
    const bool traced = theLog().isLevelAll();
    currentLineDescriptor_ = activeDataMap_->getSkipLineDescriptorByChannelCode(channel, from, wrap);
    if (currentLineDescriptor_) {
        if (traced) {
            logLine(LogFlag::All, "\tSkipping set by record data. Selected LND:%d\n",
                    currentLineDescriptor_->getLineNumber());
        }
        return 1;
    }
    currentLineDescriptor_ = activeDataMap_->getLineDescriptor(1);
    if (currentLineDescriptor_) {
        if (traced) {
            logLine(LogFlag::All,
                    "\tSkipping set by record data. LND matching the channel code \"%d\" not found. Using First "
                    "LND...\n",
                    channel);
        }
        return 1;
    }
    if (traced) {
        logLine(LogFlag::All,
                "\tSkipping set by record data. LND for matching the channel code \"%d\" not found. First LND also "
                "not found\n",
                channel);
    }
    return -1;
}

int woxMMDFormatter::spaceToNewLND(int count, int from) {
    const bool traced = theLog().isLevelAll();
    currentLineDescriptor_ = activeDataMap_->getSpaceLineDescriptorBySpaceCount(count, from);
    if (currentLineDescriptor_) {
        if (traced) {
            logLine(LogFlag::All, "\tSpacing set by record data. Selected LND:%d\n",
                    currentLineDescriptor_->getLineNumber());
        }
        return 1;
    }
    currentLineDescriptor_ = activeDataMap_->getLineDescriptor(from + 1);
    if (currentLineDescriptor_) {
        if (traced) {
            logLine(LogFlag::All,
                    "\tSpacing set by record data. LND matching the space count \"%d\" not found. Using Next LND: %d\n",
                    count, from + 1);
        }
        return 1;
    }
    currentLineDescriptor_ = activeDataMap_->getLineDescriptor(1);
    if (currentLineDescriptor_) {
        if (traced) {
            logLine(LogFlag::All,
                    "\tSpacing set by record data. LND matching the space count \"%d\" not found. Using first LND...\n",
                    count);
        }
        return 1;
    }
    if (traced) {
        logLine(LogFlag::All,
                "\tSpacing set by record data. LND for matching the space count \"%d\" not found. First LND also not "
                "found\n",
                count);
    }
    return -1;
}

bool woxMMDFormatter::spaceFromForNextRecord(int count, int from) {
    afp::LineDescriptor* reached = activeDataMap_->getSpaceLineDescriptorBySpaceCount(count, from);
    if (!reached) {
        logLine(LogFlag::All,
                "\tSpacing set by record data. LND matching the space count \"%d\" not found. Using following LND "
                "\"%d\" as Next Base Line Descriptor\n",
                count, nextLineDescriptorNr_);
        return false;
    }
    currentLineDescriptor_ = reached;
    nextLineDescriptorNr_ = reached->getLineNumber();
    logLine(LogFlag::All, "\tSpacing set by record data. Using Line Descriptor %d as base for next line\n",
            nextLineDescriptorNr_);
    return true;
}

// Fonts

woxMappedRes* woxMMDFormatter::getMappedRes(uint16_t flags, uint8_t trc) {
    const afp::ActiveEnvironmentGroup* environment = activeDataMap_->getActiveEnvironmentGroup();
    uint8_t id = kNoFont;
    bool fromTrc = false;
    if (flags & Flag::FontLocalId) {
        id = currentLineDescriptor_->getFontLocalId();
    } else if (trc != kNoTRC) {
        fromTrc = true;
        if (flags & Flag::NumericTRC) {
            id = (trc & 0x0F) > 4 ? kNoFont : static_cast<uint8_t>(trc & 0x0F);
        } else {
            id = trc > 0x7E ? kNoFont : trc;
        }
        if (environment) id = static_cast<uint8_t>(id + 1);
    }

    if (woxMappedRes* cached = mappedFonts_[id]) {
        logFont(id, fromTrc, trc, cached);
        return cached;
    }
    if (!environment) return nullptr;
    woxMappedRes* font = unmappedFonts_[id] ? nullptr : findFont(id);
    if (!font) {
        unmappedFonts_[id] = true;
        logLine(LogFlag::General,
                "\tWarning! Could not find mapped font for local id (%d) given in Line Descriptior (%d)\n", id,
                currentLineDescriptor_->getLineNumber());
        return nullptr;
    }
    logFont(font->getLocalID(), fromTrc, trc, font);
    return font;
}

woxMappedRes* woxMMDFormatter::findFont(uint8_t id) {
    const afp::ActiveEnvironmentGroup& environment = *activeDataMap_->getActiveEnvironmentGroup();
    std::optional<afp::MappedFontEntry> entry;
    uint8_t localId = id;
    if (id == kNoFont) {
        // The first font that the data map has.
        for (int candidate = 1; candidate < kNoFont && !entry; ++candidate) {
            entry = environment.getNthMappedRes(static_cast<uint8_t>(candidate));
            if (entry) localId = static_cast<uint8_t>(candidate);
        }
    } else {
        entry = environment.getNthMappedRes(id);
    }
    if (!entry) return nullptr;

    const char* name =
        !isNullOrEmpty(entry->codedFontName.get()) ? entry->codedFontName.get() : entry->characterSetName.get();
    auto font = std::make_unique<woxMappedRes>(localId, woxRes::ResType::Font, name);
    auto mapping = std::make_unique<woxMapCodedFont>();
    mapping->setResourceLocalID(localId);
    if (!isNullOrEmpty(entry->codedFontName.get())) mapping->setCodedFontNameReference(entry->codedFontName.get());
    if (!isNullOrEmpty(entry->characterSetName.get())) {
        mapping->setFontCharacterSetNameReference(entry->characterSetName.get());
    }
    if (!isNullOrEmpty(entry->codePageName.get())) mapping->setCodePageNameReference(entry->codePageName.get());
    mapping->setCharRot(static_cast<uint16_t>(entry->rotation));
    font->setMapCodedFont(std::move(mapping));
    font->setLocalID(localId);

    woxMappedRes* placed = font.get();
    activePage_->addMappedRes(std::move(font));
    mappedFonts_[localId] = placed;
    if (id == kNoFont) mappedFonts_[kNoFont] = placed;
    return placed;
}

void woxMMDFormatter::logFont(uint8_t id, bool fromTrc, uint8_t trc, const woxMappedRes* font) {
    if (id == lastFontLocalId_) return;
    lastFontLocalId_ = id;
    if (!logWants(LogFlag::General)) return;

    char head[64];
    std::snprintf(head, sizeof head, "\tFont: LocalId=%d (0x%02X) TRC=%d (0x%02X)", id, id, trc, trc);
    std::string line = head;
    if (const woxMapCodedFont* mapping = font ? font->getMapCodedFont() : nullptr) {
        if (mapping->getCodedFontNameReference()) line += std::string(", CF=") + mapping->getCodedFontNameReference();
        line += std::string(", CS=") + orNull(mapping->getFontCharacterSetNameReference());
        line += std::string(", CP=") + orNull(mapping->getCodePageNameReference());
    }
    if (fromTrc) line += ", SRC=TableRefChar";
    logLine(LogFlag::General, "%s\n", line.c_str());
}

// Texts and objects

void woxMMDFormatter::createAndAddText(woxMappedRes* font, uint16_t flags, int x, int y, int inlineAngle,
                                       int baselineAngle) {
    const int length = currentLineDescriptor_->getDataLength();
    if (length == 0) return;
    const bool fixed = flags & Flag::FixedData;
    int start = static_cast<int>(currentLineDescriptor_->getDataStart());
    if (!fixed) start += lineHasTRC_ ? 2 : 1;
    std::string text;
    if (!readFieldText(fixed, start, length, text)) return;

    auto object = std::make_unique<woxTextObject>(settings_);
    woxTextObject& placed = *object;
    placed.setTextLen(static_cast<uint16_t>(text.size()));
    placed.setOrgBytes(asBytes(text));
    placed.setMappedFont(font);
    placed.setUnitsPerInch(activePage_->getResolution());
    placed.setXUnitBase(static_cast<uint8_t>(activePage_->getUnitBase()));
    placed.setSuppress(flags & Flag::Suppression);
    setTextColor(placed, flags);
    placed.setAbsolutePos(static_cast<float>(x), static_cast<float>(y));
    placed.setIAbsolute(true);
    placed.setBAbsolute(true);
    placed.setIAxisRot(static_cast<uint16_t>(inlineAngle));
    placed.setBAxisRot(static_cast<uint16_t>(baselineAngle));
    placed.setRotation(static_cast<float>(inlineAngle), woxGraphicObject::rotation::Clockwise);
    placed.setLPDCodePage(codePageRef_);

    const uint8_t localId = fontLocalId(font, flags);
    placed.setCodedFontLocalId(localId);
    logLine(LogFlag::General, "\tText assigned with font local id %d (0x%02X)\n", localId, localId);
    activePage_->addObject(std::move(object));
    if (logWants(LogFlag::General)) traceText(text, x, y, fixed, start, length, inlineAngle);
}

bool woxMMDFormatter::readFieldText(bool fixed, int start, int length, std::string& text) const {
    if (!fixed) return recordSlice(currentLine_, start, length, text);
    std::optional<std::string> found = fixedText(*activeDataMap_, start, length);
    if (!found) return false;
    text = std::move(*found);
    return true;
}

std::optional<std::string> woxMMDFormatter::fixedText(const wox::afp::DataMap& map, int start, int length) {
    std::vector<uint8_t> buffer(static_cast<size_t>(length) + 1, 0);
    const int copied = map.getFixedData(buffer.data(), start, length);
    if (copied == -2) {
        logLine(LogFlag::General,
                "\tWarning! Fixed Data starting position (%d) is greater than Fixed Data Length (%d)\n", start,
                map.getFDSize());
        return std::nullopt;
    }
    if (copied < 0) {
        logLine(LogFlag::General, "\tWarning! Fixed Data Buffer is null\n");
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(copied));
}

void woxMMDFormatter::setTextColor(woxTextObject& text, uint16_t flags) const {
    woxColorSpace space = woxColorSpace::SOCA;
    unsigned long color = woxOCAColor::Black;
    if (flags & Flag::Color) {
        wox::Drawable::ColorSpace given = wox::Drawable::ColorSpace::StandardOCA;
        currentLineDescriptor_->getColorInfo(&given, &color);
        const int number = static_cast<int>(given);
        space = number >= 1 && number <= 5 ? static_cast<woxColorSpace>(number) : woxColorSpace::SOCA;
    }
    text.setFGColorSpace(space);
    text.setForeColor(static_cast<long>(color));
}

uint8_t woxMMDFormatter::fontLocalId(const woxMappedRes* font, uint16_t flags) const {
    if (font) return font->getLocalID();
    if (!lineHasTRC_ || currentLine_.size() <= 1) return 0;
    const uint8_t trc = currentLine_[1];
    if (flags & Flag::NumericTRC) return trc >= 0xF0 && trc <= 0xF3 ? static_cast<uint8_t>(trc - 0xF0) : 0;
    return trc < 0x7F ? trc : 0;
}

void woxMMDFormatter::traceText(std::string_view read, int x, int y, bool fixed, int start, int length,
                                int angle) const {
    std::string text(read);
    if (!asciiData_) {
        if (codePageRef_) {
            codePageRef_->mapData(asBytes(text), reinterpret_cast<uint8_t*>(text.data()));
        } else {
            woxUtils::XlateData(text.data(), static_cast<int>(text.size()));
        }
    }
    woxTextEncoding::standInForCharactersWithoutCode(text, settings_);
    logLine(LogFlag::General, "\t>%s<@(%d, %d), %sDataStart=%d, DataLen=%d,Rotation=%d\n", text.c_str(), x, y,
            fixed ? "FD, " : "", start, length, angle);
    if (!settings_.isDevTest()) return;
    std::string upper;
    std::string lower;
    for (const char byte : read.substr(0, kMostTracedBytes)) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        upper += kDigits[static_cast<uint8_t>(byte) >> 4];
        lower += kDigits[static_cast<uint8_t>(byte) & 0x0F];
    }
    logLine(LogFlag::General, "\t>%s<\n", upper.c_str());
    logLine(LogFlag::General, "\t>%s<\n", lower.c_str());
}

void woxMMDFormatter::addResources(int x, int y) {
    woxRes::ResType type = woxRes::ResType::None;
    for (afp::LineDescriptor::ResourceInfo include = currentLineDescriptor_->getFirstResourceInfo(); include.name;
         include = currentLineDescriptor_->getNextResourceInfo()) {
        // An include of another kind of object has nothing to place here.
        if (include.objectType == afp::ROITriplet::Overlay) {
            type = woxRes::ResType::Overlay;
        } else if (include.objectType == afp::ROITriplet::PageSegment) {
            type = woxRes::ResType::PageSegment;
        } else {
            logLine(LogFlag::General, "\tWarning! Included object %s of type 0x%02X skipped\n", include.name,
                    include.objectType);
            continue;
        }
        const int degrees = getAngleInDegress(include.orientation);
        auto entry = std::make_unique<woxIncludedRes>(_woxFloatPoint{static_cast<float>(x), static_cast<float>(y)},
                                                      nullptr, include.name, type);
        entry->setXOriginOfObjectContent(static_cast<uint16_t>(include.inlineOffset));
        entry->setYOriginOfObjectContent(static_cast<uint16_t>(include.baselineOffset));
        entry->setXOrientation(static_cast<uint16_t>(std::max(degrees, 0)));
        entry->setYOrientation(static_cast<uint16_t>(std::max(degrees, 0)));
        entry->setResolution(activePage_->getResolution());
        entry->setXoaBase(static_cast<uint8_t>(activePage_->getUnitBase()));
        entry->setYoaBase(static_cast<uint8_t>(activePage_->getUnitBase()));
        entry->setContainerType(woxGraphicObject::MediaType::Page);
        activePage_->addInclRes(std::move(entry));
        logLine(LogFlag::General, "\tIncluding %s %s @(%d, %d), Rotation=%d\n",
                type == woxRes::ResType::Overlay ? "Overlay" : "PageSegment", include.name, x, y, degrees);
    }
}

// The conventions

woxCarriageControl woxMMDASAFormatter::getSkipSpaceChannelCode(uint8_t byte) const {
    const uint8_t ascii = asciiData_ ? byte : ebcdicToAscii(byte);
    woxCarriageControl control;
    if (const int space = carriageControlValues_.find(ascii, 1, 15); space >= 0) {
        control.space = control.immediate = true;
        control.spaceCount = space;
    } else if (const int skip = carriageControlValues_.find(ascii, 16, 27); skip >= 0) {
        control.skip = control.immediate = true;
        control.channel = skip - 15;
    }
    return control;
}

woxCarriageControl woxMMDMachineCodeFormatter::getSkipSpaceChannelCode(uint8_t byte) const {
    const woxCarriageControlTable& table = carriageControlValues_;
    woxCarriageControl control;
    if (table.find(byte, 0, 0) == 0) {
        control.space = control.immediate = true;
    } else if (const int before = table.find(byte, 1, 15); before >= 0) {
        control.space = control.immediate = true;
        control.spaceCount = before;
    } else if (const int after = table.find(byte, 29, 43); after >= 0) {
        control.space = true;
        control.spaceCount = after - 28;
    } else if (table.find(byte, 28, 28) == 28) {
        control.space = true;
    } else if (const int skipBefore = table.find(byte, 16, 27); skipBefore >= 0) {
        control.skip = control.immediate = true;
        control.channel = skipBefore - 15;
    } else if (const int skipAfter = table.find(byte, 44, 55); skipAfter >= 0) {
        control.skip = true;
        control.channel = skipAfter - 43;
    }
    return control;
}

int woxMMDMachineCodeFormatter::applyCarriageControl(const woxCarriageControl& control, int number) {
    return control.immediate ? woxMMDFormatter::applyCarriageControl(control, number) : 1;
}

void woxMMDMachineCodeFormatter::afterRecord(const woxCarriageControl& control, int number) {
    if (control.space && !control.immediate) spaceFromForNextRecord(control.spaceCount, number);
}

woxCarriageControl woxMMDSiemensMachineCodeFormatter::getSkipSpaceChannelCode(uint8_t byte) const {
    const woxCarriageControlTable& table = carriageControlValues_;
    woxCarriageControl control;
    if (const int before = table.find(byte, 0, 15); before >= 0) {
        control.space = control.immediate = true;
        control.spaceCount = before + 1;
    } else if (const int after = table.find(byte, 28, 43); after >= 0) {
        control.space = true;
        control.spaceCount = after - 27;
    } else if (const int skipBefore = table.find(byte, 16, 27); skipBefore >= 0) {
        control.skip = control.immediate = true;
        control.channel = skipBefore - 15;
    } else if (const int skipAfter = table.find(byte, 44, 55); skipAfter >= 0) {
        control.skip = true;
        control.channel = skipAfter - 43;
    }
    return control;
}

int woxMMDSiemensMachineCodeFormatter::applyCarriageControl(const woxCarriageControl& control, int number) {
    if (control.immediate) return woxMMDFormatter::applyCarriageControl(control, number);
    if (control.space && !spaceFromForNextRecord(control.spaceCount, number)) {
        currentLineDescriptor_ = getActiveDataMap()->getLineDescriptor(number);
    }
    return 1;
}
