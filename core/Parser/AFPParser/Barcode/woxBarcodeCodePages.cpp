#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Barcode/woxBarcodeObject.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxFileFontMapper.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Resources/woxMapCodedFont.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/Parser/AFPParser/Barcode/woxBarcodeParser.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"
#include "deplibs/wox/common/woxText.h"

namespace {

/// The font mapper writes a code page name of up to eight characters and its end.
constexpr size_t kCodePageNameSize = 9;

using CodePageTable = std::array<uint8_t, 256>;

constexpr int kLatin1CodePage = 500;
constexpr int kUPCCodePage = 893;
constexpr int kCode128CodePage = 1303;

// The tables that serve when the code page directory has no file for the CPGID. They are not what iconv gives: they
// are what bar codes have always been read with here, control bytes and all.

constexpr CodePageTable kCP500Table = {
    0x00, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x00, 0x00, 0x00,
    0x00, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x00, 0x00, 0x00, 0x20, 0x00,
    0x00, 0xB7, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x20, 0x20,
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0xA0, 0xE2, 0xE4, 0xE0, 0xE1, 0xE3, 0xE5, 0xE7, 0xF1, 0x5B, 0x2E,
    0x3C, 0x28, 0x2B, 0x21, 0x26, 0xE9, 0xEA, 0xEB, 0xE8, 0xED, 0xEE, 0xEF, 0xEC, 0xDF, 0x5D, 0x24, 0x2A, 0x29, 0x3B,
    0x5E, 0x2D, 0x2F, 0xC2, 0xC4, 0xC0, 0xC1, 0xC3, 0xC5, 0xC7, 0xD1, 0xA6, 0x2C, 0x25, 0x5F, 0x3E, 0x3F, 0xF8, 0xC9,
    0xCA, 0xCB, 0xC8, 0xCD, 0xCE, 0xCF, 0xCC, 0x60, 0x3A, 0x23, 0x40, 0x27, 0x3D, 0x22, 0xD8, 0x61, 0x62, 0x63, 0x64,
    0x65, 0x66, 0x67, 0x68, 0x69, 0xAB, 0xBB, 0xF0, 0xFD, 0xFE, 0xB1, 0xB0, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70,
    0x71, 0x72, 0xAA, 0xBA, 0xE6, 0xB8, 0xC6, 0xA4, 0xB5, 0x7E, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0xA1,
    0xBF, 0xD0, 0xDD, 0xDE, 0xAE, 0xA2, 0xA3, 0xA5, 0x00, 0xA9, 0xA7, 0xB6, 0xBC, 0xBD, 0xBE, 0xAC, 0x7C, 0xAF, 0xA8,
    0xB4, 0xD7, 0x7B, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0xAD, 0xF4, 0xF6, 0xF2, 0xF3, 0xF5, 0x7D,
    0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0xB9, 0xFB, 0xFC, 0xF9, 0xFA, 0xFF, 0x5C, 0xF7, 0x53, 0x54,
    0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0xB2, 0xD4, 0xD6, 0xD2, 0xD3, 0xD5, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36,
    0x37, 0x38, 0x39, 0xB3, 0xDB, 0xDC, 0xD9, 0xDA, 0x20,
};

constexpr CodePageTable kCP893Table = {
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x84, 0x20, 0x20, 0x20, 0x86, 0x20, 0x20, 0x5B, 0x2E,
    0x3C, 0x28, 0x2B, 0x21, 0x26, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0xE1, 0x5D, 0x24, 0x2A, 0x29, 0x3B,
    0x9B, 0x2D, 0x2F, 0x20, 0x8E, 0x20, 0x20, 0x20, 0x8F, 0x20, 0xA5, 0x20, 0x2C, 0x25, 0xA9, 0x3E, 0x3F, 0xA6, 0x20,
    0x20, 0x20, 0x20, 0x20, 0x5F, 0x18, 0x20, 0x60, 0x3A, 0x23, 0x40, 0x27, 0x3D, 0x22, 0xA7, 0x61, 0x62, 0x63, 0x64,
    0x65, 0x66, 0x67, 0x68, 0x69, 0x20, 0x20, 0x20, 0x20, 0xB9, 0xBA, 0x20, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70,
    0x71, 0x72, 0x20, 0x20, 0x91, 0xF7, 0x92, 0xCF, 0x20, 0x7E, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x20,
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x9C, 0x9D, 0x20, 0x20, 0xF5, 0x20, 0x20, 0x20, 0x20, 0x20, 0x7C, 0x20, 0xF9,
    0xEF, 0x7F, 0x7B, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x20, 0x20, 0x94, 0x20, 0x20, 0x20, 0x7D,
    0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x20, 0x20, 0x81, 0x20, 0x20, 0x5E, 0x5C, 0x20, 0x53, 0x54,
    0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x20, 0x20, 0x99, 0x20, 0x20, 0x20, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36,
    0x37, 0x38, 0x39, 0x20, 0x20, 0x9A, 0x20, 0x20, 0x20,
};

/// Code 128 knows only ASCII: everything else is a blank.
constexpr CodePageTable makeCode128Table() {
    struct Run {
        uint8_t first;
        std::string_view characters;
    };
    constexpr Run kRuns[] = {
        {0x4B, ".<(+|"},     {0x50, "&"},         {0x5A, "!$*);"},     {0x60, "-/"},         {0x6B, ",%_>?"},
        {0x79, "`:#@'=\""},  {0x81, "abcdefghi"}, {0x91, "jklmnopqr"}, {0xA1, "~"},          {0xA2, "stuvwxyz"},
        {0xB0, "^"},         {0xBA, "[]"},        {0xC0, "{"},         {0xC1, "ABCDEFGHI"},  {0xD0, "}"},
        {0xD1, "JKLMNOPQR"}, {0xE0, "\\"},        {0xE2, "STUVWXYZ"},  {0xF0, "0123456789"},
    };
    CodePageTable table{};
    for (uint8_t& byte : table) byte = ' ';
    for (const Run& run : kRuns) {
        for (size_t i = 0; i < run.characters.size(); ++i)
            table[run.first + i] = static_cast<uint8_t>(run.characters[i]);
    }
    return table;
}

constexpr CodePageTable kCP1303Table = makeCode128Table();

/// The code page of a symbology: its CPGID, or none with the line that says why.
struct SymbologyCodePage {
    int cpgid = woxBarcodeParser::kNoCodePage;
    const char* missing = nullptr;
};

SymbologyCodePage codePageOf(BarcodeType type) {
    using enum BarcodeType;
    switch (type) {
    case Code39:
    case MSI:
    case Industrial2of5:
    case Matrix2of5:
    case Interleaved2of5:
    case Codabar:
    case Postnet:
    case RM4SCC:
    case JapanPostal:
    case DataMatrix:
    case AustraliaPost:
    case Code93: return {kLatin1CodePage};
    case UPCA:
    case UPCE:
    case UPCTwoDigit:
    case UPCFiveDigit:
    case EAN8:
    case EAN13:
    case EANTwoDigit:
    case EANFiveDigit: return {kUPCCodePage};
    case Code128: return {kCode128CodePage};
    case MaxiCode:
        return {woxBarcodeParser::kNoCodePage, "CodePage handling not done for barcode Type: 0x%X <2D MaxiCode>"};
    case PDF417:
        return {woxBarcodeParser::kNoCodePage, "CodePage handling not done for barcode Type: 0x%X <2D PDF417>"};
    case QRCode:
        return {woxBarcodeParser::kNoCodePage, "CodePage handling not done for barcode Type: 0x%X <2D QR Code>"};
    case USPSFourState: return {};
    default: return {woxBarcodeParser::kNoCodePage, "Barcode Type: 0x%X <Invalid Barcode Type>"};
    }
}

const CodePageTable* builtInTable(int cpgid) {
    switch (cpgid) {
    case kLatin1CodePage: return &kCP500Table;
    case kUPCCodePage: return &kCP893Table;
    case kCode128CodePage: return &kCP1303Table;
    default: return nullptr;
    }
}

/// "T1" and the CPGID in six digits, as the code page of a font of which the font mapper knows nothing.
std::string defaultCodePageName(const char* cpgid) {
    return formatText("T1%06d", woxUtils::isInt(cpgid) ? std::atoi(cpgid) : 0);
}

/// The character set of a font that is given only by its global ids.
const char* characterSetOfGlobalIds(const woxMapCodedFont& entry) {
    static constexpr char kFallback[] = "C0H20000";
    static constexpr char kDefault[] = "DEFAULT";
    static constexpr char kAnyId[] = "255";
    const woxMappingDef& definition = theMappingDef();
    for (const auto& [gcsgid, fgid] : {std::pair{entry.getGCSGID(), entry.getFGID()},
                                       std::pair<const char*, const char*>{entry.getGCSGID(), nullptr},
                                       std::pair<const char*, const char*>{kDefault, entry.getFGID()},
                                       std::pair<const char*, const char*>{kAnyId, kAnyId}}) {
        if (const char* name = definition.getCharSetNamefromGCSGID(gcsgid, fgid)) return name;
    }
    return kFallback;
}

}  // namespace

// Symbol data

int woxBarcodeParser::fillCodePageArray(BarcodeType type) {
    const SymbologyCodePage chosen = codePageOf(type);
    if (chosen.missing) logLine(LogFlag::Detail, chosen.missing, static_cast<unsigned>(type));
    if (chosen.cpgid != kNoCodePage) logLine(LogFlag::Detail, "Using CodePage having CPGID %d", chosen.cpgid);
    if (loadedCPGID_ != -1 && loadedCPGID_ == chosen.cpgid) return chosen.cpgid;

    const bool fromFile =
        chosen.cpgid != kNoCodePage && woxCodePage::fillCodePageArray(codePage_.data(), chosen.cpgid, settings()) == 1;
    if (!fromFile) {
        const CodePageTable* table = builtInTable(chosen.cpgid);
        const uint8_t* source = table ? table->data() : woxUtils::getASCIICodePage();
        std::copy_n(source, codePage_.size(), codePage_.begin());
    }
    loadedCPGID_ = chosen.cpgid;
    return chosen.cpgid;
}

void woxBarcodeParser::mapData(woxByteSpan source, uint8_t* target) const {
    for (size_t i = 0; i < source.size(); ++i) target[i] = codePage_[source[i]];
}

// The fonts of the readable text

void woxBarcodeParser::mapCodedFontFormat2() {
    logStructuredField("MCF-2", "Map Coded Font Format 2");
    {
        const woxTripletParser::LogLevelScope quieter(triplets(), LogFlag::Content);
        // A rest too short for a length goes with the previous group's.
        long length = 0;
        while (field().getAvailableBytes() > 0) mapFontGroup(length);
    }
    if (!barcode_->isMappedResListBounded()) barcode_->bindMappedRes(settings());
}

void woxBarcodeParser::mapFontGroup(long& length) {
    constexpr int kLengthSize = 2;
    if (field().getAvailableBytes() >= kLengthSize) length = field().getShort();
    logLine(LogFlag::Content, "Repeating group length: 0x%lx", length);

    using enum TripletMask;
    auto entry = std::make_unique<woxMapCodedFont>();
    triplets().MCF_Triplets(Name, CodedFontGroup, length - kLengthSize, &field(), entry.get());
    triplets().setReplaceFirstGID(nullptr);

    if (const char* cpgid = entry->getCPGID(); cpgid && *cpgid) {
        woxGlobalDSPool& pool = *woxGlobalDSPool::getSingleton();
        char mapped[kCodePageNameSize] = {};
        if (pool.isInstanceCreated(woxGlobalDSPool::DS_FILE_FONT_MAPPER) &&
            pool.getFileFontMapper()->getCodePageNameFromCPGID(cpgid, mapped)) {
            entry->setCodePageNameReference(mapped);
        } else {
            const std::string name = defaultCodePageName(cpgid);
            warnLineAndLog(LogFlag::Detail, "Using default codepage %s", name.c_str());
            entry->setCodePageNameReference(name.c_str());
        }
    }

    std::string fontName = orEmpty(entry->getCodedFontReference());
    if (fontName.empty()) fontName = orEmpty(entry->getCodedFontNameReference());
    if (fontName.empty()) fontName = orEmpty(entry->getFontCharacterSetNameReference());
    const bool byGlobalIds = fontName.empty() && entry->getFGID();
    if (byGlobalIds) {
        fontName = characterSetOfGlobalIds(*entry);
        entry->setFontCharacterSetNameReference(fontName.c_str());
    }

    auto font = std::make_unique<woxMappedRes>(entry->getResourceLocalID(), woxRes::ResType::Font,
                                               fontName.empty() ? nullptr : fontName.c_str());
    font->setFGIDFont(byGlobalIds);
    font->setMapCodedFont(std::move(entry));
    barcode_->addMappedRes(std::move(font));
}
