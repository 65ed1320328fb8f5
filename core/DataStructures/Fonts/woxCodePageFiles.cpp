#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxCodePageLines.h"
#include "core/DataStructures/Fonts/woxGCGID2UnicodeDef.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Text/woxTextEncoding.h"

// Reading ".cp" and ".def" files.

namespace {

/// The character that a code point is in every code page of an encoding scheme: the printable ASCII characters of the
/// ASCII family. EBCDIC code pages differ even in their letters (Cyrillic and Greek ones), so a scheme of EBCDIC says
/// nothing.
std::optional<int> characterOfScheme(uint16_t scheme, int codePoint) {
    constexpr int kPcData = 2, kPcDisplay = 3, kIso8 = 4, kIso7 = 5;
    constexpr int kFirstPrintable = 0x20, kLastPrintable = 0x7E;
    const int structure = scheme >> 12;
    const bool singleByte = (scheme >> 8 & 0xF) == 1;
    const bool asciiFamily =
        structure == kPcData || structure == kPcDisplay || structure == kIso8 || structure == kIso7;
    if (!singleByte || !asciiFamily || codePoint < kFirstPrintable || codePoint > kLastPrintable) return std::nullopt;
    return codePoint;
}

using TranslationTable = std::array<uint8_t, woxCodePage::kSingleByteSize>;

constexpr std::string_view kNotDefined = ".notdef";

/// The blank-separated fields in front of the comment.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = line.find_first_not_of(' ');
    while (start != line.npos && line[start] != ';') {
        const size_t end = line.find(' ', start);
        fields.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(' ', end);
    }
    return fields;
}

int parseHexField(std::string_view field) {
    return static_cast<int>(woxUtils::strToHex(std::string(field).c_str()));
}

int parseMappedValue(std::string_view field) {
    return equalsIgnoringCase(field, "nomatch") ? 0 : parseHexField(field);
}

int parseUnicodeOrWarn(std::string_view field, const char* fileName, std::string_view line) {
    const int value = parseUnicodeField(field);
    if (value < 0) {
        logLine(LogFlag::Detail, "Warning! %s: No matching unicode entry: %s", fileName, std::string(line).c_str());
    }
    return value;
}

uint8_t defaultCharacter(const woxIni& settings) {
    return static_cast<uint8_t>(settings.getCodePageDefaultCharacter());
}

TranslationTable blankTable(uint8_t defaultValue) {
    TranslationTable table;
    table.fill(defaultValue);
    return table;
}

woxCodePage::Line parseLine(const char* fileName, const std::string& line, uint8_t defaultValue) {
    woxCodePage::Line fields{.mappedValue = defaultValue};
    woxCodePage::parseCPLine(fileName, line, fields);
    return fields;
}

void warnOfReadError(const char* fileName) {
    warnLineAndLog(LogFlag::Detail, "Warning! Unable to read file %s, Using default codepage...", fileName);
}

int keepProgramDefault(const std::string& reason) {
    warnAndLogAs(LogFlag::General, "%s Using program default code page 500.cp \n",
                 "%s Using program default code page 500.cp", reason.c_str());
    return 0;
}

}  // namespace

void woxCodePage::parseCPLine(const char* fileName, std::string_view line, Line& fields) {
    fields.codePoint = -1;
    fields.unicode = -1;
    const std::vector<std::string_view> given = splitFields(line);
    if (given.size() > 5) return;

    if (given.size() > 0) fields.glyphName = trimmed(given[0], woxString::kWhiteSpace);
    if (given.size() > 1) fields.codePoint = parseHexField(given[1]);
    if (given.size() > 2) fields.unicode = parseUnicodeOrWarn(given[2], fileName, line);
    if (given.size() > 3) fields.mappedValue = parseMappedValue(given[3]);
    if (given.size() > 4) fields.differencesName = given[4];
}

void woxCodePage::parseDEFLine(const char* fileName, std::string_view line, Line& fields) {
    fields.unicode = -1;
    const std::vector<std::string_view> given = splitFields(line);
    if (given.size() > 3) return;

    if (given.size() > 0) fields.glyphName = trimmed(given[0], woxString::kWhiteSpace);
    if (given.size() > 1) fields.unicode = parseUnicodeOrWarn(given[1], fileName, line);
    if (given.size() > 2) fields.mappedValue = parseMappedValue(given[2]);
}

int woxCodePage::getUnicodeValue(const char* line, bool warn) const {
    const std::vector<std::string_view> given = splitFields(orEmpty(line));
    const std::string_view field = given.size() > 2 ? given[2] : "";
    return warn ? parseUnicodeOrWarn(field, settings_.mapFileName.orElse("NULL"), orEmpty(line))
                : parseUnicodeField(field);
}

int woxCodePage::getLineCount(const char* fileName) const {
    if (!fileName) return -1;
    const woxFileHandle file = woxUtils::openFile(getCodePagePath(), fileName, 'r');
    int count = 0;
    for (std::string line; woxUtils::readLine(file.get(), line, true);) ++count;
    return count;
}

int woxCodePage::fillCodePageArray(const woxIni& settings) {
    // The glyph names of a code page resource are the ones that its character sets know.
    const bool keepGlyphNames = !table_.empty() && isFound();
    byExactName_.reset();

    if (const woxFileHandle file = woxUtils::openFile(getCodePagePath(), getMapFileName(), 'r')) {
        fillFromFile(file.get(), keepGlyphNames, settings);
    } else {
        fillFromBuiltInTable();
    }

    // Other code points map to a blank as well, for want of anything better. A blank must not turn into one of them.
    const tagCPMapping* space = getEntry(settings_.spaceCodePoint);
    if (space && space->mappedValue == ' ') byMappedValue_[' '] = space;
    return 1;
}

void woxCodePage::fillFromBuiltInTable() {
    if (table_.empty()) createAndInitMappingTable(kSingleByteSize);
    byMappedValue_ = {};
    for (int codePoint = 0; codePoint < getMaxSize(); ++codePoint) {
        tagCPMapping& entry = entryAt(codePoint);
        if (codePoint >= kSingleByteSize) continue;
        entry.mappedValue = woxUtils::getASCIICodePage()[codePoint];
        byMappedValue_[entry.mappedValue] = &entry;
    }
    setMapFileName(nullptr);
}

void woxCodePage::fillFromFile(std::FILE* file, bool keepGlyphNames, const woxIni& settings) {
    const bool nonStandard = isNonStandardEncoding();
    if (table_.empty()) {
        createAndInitMappingTable(std::max(nonStandard ? getLineCount(getMapFileName()) : 0, kSingleByteSize));
    }
    const uint8_t defaultValue = defaultCharacter(settings);
    for (int codePoint = 0; codePoint < getMaxSize(); ++codePoint) {
        tagCPMapping& entry = entryAt(codePoint);
        entry.mappedValue = defaultValue;
        entry.unicode = ' ';
        entry.unknownCharacter = false;
        entry.withoutText = false;
    }
    byMappedValue_ = {};
    initializeCPMappingUnicode();
    initializeGlyphNameListArray();
    settings_.hasUnicode = nonStandard;

    std::deque<std::string> lines;
    const bool readWhole = tryEachEntryLine(file, [&](const std::string& line) { lines.push_back(line); });
    std::vector<Line> parsed;
    parsed.reserve(lines.size());
    for (const std::string& line : lines) {
        Line fields{.codePoint = static_cast<int>(parsed.size()), .mappedValue = defaultValue};
        if (nonStandard) {
            parseDEFLine(getMapFileName(), line, fields);
        } else {
            if (parsed.empty()) settings_.hasUnicode = getUnicodeValue(line.c_str(), false) >= 0;
            parseCPLine(getMapFileName(), line, fields);
        }
        parsed.push_back(fields);
    }
    if (keepGlyphNames && !nonStandard) byOwnGlyphNames(parsed, defaultValue);
    // The lines that the code page's own characters add have no text in the file.
    lines.resize(parsed.size());
    for (size_t index = 0; index < parsed.size(); ++index) storeLine(parsed[index], lines[index], keepGlyphNames);

    if (!readWhole) {
        warnOfReadError(getMapFileName());
        for (int codePoint = 0; codePoint < kSingleByteSize; ++codePoint) {
            entryAt(codePoint).mappedValue = woxUtils::getASCIICodePage()[codePoint];
        }
    } else if (settings.isDevTest()) {
        printGlyphNameList();
    }
}

void woxCodePage::byOwnGlyphNames(std::vector<Line>& lines, uint8_t defaultValue) const {
    std::unordered_map<std::string, const Line*> byName;
    for (const Line& line : lines) byName.try_emplace(upperCase(line.glyphName), &line);
    const woxGCGID2UnicodeDef* unicodes = woxGlobalDSPool::getSingleton()->getGCGID2UnicodeDef();

    // A character that the file does not hold: its Unicode value, and its byte in Windows-1252, the single-byte text
    // of the outputs. Of one that nobody knows, the file has another character at its code point, even a file of the
    // code page's own number, whose id there is another: only a font that draws by glyph name may keep it, and where
    // the file has no character at the code point (a control code of EBCDIC), nothing tells what it is.
    const auto takeOwn = [&](Line& line, std::string_view ownName, bool fileHasCodePoint) {
        if (const auto found = byName.find(upperCase(ownName)); found != byName.end()) {
            line.unicode = found->second->unicode;
            line.mappedValue = found->second->mappedValue;
            line.differencesName = found->second->differencesName;
            return;
        }
        int unicode = unicodes ? unicodes->getUnicodeValue(std::string(ownName).c_str()) : -1;
        if (unicode < 0 && line.codePoint == settings_.spaceCodePoint) unicode = ' ';
        if (unicode < 0) unicode = characterOfScheme(getEncodingScheme(), line.codePoint).value_or(-1);
        if (unicode < 0) {
            line.unknownCharacter = true;
            line.withoutText = !fileHasCodePoint;
            return;
        }
        constexpr int kFirstPrintable = 0x20, kDelete = 0x7F;
        const std::optional<uint8_t> byte = woxTextEncoding::windows1252ByteOf(static_cast<char32_t>(unicode));
        const bool printable = unicode >= kFirstPrintable && unicode != kDelete;
        line.unicode = unicode;
        line.mappedValue = byte && printable ? *byte : defaultValue;
        line.differencesName = {};
    };

    std::vector<Line> keyed = lines;
    std::vector<bool> inFile(table_.size(), false);
    for (Line& line : keyed) {
        if (hasSlot(line.codePoint)) inFile[line.codePoint] = true;
        const tagCPMapping* own = getEntry(line.codePoint);
        const std::string_view ownName = own ? own->glyphName.view() : std::string_view();
        if (ownName.empty() || equalsIgnoringCase(ownName, line.glyphName)) continue;
        takeOwn(line, ownName, true);
    }
    // The stand-in files are of one byte per code point.
    for (int codePoint = 0; codePoint < std::min(getMaxSize(), kSingleByteSize); ++codePoint) {
        const tagCPMapping* own = inFile[codePoint] ? nullptr : getEntry(codePoint);
        if (!own || own->glyphName.view().empty()) continue;
        Line line{.glyphName = own->glyphName.view(), .codePoint = codePoint, .mappedValue = defaultValue};
        takeOwn(line, line.glyphName, false);
        keyed.push_back(line);
    }
    lines = std::move(keyed);
}

void woxCodePage::storeLine(const Line& fields, const std::string& line, bool keepGlyphNames) {
    if (equalsIgnoringCase(fields.glyphName, kNotDefined)) {
        tagCPMapping& entry = defaultEntry_.emplace();
        entry.mappedValue = static_cast<uint8_t>(fields.mappedValue);
        entry.codePoint = static_cast<uint8_t>(fields.codePoint);
        entry.unicode = fields.unicode;
        return;
    }
    if (!hasSlot(fields.codePoint)) {
        warnLineAndLog(LogFlag::Detail, "Warning! %s: invalid entry (%s)", getMapFileName(), line.c_str());
        return;
    }

    tagCPMapping& entry = entryAt(fields.codePoint);
    entry.mappedValue = static_cast<uint8_t>(fields.mappedValue);
    entry.unknownCharacter = fields.unknownCharacter;
    entry.withoutText = fields.withoutText;
    if (fields.mappedValue < kSingleByteSize) byMappedValue_[fields.mappedValue] = &entry;
    if (!keepGlyphNames) entry.glyphName = std::string(fields.glyphName);
    if (isNonStandardEncoding()) addToGlyphNameListArray(&entry);

    if (!fields.differencesName.empty()) {
        entry.differencesName = std::string(fields.differencesName);
        settings_.differencesExist = true;
    }

    if (!settings_.hasUnicode) return;
    entry.unicode = fields.unicode;
    if (!fields.glyphName.empty() && equalsIgnoringCase(fields.glyphName, settings_.defaultName.view())) {
        settings_.defaultUnicode = fields.unicode;
    }
    auto& page = byUnicode_[static_cast<uint8_t>(fields.unicode >> 8)];
    if (!page) page = std::make_unique<EntryPage>();
    (*page)[static_cast<uint8_t>(fields.unicode)] = &entry;
}

int woxCodePage::fillCodePageArray(uint8_t* toAscii, const char* codePageName, const woxIni& settings) {
    if (isNullOrEmpty(codePageName)) return keepProgramDefault("Codepage Name is Null or Empty.");
    const FOCA_CODEPAGEMAP* entry = theMappingDef().getCodePage(codePageName, false);
    if (!entry) return keepProgramDefault("Codepage Name not found in Mapping.def.");

    const std::string fileName = entry->cpgid + ".cp";
    const char* name = fileName.c_str();
    const char* directory = settings.getCodePagePath();
    const woxFileHandle file = woxUtils::openFile(directory, name, 'r');
    if (!file)
        return keepProgramDefault(formatText("Could not open Codepage File %s in %s directory,", name, directory));

    const uint8_t defaultValue = defaultCharacter(settings);
    TranslationTable ascii = blankTable(defaultValue);
    TranslationTable ebcdic = blankTable(defaultValue);
    const bool readWhole = tryEachEntryLine(file.get(), [&](const std::string& line) {
        if (line.starts_with(kNotDefined)) return;
        const Line fields = parseLine(name, line, defaultValue);
        if (fields.codePoint < 0) {
            printUnlessQuiet("Warning! %s: invalid entry in (%s) in (%s) directory \n", name, line.c_str(), directory);
            logLine(LogFlag::Detail, "Warning! %s: invalid entry (%s)", name, line.c_str());
        } else if (fields.codePoint < kSingleByteSize && fields.mappedValue < kSingleByteSize) {
            ascii[fields.codePoint] = static_cast<uint8_t>(fields.mappedValue);
            // A blank goes back to the space, whatever else maps to a blank.
            if (fields.mappedValue == ' ' && ebcdic[' '] == kEbcdicSpace) return;
            ebcdic[fields.mappedValue] = static_cast<uint8_t>(fields.codePoint);
        }
    });
    if (!readWhole) {
        warnOfReadError(name);
        return 0;
    }

    std::ranges::copy(ascii, toAscii);
    std::ranges::copy(ebcdic, woxUtils::getEBCDICCodePage());
    return 1;
}

int woxCodePage::fillCodePageArray(uint8_t* toAscii, int cpgid, const woxIni& settings) {
    const char* directory = settings.getCodePagePath();
    const std::string fileName = std::to_string(cpgid) + ".cp";
    const char* name = fileName.c_str();
    const woxFileHandle file = woxUtils::openFile(directory, name, 'r');
    if (!file) {
        warnLineAndLog(LogFlag::General,
                       "Warning! Error in opening Codepage File %s in %s directory, Using code page %d stored in the "
                       "program ",
                       name, directory, cpgid);
        return 0;
    }

    const uint8_t defaultValue = defaultCharacter(settings);
    TranslationTable ascii = blankTable(defaultValue);
    const bool readWhole = tryEachEntryLine(file.get(), [&](const std::string& line) {
        const Line fields = parseLine(name, line, defaultValue);
        if (fields.codePoint < 0) {
            warnAndLogAs(LogFlag::Detail, "Warning! Invalid entry in (%s) in file (%s) in (%s) directory \n",
                         "Warning! Invalid entry in (%s) in file( %s) in (%s) directory", line.c_str(), name,
                         directory);
        } else if (fields.codePoint < kSingleByteSize) {
            ascii[fields.codePoint] = static_cast<uint8_t>(fields.mappedValue);
        }
    });
    if (!readWhole) {
        warnLineAndLog(LogFlag::Detail,
                       "Warning! Unable to read file %s in directory %s, Using code page %d stored in the program...",
                       name, directory, cpgid);
        return 0;
    }

    std::ranges::copy(ascii, toAscii);
    return 1;
}
