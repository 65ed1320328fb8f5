// The repeating groups: those of any field, those of Map Coded Font and Map Data Resource, and the triplets that only
// the last two carry.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Resources/woxMapCodedFont.h"
#include "core/DataStructures/woxSFIBlock/woxStructuredField.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"
#include "core/Parser/AFPParser/woxAFPParser.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxText.h"

namespace {

constexpr uint16_t kUTF16CCSID = 1200;
constexpr uint16_t kUTF16Encoding = 0x7200;
constexpr uint16_t kLargestFontSize = 0x7FFF;

/// A size in 1440ths of an inch, in tenths of a point.
int tenthsOfPoint(unsigned size) {
    return static_cast<int>(std::lround(size / 2.0));
}

/// Puts the field's read position at the end of a repeating group however the reading of the group ends, so that a
/// group whose triplets are cut, unknown or too long never shifts the groups behind it.
class GroupEnd {
public:
    GroupEnd(woxStructuredField& field, long length)
        : field_(field), end_(position(field) + static_cast<size_t>(std::max(length, 0L))) {}
    GroupEnd(const GroupEnd&) = delete;
    GroupEnd& operator=(const GroupEnd&) = delete;
    ~GroupEnd() { field_.setSFDataIndex(static_cast<uint32_t>(std::min(end_, field_.bytes().size()))); }

    bool isReached() const { return position(field_) >= end_; }

private:
    static size_t position(const woxStructuredField& field) {
        return field.bytes().size() - field.unreadBytes().size();
    }

    woxStructuredField& field_;
    size_t end_;
};

}  // namespace

/// What a group of Map Data Resource has had so far.
struct woxTripletParser::MDRContent {
    bool named = false;  ///< by an external name
    bool internallyNamed = false;
    bool classified = false;
    bool encoded = false;
    bool skippedUnknown = false;
};

void woxTripletParser::repeatedTriplets(TripletMask mandatory, TripletMask optional, int length,
                                        woxStructuredField* field) {
    initialize();
    if (!field) return;
    field_ = field;

    const GroupEnd end(*field, length);
    bool skippedUnknown = false;
    while (!end.isReached()) {
        if (!nextTriplet()) throwMessage(ErrorId::RepeatedTripletsUnreadable, field->getLastDataFileOffset());
        if (!triplet_->isValidTriplet()) {
            warnLineAndLog(logLevel_, "Invalid Triplet to process in woxTripletParser::repeatedTriplets()");
            skippedUnknown = true;
            continue;
        }
        const Reader* reader = commonReaderFor(triplet_->id());
        if (!reader) {
            warnIllegalTriplet();
            skippedUnknown = true;
            continue;
        }
        runReader(*reader, mandatory, optional);
    }
    // An unknown triplet may have been the one that is missing.
    if (mandatory != TripletMask::None && !skippedUnknown) {
        log("Missing triplet: 0x%x", toNumber(mandatory));
        raiseMissingTriplet();
    }
}

// ---- Map Coded Font

void woxTripletParser::MCF_Triplets(TripletMask mandatory, TripletMask optional, long length, woxStructuredField* field,
                                    woxMapCodedFont* entry) {
    using enum TripletId;
    using M = TripletMask;
    using P = woxTripletParser;
    static constexpr Reader kReaders[] = {
        {CodedGraphicCharacterSetGlobalId, M::CharacterSetId, &P::codedGraphicCharacterSetGlobalIdentifierTriplet},
        {FullyQualifiedName, M::Name, &P::MCFFullyQualifiedNameTriplet},
        {TextOrientation, M::TextOrientation, &P::MCFTextOrientationTriplet},
        {FontDescriptorSpecification, M::FontDescriptor, &P::MCFFontDescriptorSpecificationTriplet},
        {FontCodedGraphicCharacterSetGlobalId, M::FontCharacterSetId,
         &P::MCFFontCodedGraphicCharacterSetGlobalIdTriplet},
        {ResourceLocalId, M::ResourceLocalId, &P::MCFResourceLocalIdentifierTriplet},
        {ResourceSectionNumber, M::SectionNumber, &P::MCFResourceSectionNumberTriplet},
        {CharacterRotation, M::CharacterRotation, &P::MCFCharacterRotationTriplet},
        {EncodingSchemeId, M::EncodingScheme, &P::MCFEncodingSchemeIDTriplet},
        {FontHorizontalScaleFactor, M::FontScale, &P::MCFFontHorizontalScaleTriplet},
    };

    initialize();
    if (!entry) throwMessage(ErrorId::NullMapCodedFont);
    codedFont_ = entry;
    entry->clear();
    if (!field) return;
    field_ = field;

    const GroupEnd end(*field, length);
    bool skippedUnknown = false;
    while (!end.isReached()) {
        if (!nextTriplet()) {
            warnLineAndLog(logLevel_, "No Triplet to process in MCF_Triplets()");
            return;
        }
        if (!triplet_->isValidTriplet()) {
            warnLineAndLog(logLevel_, "Invalid Triplet to process in MCF_Triplets()");
            skippedUnknown = true;
            continue;
        }
        const Reader* reader = findReader(kReaders, triplet_->id());
        if (!reader) {
            warnIllegalTriplet();
            warnUnexpectedTriplet();
            continue;
        }
        runReader(*reader, mandatory, optional);
    }
    if (mandatory != TripletMask::None && !skippedUnknown) raiseMissingTriplet();
}

void woxTripletParser::MCFFullyQualifiedNameTriplet() {
    validateIDAndLength(TripletId::FullyQualifiedName, 5, 254, "MCF Fully Qualified Name");
    const auto type = static_cast<FQNType>(data_.u8());
    lastNameType_ = type;
    const uint8_t format = data_.u8();
    if (!logMeaning("FQN format", format, {{0x00, "character string"}, {0x10, "OID"}, {0x20, "URL"}})) {
        log("Warning! Invalid FQNFormat (0x%02X)", format);
    }
    if (type == FQNType::ResourceObject) {
        globalResourceIdentifier();
        return;
    }

    const woxByteSpan bytes = data_.rest();
    data_.skip(bytes.size());
    std::string name = woxUtils::XlateData(bytes);
    name = std::string(trimmed(name, woxString::kWhiteSpace));
    log("FQN type 0x%02X: %s", toNumber(type), name.c_str());
    if (!codedFont_) return;
    switch (type) {
    case FQNType::FontFamily: codedFont_->setFontFamilyName(name.c_str()); break;
    case FQNType::FontTypeface: codedFont_->setFontTypeFaceName(name.c_str()); break;
    case FQNType::CodePage: codedFont_->setCodePageNameReference(name.c_str()); break;
    case FQNType::CharacterSet: codedFont_->setFontCharacterSetNameReference(name.c_str()); break;
    case FQNType::CodedFont: codedFont_->setCodedFontNameReference(name.c_str()); break;
    default: warnInvalidNameType(type);
    }
}

void woxTripletParser::globalResourceIdentifier() {
    constexpr size_t kIdentifierSize = 8;
    if (data_.remaining() < kIdentifierSize) {
        log("Fully Qunalified Name is less than eight bytes %d", static_cast<int>(data_.remaining()));
        return;
    }
    const uint16_t gcsgid = data_.u16();
    const uint16_t cpgid = data_.u16();
    const uint16_t fgid = data_.u16();
    const uint16_t size = data_.u16();
    log("Global resource identifier: GCSGID %u, CPGID %u, FGID %u, horizontal size %u", gcsgid, cpgid, fgid, size);
    if (!codedFont_) return;
    codedFont_->setFontWidth(tenthsOfPoint(size));
    codedFont_->setCPGID(std::to_string(cpgid).c_str());
    codedFont_->setFGID(std::to_string(fgid).c_str());
    codedFont_->setGCSGID(std::to_string(gcsgid).c_str());
}

void woxTripletParser::MCFTextOrientationTriplet() {
    validateIDAndLength(TripletId::TextOrientation, 6, "Text Orientation");
    readRotation("Character (I-axis) orientation");
    readRotation("Line (B-axis) orientation");
}

void woxTripletParser::MCFFontDescriptorSpecificationTriplet() {
    validateIDAndLength(TripletId::FontDescriptorSpecification, 9, 20, "Font Descriptor Specification");
    static constexpr const char* kWeights[] = {"ultra-light", "extra-light", "light",      "semi-light", "medium",
                                               "semi-bold",   "bold",        "extra-bold", "ultra-bold"};
    static constexpr const char* kWidths[] = {"ultra-condensed", "extra-condensed", "condensed",
                                              "semi-condensed",  "medium",          "semi-expanded",
                                              "expanded",        "extra-expanded",  "ultra-expanded"};
    const auto logClass = [this](const char* label, uint8_t value, const char* const(&names)[9]) {
        if (value >= 1 && value <= 9) {
            log("%s: %u (%s)", label, value, names[value - 1]);
        } else {
            log("%s: %u is invalid", label, value);
        }
    };
    const auto logSize = [this](const char* label, uint16_t size) {
        log(size > kLargestFontSize ? "%s: 0x%04X is invalid" : "%s: %u", label, size);
    };
    constexpr size_t kReservedSize = 10;

    if (data_.atEnd()) return;
    const uint8_t weight = data_.u8();
    logClass("Weight class", weight, kWeights);
    if (codedFont_) codedFont_->setFontThickness(weight);

    if (data_.atEnd()) return;
    const uint8_t width = data_.u8();
    logClass("Width class", width, kWidths);
    if (codedFont_) codedFont_->setWidthToHeightRatio(width);

    if (data_.remaining() < 2) return;
    const uint16_t height = data_.u16();
    logSize("Vertical font size", height);
    if (codedFont_) codedFont_->setFontHeight(tenthsOfPoint(height));

    if (data_.remaining() < 2) return;
    const uint16_t horizontal = data_.u16();
    logSize("Horizontal font size", horizontal);
    // A global resource identifier gives the width that counts.
    if (codedFont_ && codedFont_->getFontWidth() == 0) codedFont_->setFontWidth(tenthsOfPoint(horizontal));

    if (data_.atEnd()) return;
    const uint8_t design = data_.u8();
    log("Design flags: 0x%02X", design);
    if (codedFont_) codedFont_->setFontDsFlags(design);

    data_.skip(std::min(data_.remaining(), kReservedSize));
    if (data_.atEnd()) return;
    const uint8_t usage = data_.u8();
    log("Usage flags: 0x%02X", usage);
    if (codedFont_) codedFont_->setFontEnvironFlags(usage);
}

void woxTripletParser::MCFFontCodedGraphicCharacterSetGlobalIdTriplet() {
    validateIDAndLength(TripletId::FontCodedGraphicCharacterSetGlobalId, 6, "Font CGCSGID");
    const uint16_t first = data_.u16();
    const uint16_t second = data_.u16();
    log("Font CGCSGID: 0x%04X, 0x%04X", first, second);
    if (!dataResource_) return;
    if (first != 0) dataResource_->gcsgid = first;
    dataResource_->codePageOrCCSID = second;
}

void woxTripletParser::MCFResourceLocalIdentifierTriplet() {
    validateIDAndLength(TripletId::ResourceLocalId, 4, "MCF Resource Local Identifier");
    const uint8_t type = data_.u8();
    const uint8_t localId = data_.u8();
    if (codedFont_) codedFont_->setResourceLocalID(localId);
    log("Resource local ID: 0x%02X", localId);
    if (!logResourceType(type)) {
        log("Invalid resource type: 0x%02X", type);
        throwMessage(ErrorId::IllegalMcfResourceType, field_->getLastDataFileOffset());
    }
}

void woxTripletParser::MCFResourceSectionNumberTriplet() {
    validateIDAndLength(TripletId::ResourceSectionNumber, 3, "Resource Section Number");
    log("Resource section number: 0x%02X", data_.u8());
}

void woxTripletParser::MCFCharacterRotationTriplet() {
    validateIDAndLength(TripletId::CharacterRotation, 4, "Character Rotation");
    const int degrees = readRotation("Character rotation");
    if (codedFont_) codedFont_->setCharRot(static_cast<uint16_t>(std::max(degrees, 0)));
}

int woxTripletParser::readRotation(const char* label) {
    const uint16_t code = data_.u16();
    const int degrees = woxAFPParser::getAngleInDegress(code);
    if (degrees == woxAFPParser::kIllegalAngle) {
        warnLineAndLog(logLevel_, "Warning! Invalid Character Rotation: 0x%x", code);
    } else {
        log("%s: %d degrees", label, degrees);
    }
    return degrees;
}

void woxTripletParser::MCFEncodingSchemeIDTriplet() {
    validateIDAndLength(TripletId::EncodingSchemeId, 4, 6, "Encoding Scheme ID");
    if (data_.remaining() < 2) {
        log(" Warning! Missing mandatory field (Encoding Scheme identifier for code page)");
        return;
    }
    const uint16_t codePage = data_.u16();
    logEncodingScheme("Encoding scheme for code page", codePage);
    if (codedFont_) codedFont_->setEncodingSchemeForCodePage(codePage);
    if (dataResource_) dataResource_->codePageEncodingScheme = codePage;

    if (data_.remaining() < 2) return;
    const uint16_t userData = data_.u16();
    logEncodingScheme("Encoding scheme for user data", userData);
    if (codedFont_) codedFont_->setEncodingSchemeForUserData(userData);
    if (dataResource_) dataResource_->userDataEncodingScheme = userData;
}

void woxTripletParser::logEncodingScheme(const char* label, uint16_t scheme) const {
    if (!isLogging()) return;
    static constexpr Meaning kSchemes[] = {{0x0, "presentation-environment default"},
                                           {0x2, "IBM-PC data"},
                                           {0x3, "IBM-PC display"},
                                           {0x6, "EBCDIC"},
                                           {0x7, "UTF-16"},
                                           {0x8, "Unicode"}};
    static constexpr Meaning kWidths[] = {
        {0x0, "default"}, {0x1, "single-byte"}, {0x2, "double-byte"}, {0x8, "UTF-n variable"}};
    static constexpr Meaning kExtensions[] = {{0x00, "none"}, {0x07, "UTF-8"}};
    const auto meaning = [](std::span<const Meaning> meanings, unsigned code) {
        const auto found = std::ranges::find(meanings, code, &Meaning::code);
        return found == meanings.end() ? "reserved" : found->text;
    };
    log("%s: 0x%04X (encoding scheme: %s, bytes per code point: %s, code extension method: %s)", label, scheme,
        meaning(kSchemes, scheme >> 12), meaning(kWidths, scheme >> 8 & 0xF), meaning(kExtensions, scheme & 0xFF));
}

void woxTripletParser::MCFFontHorizontalScaleTriplet() {
    validateIDAndLength(TripletId::FontHorizontalScaleFactor, 4, "Font Horizontal Scale Factor");
    const uint16_t scale = data_.u16();
    log("Font horizontal scale factor: %u", scale);
    // Without a height from a Font Descriptor Specification before it, there is nothing to scale.
    if (!codedFont_ || codedFont_->getFontHeight() == 0) return;
    codedFont_->setFontHorizontalScaleFactor(static_cast<float>(tenthsOfPoint(scale)) /
                                             static_cast<float>(codedFont_->getFontHeight()));
}

// ---- Map Data Resource

void woxTripletParser::parseMDRRepeatingTriplets(uint16_t length, woxStructuredField* field,
                                                 _wox_MDRRepeatingGroup* group, uint8_t context) {
    if (length == 0 || !field || !group) return;
    initialize();
    field_ = field;
    group->reset();
    dataResource_ = group;
    const woxScopeExit detach([this] { dataResource_ = nullptr; });

    MDRContent content;
    {
        const GroupEnd end(*field, length);
        while (!end.isReached()) {
            if (!nextTriplet()) throwMessage(ErrorId::RepeatedTripletsUnreadable, field->getLastDataFileOffset());
            if (!readMDRTriplet(content)) content.skippedUnknown = true;
        }
    }

    // A CCSID of 1200 says UTF-16 text, with or without an Encoding Scheme ID: it names no character set.
    if (group->gcsgid == 0 && group->codePageOrCCSID == kUTF16CCSID) {
        if (!content.encoded) group->userDataEncodingScheme = kUTF16Encoding;
        group->codePageOrCCSID = 0;
    }
    // An unknown triplet may have been the one that is missing.
    if (!content.skippedUnknown && !isMDRGroupComplete(content, context)) raiseMissingTriplet();
}

bool woxTripletParser::readMDRTriplet(MDRContent& content) {
    using enum TripletId;
    using M = TripletMask;
    using P = woxTripletParser;
    static constexpr Reader kReaders[] = {
        {CodedGraphicCharacterSetGlobalId, M::None, &P::codedGraphicCharacterSetGlobalIdentifierTriplet},
        {FullyQualifiedName, M::None, &P::fullyQualifiedNameTriplet},
        {ObjectClassification, M::None, &P::objectClassification},
        {ObjectOffset, M::None, &P::objectOffsetTriplet},
        {FontCodedGraphicCharacterSetGlobalId, M::None, &P::MCFFontCodedGraphicCharacterSetGlobalIdTriplet},
        {EncodingSchemeId, M::None, &P::MCFEncodingSchemeIDTriplet},
        {DataObjectFontDescriptor, M::None, &P::dataObjectFontDescriptorTriplet},
        {LocaleSelector, M::None, &P::localeSelectorTriplet},
        {ColorManagementResourceDescriptor, M::None, &P::colorManagementResourceDescriptorTriplet},
    };

    if (!triplet_->isValidTriplet()) {
        warnLineAndLog(logLevel_, "Invalid Triplet to process in Map Data Resource repeating group of triplets");
        return false;
    }
    const Reader* reader = findReader(kReaders, triplet_->id());
    if (!reader) {
        warnLineAndLog(logLevel_, "Warning! Illegal Triplet: 0x%02X", triplet_->getTripletID());
        return false;
    }
    (this->*reader->read)();

    switch (triplet_->id()) {
    case FullyQualifiedName:
        if (lastNameType_ == FQNType::ResourceObject || lastNameType_ == FQNType::OtherObjectData ||
            lastNameType_ == FQNType::ExternalResource) {
            dataResource_->referenceType = lastNameType_;
            content.named = true;
        } else if (lastNameType_ == FQNType::InternalResource) {
            content.internallyNamed = true;
        }
        break;
    case ObjectClassification: content.classified = true; break;
    case EncodingSchemeId: content.encoded = true; break;
    default: break;
    }
    return true;
}

bool woxTripletParser::isMDRGroupComplete(const MDRContent& content, uint8_t context) const {
    constexpr uint8_t kFirstFontContext = 1;
    constexpr uint8_t kLastFontContext = 3;
    const _wox_MDRRepeatingGroup& group = *dataResource_;
    bool complete = true;
    if (!content.named) {
        log("Missing mandatory Fully Qualified Name Triplet (of type X'84' or X'CE' or X'DE') in Map Data Resource "
            "repeating group");
        complete = false;
    }
    const bool external =
        group.referenceType == FQNType::OtherObjectData || group.referenceType == FQNType::ExternalResource;
    if (content.named && external && !content.classified) {
        log("Missing mandatory Object Classification Triplet in Map Data Resource repeating group");
        complete = false;
    }
    if (group.referenceType == FQNType::ExternalResource && !content.internallyNamed &&
        group.objectClass == _wox_MDRRepeatingGroup::kDataObjectFontClass && context >= kFirstFontContext &&
        context <= kLastFontContext) {
        log("Missing mandatory Fully Qualified Name Triplet (of type X'BE') in Map Data Resource repeating group");
        complete = false;
    }
    return complete;
}

void woxTripletParser::dataObjectFontDescriptorTriplet() {
    validateIDAndLength(TripletId::DataObjectFontDescriptor, 16, "Data Object Font Descriptor");
    _wox_MDRRepeatingGroup& group = *dataResource_;
    group.fontFlags = data_.u8();
    group.fontTechnology = data_.u8();
    group.verticalFontSize = data_.u16();
    group.horizontalScaleFactor = data_.u16();
    group.characterRotation = data_.u16();
    group.encodingEnvironment = data_.u16();
    group.encodingIdentifier = data_.u16();
    if (!isLogging()) return;

    constexpr uint8_t kMICR = 0x80;
    constexpr uint8_t kSearchAnywhere = 0x40;
    constexpr uint8_t kTrueType = 0x20;
    log("Font flags: 0x%02X%s%s", group.fontFlags, group.fontFlags & kMICR ? " (MICR printing)" : "",
        group.fontFlags & kSearchAnywhere ? " (may be searched outside the inline resource group)" : "");
    log("Font technology: 0x%02X%s", group.fontTechnology,
        group.fontTechnology == kTrueType ? " (TrueType/OpenType)" : "");
    log("Vertical font size: %u", group.verticalFontSize);
    log("Horizontal scale factor: %u", group.horizontalScaleFactor);
    log("Character rotation: %d degrees", woxAFPParser::getAngleInDegress(group.characterRotation));
    log("Encoding environment: %u%s", group.encodingEnvironment, group.encodingEnvironment == 3 ? " (Microsoft)" : "");
    log("Encoding identifier: %u%s", group.encodingIdentifier,
        group.encodingEnvironment == 3 && group.encodingIdentifier == 1 ? " (Unicode)" : "");
}

void woxTripletParser::localeSelectorTriplet() {
    validateIDAndLength(TripletId::LocaleSelector, 36, 254, "Locale Selector");
    log("Locale Selector triplet present");
}

void woxTripletParser::colorManagementResourceDescriptorTriplet() {
    validateIDAndLength(TripletId::ColorManagementResourceDescriptor, 5, "Color Management Resource Descriptor");
    if (const uint8_t reserved = data_.u8()) log(" Warning! Invalid reserved byte value (0x%02X)", reserved);
    const uint8_t mode = data_.u8();
    if (!logMeaning("Processing mode", mode, {{1, "audit"}, {2, "instruction"}, {3, "link"}})) {
        log("Processing mode: 0x%02X is invalid", mode);
    }
    const uint8_t scope = data_.u8();
    if (!logMeaning("Scope", scope,
                    {{1, "data object"},
                     {2, "page or overlay"},
                     {3, "document"},
                     {4, "print file"},
                     {5, "page or sheet group"}})) {
        log("Scope: 0x%02X is invalid", scope);
    }
}
