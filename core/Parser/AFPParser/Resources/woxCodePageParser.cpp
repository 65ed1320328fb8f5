#include "core/Parser/AFPParser/Resources/woxCodePageParser.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxGlobalQFM.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxText.h"

WOX_POOL_CONFIGURED_SERVICE(woxCodePageParser, CodePageParser, DS_CODEPAGE_PARSER);

namespace {

constexpr unsigned kBeginCodePage = toNumber(FieldId::BeginCodePage) & 0xFFFF;
constexpr size_t kNameSize = 8;
constexpr size_t kDescriptionSize = 32;
constexpr uint16_t kNotAssigned = 0xFFFF;

/// The bits of a character's use flags, and of the code page's.
constexpr uint8_t kInvalid = 0x80;
constexpr uint8_t kNotPresented = 0x40;
constexpr uint8_t kNoIncrement = 0x20;
constexpr uint8_t kSortedByCodePoint = 0x80;
constexpr uint8_t kVariableSpaceAllowed = 0x08;

/// Repeating group lengths of the Code Page Index. The variable ones carry Unicode values, which are not read.
enum GroupLength : uint8_t {
    SingleByte = 0x0A,
    DoubleByte = 0x0B,
    VariableSingleByte = 0xFE,
    VariableDoubleByte = 0xFF,
};

constexpr uint16_t kDoubleByteSchemes[] = {0x0200, 0x6200, 0x8200};

struct SchemeText {
    uint16_t scheme;
    const char* text;
};

constexpr SchemeText kEncodingSchemes[] = {
    {0x0000, "  No encoding scheme specified"},
    {0x0100,
     "  BasicEncodingStructure: 0 (No specified organization), Bytes/CodePoint: 1 (single byte), "
     "CodeExtensionMethod: 00"},
    {0x0200,
     "  BasicEncodingStructure: 0 (No specified organization), Bytes/CodePoint: 2 (double byte), "
     "CodeExtensionMethod: 00"},
    {0x2100, "  BasicEncodingStructure: 2 (IBM-PC Data), Bytes/CodePoint: 1 (single byte), CodeExtensionMethod: 00"},
    {0x6100,
     "  BasicEncodingStructure: 6 (EBCDIC Presentation), Bytes/CodePoint: 1 (single byte), CodeExtensionMethod: 00"},
    {0x6200,
     "  BasicEncodingStructure: 6 (EBCDIC Presentation), Bytes/CodePoint: 2 (double byte), CodeExtensionMethod: 00"},
    {0x8200,
     "  BasicEncodingStructure: 8 (UCS Presentation), Bytes/CodePoint: 2 (double byte), CodeExtensionMethod: 00"},
};

struct GroupLengthText {
    uint8_t length;
    const char* text;
};

constexpr GroupLengthText kGroupLengths[] = {
    {SingleByte, "CPI Repeating Group Length: 0x0A - Single-byte code point"},
    {DoubleByte, "CPI Repeating Group Length: 0x0B - Double-byte code point"},
    {VariableSingleByte, "CPI Repeating Group Length: 0xFE - Single-byte code point, Variable repeating group length"},
    {VariableDoubleByte, "CPI Repeating Group Length: 0xFF - Double-byte code point, Variable repeating group length"},
};

/// An EBCDIC text as ASCII, stripped; nothing unless all of it is there.
std::optional<std::string> readText(woxByteReader& data, size_t size = kNameSize) {
    const woxByteSpan bytes = data.take(size);
    if (bytes.empty()) return std::nullopt;
    return std::string(trimmed(woxUtils::XlateData(bytes), woxString::kWhiteSpace));
}

template <size_t Size>
void copyInto(char (&target)[Size], std::string_view text) {
    const size_t length = std::min(text.size(), Size - 1);
    std::copy_n(text.data(), length, target);
    target[length] = '\0';
}

/// The CPGID that a code page's name spells: T1V10500 gives 500, T1000850 850, T1XYZ1SS XYZ1.
std::string cpgidOfName(std::string_view name) {
    const auto isS = [](char c) { return c == 'S' || c == 's'; };
    std::string_view digits;
    if (name.size() == 8 && isS(name[6])) {
        digits = isS(name[7]) ? name.substr(2, 4) : std::string_view();
    } else if (name.size() == 8) {
        digits = name.substr(4, 4);
    } else if (name.size() == 6) {
        digits = name.substr(2, 4);
    }
    return std::string(digits.substr(std::min(digits.find_first_not_of('0'), digits.size())));
}

}  // namespace

void woxCodePageParser::initialize() {
    prepare(objectType::CodePage, settings().getCodePageExtension());
    descriptor_.clear();
    control_.clear();
    range_ = {};
    characterMaps_.reset();
    trace_ = woxFontTrace(getLogStream());
}

bool woxCodePageParser::isSFTypeMatching(unsigned int typeId) const {
    return typeId == kBeginCodePage;
}

woxCodePage& woxCodePageParser::codePage() const {
    return static_cast<woxCodePage&>(*resource_);
}

void woxCodePageParser::traceField(const char* shortName, const char* longName, const char* detail) const {
    const woxStructuredField* current = getCurSFIBlock();
    if (!trace_ || !current) return;
    getLogStream()->logSFInfo(getLevelToShift(), current->getOffsetInFile(), current->getSFTypeID(), shortName,
                              longName, orEmpty(detail));
}

std::unique_ptr<woxRes> woxCodePageParser::parse(const char* name, ResLocation location, const char* physicalName) {
    return readResource(name, location, physicalName, [this] {
        if (!readBeginField()) return;
        parseCodePage();
        codePage().setCodePagePath(settings().getCodePagePath());
        codePage().setPhysicalName(getResPhysicalName());
    });
}

void woxCodePageParser::parseCodePage() {
    resource_ = std::make_unique<woxCodePage>();
    if (isExternal()) codePage().setFileName(pmIOStream->getName());
    codePage().setPhysicalName(getResPhysicalName());

    beginCodePage();
    readFieldsThrough(FieldId::EndCodePage, [this](woxStructuredField& next) {
        switch (next.id()) {
        case FieldId::CodePageIndex:
            if (auto map = codePageIndex()) {
                if (!characterMaps_) {
                    characterMaps_ = std::make_unique<_woxCharMapArray>();
                    characterMaps_->setName(codePage().getPhysicalName());
                }
                codePage().setCharacterMap(map->data());
                characterMaps_->setCharMapArray(0, std::move(map));
            }
            return;
        case FieldId::CodePageDescriptor: return codePageDescriptor();
        case FieldId::CodePageControl: return codePageControl();
        case FieldId::EndCodePage: return endCodePage();
        default: return unknownSFIId(next.getSFTypeID());
        }
    });
    if (characterMaps_) woxGlobalDSPool::getSingleton()->getGlobalQFM()->addCPCharMap(std::move(characterMaps_));
}

void woxCodePageParser::beginCodePage() {
    using enum TripletMask;

    woxByteReader data(field().bytes());
    const std::string token = readText(data).value_or("");
    traceField("BCP", "Begin Code Page", token.c_str());
    if (!token.empty()) codePage().setAliasName(token.c_str());

    codePage().setCodePageName(getResName());
    codePage().setCPGID(cpgidOfName(orEmpty(getResName())).c_str());

    if (data.atEnd()) return;
    field().setSFDataIndex(static_cast<uint32_t>(data.offset()));
    woxTripletParser& parser = triplets();
    const woxScopeExit restore([&parser, level = parser.getLogLevel()] { parser.setLogLevel(level); });
    parser.setLogLevel(LogFlag::FontResources);
    readOptionalTriplets(TimeStamp | Comment | Checksum | OriginId);
    forgetTripletNames();
}

void woxCodePageParser::codePageDescriptor() {
    traceField("CPD", "Code Page Descriptor");
    woxByteReader data(field().bytes());

    if (const auto description = readText(data, kDescriptionSize)) {
        copyInto(descriptor_.description, *description);
        trace_.line("Code Page Description: %s", descriptor_.description);
    }
    if (data.remaining() >= 2) {
        descriptor_.gcgidLength = data.u16();
        trace_.line("Graphic Character GID Length: %d", descriptor_.gcgidLength);
    }
    if (data.remaining() >= 4) {
        descriptor_.characterCount = data.u32();
        trace_.line("Number of Coded Graphic Characters: %u", descriptor_.characterCount);
    }
    if (data.remaining() >= 2) {
        descriptor_.gcsgid = data.u16();
        const bool assigned = descriptor_.gcsgid != 0 && descriptor_.gcsgid != kNotAssigned;
        trace_.line(assigned ? "Graphic Character Set GID (GCSGID): %d"
                             : "Graphic Character Set GID (GCSGID): %d - No GCSGID is assigned",
                    descriptor_.gcsgid);
    }
    if (data.remaining() >= 2) {
        descriptor_.cpgid = data.u16();
        const bool assigned = descriptor_.cpgid != 0 && descriptor_.cpgid != kNotAssigned;
        if (assigned) {
            codePage().setCPGID(descriptor_.cpgid);
            codePage().setMapFileLocation(woxCodePage::woxMapFileLocation::Descriptor);
        }
        getLogStream()->logInfo(assigned ? "Code Page Global Identifier (CPGID): %d"
                                         : "Code Page Global Identifier (CPGID): %d - No CPGID is assigned",
                                descriptor_.cpgid);
    }
    if (data.remaining() >= 2) {
        descriptor_.encodingScheme = data.u16();
        codePage().setEncodingScheme(descriptor_.encodingScheme);
        traceEncodingScheme(descriptor_.encodingScheme);
    }

    const bool twoBytes = std::ranges::count(kDoubleByteSchemes, descriptor_.encodingScheme) > 0;
    codePage().createAndInitMappingTable(twoBytes ? woxCodePage::kDoubleByteSize : woxCodePage::kSingleByteSize);
}

void woxCodePageParser::traceEncodingScheme(uint16_t scheme) const {
    if (!trace_) return;
    trace_.line("Encoding Scheme: %d (0x%04X)", scheme, scheme);
    const auto* known = std::ranges::find(kEncodingSchemes, scheme, &SchemeText::scheme);
    trace_.line("%s", known == std::end(kEncodingSchemes) ? "" : known->text);
}

void woxCodePageParser::codePageControl() {
    traceField("CPC", "Code Page Control");
    woxByteReader data(field().bytes());

    if (const auto name = readText(data)) {
        copyInto(control_.defaultGCGID, *name);
        codePage().setDefaultCharName(name->c_str());
    }
    for (uint8_t* value : {&control_.defaultCharacterFlags, &control_.cpiGroupLength, &control_.spaceSection,
                           &control_.spaceCodePoint, &control_.codePageFlags}) {
        if (data.atEnd()) break;
        *value = data.u8();
    }

    switch (control_.cpiGroupLength) {
    case SingleByte:
    case VariableSingleByte: codePage().setSpaceCharCodePoint(control_.spaceCodePoint); break;
    case DoubleByte:
    case VariableDoubleByte:
        codePage().setSpaceCharCodePoint(control_.spaceSection * 256 + control_.spaceCodePoint);
        break;
    default: break;
    }
    codePage().setUseFlags(control_.codePageFlags);
    traceControl();
}

void woxCodePageParser::traceControl() const {
    if (!trace_) return;
    const uint8_t flags = control_.defaultCharacterFlags;
    trace_.line("Default Graphic Character Global ID: %s", control_.defaultGCGID);
    trace_.line("Default Character Use Flags: 0x%X", flags);
    trace_.line("  Bit 0: %d - %s", (flags & kInvalid) != 0,
                flags & kInvalid ? "Invalid Coded Character" : "Valid Coded Character");
    trace_.line("  Bit 1: %d - %s", (flags & kNotPresented) != 0,
                flags & kNotPresented ? "No Presentation" : "Present Character");
    trace_.line("  Bit 2: %d - %s", (flags & kNoIncrement) != 0,
                flags & kNoIncrement ? "No Increment" : "Increment Position");

    const auto* known = std::ranges::find(kGroupLengths, control_.cpiGroupLength, &GroupLengthText::length);
    if (known == std::end(kGroupLengths)) {
        trace_.line("CPI Repeating Group Length: 0x%02X - Invalid value", control_.cpiGroupLength);
    } else {
        trace_.line("%s", known->text);
    }
    trace_.line("Space Character Section Number: 0x%02X", control_.spaceSection);
    trace_.line("Space Character Code Point: 0x%02X", control_.spaceCodePoint);

    const uint8_t useFlags = control_.codePageFlags;
    trace_.line("Code Page Use Flags  0x%02X", useFlags);
    trace_.line("  Bit 0: %d - Code Page Index (CPI) repeating groups are sorted in Ascending %s Order",
                (useFlags & kSortedByCodePoint) != 0, useFlags & kSortedByCodePoint ? "code point" : "character id");
    trace_.line("  Bit 4: %d - PTOCA variable space character increment is %s", (useFlags & kVariableSpaceAllowed) != 0,
                useFlags & kVariableSpaceAllowed ? "allowed" : "not allowed");
}

std::unique_ptr<woxCharacterMapTable> woxCodePageParser::codePageIndex() {
    constexpr size_t kSingleByteGroup = 10;
    constexpr size_t kDoubleByteGroup = 11;

    traceField("CPI", "Code Page Index");
    const uint8_t layout = control_.cpiGroupLength;
    const bool twoBytes = layout == DoubleByte || layout == VariableDoubleByte;
    const size_t groupSize = layout == SingleByte ? kSingleByteGroup : layout == DoubleByte ? kDoubleByteGroup : 0;
    const woxByteSpan bytes = field().bytes();
    const size_t groupCount = groupSize ? bytes.size() / groupSize : 0;
    traceIndexHeader(static_cast<int>(groupCount));

    for (size_t i = 0; i < groupCount; ++i) {
        woxByteReader group(bytes.subspan(i * groupSize, groupSize));
        const std::string gcgid = readText(group).value_or("");
        const uint8_t flags = group.u8();
        const uint16_t codePoint = twoBytes ? group.u16() : group.u8();

        range_.smallest = std::min(range_.smallest, codePoint);
        range_.largest = std::max(range_.largest, codePoint);
        if (range_.count < IndexRange::kMaxCount) ++range_.count;
        codePage().setCharName(codePoint, gcgid.c_str());
        if (codePoint == codePage().getSpaceCharCodePoint()) codePage().setSpaceCharName(gcgid.c_str());

        if (trace_) {
            const uint8_t ascii = woxUtils::getASCIICodePage()[codePoint & 0xFF];
            const char shown[] = {static_cast<char>(ascii), '\0'};
            trace_.line(twoBytes ? "%s 0x%04x   0x%02x  %1s         %d   %d   %d"
                                 : "%s 0x%02x   0x%02x  %1s         %d   %d   %d",
                        gcgid.c_str(), codePoint, ascii, shown, flags & kInvalid, flags & kNotPresented,
                        flags & kNoIncrement);
        }
    }

    // Several Code Page Index fields make one index.
    codePage().setCodePointsCount(range_.count);
    codePage().setMinCodePoint(range_.smallest);
    codePage().setMaxCodePoint(range_.largest);
    if (twoBytes || !settings().isQFM()) return nullptr;
    return buildCharacterMap(codePage(), range_.smallest, range_.largest);
}

void woxCodePageParser::traceIndexHeader(int groupCount) const {
    if (!trace_) return;
    trace_.line("Number of Code Points: %d", groupCount);
    trace_.lines({"Convention Used", "ICC  - Invalid Coded Character",
                  "NPC  - Non - Presentable ( Printable ) Character",
                  "NIPP - No Increment for Print Position of Character", "List of Code Points: ",
                  "GCGID    EBCDIC ASCII Character ICC NPC NIPP", "-----    ------ ----- --------- --- --- ----"});
}

std::unique_ptr<woxCharacterMapTable> woxCodePageParser::buildCharacterMap(const woxCodePage& codePage, int first,
                                                                           int last) {
    auto map = std::make_unique<woxCharacterMapTable>();
    for (int codePoint = std::max(first, 0); codePoint <= last && codePoint < kCharacterMapSize; ++codePoint) {
        if (const char* name = codePage.getCharName(codePoint)) (*map)[codePoint].setName(name);
    }
    return map;
}

void woxCodePageParser::endCodePage() {
    woxByteReader data(field().bytes());
    traceField("ECP", "End Code Page", readText(data).value_or("").c_str());
}
