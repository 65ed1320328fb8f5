#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Fonts/woxFileFontMapper.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Resources/woxMapCodedFont.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/Parser/AFPParser/Document/woxAEGParser.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"
#include "deplibs/wox/common/woxText.h"

// The fonts that an environment group maps to local ids.

namespace {

/// The font mapper writes a code page name of up to eight characters and its end.
constexpr size_t kCodePageNameSize = 9;

constexpr char kDefaultCharacterSet[] = "C0H20000";
constexpr int kNoFontId = 255;
constexpr size_t kCodePageDigits = 6;
constexpr std::string_view kTrueTypeObjectId = "06072B120004010133";

const woxMappingDef& mappingDef() {
    return *woxGlobalDSPool::getSingleton()->getMappingDef();
}

std::string firstEight(const char* name) {
    return std::string(name).substr(0, kFieldNameSize);
}

/// "T1" and the last six digits of the code page id, as 500 gives T1000500.
std::string defaultCodePageName(const std::string& cpgid) {
    std::string digits = cpgid.size() > kCodePageDigits ? cpgid.substr(cpgid.size() - kCodePageDigits) : cpgid;
    digits.insert(0, kCodePageDigits - digits.size(), '0');
    return "T1" + digits;
}

std::string codePageNameFor(const std::string& cpgid) {
    woxGlobalDSPool& pool = *woxGlobalDSPool::getSingleton();
    if (pool.isInstanceCreated(woxGlobalDSPool::DS_FILE_FONT_MAPPER)) {
        char mapped[kCodePageNameSize] = {};
        if (pool.getFileFontMapper()->getCodePageNameFromCPGID(cpgid.c_str(), mapped)) return mapped;
    }
    std::string name = defaultCodePageName(cpgid);
    warnLineAndLog(LogFlag::Detail, "Using default codepage %s", name.c_str());
    return name;
}

/// The character set of a font that is named only by its global id.
std::string fgidCharacterSet(const char* gcsgid, const char* fgid) {
    const woxMappingDef& mapping = mappingDef();
    const char* name = mapping.getCharSetNamefromGCSGID(gcsgid, fgid);
    if (!name) name = mapping.getCharSetNamefromGCSGID(gcsgid, nullptr);
    if (!name) name = mapping.getCharSetNamefromGCSGID("DEFAULT", fgid);
    if (!name) name = mapping.getCharSetNamefromGCSGID(kNoFontId, kNoFontId);
    return firstEight(name ? name : kDefaultCharacterSet);
}

/// In 1/720 inch, as the width is. Outline fonts are given by their width, and most others by their height.
int fontHeight(const woxMapCodedFont& entry) {
    constexpr uint8_t kMultiplyByThree = 0x04;
    const double width = entry.getFontWidth();
    const double byRatio = width * 1000 / 600;
    double height = 0;
    if (entry.getFontDsFlags() != 0) {
        height = entry.getFontDsFlags() & kMultiplyByThree ? 3 * width : byRatio;
    } else {
        const int fgid = std::atoi(orEmpty(entry.getFGID()));
        const bool byThree = (fgid >= 750 && fgid <= 3839) || fgid >= 4096;
        height = byThree ? 3 * width : byRatio;
    }
    return static_cast<int>(std::round(height));
}

/// The size in the name: a digit for 10 to 99 points, a letter for 110 to 369, else 0.
char sizeCharacter(int height) {
    const int tenths = height / 10;
    if (tenths >= 1 && tenths <= 9) return static_cast<char>('0' + tenths);
    if (tenths >= 11 && tenths <= 36) return static_cast<char>('A' + tenths - 11);
    return '0';
}

std::string fgidFontName(woxMapCodedFont& entry) {
    std::string name = fgidCharacterSet(entry.getGCSGID(), entry.getFGID());
    entry.setFontHeight(fontHeight(entry));
    name.resize(kFieldNameSize, '0');
    name[6] = sizeCharacter(entry.getFontHeight());
    name[7] = '0';
    return name;
}

const char* nullIfEmpty(const std::string& text) {
    return text.empty() ? nullptr : text.c_str();
}

void logRotation(uint16_t rotation) {
    const int degrees = woxAFPParser::getAngleInDegress(rotation);
    if (degrees == woxAFPParser::kIllegalAngle) {
        logLine(LogFlag::Content, "Warning! Illegal Value for Character Rotation : 0x%x", rotation);
    } else {
        logLine(LogFlag::Content, "Character Rotation : %d degrees", degrees);
    }
}

}  // namespace

bool woxAEGParser::takesFonts() const {
    return media_ && media_->isMODCA();
}

void woxAEGParser::addFont(std::unique_ptr<woxMappedRes> font) {
    if (!takesFonts()) return;
    const woxMapCodedFont* entry = font->getMapCodedFont();
    if (entry && settings().getOutputFormat() == OutputFormat::ASCII) {
        media_->setMinFontValues(entry->getFontWidth(), entry->getFontHeight());
    }
    media_->addMappedRes(std::move(font));
}

void woxAEGParser::mapCodedFontFormat2() {
    logStructuredField("MCF-2", "Map Coded Font Format 2");
    if (hasAny(settings().getOutputFormat(), OutputFormat::AFP)) {
        woxBytes& stored = mapCodedFontFields_.emplace_back(encodeField(field()));
        stored.erase(stored.begin());
    }
    woxTripletParser& parser = triplets();
    const woxTripletParser::LogLevelScope details(parser, LogFlag::Content);
    readRepeatingGroups([&](int length) {
        logLine(LogFlag::Content, "Repeating group length: 0x%x", length + kGroupLengthSize);
        auto entry = std::make_unique<woxMapCodedFont>();
        parser.MCF_Triplets(TripletMask::Name, TripletMask::CodedFontGroup, length, &field(), entry.get());
        parser.setReplaceFirstGID(nullptr);

        if (!isNullOrEmpty(entry->getCPGID())) {
            entry->setCodePageNameReference(codePageNameFor(entry->getCPGID()).c_str());
        }
        std::string name;
        for (const char* candidate : {entry->getCodedFontReference(), entry->getCodedFontNameReference(),
                                      entry->getFontCharacterSetNameReference()}) {
            if (!isNullOrEmpty(candidate)) {
                name = candidate;
                break;
            }
        }
        const bool byFontId = name.empty() && !isNullOrEmpty(entry->getFGID());
        if (byFontId) {
            name = fgidFontName(*entry);
            entry->setFontCharacterSetNameReference(name.c_str());
        }

        auto font =
            std::make_unique<woxMappedRes>(entry->getResourceLocalID(), woxRes::ResType::Font, nullIfEmpty(name));
        font->setFGIDFont(byFontId);
        font->setMapCodedFont(std::move(entry));
        addFont(std::move(font));
    });
}

void woxAEGParser::mapCodedFontFormat1() {
    constexpr uint8_t kGroupWithRotation = 0x1E;
    logStructuredField("MCF-1", "Map Coded Font Format 1");
    if (!media_) {
        logLine(LogFlag::Detail, "Warning! NULL media object in mapCodedFontFormat1.");
    } else if (!media_->isMODCA()) {
        logLine(LogFlag::Detail, "Warning! Method mapCodedFontFormat1 cannot process non PTOCA media");
    }

    const uint8_t groupLength = field().getByte();
    logLine(LogFlag::Detail, "Length of repeating group : (rglength) 0x%02x ", groupLength);
    if (field().getShort() != 0) logLine(LogFlag::Detail, "Warning! Illegal reserved Bytes");
    if (field().getByte() != 0) logLine(LogFlag::Detail, "Warning! Illegal reserved byte");
    while (field().getAvailableBytes() > 0) {
        const int before = field().getAvailableBytes();
        mapCodedFontFormat1Group(groupLength == kGroupWithRotation);
        // A longer group may hold more than this format knows of.
        const int unread = groupLength - (before - field().getAvailableBytes());
        if (unread > 0) field().skipBytes(std::min(unread, field().getAvailableBytes()));
    }
}

void woxAEGParser::mapCodedFontFormat1Group(bool hasRotation) {
    constexpr uint8_t kFirstDoubleByteSection = 0x41;
    constexpr uint8_t kLastDoubleByteSection = 0xFE;
    const uint8_t localId = field().getByte();
    logLine(LogFlag::Content, "Coded font local id : %d", localId);
    field().getByte();
    const uint8_t section = field().getByte();
    if (section == 0) {
        logLine(LogFlag::Content, "Single-byte coded font ");
    } else if (section >= kFirstDoubleByteSection && section <= kLastDoubleByteSection) {
        logLine(LogFlag::Content, "Double-byte coded font ");
    } else {
        logLineAt(LogFlag::Content, field().getLastDataFileOffset(), "Illegal value at 0x%X", section);
    }
    field().getByte();

    const auto readName = [this](const char* missing) {
        std::string name = readFieldName(field());
        if (name.empty()) logLine(LogFlag::Content, "%s", missing);
        return name;
    };
    const std::string codedFont = readName("Warning! NULL CodedFont Name");
    const std::string codePage = readName("Warning! NULL CodePage Name");
    const std::string characterSet = readName("Warning! NULL Character set Name");
    if (hasRotation) logRotation(field().getShort());

    auto entry = std::make_unique<woxMapCodedFont>();
    entry->setResourceLocalID(localId);
    entry->setCodedFontNameReference(nullIfEmpty(codedFont));
    entry->setCodePageNameReference(nullIfEmpty(codePage));
    entry->setFontCharacterSetNameReference(nullIfEmpty(characterSet));
    auto font = std::make_unique<woxMappedRes>(localId, woxRes::ResType::Font,
                                               codedFont.empty() ? characterSet.c_str() : codedFont.c_str());
    font->setMapCodedFont(std::move(entry));
    if (takesFonts()) media_->addMappedRes(std::move(font));
}

void woxAEGParser::mapDataResource() {
    constexpr uint8_t kInGroup = 1;
    logStructuredField("MDR", "Map Data Resource");
    _wox_MDRRepeatingGroup group;
    int count = 0;
    while (field().getAvailableBytes() > 1) {
        const uint16_t length = field().getShort();
        logLine(LogFlag::Detail, "Repeating group: %d", ++count);
        const uint16_t triplets = length > kGroupLengthSize ? length - kGroupLengthSize : 0;
        const woxByteSpan groupTriplets = clampedSpan(field().unreadBytes(), 0, triplets);
        // A group of an unknown kind of object is passed over, and the others still count.
        if (!handleIfClassified(
                [&] { this->triplets().parseMDRRepeatingTriplets(triplets, &field(), &group, kInGroup); })) {
            continue;
        }
        if (group.referenceType == FQNType::ExternalResource && group.objectIdentifier.starts_with(kTrueTypeObjectId) &&
            !group.externalName.empty() && takesFonts()) {
            addDataObjectFont(group, groupTriplets);
        }
    }
}

namespace {

// The triplets of a Map Data Resource group but the one that names its local id, which the AFP output gives anew.
std::string withoutLocalId(woxByteSpan triplets) {
    constexpr size_t kHeaderSize = 2;
    std::string kept;
    for (size_t at = 0; at + kHeaderSize <= triplets.size();) {
        const size_t length = triplets[at];
        if (length < kHeaderSize || at + length > triplets.size()) break;
        const woxByteSpan triplet = triplets.subspan(at, length);
        const bool namesLocalId = triplet[1] == static_cast<uint8_t>(TripletId::FullyQualifiedName) && length > 2 &&
                                  triplet[2] == static_cast<uint8_t>(FQNType::InternalResource);
        if (!namesLocalId) kept += asText(triplet);
        at += length;
    }
    return kept;
}

}  // namespace

void woxAEGParser::addDataObjectFont(const _wox_MDRRepeatingGroup& group, woxByteSpan triplets) {
    auto entry = std::make_unique<woxMapCodedFont>();
    entry->setDataObject(true);
    entry->setDataObjectTriplets(withoutLocalId(triplets));
    entry->setEncodingSchemeForCodePage(group.codePageEncodingScheme);
    entry->setEncodingSchemeForUserData(group.userDataEncodingScheme);
    entry->setFontWidth(group.horizontalScaleFactor / 2);
    entry->setFontHeight(group.verticalFontSize / 2);
    entry->setFontTypeFaceName(group.externalName.c_str());

    uint16_t gcsgid = group.gcsgid;
    uint16_t cpgid = group.codePageOrCCSID;
    if (gcsgid == 0 && cpgid != 0) gcsgid = std::exchange(cpgid, 0);

    std::string characterSet;
    if (gcsgid != 0) {
        const std::string id = std::to_string(gcsgid);
        entry->setGCSGID(id.c_str());
        const char* name = mappingDef().getCharSetNamefromGCSGID(id.c_str(), nullptr);
        if (!name) name = mappingDef().getCharSetNamefromGCSGID(kNoFontId, kNoFontId);
        characterSet = firstEight(name ? name : kDefaultCharacterSet);
        entry->setFontCharacterSetNameReference(characterSet.c_str());
    }
    if (gcsgid != 0 && cpgid != 0) {
        const std::string id = std::to_string(cpgid);
        entry->setCPGID(id.c_str());
        entry->setCodePageNameReference(defaultCodePageName(id).c_str());
    } else if (!group.codePageName.empty()) {
        entry->setCodePageNameReference(group.codePageName.c_str());
    }

    const auto localId = static_cast<uint8_t>(std::atoi(group.internalReference.c_str()));
    entry->setResourceLocalID(localId);
    entry->setCharRot(group.characterRotation);
    auto font = std::make_unique<woxMappedRes>(localId, woxRes::ResType::Font, nullIfEmpty(characterSet));
    font->setMapCodedFont(std::move(entry));
    addFont(std::move(font));
}
