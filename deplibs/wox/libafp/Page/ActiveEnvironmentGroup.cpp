#include "deplibs/wox/libafp/Page/ActiveEnvironmentGroup.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libafp/General/Error.h"
#include "deplibs/wox/libafp/General/Utils.h"
#include "deplibs/wox/libafp/Neutral/ResFont.h"
#include "deplibs/wox/libafp/Page/Includes.h"
#include "deplibs/wox/libafp/Triplets/FontTriplets.h"
#include "deplibs/wox/libafp/Triplets/NameTriplets.h"
#include "deplibs/wox/libafp/Triplets/ResourceTriplets.h"

namespace wox::afp {
namespace {

constexpr FieldTemplate SFI_BAG{FieldId::BeginActiveEnvironmentGroup, 8, {"StructuredField"}};
constexpr FieldTemplate SFI_EAG{FieldId::EndActiveEnvironmentGroup, 8, {"StructuredField"}};

constexpr size_t kMostLocalIds = 254;

bool hasResourceNames(const ResFont& font) {
    return font.getCodedFontName() || font.getCharacterSetName() || font.getCodePageName();
}

bool isSame(const char* name, const woxNullableText& mapped) {
    return name ? mapped && mapped.view() == name : !mapped;
}

bool isSameRealName(const char* name, const woxNullableText& mapped) {
    return name && isSame(name, mapped) && mapped.view() != "DEFAULT";
}

bool matches(const ResFont& font, const MappedFontEntry& entry) {
    if (font.isDataObject() || !entry.dataObjectTriplets.empty())
        return font.getDataObjectTriplets() == entry.dataObjectTriplets && font.getSize() == entry.size;
    if (font.getSize() != entry.size || (font.getWeight() == ResFont::Weight::Bold) != entry.bold ||
        font.getItalic() != entry.italic || !isSame(font.getName(), entry.fontName)) {
        return false;
    }
    if (isSame(font.getCodedFontName(), entry.codedFontName) &&
        isSame(font.getCharacterSetName(), entry.characterSetName) &&
        isSame(font.getCodePageName(), entry.codePageName)) {
        return true;
    }
    return font.getName() && (!hasResourceNames(font) || isSameRealName(font.getCodedFontName(), entry.codedFontName) ||
                              (isSameRealName(font.getCharacterSetName(), entry.characterSetName) &&
                               isSameRealName(font.getCodePageName(), entry.codePageName)));
}

void addName(TripletRepeatingGroup& group, FQNTriplet::FQNType type, const char* name) {
    if (name) group.addTriplet(make<FQNTriplet>(type, formatText("%-8s", name).c_str()));
}

Ref<FDSTriplet> outlineDescription(const MappedFontEntry& font) {
    constexpr int kTwentiethsPerPoint = 20;
    using Weight = FDSTriplet::CharStrokeThickness;
    const auto description = make<FDSTriplet>(saturatingCast<uint16_t>(std::round(font.size * kTwentiethsPerPoint)), 0,
                                              FDSTriplet::Design{.italic = font.italic},
                                              font.bold ? Weight::Bold : Weight::Medium, FDSTriplet::W2HRatio::Medium);
    description->setOutlineFont(true);
    description->setTransForm(true);
    return description;
}

char typefaceLetter(const char* fontName) {
    constexpr std::pair<const char*, char> kTypefaces[] = {
        {"Courier", '4'}, {"Letter Gothic", '5'}, {"Gothic Text", '6'}, {"Prestige", '7'}, {"Boldface", '8'},
        {"OCR", '9'},     {"BookMaster", 'B'},    {"HELVETICA", 'H'},   {"IBM Logo", 'I'}, {"Times New Roman", 'N'},
    };
    for (const auto& [typeface, letter] : kTypefaces) {
        if (String::subString(fontName, typeface, true)) return letter;
    }
    return 'H';
}

char sizeLetter(float size) {
    constexpr std::string_view kFromSixPoints = "67890ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return kFromSixPoints[std::clamp(saturatingCast<int>(size), 6, 36) - 6];
}

/// The pattern with each '?' replaced by the character of the name that stands there.
woxNullableText overlaid(std::string pattern, const woxNullableText& name) {
    if (!name) return {};
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '?') pattern[i] = name.view()[i];
    }
    return pattern;
}

}  // namespace

ActiveEnvironmentGroup::ActiveEnvironmentGroup(const Descriptor::Measures& page, const Descriptor::Measures& text)
    : pageDescriptor_(make<PageDescriptor>(page)), textDescriptor_(make<PresentationTextDescriptor>(text)) {}

void ActiveEnvironmentGroup::addPageDescriptor(PageDescriptor* descriptor) {
    if (addChild(descriptor) == kDone) pageDescriptor_ = descriptor;
}

void ActiveEnvironmentGroup::addPresentationTextDescriptor(PresentationTextDescriptor* descriptor) {
    if (addChild(descriptor) == kDone) textDescriptor_ = descriptor;
}

void ActiveEnvironmentGroup::addMapCodedFont1(MapCodedFont1* map) {
    _ao_logDebugInfo("wox::afp::ActiveEnvironmentGroup::addMapCodedFont1");
    if (addChild(map) == kDone) formatOneMaps_.push_back(map);
}

void ActiveEnvironmentGroup::addBeginActiveEnvironmentGroup() {
    placeChild(make<MarkerField>(SFI_BAG, nullptr), Position::Front);
}

void ActiveEnvironmentGroup::addEndActiveEnvironmentGroup() {
    addChild(make<MarkerField>(SFI_EAG, nullptr));
}

void ActiveEnvironmentGroup::addMapCodedFont2() {
    _ao_logDebugInfo("wox::afp::ActiveEnvironmentGroup::addMapCodedFont2");
    if (fonts_.empty()) {
        _ao_logDebugInfo("\tNone of the resource has been mapped");
        return;
    }
    const auto map = make<MapCodedFont>();
    bool mapsAny = false;
    for (const MappedFontEntry& font : fonts_) {
        if (!font.dataObjectTriplets.empty()) continue;
        mapsAny = true;
        const auto group = make<TripletRepeatingGroup>();
        addName(*group, FQNTriplet::CodedFontName, font.codedFontName.get());
        if (!font.codedFontName) {
            addName(*group, FQNTriplet::CharacterSetName, font.characterSetName.get());
            addName(*group, FQNTriplet::CodePageName, font.codePageName.get());
        }
        if (font.outline) group->addTriplet(outlineDescription(font));
        group->addTriplet(make<RLITriplet>(RLITriplet::CodedFont, font.localId));
        map->addRepeatingGroup(group);
    }
    if (mapsAny) addChild(map);
}

void ActiveEnvironmentGroup::addMapDataResource() {
    const auto map = make<MapDataResource>();
    bool mapsAny = false;
    for (const MappedFontEntry& font : fonts_) {
        if (font.dataObjectTriplets.empty()) continue;
        mapsAny = true;
        const auto group = make<TripletRepeatingGroup>();
        for (const Ref<CarriedTriplet>& triplet : CarriedTriplet::split(asBytes(font.dataObjectTriplets)))
            group->addTriplet(triplet);
        // The page's local id of the font, as a binary number.
        const auto reference = make<FQNTriplet>(FQNTriplet::DataObjectInternalResource,
                                                std::string(1, static_cast<char>(font.localId)).c_str());
        reference->setEBCDICTranslationEncoding(false);
        group->addTriplet(reference);
        map->addRepeatingGroup(group);
    }
    if (mapsAny) addChild(map);
}

void ActiveEnvironmentGroup::addMapPageOverlay() {
    _ao_logDebugInfo("wox::afp::ActiveEnvironmentGroup::addMapPageOverlay");
    if (overlays_.empty()) {
        _ao_logDebugInfo("\tNone of the overlay resource has been mapped");
        return;
    }
    const auto map = make<MapPageOverlay>();
    uint8_t localId = 0;
    for (const std::string& name : overlays_) {
        const auto group = make<TripletRepeatingGroup>();
        addName(*group, FQNTriplet::ResourceObjectReference, name.c_str());
        group->addTriplet(make<RLITriplet>(RLITriplet::PageOverlay, ++localId));
        map->addRepeatingGroup(group);
    }
    addChild(map);
}

std::optional<uint8_t> ActiveEnvironmentGroup::generateFontLocalId(ResFont* font) {
    _ao_logDebugInfo("wox::afp::ActiveEnvironmentGroup::generateFontLocalId");
    if (!font) {
        _ao_logDebugInfo("\tResFont = (NULL)");
        return std::nullopt;
    }
    const auto known =
        std::ranges::find_if(fonts_, [&](const MappedFontEntry& entry) { return matches(*font, entry); });
    if (known != fonts_.end() && !hasResourceNames(*font) && known->codedFontName)
        font->setCodedFontName(known->codedFontName.get());
    const uint8_t localId = known != fonts_.end() ? known->localId : mapFont(*font).localId;
    _ao_logDebugInfoVA("Local id = %d", localId);
    return localId;
}

MappedFontEntry& ActiveEnvironmentGroup::mapFont(ResFont& font) {
    if (fonts_.size() == kMostLocalIds) throwError(Error::AddingText, "A page cannot have more than 254 fonts");
    const bool bold = font.getWeight() == ResFont::Weight::Bold;
    if (font.isDataObject()) {
        font.setTranslationEncoding(ResFont::TranslationEncoding::None);
    } else if (hasResourceNames(font)) {
        font.setTranslationEncoding(ResFont::TranslationEncoding::EBCDIC);
    } else {
        font.setCharacterSetName(buildCharacterSetName(font.getName(), font.getSize(), bold, font.getItalic()).get());
        font.setCodePageName(font.getINICodePageName());
    }
    return fonts_.emplace_back(MappedFontEntry{
        .localId = static_cast<uint8_t>(fonts_.size() + 1),
        .codedFontName = font.getCodedFontName(),
        .characterSetName = font.getCharacterSetName(),
        .codePageName = font.getCodePageName(),
        .fontName = font.getName(),
        .bold = bold,
        .italic = font.getItalic(),
        .outline = font.getType() >= ResFont::Type::Outline && font.getType() <= ResFont::Type::CIDKeyedOutline,
        .size = font.getSize(),
        .rotation = font.getCharacterRotation(),
        .dataObjectTriplets = font.getDataObjectTriplets(),
    });
}

int ActiveEnvironmentGroup::generateOlyLocalId(IncludePageOverlay* overlay) {
    _ao_logDebugInfo("wox::afp::ActiveEnvironmentGroup::generateOlyLocalId");
    if (!overlay) return refuse("\tOverlay = (NULL)");
    if (isNullOrEmpty(overlay->getName()) || overlays_.size() == kMostLocalIds) return kRefused;
    overlays_.emplace_back(overlay->getName());
    return static_cast<int>(overlays_.size() - 1);
}

std::optional<MappedFontEntry> ActiveEnvironmentGroup::getNthMappedRes(uint8_t localId) const {
    _ao_logDebugInfo("wox::afp::ActiveEnvironmentGroup::getNthMappedRes");
    for (const MapCodedFont1* map : formatOneMaps_) {
        const MCF1RepeatingGroup* group = map->getRepeatingGroup(localId);
        if (!group) continue;
        return MappedFontEntry{
            .localId = localId,
            .codedFontName = group->getCodedFontName(),
            .characterSetName = group->getCharacterSetName(),
            .codePageName = group->getCodePageName(),
            .fontName = {},
            .rotation = static_cast<int16_t>(group->getCharacterRotation()),
            .dataObjectTriplets = {},
        };
    }
    return std::nullopt;
}

woxNullableText ActiveEnvironmentGroup::buildName(const char* fontName, float size, bool bold, bool italic) {
    _ao_logDebugInfo("wox::afp::ActiveEnvironmentGroup::buildName");
    if (!fontName || !(size > 0)) {
        _ao_logDebugInfoVA("\tNull font name or invalid font height (%f)", size);
        return {};
    }
    return formatText("00%c%d00%c0", typefaceLetter(fontName), 2 + 2 * bold + italic, sizeLetter(size));
}

woxNullableText ActiveEnvironmentGroup::buildCharacterSetName(const char* fontName, float size, bool bold,
                                                              bool italic) {
    return overlaid("C???00?0", buildName(fontName, size, bold, italic));
}

woxNullableText ActiveEnvironmentGroup::buildCodedFontName(const char* fontName, float size, bool bold, bool italic) {
    return overlaid("X???1E?2", buildName(fontName, size, bold, italic));
}

int ActiveEnvironmentGroup::detectCodePageType(char first, char second) {
    const auto secondIsIn = [&](std::string_view set) { return set.find(second) != std::string_view::npos; };
    if (second == '\0') return 2;
    switch (first) {
    case '3':
    case '8': return 1;
    case '5': return secondIsIn("1239D") ? 2 : 1;
    case '6': return secondIsIn("CE") ? 2 : 1;
    case '7': return secondIsIn("068CDE") ? 1 : 2;
    default: return 2;
    }
}

int ActiveEnvironmentGroup::write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) {
    _ao_logDebugInfoVA(
        "wox::afp::ActiveEnvironmentGroup::write( DataStream=%p, ControlFlags=%d, LastWrittenContext=%p )",
        static_cast<void*>(stream), toNumber(mode), static_cast<void*>(resumeAt));
    if (!stream) return refuse("Stream = (NULL)");
    addBeginActiveEnvironmentGroup();
    addMapCodedFont2();
    addMapPageOverlay();
    addMapDataResource();
    addChild(pageDescriptor_);
    if (!writesTextDescriptor_) textDescriptor_.reset();
    addChild(textDescriptor_);
    addEndActiveEnvironmentGroup();

    _ao_logInfo("Begin Active Environment Group");
    const int result = children_.write(stream, mode, nullptr, kRefused);
    _ao_logInfo("End Active Environment Group");
    return result;
}

}  // namespace wox::afp
