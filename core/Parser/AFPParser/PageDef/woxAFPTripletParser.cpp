#include "core/Parser/AFPParser/PageDef/woxAFPTripletParser.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libafp/Fields/StructuredField.h"
#include "deplibs/wox/libafp/Triplets/NameTriplets.h"
#include "deplibs/wox/libafp/Triplets/ObjectTriplets.h"
#include "deplibs/wox/libafp/Triplets/PageDefinitionTriplets.h"
#include "deplibs/wox/libafp/Triplets/ResourceTriplets.h"

namespace {

using wox::make;
using wox::Ref;
namespace afp = wox::afp;

constexpr uint8_t kShortestTriplet = 2;

/// Known to the architecture, and passed over here.
constexpr uint8_t kNotBuilt[] = {0x01, 0x04, 0x10, 0x18, 0x1F, 0x20, 0x21, 0x25, 0x26, 0x2D, 0x36,
                                 0x43, 0x45, 0x4B, 0x4C, 0x4D, 0x50, 0x56, 0x57, 0x58, 0x59, 0x5A,
                                 0x5D, 0x5E, 0x62, 0x65, 0x68, 0x70, 0x71, 0x72, 0x74, 0x75, 0x78,
                                 0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x8B, 0x8E};

std::string nameOf(woxByteSpan ebcdic) {
    const std::string text = woxUtils::XlateData(ebcdic);
    return std::string(trimmed(text.c_str(), woxString::kWhiteSpace));
}

void warnUnlessQuiet(const char* format, unsigned value) {
    logLine(LogFlag::Detail, format, value);
    printUnlessQuiet(format, value);
}

/// What the name of a fully qualified name triplet stands for, by its type.
constexpr std::pair<uint8_t, const char*> kQualifiedNameLines[] = {
    {0x01, "This GID replaces the first parameter in the structured field that contains a GID name. : %s"},
    {0x07, "Font Family Name: %s"},
    {0x08, "Font TypeFace Name: %s"},
    {0x09, "The triplet specifies a reference to the MO:DCA resource hierarchy: %s"},
    {0x0A, "The triplet contains a GID reference to a Begin Resource Group structured field: %s"},
    {0x0B, "The triplet contains the GID of a document attribute: %s"},
    {0x0C, "The triplet contains the GID of a process element: %s"},
    {0x0D, "The triplet contains a GID reference to a Begin Named Page Group structured field: %s"},
    {0x83, "The triplet contains a GID reference to a Begin Document structured field: %s"},
    {0x84, "Resource Object Reference: %s"},
    {0x85, "Code Page Name Reference: %s"},
    {0x86, "Font Character Set Name Reference: %s"},
    {0x87, "The triplet contains a GID reference to a Begin Page structured field: %s"},
    {0x8D, "The triplet contains a GID reference to a Begin Medium Map structured field: %s"},
    {0x8E, "Coded Font Name Reference: %s"},
    {0x98, "The triplet contains a GID reference to a Begin Document Index structured field: %s"},
    {0xB0, "The triplet contains a GID reference to a Begin Overlay structured field: %s"},
    {0xCA, "This triplet contains the GID of an Index Element structured field: %s"},
    {0xCE,
     "The triplet contains a GID reference to other object data (optionally defined by an IBM presentation "
     "architecture): %s"},
};

void logNameOfType(uint8_t type, const std::string& name) {
    const auto* line = std::ranges::find(kQualifiedNameLines, type, &std::pair<uint8_t, const char*>::first);
    if (line == std::end(kQualifiedNameLines)) {
        warnUnlessQuiet("Warning! Invalid type in Fully Qualified Name: 0x%x\n", type);
        return;
    }
    // The format is ours; the name is only its argument.
    logLine(LogFlag::Detail, line->second, name.c_str());
}

/// The log line of a known value, or the warning of another: in the log behind the value's title, on the console
/// alone.
void logValue(const char* title, unsigned value, std::span<const std::pair<unsigned, const char*>> known,
              const char* warning) {
    const auto found = std::ranges::find(known, value, &std::pair<unsigned, const char*>::first);
    if (found != known.end()) {
        logLine(LogFlag::Detail, "%s: %s", title, found->second);
        return;
    }
    if (logWants(LogFlag::Detail)) {
        const std::string logged = std::string(title) + ": " + formatText(warning, value);
        logLine(LogFlag::Detail, "%s", logged.c_str());
    }
    printUnlessQuiet("%s\n", std::string(trimmed(formatText(warning, value), " ")).c_str());
}

Ref<afp::Triplet> fullyQualifiedName(woxByteReader& data) {
    logLine(LogFlag::Detail, "Fully Qualified Name Triplet");
    if (data.atEnd()) return {};
    const uint8_t type = data.u8();
    if (data.atEnd()) return {};
    const uint8_t format = data.u8();
    const std::string name = nameOf(data.rest());
    logLine(LogFlag::Detail, "FQNType: 0x%02x", type);
    switch (format) {
    case 0x00: theLog().logInfo("FQNFormat: 0x00 (Character string)"); break;
    case 0x10: theLog().logInfo("FQNFormat: 0x10 (OID)"); break;
    case 0x20: theLog().logInfo("FQNFormat: 0x20 (URL)"); break;
    default: theLog().logInfo("Warning! Invalid FQNFormat (0x%02X)", format);
    }
    if (logWants(LogFlag::Detail)) logNameOfType(type, name);
    const auto triplet = make<afp::FQNTriplet>(type, name.c_str());
    triplet->setEBCDICTranslationEncoding(true);
    return triplet;
}

Ref<afp::Triplet> extendedLocalId(woxByteReader& data) {
    logLine(LogFlag::Detail, "Extended Resource Local Identifier Triplet");
    if (data.remaining() < 5) return {};
    logLine(LogFlag::Detail, "Resource Type: 0x%02X (%d)", data.rest()[0], data.rest()[0]);
    data.skip(1);
    const auto triplet = make<afp::ERLITriplet>();
    triplet->setLocalId(data.u32());
    logLine(LogFlag::Detail, "Resource Local Id: 0x%08X (%u)", triplet->getLocalId(), triplet->getLocalId());
    return triplet;
}

Ref<afp::Triplet> localId(woxByteReader& data) {
    logLine(LogFlag::Detail, "Resource Local Identifier triplet");
    if (data.remaining() < 2) return {};
    const uint8_t type = data.u8();
    const uint8_t id = data.u8();
    constexpr std::pair<uint8_t, const char*> kTypes[] = {
        {0, "Usage dependent"}, {2, "Page Overlay"}, {5, "Coded Font"}, {7, "Color Attribute Table"}};
    const auto* known = std::ranges::find(kTypes, type, &std::pair<uint8_t, const char*>::first);
    if (known != std::end(kTypes)) {
        logLine(LogFlag::Detail, "Resource Type: %s", known->second);
    } else {
        warnUnlessQuiet("Resource Type: Warning! Illegal Resource Type - 0x%x\n", type);
    }
    if (id == 0 || id == 0xFF) {
        logLine(LogFlag::Detail, "Warning! Illegal value: 0x%x for Resource local ID", id);
    } else {
        logLine(LogFlag::Detail, "Resource Local ID: 0x%02x", id);
    }
    return make<afp::RLITriplet>(type, id);
}

Ref<afp::Triplet> overlayConditions(woxByteReader& data) {
    logLine(LogFlag::Detail, "Page Overlay Conditional Processing triplet");
    if (data.atEnd()) return {};
    const auto triplet = make<afp::POCPTriplet>(afp::POCPTriplet::OverlayType{data.u8()});
    const bool leveled = !data.atEnd();
    if (leveled) triplet->setLevel(data.u8());
    constexpr std::pair<unsigned, const char*> kTypes[] = {{0, "Normal"}, {1, "Annotation"}, {2, "Redaction"}};
    logValue("Page Overlay Type", static_cast<unsigned>(triplet->getOverlayType()), kTypes,
             " Error! Illegal Page Overlay Type: 0x%x");
    if (leveled) {
        logLine(LogFlag::Detail, "Level of Overlay (Level): %d", triplet->getLevel());
    } else {
        logLine(LogFlag::Detail, "Level of Overlay is not defined.");
    }
    return triplet;
}

Ref<afp::Triplet> resourceUsage(woxByteReader& data) {
    logLine(LogFlag::Detail, "Resource Usage triplet");
    if (data.atEnd()) return {};
    const uint8_t frequency = data.u8();
    constexpr std::pair<unsigned, const char*> kFrequencies[] = {{0x00, "Low"}, {0xFF, "High"}};
    logValue("Frequency of use", frequency, kFrequencies, "Warning! Illegal value for Frequency: 0x%x");
    return make<afp::RUATriplet>(afp::RUATriplet::Frequency{frequency});
}

Ref<afp::Triplet> resourceObjectInclude(woxByteReader& data) {
    logLine(LogFlag::Detail, "Resource Object Include Triplet");
    // Offsets of three bytes, and the orientation only in the long form.
    constexpr size_t kShortForm = 1 + 8 + 3 + 3;
    if (data.remaining() < kShortForm) return {};
    const auto triplet = make<afp::ROITriplet>();
    triplet->setObjectType(data.u8());
    triplet->setObjectName(nameOf(data.take(kFieldNameSize)).c_str());
    triplet->setRelativeIAxisOffset(static_cast<int16_t>(data.s24()));
    triplet->setRelativeBAxisOffset(static_cast<int16_t>(data.s24()));
    if (data.remaining() >= 2) triplet->setObjectOrientation(data.u16());
    if (logWants(LogFlag::Detail)) {
        const uint8_t type = triplet->getObjectType();
        const char* kind = type == afp::ROITriplet::PageSegment ? "Page Segment"
                           : type == afp::ROITriplet::Overlay   ? "Overlay"
                                                                : "Unknown";
        logLine(LogFlag::Detail, "Object Type: 0x%02X <%s>", type, kind);
        logLine(LogFlag::Detail, "Resource Name: 0x%s", orEmpty(triplet->getObjectName()));
        logLine(LogFlag::Detail, "Relative I Axis Offset: 0x%04X (%d)", triplet->getRelativeIAxisOffset() & 0xFFFF,
                triplet->getRelativeIAxisOffset());
        logLine(LogFlag::Detail, "Relative B Axis Offset: 0x%04X (%d)", triplet->getRelativeBAxisOffset() & 0xFFFF,
                triplet->getRelativeBAxisOffset());
        logLine(LogFlag::Detail, "Object Orientation: 0x%04X (%d)", triplet->getObjectOrientation(),
                triplet->getObjectOrientation());
    }
    return triplet;
}

Ref<afp::Triplet> pageCountControl(woxByteReader& data) {
    logLine(LogFlag::Detail, "Page Count Control Triplet");
    if (data.remaining() < 5) return {};
    const auto triplet = make<afp::PCCTriplet>();
    triplet->setPageNumber(data.u16());
    data.skip(1);
    const uint8_t control = data.u8();
    triplet->setCountControl(afp::PCCTriplet::eCountControl{control});
    triplet->setCountFlags(data.u8());
    constexpr const char* kControls[] = {"Stop", "Resume", "Continue", "Reset"};
    logLine(LogFlag::Detail, "Initial page number: 0x%04X (%d)", triplet->getPageNumber(), triplet->getPageNumber());
    logLine(LogFlag::Detail, "Count control: 0x%02X <%s>", control,
            control < std::size(kControls) ? kControls[control] : "Unknown");
    logLine(LogFlag::Detail, "Count Flags: 0x%02X", triplet->getCountFlags());
    return triplet;
}

Ref<afp::Triplet> marginDefinition(woxByteReader& data) {
    logLine(LogFlag::Detail, "Margin Definition Triplet");
    if (data.remaining() < 12) return {};
    const auto triplet = make<afp::MDTriplet>();
    triplet->setTextOrientation(data.u32());
    triplet->setLeftMargin(data.u16());
    triplet->setTopMargin(data.u16());
    triplet->setRightMargin(data.u16());
    triplet->setBottomMargin(data.u16());
    if (logWants(LogFlag::Detail)) {
        logLine(LogFlag::Detail, "Text Orientation: 0x%08X (%u)", triplet->getTextOrientation(),
                triplet->getTextOrientation());
        logLine(LogFlag::Detail, "Left Margin: 0x%02X (%d)", triplet->getLeftMargin(), triplet->getLeftMargin());
        logLine(LogFlag::Detail, "Top Margin: 0x%02X (%d)", triplet->getTopMargin(), triplet->getTopMargin());
        logLine(LogFlag::Detail, "Right Margin: 0x%02X (%d)", triplet->getRightMargin(), triplet->getRightMargin());
        logLine(LogFlag::Detail, "Bottom Margin: 0x%02X (%d)", triplet->getBottomMargin(), triplet->getBottomMargin());
    }
    return triplet;
}

/// Packed as the AFP library keeps it: red or black in the lowest byte.
Ref<afp::Triplet> colorSpecification(woxByteReader& data) {
    using Space = afp::ColorSpecificationTriplet::ColorSpace;
    constexpr size_t kBeforeValue = 10;
    if (data.remaining() <= kBeforeValue) return {};
    data.skip(1);
    const auto space = Space{data.u8()};
    data.skip(8);
    uint32_t value = 0;
    switch (space) {
    case Space::RGB: {
        const uint32_t red = data.u8(), green = data.u8(), blue = data.u8();
        value = red | green << 8 | blue << 16;
        break;
    }
    case Space::CMYK: value = data.u32(); break;
    case Space::CIELab: value = data.u24(); break;
    default: value = data.u16();
    }
    logLine(LogFlag::Detail, "Color Specification Triplet: space 0x%02X, value 0x%08X", static_cast<unsigned>(space),
            value);
    return make<afp::ColorSpecificationTriplet>(space, value);
}

using Builder = Ref<afp::Triplet> (*)(woxByteReader&);

Builder builderOf(uint8_t id) {
    switch (static_cast<TripletId>(id)) {
    case TripletId::FullyQualifiedName: return fullyQualifiedName;
    case TripletId::ExtendedResourceLocalId: return extendedLocalId;
    case TripletId::ResourceLocalId: return localId;
    case TripletId::PageOverlayConditionalProcessing: return overlayConditions;
    case TripletId::ResourceUsageAttribute: return resourceUsage;
    case TripletId::ResourceObjectInclude: return resourceObjectInclude;
    case TripletId::PageCountControl: return pageCountControl;
    case TripletId::MarginDefinition: return marginDefinition;
    case TripletId::ColorSpecification: return colorSpecification;
    default: return nullptr;
    }
}

}  // namespace

wox::Ref<wox::afp::Triplet> woxAFPTripletParser::fetchTriplet(woxStructuredField* field) {
    if (!field) return {};
    while (field->getAvailableBytes() >= kShortestTriplet) {
        const woxByteSpan rest = field->unreadBytes();
        const uint8_t length = rest[0];
        if (length < kShortestTriplet) return {};
        // Each triplet is read from its own bytes, and the next begins where its length says, whatever they held.
        const woxByteSpan triplet = clampedSpan(rest, 0, length);
        field->skipBytes(static_cast<int>(triplet.size()));
        const uint8_t id = triplet[1];
        woxByteReader data(triplet.subspan(kShortestTriplet));
        if (const Builder build = builderOf(id)) {
            if (Ref<afp::Triplet> built = build(data)) return built;
        } else if (std::ranges::find(kNotBuilt, id) != std::end(kNotBuilt)) {
            logLine(LogFlag::Detail, "Warning! Triplet 0x%02X (%d) is not handled", id, id);
        } else {
            logLine(LogFlag::Detail, "Warning! Invalid triplet to process Id=0x%02X (%d)", id, id);
        }
    }
    return {};
}

void woxAFPTripletParser::moveTriplets(woxStructuredField* from, wox::afp::StructuredField* to) {
    if (!from || !to) return;
    for (Ref<wox::afp::Triplet> triplet = fetchFirst(from); triplet; triplet = fetchNext(from)) to->addTriplet(triplet);
}
